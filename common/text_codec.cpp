#include "common/text_codec.h"

#include <array>
#include <cstdint>
#include <iconv.h>
#include <optional>
#include <stdexcept>
#include <vector>

namespace common {

std::size_t NextCodePoint(std::string_view s, std::size_t i, char32_t& cp, bool surrogates)
{
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
        cp = c;
        return 1;
    }
    std::size_t n;
    unsigned char lo = 0x80, hi = 0xBF; // range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        cp = c & 0x0F;
        if (c == 0xE0)
            lo = 0xA0; // overlong
        if (c == 0xED && !surrogates)
            hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        cp = c & 0x07;
        if (c == 0xF0)
            lo = 0x90; // overlong
        if (c == 0xF4)
            hi = 0x8F; // above U+10FFFF
    } else {
        return 0;
    }
    if (s.size() - i < n)
        return 0;
    for (std::size_t k = 1; k < n; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if (k == 1 ? (b < lo || b > hi) : (b & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    return n;
}

namespace {

// ---- UTF-8 sequences ----

bool IsSurrogate(char32_t cp)
{
    return cp >= 0xD800 && cp <= 0xDFFF;
}

// Any code point up to U+10FFFF, surrogates included (three bytes).
void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

constexpr char32_t kEscapeBase = 0xDC00;

void AppendEscape(std::string& out, unsigned char byte)
{
    AppendUtf8(out, kEscapeBase + byte);
}

bool IsEscape(char32_t cp)
{
    return cp >= kEscapeBase + 0x80 && cp <= kEscapeBase + 0xFF;
}

// ---- GBK ----

// One conversion of a whole input: the bytes written, 0 when the converter refused or left input.
std::size_t Convert(iconv_t cd, std::string in, char* out, std::size_t capacity)
{
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* src = in.data();
    std::size_t srcLeft = in.size(), dstLeft = capacity;
    char* dst = out;
    if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1) || srcLeft != 0)
        return 0;
    return capacity - dstLeft;
}

// Code page 936 as glibc's converter has it, kept as tables: each double-byte code and 0x80 with
// its character, only where the character converts back to the same code.
class GbkTables {
public:
    GbkTables()
    {
        iconv_t from = iconv_open("UTF-32LE", "CP936");
        iconv_t to = iconv_open("CP936", "UTF-32LE");
        if (from == reinterpret_cast<iconv_t>(-1) || to == reinterpret_cast<iconv_t>(-1)) {
            for (iconv_t cd : {from, to})
                if (cd != reinterpret_cast<iconv_t>(-1))
                    iconv_close(cd);
            throw std::runtime_error("iconv cannot convert CP936");
        }
        euro_ = Map(from, to, std::string(1, '\x80'));
        if (euro_ != 0)
            toGbk_[euro_] = 0x80;
        for (unsigned lead = 0x81; lead <= 0xFE; ++lead)
            for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
                const char16_t cp = Map(from, to, {static_cast<char>(lead), static_cast<char>(trail)});
                pairs_[Index(lead, trail)] = cp;
                if (cp != 0)
                    toGbk_[cp] = static_cast<std::uint16_t>(lead << 8 | trail);
            }
        iconv_close(from);
        iconv_close(to);
    }

    char16_t Euro() const { return euro_; }
    // The character of a double-byte code, 0 when there is none.
    char16_t Pair(unsigned char lead, unsigned char trail) const
    {
        return (lead >= 0x81 && lead <= 0xFE && trail >= 0x40 && trail <= 0xFE) ? pairs_[Index(lead, trail)] : 0;
    }
    // The code of a character (0x80 or lead << 8 | trail), 0 when GBK has none.
    std::uint16_t Code(char32_t cp) const { return cp < toGbk_.size() ? toGbk_[cp] : 0; }

private:
    static std::size_t Index(unsigned lead, unsigned trail) { return (lead - 0x81) * 191 + (trail - 0x40); }

    // The one BMP character `code` stands for, when it converts back to `code`; else 0.
    static char16_t Map(iconv_t from, iconv_t to, std::string code)
    {
        char32_t cp = 0;
        if (!Convert(from, code, reinterpret_cast<char*>(&cp), sizeof cp) || cp < 0x80 || cp > 0xFFFF ||
            IsSurrogate(cp))
            return 0;
        char back[4];
        const std::size_t n = Convert(to, std::string(reinterpret_cast<const char*>(&cp), sizeof cp), back, 4);
        return std::string_view(back, n) == code ? static_cast<char16_t>(cp) : 0;
    }

    std::array<char16_t, 126 * 191> pairs_ {};
    std::vector<std::uint16_t> toGbk_ = std::vector<std::uint16_t>(0x10000);
    char16_t euro_ = 0;
};

