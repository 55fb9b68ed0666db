#pragma once
// Conversion between UTF-8 (our in-memory text) and the byte encodings the game files use:
// GBK (code page 936) and UTF-16.
//
// Reading never loses a byte: a byte that is not part of a character of the source encoding is
// carried in the UTF-8 text as the escape U+DC80..U+DCFF (its value + 0xDC00, three bytes
// ED B2 80..ED B3 BF; a surrogate, so no well-formed text ever holds one), and writing turns the
// escape back into the same byte. So decoding and encoding again gives the original bytes for
// any input. A character the target encoding cannot hold becomes "?".
#include <cstddef>
#include <string>
#include <string_view>

namespace common {

std::string Utf8ToGbk(std::string_view utf8);
std::string GbkToUtf8(std::string_view gbk);
// Lone surrogates and malformed input become "?" here; DecodeText/EncodeText keep them.
std::string Utf8ToUtf16Le(std::string_view utf8);
std::string Utf16LeToUtf8(std::string_view utf16le);
std::string Utf16BeToUtf8(std::string_view utf16be);

// Utf8: UTF-8 without a byte-order mark, as Linux editors save it.
enum class TextEncoding { Gbk, Utf8Bom, Utf16LeBom, Utf16BeBom, Utf8 };

// A byte-order mark settles it. Without one, the bytes are UTF-8 only when all of these hold:
// they are well-formed UTF-8 with at least one sequence of three or four bytes; every character
// lies in a block that Chinese operators' texts use; and of the characters beyond ASCII a larger
// share is common (CJK punctuation, full-width forms, first-level hanzi, a few frequent signs,
// emoji) when read as UTF-8 than when read as GBK, a GBK reading with undecodable bytes losing
// and a UTF-8 reading of one character never beating a GBK reading made of common characters
// and frequent traditional forms. Anything else is GBK (the game's own files), plain ASCII
// included, so that a file written back keeps the code page the game client reads.
TextEncoding DetectEncoding(std::string_view bytes);
// The byte-order mark alone; no mark means GBK (for callers that are told the encoding).
TextEncoding DetectByteOrderMark(std::string_view bytes);

// Length of the UTF-8 sequence at s[i] with its code point, or 0 when the bytes there are no
// well-formed sequence (overlong, above U+10FFFF, cut). `surrogates` admits the three-byte forms of
// U+D800..U+DFFF, which the escapes and kept lone UTF-16 surrogates use.
std::size_t NextCodePoint(std::string_view s, std::size_t i, char32_t& cp, bool surrogates = false);

// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF, no cut sequence.
bool IsValidUtf8(std::string_view bytes);

// Whole file contents to UTF-8, honouring a byte-order mark (which is dropped).
std::string DecodeTextBytes(std::string_view bytes);
// UTF-8 text to file bytes in the given encoding, with its byte-order mark where it has one.
std::string EncodeTextBytes(std::string_view utf8, TextEncoding encoding);

// The byte-order mark of an encoding (empty for GBK).
std::string_view ByteOrderMark(TextEncoding encoding);
// Text in the given encoding, without a byte-order mark, to UTF-8 and back. For every encoding
// EncodeText(DecodeText(b, e), e) == b (UTF-16: for an even number of bytes).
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
