#pragma once
// Conversion between UTF-8 (our in-memory text) and the byte encodings the game files use:
// GBK (code page 936) and UTF-16. Unmappable characters become "?".
#include <cstddef>
#include <string>
#include <string_view>

namespace common {

std::string Utf8ToGbk(std::string_view utf8);
std::string GbkToUtf8(std::string_view gbk);
std::string Utf8ToUtf16Le(std::string_view utf8);
std::string Utf16LeToUtf8(std::string_view utf16le);
std::string Utf16BeToUtf8(std::string_view utf16be);

// Utf8: UTF-8 without a byte-order mark, as Linux editors save it.
enum class TextEncoding { Gbk, Utf8Bom, Utf16LeBom, Utf16BeBom, Utf8 };

// The byte-order mark decides; without one, text is UTF-8 when it is valid UTF-8 whose
// multi-byte sequences are all three or four bytes long (as Chinese is in UTF-8), anything else
// GBK (the game's own files). Plain ASCII counts as GBK, so that a file written back keeps the
// code page the game client reads.
TextEncoding DetectEncoding(std::string_view bytes);
// The byte-order mark alone; no mark means GBK (for callers that are told the encoding).
TextEncoding DetectByteOrderMark(std::string_view bytes);

// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF, no cut sequence.
bool IsValidUtf8(std::string_view bytes);

// Whole file contents to UTF-8, honouring a byte-order mark (which is dropped).
std::string DecodeTextBytes(std::string_view bytes);
// UTF-8 text to file bytes in the given encoding, with its byte-order mark where it has one.
std::string EncodeTextBytes(std::string_view utf8, TextEncoding encoding);

// The byte-order mark of an encoding (empty for GBK).
std::string_view ByteOrderMark(TextEncoding encoding);
// Text in the given encoding, without a byte-order mark, to UTF-8 and back (Utf8Bom: as it is).
std::string DecodeText(std::string_view bytes, TextEncoding encoding);
std::string EncodeText(std::string_view utf8, TextEncoding encoding);

// Length of the longest prefix of a GBK text that fits in `capacity` bytes without cutting a
// double-byte character in two.
std::size_t GbkPrefixLength(std::string_view gbk, std::size_t capacity);

// True when the byte opens a GBK double-byte character.
inline bool IsGbkLeadByte(unsigned char b)
{
    return b >= 0x81 && b <= 0xFE;
}

} // namespace common
