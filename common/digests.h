#pragma once
// MD5 and SHA-1 digests: MD5Init/Update/Final, MD5OfBuffer, MD5OfString, MD5DigestToHex,
// BufferMD5Hex (lower-case hex), FileMD5Hex (upper-case hex of a whole file), Sha1OfBytes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace common {

using MD5Digest = std::array<std::uint8_t, 16>;
using Sha1Digest = std::array<std::uint8_t, 20>;

// Incremental MD5. MD5Final writes the digest and wipes the context; it can then be
// reused only after another MD5Init.
struct MD5Context {
    MD5Context();
    ~MD5Context();
    MD5Context(const MD5Context&) = delete;
    MD5Context& operator=(const MD5Context&) = delete;

    struct State;
    std::unique_ptr<State> state;
};

void MD5Init(MD5Context& context);
void MD5Update(MD5Context& context, const void* data, std::size_t count);
void MD5Final(MD5Context& context, std::uint8_t* digest16);

MD5Digest MD5OfBuffer(const void* data, std::size_t count);
MD5Digest MD5OfString(std::string_view bytes);
// 32 lower-case hex digits.
std::string MD5DigestToHex(const MD5Digest& digest);

// Lower-case hex of the MD5 of `count` bytes of `buffer` starting at `offset`. When the range
// does not lie inside the buffer, answers false and leaves `result` unchanged.
bool BufferMD5Hex(std::string_view buffer, std::size_t offset, std::size_t count, std::string& result);
// Lower-case hex of the MD5 of all the bytes.
std::string BufferMD5Hex(std::string_view bytes);

// 32 upper-case hex digits of the MD5 of the whole file; empty when it cannot be read.
std::string FileMD5Hex(const std::filesystem::path& fileName);
// 64 lower-case hex digits of the SHA-256 of the whole file; empty when it cannot be read.
std::string FileSha256Hex(const std::filesystem::path& fileName);

Sha1Digest Sha1OfBytes(std::string_view bytes);

// Two hex digits per byte.
std::string BytesToHex(const void* data, std::size_t count, bool upperCase);

} // namespace common