const GbkTables& Gbk()
{
    static const GbkTables tables;
    return tables;
}

// Walks a text as GBK: `character` gets each character, `escape` each byte that is none.
template<class OnChar, class OnEscape> void WalkGbk(std::string_view gbk, OnChar character, OnEscape escape)
{
    const GbkTables& t = Gbk();
    std::size_t i = 0;
    while (i < gbk.size()) {
        const auto b = static_cast<unsigned char>(gbk[i]);
        if (b < 0x80) {
            character(b);
            ++i;
        } else if (b == 0x80 && t.Euro() != 0) {
            character(t.Euro());
            ++i;
        } else if (char16_t cp = i + 1 < gbk.size() ? t.Pair(b, static_cast<unsigned char>(gbk[i + 1])) : 0) {
            character(cp);
            i += 2;
        } else {
            escape(b);
            ++i;
        }
    }
}

// ---- UTF-16 ----

std::string Utf16ToUtf8(std::string_view s, bool bigEndian, bool keepLoneSurrogates)
{
    auto unit = [&](std::size_t i) -> char32_t {
        const auto a = static_cast<unsigned char>(s[i]), b = static_cast<unsigned char>(s[i + 1]);
        return bigEndian ? (a << 8 | b) : (b << 8 | a);
    };
    std::string out;
    out.reserve(s.size() * 3 / 2);
    std::size_t i = 0;
    for (; i + 1 < s.size(); i += 2) {
        char32_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < s.size()) {
            const char32_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        if (IsSurrogate(u) && !keepLoneSurrogates)
            out += '?';
        else
            AppendUtf8(out, u);
    }
    if (i < s.size()) // an odd last byte is no unit
        out += '?';
    return out;
}

std::string Utf8ToUtf16(std::string_view s, bool bigEndian, bool keepLoneSurrogates)
{
    std::string out;
    out.reserve(s.size() * 2);
    auto put = [&](char32_t u) {
        const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    };
    std::size_t i = 0;
    while (i < s.size()) {
        char32_t cp;
        const std::size_t n = NextCodePoint(s, i, cp, true);
        if (n == 0) {
            put('?');
            ++i;
            continue;
        }
        i += n;
        if (cp >= 0x10000) {
            put(0xD800 + ((cp - 0x10000) >> 10));
            put(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            put(IsSurrogate(cp) && !keepLoneSurrogates ? U'?' : cp);
        }
    }
    return out;
}

// ---- UTF-8 files ----

// Well-formed sequences as they are; every other byte as its escape.
std::string DecodeUtf8(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        char32_t cp;
        if (const std::size_t n = NextCodePoint(s, i, cp, false)) {
            out.append(s, i, n);
            i += n;
        } else {
            AppendEscape(out, static_cast<unsigned char>(s[i++]));
        }
    }
    return out;
}

// Escapes back to their bytes; everything else as it is.
std::string EncodeUtf8(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        char32_t cp;
        const std::size_t n = NextCodePoint(s, i, cp, true);
        if (n != 0 && IsEscape(cp)) {
            out += static_cast<char>(cp - kEscapeBase);
            i += n;
        } else {
            const std::size_t k = n == 0 ? 1 : n;
            out.append(s, i, k);
            i += k;
        }
    }
    return out;
}

// ---- detection ----

struct Range {
    char32_t first, last;
};

// Blocks of the characters in Chinese operators' texts: ASCII and Latin-1, punctuation,
// currency, letterlike and number forms, arrows, mathematical and technical signs, enclosed
// numbers, box drawing, shapes, symbols and dingbats, CJK punctuation, the ideographs with
// extension A, variation selectors, full-width forms, emoji.
constexpr Range kUsedBlocks[] = {
    {0x0000, 0x007F}, {0x00A0, 0x00FF}, {0x2000, 0x206F}, {0x20A0, 0x20CF}, {0x2100, 0x23FF}, {0x2460, 0x27BF},
    {0x3000, 0x303F}, {0x3400, 0x4DBF}, {0x4E00, 0x9FFF}, {0xFE00, 0xFE0F}, {0xFF00, 0xFFEF}, {0x1F000, 0x1FAFF},
};

