/*
 * Computes MD5, SHA-1 and SHA-256 digests through Crypto++, and turns digest bytes into hex text.
 * The incremental MD5 functions keep the hash inside MD5Context's heap-held State; MD5Final drops
 * that State, and the next MD5Init or MD5Update creates a new one. The one-shot helpers hash a
 * buffer or a string view directly. File digests go through a shared helper that reads the file in
 * 64 KiB chunks and returns empty text on any failure.
 */
#include "common/digests.h"

#include "common/read_only_file.h"

#include <cryptopp/md5.h>
#include <cryptopp/sha.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace common {

// Keeps the Crypto++ type out of the header; the context owns it through the unique_ptr.
struct MD5Context::State {
    CryptoPP::Weak::MD5 hash;
};

MD5Context::MD5Context() : state(std::make_unique<State>()) {}
MD5Context::~MD5Context() = default;

void MD5Init(MD5Context& context)
{
    // Recreates the State dropped by an earlier MD5Final, so a finished context can be reused.
    if (!context.state)
        context.state = std::make_unique<MD5Context::State>();
    context.state->hash.Restart();
}

void MD5Update(MD5Context& context, const void* data, std::size_t count)
{
    // Update or Final on a finished context starts a fresh hash, so Final alone gives the digest
    // of empty input.
    if (!context.state)
        MD5Init(context);
    // A zero count skips the call, so a null data pointer with count 0 never reaches Crypto++.
    if (count)
        context.state->hash.Update(static_cast<const CryptoPP::byte*>(data), count);
}

void MD5Final(MD5Context& context, std::uint8_t* digest16)
{
    if (!context.state)
        MD5Init(context);
    context.state->hash.Final(digest16);
    // Crypto++ keeps the working state in wiped blocks; dropping it clears the context.
    context.state.reset();
}

MD5Digest MD5OfBuffer(const void* data, std::size_t count)
{
    MD5Digest digest {};
    CryptoPP::Weak::MD5 hash;
    // With count 0 the digest is that of empty input.
    if (count)
        hash.Update(static_cast<const CryptoPP::byte*>(data), count);
    hash.Final(digest.data());
    return digest;
}

MD5Digest MD5OfString(std::string_view bytes)
{
    return MD5OfBuffer(bytes.data(), bytes.size());
}

std::string BytesToHex(const void* data, std::size_t count, bool upperCase)
{
    static constexpr char lower[] = "0123456789abcdef";
    static constexpr char upper[] = "0123456789ABCDEF";
    const char* digits = upperCase ? upper : lower;
    const auto* p = static_cast<const std::uint8_t*>(data);
    std::string out(count * 2, '0');
    for (std::size_t i = 0; i < count; ++i) {
        // High nibble first: byte 0x3C becomes "3c", or "3C" when upper case. A count of 0 gives
        // an empty string.
        out[2 * i] = digits[p[i] >> 4];
        out[2 * i + 1] = digits[p[i] & 15];
    }
    return out;
}

std::string MD5DigestToHex(const MD5Digest& digest)
{
    return BytesToHex(digest.data(), digest.size(), false);
}

bool BufferMD5Hex(std::string_view buffer, std::size_t offset, std::size_t count, std::string& result)
{
    // Written as count > size - offset so that offset + count cannot overflow; offset equal to
    // size with count 0 passes and hashes an empty range.
    if (offset > buffer.size() || count > buffer.size() - offset)
        return false;
    result = MD5DigestToHex(MD5OfBuffer(buffer.data() + offset, count));
    return true;
}

std::string BufferMD5Hex(std::string_view bytes)
{
    return MD5DigestToHex(MD5OfString(bytes));
}

namespace {

// Hex of the digest `hash` makes of the whole file; empty when it cannot be read. Only a regular
// file has a digest: a pipe dropped on the window is refused without waiting.
std::string FileDigestHex(const std::filesystem::path& fileName, CryptoPP::HashTransformation& hash, bool upperCase)
{
    ReadOnlyFile file;
    if (!file.Open(fileName))
        return {};
    // One 64 KiB buffer is reused: a 100000-byte file is read as 65536 then 34464 bytes. Any
    // failed read returns empty and discards the partial hash. An empty file skips the loop and
    // yields the digest of no bytes, which is non-empty hex.
    std::vector<char> chunk(1 << 16);
    for (uint64_t at = 0; at < file.Size();) {
        const std::size_t count = static_cast<std::size_t>(std::min<uint64_t>(chunk.size(), file.Size() - at));
        if (!file.ReadAt(at, count, chunk.data()))
            return {};
        hash.Update(reinterpret_cast<const CryptoPP::byte*>(chunk.data()), count);
        at += count;
    }
    // The size comes from the hash object, so the same helper serves MD5 (16 bytes) and SHA-256
    // (32 bytes).
    std::vector<CryptoPP::byte> digest(hash.DigestSize());
    hash.Final(digest.data());
    return BytesToHex(digest.data(), digest.size(), upperCase);
}

} // namespace

std::string FileMD5Hex(const std::filesystem::path& fileName)
{
    CryptoPP::Weak::MD5 hash;
    // MD5 hex is upper case here, while SHA-256 hex below is lower case.
    return FileDigestHex(fileName, hash, true);
}

std::string FileSha256Hex(const std::filesystem::path& fileName)
{
    CryptoPP::SHA256 hash;
    return FileDigestHex(fileName, hash, false);
}

Sha1Digest Sha1OfBytes(std::string_view bytes)
{
    Sha1Digest digest {};
    CryptoPP::SHA1 hash;
    if (!bytes.empty())
        hash.Update(reinterpret_cast<const CryptoPP::byte*>(bytes.data()), bytes.size());
    hash.Final(digest.data());
    return digest;
}

} // namespace common
