#include "common/digests.h"

#include <cryptopp/md5.h>
#include <cryptopp/sha.h>

#include <fstream>
#include <vector>

namespace common {

struct MD5Context::State {
    CryptoPP::Weak::MD5 hash;
};

MD5Context::MD5Context() : state(std::make_unique<State>()) {}
MD5Context::~MD5Context() = default;

void MD5Init(MD5Context& context)
{
    if (!context.state)
        context.state = std::make_unique<MD5Context::State>();
    context.state->hash.Restart();
}

void MD5Update(MD5Context& context, const void* data, std::size_t count)
{
    if (!context.state)
        MD5Init(context);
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
    if (offset > buffer.size() || count > buffer.size() - offset)
        return false;
    result = MD5DigestToHex(MD5OfBuffer(buffer.data() + offset, count));
    return true;
}

std::string BufferMD5Hex(std::string_view bytes)
{
    return MD5DigestToHex(MD5OfString(bytes));
}

std::string FileMD5Hex(const std::filesystem::path& fileName)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(fileName, ec))
        return {};
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
        return {};
    CryptoPP::Weak::MD5 hash;
    std::vector<char> chunk(1 << 16);
    while (in) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        const std::streamsize got = in.gcount();
        if (got > 0)
            hash.Update(reinterpret_cast<const CryptoPP::byte*>(chunk.data()), static_cast<std::size_t>(got));
    }
    if (in.bad())
        return {};
    MD5Digest digest {};
    hash.Final(digest.data());
    return BytesToHex(digest.data(), digest.size(), true);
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