bool InUsedBlock(char32_t cp)
{
    for (const Range& r : kUsedBlocks)
        if (cp >= r.first && cp <= r.last)
            return true;
    return false;
}

// What most of an operator's text is made of, beyond ASCII: CJK punctuation, full-width forms,
// the first-level hanzi (GBK rows 0xB0..0xD7), a few frequent signs, emoji.
class CommonCharacters {
public:
    CommonCharacters()
    {
        for (char32_t cp = 0x3000; cp <= 0x303F; ++cp)
            bmp_[cp] = true;
        for (char32_t cp = 0xFF00; cp <= 0xFFEF; ++cp)
            bmp_[cp] = true;
        for (char32_t cp : {U'·', U'×', U'¥', U'°', U'—', U'é', U'±'})
            bmp_[cp] = true;
        const GbkTables& gbk = Gbk();
        for (unsigned lead = 0xB0; lead <= 0xD7; ++lead)
            for (unsigned trail = 0xA1; trail <= 0xFE; ++trail)
                if (char16_t cp = gbk.Pair(static_cast<unsigned char>(lead), static_cast<unsigned char>(trail)))
                    bmp_[cp] = true;
        AddTraditionalForms();
    }

    bool operator()(char32_t cp) const { return cp < bmp_.size() ? bmp_[cp] : (cp >= 0x1F000 && cp <= 0x1FAFF); }
    // Traditional forms: in Big5's first level (the frequent characters of traditional text) and
    // not in GB2312.
    bool Traditional(char32_t cp) const { return cp < traditional_.size() && traditional_[cp]; }

private:
    void AddTraditionalForms()
    {
        iconv_t cd = iconv_open("UTF-32LE", "BIG5");
        if (cd == reinterpret_cast<iconv_t>(-1))
            return; // the rule holds without it, a little less sure of short traditional texts
        for (unsigned code = 0xA440; code <= 0xC67E; ++code) {
            char32_t cp = 0;
            if (Convert(cd, {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)},
                        reinterpret_cast<char*>(&cp), sizeof cp) != sizeof cp ||
                cp >= traditional_.size())
                continue;
            const std::uint16_t gbk = Gbk().Code(cp);
            traditional_[cp] = !(gbk >= 0xA1A1 && (gbk & 0xFF) >= 0xA1); // GB2312: rows and cells from 0xA1
        }
        iconv_close(cd);
    }

    std::vector<bool> bmp_ = std::vector<bool>(0x10000);
    std::vector<bool> traditional_ = std::vector<bool>(0x10000);
};

const CommonCharacters& Common()
{
    static const CommonCharacters common;
    return common;
}

bool IsCommon(char32_t cp)
{
    return Common()(cp);
}

// Characters beyond ASCII (which reads the same either way) and the common ones among them.
struct Tally {
    std::size_t characters = 0, common = 0;
};

// The tally of the UTF-8 reading, or nothing when that reading is out of the question.
std::optional<Tally> Utf8Reading(std::string_view b)
{
    Tally t;
    bool longer = false;
    std::size_t i = 0;
    while (i < b.size()) {
        char32_t cp;
        const std::size_t n = NextCodePoint(b, i, cp, false);
        if (n == 0 || !InUsedBlock(cp))
            return std::nullopt;
        longer = longer || n >= 3;
        if (cp >= 0x80) {
            ++t.characters;
            t.common += IsCommon(cp);
        }
        i += n;
    }
    if (!longer)
        return std::nullopt;
    return t;
}

} // namespace

std::string Utf8ToGbk(std::string_view utf8)
{
    const GbkTables& t = Gbk();
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        char32_t cp;
        const std::size_t n = NextCodePoint(utf8, i, cp, true);
        if (n == 0) {
            out += '?';
            ++i;
            continue;
        }
        i += n;
        if (cp < 0x80 || IsEscape(cp)) {
            out += static_cast<char>(cp < 0x80 ? cp : cp - kEscapeBase);
        } else if (const std::uint16_t code = t.Code(cp); code > 0xFF) {
            out += static_cast<char>(code >> 8);
            out += static_cast<char>(code & 0xFF);
        } else {
            out += code != 0 ? static_cast<char>(code) : '?';
        }
    }
    return out;
}

std::string GbkToUtf8(std::string_view gbk)
{
    std::string out;
    out.reserve(gbk.size() * 3 / 2);
    WalkGbk(
        gbk, [&](char32_t cp) { AppendUtf8(out, cp); }, [&](unsigned char b) { AppendEscape(out, b); });
    return out;
}

