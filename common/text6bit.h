#pragma once
// The 6-bit text encoding of client text files (characters '<'..'{', never '/'): Encode6BitBuffer,
// EncodeText6Bit (UTF-8 bytes in, cut at 196,608 bytes), Decode6BitBuffer, DecodeText6Bit (UTF-8 out),
// DecodeText6BitGbk. Key material in client_text_keys.h.
#include <cstddef>
#include <string>
#include <string_view>

namespace common {

// Characters of one encoded text, and the source bytes that fill them (3 bytes -> 4 characters).
inline constexpr std::size_t k6BitTextCapacity = 0x40000;
inline constexpr std::size_t k6BitMaxSourceBytes = k6BitTextCapacity / 4 * 3; // 196,608

// Packs the substituted bytes, three to four characters, most significant bits first; a final group of
// one or two bytes gives two or three characters. Encodes as many source bytes as fit into `capacity`
// characters, writes a NUL after the last character (the destination holds capacity + 1 chars) and
// answers the number of characters written.
std::size_t Encode6BitBuffer(const void* source, std::size_t count, char* destination, std::size_t capacity);

// 6-bit text of the bytes of a UTF-8 text; a text longer than 196,608 bytes is cut there.
std::string EncodeText6Bit(std::string_view utf8);

// Unpacks characters (each worth code - 60, low 6 bits) into at most `capacity` bytes and writes a
// NUL after them (the destination holds capacity + 1 bytes); leftover bits are dropped. Any character
// below '<' empties the whole result. Answers the number of bytes written.
std::size_t Decode6BitBuffer(const char* source, std::size_t count, void* destination, std::size_t capacity);

// Decoded bytes up to the first NUL (at most 262,144): the UTF-8 text that was encoded.
std::string DecodeText6Bit(std::string_view text);
// The same, converted to GBK for code that keeps its texts in GBK.
std::string DecodeText6BitGbk(std::string_view text);

} // namespace common
