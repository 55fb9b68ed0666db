#include "common/text_codec.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <memory>
#include <stdexcept>

namespace common {
namespace {

// The encoding a converter reads, which decides how far an unconvertible sequence is skipped.
enum class Source { Utf8, Gbk, Utf16 };

class Converter {
public:
    Converter(const char* to, const char* from, Source source) : cd_(iconv_open(to, from)), source_(source)
    {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts `in`; an input sequence that is invalid or has no mapping is replaced by
    // `replacement` (already in the target encoding) and skipped.
    std::string Run(std::string_view in, std::string_view replacement)
    {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        std::string out;
        out.reserve(in.size() * 2 + 8);
        char buf[4096];
        char* src = const_cast<char*>(in.data());
        std::size_t srcLeft = in.size();
        while (srcLeft > 0) {
            char* dst = buf;
            std::size_t dstLeft = sizeof(buf);
            std::size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            out.append(buf, dst - buf);
            if (r != static_cast<std::size_t>(-1))
                continue;
            if (errno == E2BIG)
                continue;
            // EILSEQ: no mapping or bad sequence; EINVAL: truncated sequence at the end.
            out.append(replacement);
            std::size_t skip = std::min(srcLeft, SequenceLength(src, srcLeft));
            src += skip;
            srcLeft -= skip;
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        }
        char* dst = buf;
        std::size_t dstLeft = sizeof(buf);
        iconv(cd_, nullptr, nullptr, &dst, &dstLeft);
        out.append(buf, dst - buf);
        return out;
    }

private:
    std::size_t SequenceLength(const char* p, std::size_t left) const
    {
        auto b = static_cast<unsigned char>(*p);
        switch (source_) {
        case Source::Utf8: {
            std::size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
            // Only skip a whole sequence when it really is one.
            for (std::size_t i = 1; i < n; ++i)
                if (i >= left || (static_cast<unsigned char>(p[i]) & 0xC0) != 0x80)
                    return 1;
            return n;
        }
        case Source::Gbk: return (IsGbkLeadByte(b) && left >= 2) ? 2 : 1;
        case Source::Utf16: break;
        }
        return 2;
    }

    iconv_t cd_;
    Source source_;
};

Converter& Get(const char* to, const char* from, Source source, int slot)
{
    // One converter per direction and thread: iconv descriptors carry state.
    thread_local std::unique_ptr<Converter> table[5];
    auto& c = table[slot];
    if (!c)
        c = std::make_unique<Converter>(to, from, source);
    return *c;
}

Converter& ToGbk()
{
    return Get("CP936", "UTF-8", Source::Utf8, 0);
}
Converter& FromGbk()
{
    return Get("UTF-8", "CP936", Source::Gbk, 1);
}
Converter& ToUtf16Le()
{
    return Get("UTF-16LE", "UTF-8", Source::Utf8, 2);
}
Converter& FromUtf16Le()
{
    return Get("UTF-8", "UTF-16LE", Source::Utf16, 3);
}
Converter& FromUtf16Be()
{
    return Get("UTF-8", "UTF-16BE", Source::Utf16, 4);
}

} // namespace

std::string Utf8ToGbk(std::string_view utf8)
{
    return ToGbk().Run(utf8, "?");
}
std::string GbkToUtf8(std::string_view gbk)
{
    return FromGbk().Run(gbk, "?");
}
std::string Utf8ToUtf16Le(std::string_view utf8)
{
    return ToUtf16Le().Run(utf8, std::string_view("?\0", 2));
}
std::string Utf16LeToUtf8(std::string_view s)
{
    return FromUtf16Le().Run(s, "?");
}
std::string Utf16BeToUtf8(std::string_view s)
{
    return FromUtf16Be().Run(s, "?");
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

namespace {

// What a scan of a text as UTF-8 finds.
struct Utf8Shape {
    bool Valid = true;
    std::size_t TwoByte = 0; // sequences of two bytes
    std::size_t Longer = 0; // sequences of three or four bytes
};

Utf8Shape ScanUtf8(std::string_view b)
{
    Utf8Shape shape;
    std::size_t i = 0;
    while (i < b.size()) {
        const auto c = static_cast<unsigned char>(b[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t n;
        unsigned char lo = 0x80, hi = 0xBF; // range of the second byte
        if (c >= 0xC2 && c <= 0xDF) {
            n = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            n = 3;
            if (c == 0xE0)
                lo = 0xA0; // overlong
            if (c == 0xED)
                hi = 0x9F; // surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            n = 4;
            if (c == 0xF0)
                lo = 0x90;
            if (c == 0xF4)
                hi = 0x8F; // above U+10FFFF
        } else {
            shape.Valid = false;
            return shape;
        }
        bool wellFormed = b.size() - i >= n;
        if (wellFormed) {
            const auto second = static_cast<unsigned char>(b[i + 1]);
            wellFormed = second >= lo && second <= hi;
            for (std::size_t k = 2; wellFormed && k < n; ++k)
                wellFormed = (static_cast<unsigned char>(b[i + k]) & 0xC0) == 0x80;
        }
        if (!wellFormed) {
            shape.Valid = false;
            return shape;
        }
        ++(n == 2 ? shape.TwoByte : shape.Longer);
        i += n;
    }
    return shape;
}

} // namespace

bool IsValidUtf8(std::string_view b)
{
    return ScanUtf8(b).Valid;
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
    // Chinese in UTF-8 takes three bytes a character. The GBK pairs of short Chinese texts are
    // often well-formed two-byte UTF-8 sequences, and almost never make longer ones: a text with
    // any two-byte sequence, or with none longer, stays GBK.
    const Utf8Shape shape = ScanUtf8(b);
    if (shape.Valid && shape.Longer != 0 && shape.TwoByte == 0)
        return TextEncoding::Utf8;
    return TextEncoding::Gbk;
}

std::string DecodeText(std::string_view bytes, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8:
    case TextEncoding::Utf8Bom: return std::string(bytes);
    case TextEncoding::Utf16LeBom: return Utf16LeToUtf8(bytes);
    case TextEncoding::Utf16BeBom: return Utf16BeToUtf8(bytes);
    case TextEncoding::Gbk: break;
    }
    return GbkToUtf8(bytes);
}

std::string EncodeText(std::string_view utf8, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8:
    case TextEncoding::Utf8Bom: return std::string(utf8);
    case TextEncoding::Utf16LeBom: return Utf8ToUtf16Le(utf8);
    case TextEncoding::Utf16BeBom: {
        std::string s = Utf8ToUtf16Le(utf8);
        for (std::size_t i = 0; i + 1 < s.size(); i += 2)
            std::swap(s[i], s[i + 1]);
        return s;
    }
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
