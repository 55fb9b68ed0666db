#include "common/text_helpers.h"

#include "common/ascii_case.h"
#include "common/text_codec.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <locale.h>
#include <vector>
#include <wctype.h>

namespace common {

namespace {

bool IsUtf8Continuation(unsigned char b)
{
    return (b & 0xC0) == 0x80;
}

} // namespace

std::int32_t HexTextToInt(std::string_view text)
{
    // One digit per character: the bytes that continue a UTF-8 sequence add none.
    std::size_t count = 0;
    for (char c : text)
        count += !IsUtf8Continuation(static_cast<unsigned char>(c));
    std::uint32_t sum = 0;
    std::size_t i = 0;
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (IsUtf8Continuation(c))
            continue;
        std::uint32_t digit = 0;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        sum += digit << ((4 * (count - 1 - i)) % 32);
        ++i;
    }
    return static_cast<std::int32_t>(sum);
}

namespace {

bool ParseInt64(std::string_view text, std::int64_t& value)
{
    if (text.empty())
        return false;
    const char first = text[0];
    if (!(first >= '0' && first <= '9') && first != '+' && first != '-')
        return false;
    // from_chars takes no '+'; the sign must still be followed by a digit.
    std::string_view digits = text;
    if (first == '+') {
        digits.remove_prefix(1);
        if (digits.empty() || digits[0] == '-')
            return false;
    }
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 10);
    return ec == std::errc() && end == digits.data() + digits.size();
}

} // namespace

std::int64_t TextToInt64Def(std::string_view text, std::int64_t def)
{
    std::int64_t value = 0;
    return ParseInt64(text, value) ? value : def;
}

std::int32_t TextToInt64DefLow32(std::string_view text, std::int32_t def)
{
    std::int64_t value = 0;
    if (!ParseInt64(text, value))
        return def;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

std::string ExtractFileTitle(std::string_view path, Charset charset)
{
    // Start of the file name: after the last separator that begins a character.
    std::size_t nameAt = 0;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const auto c = static_cast<unsigned char>(path[i]);
        if (c == '\\' || c == '/' || c == ':')
            nameAt = i + 1;
        else if (charset == Charset::Gbk && IsGbkLeadByte(c) && i + 1 < path.size())
            ++i;
    }
    const std::string_view name = path.substr(nameAt);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos)
        return std::string(name);
    const std::string_view ext = name.substr(dot);
    return std::string(name.substr(0, name.find(ext)));
}

namespace {

// Upper-case form of the GBK character at `text[i]` (one or two bytes) as a 16-bit code, with its
// byte length. Double-byte letters that have a capital in GBK are mapped to it.
struct GbkChar {
    std::uint16_t folded;
    std::size_t length;
};

GbkChar FoldGbkChar(std::string_view text, std::size_t i)
{
    const auto lead = static_cast<unsigned char>(text[i]);
    if (!IsGbkLeadByte(lead) || i + 1 >= text.size())
        return {static_cast<unsigned char>(AsciiUpper(text[i])), 1};
    const auto trail = static_cast<unsigned char>(text[i + 1]);
    unsigned t = trail;
    if (lead == 0xA3 && t >= 0xE1 && t <= 0xFA) // full-width a-z
        t -= 0x20;
    else if (lead == 0xA6 && t >= 0xC1 && t <= 0xD8) // Greek
        t -= 0x20;
    else if (lead == 0xA7 && t >= 0xD1 && t <= 0xF1) // Cyrillic
        t -= 0x30;
    else if (lead == 0xA2 && t >= 0xA1 && t <= 0xAA) // small Roman numerals
        t += 0x50;
    return {static_cast<std::uint16_t>((lead << 8) | t), 2};
}

// Length of the match of `pattern` at `text[i]`, or 0.
std::size_t MatchGbkFolded(std::string_view text, std::size_t i, std::string_view pattern)
{
    std::size_t ti = i;
    std::size_t pi = 0;
    while (pi < pattern.size()) {
        if (ti >= text.size())
            return 0;
        const GbkChar a = FoldGbkChar(text, ti);
        const GbkChar b = FoldGbkChar(pattern, pi);
        if (a.folded != b.folded || a.length != b.length)
            return 0;
        ti += a.length;
        pi += b.length;
    }
    return ti - i;
}

} // namespace

std::string RemoveAllText(std::string_view text, std::string_view pattern)
{
    if (pattern.empty())
        return std::string(text);
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (const std::size_t len = MatchGbkFolded(text, i, pattern); len != 0) {
            i += len;
            continue;
        }
        const std::size_t charLen = FoldGbkChar(text, i).length;
        out.append(text.substr(i, charLen));
        i += charLen;
    }
    return out;
}

bool SameLeadingText(std::string_view a, std::string_view b, int count)
{
    if (count <= 0 || a.size() < static_cast<std::size_t>(count) || b.size() < static_cast<std::size_t>(count))
        return false;
    return EqualsNoCase(a.substr(0, static_cast<std::size_t>(count)), b.substr(0, static_cast<std::size_t>(count)));
}

std::string ReplaceChar(std::string_view text, char from, char to)
{
    std::string out(text);
    std::replace(out.begin(), out.end(), from, to);
    return out;
}

void FillMem(void* buffer, std::size_t count, std::uint8_t value)
{
    if (count != 0)
        std::memset(buffer, value, count);
}

