#pragma once
// Small text and number helpers shared by the programs. Texts are UTF-8 unless a routine says
// GBK (the designer keeps its widget texts in GBK). Positions are 1-based, 0 meaning "absent".
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/token_split.h" // Charset

namespace common {

// Each character is a hex digit ('0'-'9', 'A'-'F', 'a'-'f'; anything else counts as 0); digit i of
// n is shifted left by 4*(n-1-i) mod 32 bits and the digits are summed in 32 bits.
std::int32_t HexTextToInt(std::string_view text);

// Signed decimal number; `def` when the text is empty, does not start with a digit, '+' or '-',
// is not wholly a number, or does not fit in 64 bits.
std::int64_t TextToInt64Def(std::string_view text, std::int64_t def);
// The launcher's form: the same conversion, answering the low 32 bits of the number.
std::int32_t TextToInt64DefLow32(std::string_view text, std::int32_t def);

// File name without its extension: the name up to the first occurrence of the extension text, so
// "a.txt.txt" gives "a". Separators are "\", "/" and ":"; in a GBK path a "\" that is the second
// byte of a double-byte character is not a separator.
std::string ExtractFileTitle(std::string_view path, Charset charset = Charset::Utf8);

// The GBK text with every occurrence of `pattern` removed, letters compared without regard to
// case (ASCII letters and the double-byte Latin, Greek, Cyrillic and Roman-numeral letters).
std::string RemoveAllText(std::string_view text, std::string_view pattern);

// True when `count` is positive, both texts are at least that long and their first `count` bytes
// are equal after ASCII upper-casing.
bool SameLeadingText(std::string_view a, std::string_view b, int count);

// A copy of `text` with every byte equal to `from` replaced by `to`.
std::string ReplaceChar(std::string_view text, char from, char to);

void FillMem(void* buffer, std::size_t count, std::uint8_t value);

inline std::int32_t LesserOf(std::int32_t a, std::int32_t b)
{
    return a < b ? a : b;
}
inline std::int32_t GreaterOf(std::int32_t a, std::int32_t b)
{
    return a > b ? a : b;
}

// 1-based byte position of the first occurrence of `pattern` in `text`, both lower-cased by the
// Unicode case rules; 0 when absent (or when `pattern` is empty).
std::size_t PosText(std::string_view pattern, std::string_view text);

// The first `maxChars` characters of a peer's bytes, fit for a status line: UTF-8 characters kept,
// line breaks and tabs as one blank each, other control and direction-changing characters and
// bytes that are not UTF-8 as "\xNN"; "…" when more follows.
std::string PrintableHead(std::string_view bytes, std::size_t maxChars);

enum class ByteSizeStyle {
    Bytes, // "1023 bytes" (launcher)
    B, // "1023 B" (resource server)
};

// "%d bytes" below 1024 (negative sizes too), then KB, MB, GB, TB with two decimals (halves
// rounded up: 1152 bytes are "1.13 KB") in the locale's decimal separator.
std::string FormatByteSize(std::int64_t size, ByteSizeStyle style = ByteSizeStyle::Bytes);

} // namespace common