std::string Utf8ToUtf16Le(std::string_view utf8)
{
    return Utf8ToUtf16(utf8, false, false);
}
std::string Utf16LeToUtf8(std::string_view s)
{
    return Utf16ToUtf8(s, false, false);
}
std::string Utf16BeToUtf8(std::string_view s)
{
    return Utf16ToUtf8(s, true, false);
}

std::string_view ByteOrderMark(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8Bom: return "\xEF\xBB\xBF";
    case TextEncoding::Utf16LeBom: return "\xFF\xFE";
    case TextEncoding::Utf16BeBom: return "\xFE\xFF";
    case TextEncoding::Utf8:
    case TextEncoding::Gbk: break;
    }
    return {};
}

bool IsValidUtf8(std::string_view b)
{
    char32_t cp;
    for (std::size_t i = 0, n; i < b.size(); i += n)
        if ((n = NextCodePoint(b, i, cp, false)) == 0)
            return false;
    return true;
}

TextEncoding DetectByteOrderMark(std::string_view b)
{
    for (TextEncoding e : {TextEncoding::Utf8Bom, TextEncoding::Utf16LeBom, TextEncoding::Utf16BeBom})
        if (b.starts_with(ByteOrderMark(e)))
            return e;
    return TextEncoding::Gbk;
}

TextEncoding DetectEncoding(std::string_view b)
{
    if (const TextEncoding marked = DetectByteOrderMark(b); marked != TextEncoding::Gbk)
        return marked;
    // Chinese in UTF-8 takes three bytes a character; GBK text only now and then forms such
    // sequences, and when it does, the UTF-8 reading is mostly rare ideographs while the GBK
    // reading is the common characters it was written with.
    const std::optional<Tally> utf8 = Utf8Reading(b);
    if (!utf8)
        return TextEncoding::Gbk;
    Tally gbk;
    std::size_t traditional = 0; // frequent traditional forms (never common)
    bool undecodable = false;
    WalkGbk(
        b,
        [&](char32_t cp) {
            if (cp >= 0x80) {
                ++gbk.characters;
                gbk.common += IsCommon(cp);
                traditional += Common().Traditional(cp);
            }
        },
        [&](unsigned char) { undecodable = true; });
    if (undecodable)
        return TextEncoding::Utf8;
    // A single ideograph and a letter in UTF-8 are often two frequent traditional characters in
    // GBK (閱沒: E9 86 9B 5D); one character is too little to outweigh them.
    if (utf8->characters == 1 && gbk.common + traditional == gbk.characters)
        return TextEncoding::Gbk;
    if (utf8->common * gbk.characters > gbk.common * utf8->characters)
        return TextEncoding::Utf8;
    return TextEncoding::Gbk;
}

std::string DecodeText(std::string_view bytes, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8:
    case TextEncoding::Utf8Bom: return DecodeUtf8(bytes);
    case TextEncoding::Utf16LeBom: return Utf16ToUtf8(bytes, false, true);
    case TextEncoding::Utf16BeBom: return Utf16ToUtf8(bytes, true, true);
    case TextEncoding::Gbk: break;
    }
    return GbkToUtf8(bytes);
}

std::string EncodeText(std::string_view utf8, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8:
    case TextEncoding::Utf8Bom: return EncodeUtf8(utf8);
    case TextEncoding::Utf16LeBom: return Utf8ToUtf16(utf8, false, true);
    case TextEncoding::Utf16BeBom: return Utf8ToUtf16(utf8, true, true);
    case TextEncoding::Gbk: break;
    }
    return Utf8ToGbk(utf8);
}

std::string DecodeTextBytes(std::string_view b)
{
    const TextEncoding encoding = DetectEncoding(b);
    return DecodeText(b.substr(ByteOrderMark(encoding).size()), encoding);
}

std::string EncodeTextBytes(std::string_view utf8, TextEncoding encoding)
{
    return std::string(ByteOrderMark(encoding)) + EncodeText(utf8, encoding);
}

std::size_t GbkPrefixLength(std::string_view gbk, std::size_t capacity)
{
    std::size_t i = 0;
    while (i < gbk.size()) {
        std::size_t n = (IsGbkLeadByte(static_cast<unsigned char>(gbk[i])) && i + 1 < gbk.size()) ? 2 : 1;
        if (i + n > capacity)
            break;
        i += n;
    }
    return i;
}

} // namespace common