namespace {

bool IsAscii(std::string_view s)
{
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

locale_t UnicodeCaseLocale()
{
    static const locale_t loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return loc;
}

// Lower-cased code points of a UTF-8 text with the byte offset where each one starts. A byte that
// does not form a valid sequence stands for itself (mapped outside the Unicode range).
void LowerCodePoints(std::string_view s, std::vector<char32_t>& cps, std::vector<std::size_t>* offsets)
{
    const locale_t loc = UnicodeCaseLocale();
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        std::size_t len = 1;
        char32_t cp = b;
        if (b >= 0xC2 && b <= 0xF4) {
            len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
            if (i + len <= s.size()) {
                cp = b & (0xFF >> (len + 1));
                for (std::size_t k = 1; k < len; ++k) {
                    const auto cb = static_cast<unsigned char>(s[i + k]);
                    if (!IsUtf8Continuation(cb)) {
                        len = 0;
                        break;
                    }
                    cp = (cp << 6) | (cb & 0x3F);
                }
            } else {
                len = 0;
            }
            if (len == 0) {
                len = 1;
                cp = 0x110000 + b;
            }
        } else if (b >= 0x80) {
            cp = 0x110000 + b;
        }
        if (cp < 0x110000)
            cp = loc ? static_cast<char32_t>(towlower_l(static_cast<wint_t>(cp), loc))
                     : (cp < 0x80 ? static_cast<char32_t>(AsciiLower(static_cast<char>(cp))) : cp);
        cps.push_back(cp);
        if (offsets)
            offsets->push_back(i);
        i += len;
    }
}

} // namespace

std::size_t PosText(std::string_view pattern, std::string_view text)
{
    if (pattern.empty())
        return 0;
    if (IsAscii(pattern) && IsAscii(text)) {
        const std::size_t at = FindNoCase(text, pattern);
        return at == std::string_view::npos ? 0 : at + 1;
    }
    std::vector<char32_t> p;
    std::vector<char32_t> t;
    std::vector<std::size_t> offsets;
    LowerCodePoints(pattern, p, nullptr);
    LowerCodePoints(text, t, &offsets);
    const auto it = std::search(t.begin(), t.end(), p.begin(), p.end());
    return it == t.end() ? 0 : offsets[static_cast<std::size_t>(it - t.begin())] + 1;
}

namespace {

// size / 2^shift with two decimals, halves rounded away from zero as the display format does
// (printf would round an exact tie such as 1.125 to even). The quotient of a power of two is exact,
// so the rounding is done on integers; the double handed to printf is then within far less than
// half a hundredth of the rounded value and prints as it.
double HundredthsOf(std::int64_t size, int shift)
{
    const unsigned __int128 scaled = static_cast<unsigned __int128>(size) * 100;
    const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
    return static_cast<double>(static_cast<std::uint64_t>((scaled + half) >> shift)) / 100.0;
}

} // namespace

std::string FormatByteSize(std::int64_t size, ByteSizeStyle style)
{
    constexpr std::int64_t KB = 1024;
    constexpr std::int64_t MB = KB * 1024;
    constexpr std::int64_t GB = MB * 1024;
    constexpr std::int64_t TB = GB * 1024;
    char buf[64];
    if (size < KB) {
        std::snprintf(buf, sizeof buf, style == ByteSizeStyle::Bytes ? "%lld bytes" : "%lld B",
                      static_cast<long long>(size));
    } else if (size < MB) {
        std::snprintf(buf, sizeof buf, "%.2f KB", HundredthsOf(size, 10));
    } else if (size < GB) {
        std::snprintf(buf, sizeof buf, "%.2f MB", HundredthsOf(size, 20));
    } else if (size >= TB) {
        std::snprintf(buf, sizeof buf, "%.2f TB", HundredthsOf(size, 40));
    } else {
        std::snprintf(buf, sizeof buf, "%.2f GB", HundredthsOf(size, 30));
    }
    return buf;
}

namespace {

// Characters that would move or hide what follows them in a status line.
bool Unsafe(char32_t cp)
{
    return cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F) || (cp >= 0x200B && cp <= 0x200F) ||
           (cp >= 0x2028 && cp <= 0x202E) || (cp >= 0x2060 && cp <= 0x2069) || cp == 0xFEFF;
}

} // namespace

std::string PrintableHead(std::string_view bytes, std::size_t maxChars)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    std::size_t chars = 0;
    std::size_t at = 0;
    while (at < bytes.size() && chars < maxChars) {
        char32_t cp = 0;
        const std::size_t n = NextCodePoint(bytes, at, cp);
        if (n == 0 || (Unsafe(cp) && cp != '\r' && cp != '\n' && cp != '\t')) {
            // One escape per byte of the character, so what the peer sent can be told exactly.
            for (std::size_t i = 0; i < (n == 0 ? 1 : n); ++i) {
                const auto c = static_cast<unsigned char>(bytes[at + i]);
                out += "\\x";
                out += kHex[c >> 4];
                out += kHex[c & 15];
            }
            at += n == 0 ? 1 : n;
        } else if (cp == '\r' || cp == '\n' || cp == '\t') {
            out += ' ';
            at += n;
        } else {
            out.append(bytes.substr(at, n));
            at += n;
        }
        ++chars;
    }
    if (at < bytes.size())
        out += "…";
    return out;
}

} // namespace common
