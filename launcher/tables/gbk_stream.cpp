#include "launcher/tables/gbk_stream.h"

#include "common/text_codec.h"

#include <zlib.h>

#include <stdexcept>

namespace launchsmith {

namespace {

constexpr std::size_t kSlice = 64 * 1024;

bool IsAscii(char c)
{
    return static_cast<unsigned char>(c) < 0x80;
}

// The end of a slice starting at `begin`, moved back so that it never cuts a UTF-8 sequence.
std::size_t SliceEnd(std::string_view text, std::size_t begin)
{
    std::size_t end = std::min(text.size(), begin + kSlice);
    while (end < text.size() && end > begin && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return end == begin ? std::min(text.size(), begin + kSlice) : end;
}

} // namespace

void AppendGbk(std::string_view utf8, std::string& out)
{
    std::size_t i = 0;
    while (i < utf8.size()) {
        std::size_t j = i;
        while (j < utf8.size() && IsAscii(utf8[j]))
            ++j;
        out.append(utf8.data() + i, j - i);
        i = j;
        while (j < utf8.size() && !IsAscii(utf8[j]))
            ++j;
        if (j > i)
            out += common::Utf8ToGbk(utf8.substr(i, j - i));
        i = j;
    }
}

std::string CompressAsGbk(std::string_view utf8, int level)
{
    z_stream zs {};
    if (deflateInit(&zs, level) != Z_OK)
        throw std::runtime_error("deflateInit failed");
    std::string out(std::min<std::size_t>(utf8.size() / 4 + 1024, 1 << 20), '\0');
    std::size_t outPos = 0;
    std::string gbk;
    std::size_t begin = 0;
    int rc = Z_OK;
    do {
        const std::size_t end = SliceEnd(utf8, begin);
        gbk.clear();
        AppendGbk(utf8.substr(begin, end - begin), gbk);
        const bool last = end == utf8.size();
        zs.next_in = reinterpret_cast<Bytef*>(gbk.data());
        zs.avail_in = static_cast<uInt>(gbk.size());
        do {
            if (outPos == out.size())
                out.resize(out.size() * 2);
            zs.next_out = reinterpret_cast<Bytef*>(out.data() + outPos);
            zs.avail_out = static_cast<uInt>(std::min<std::size_t>(out.size() - outPos, 1u << 30));
            const uInt before = zs.avail_out;
            rc = deflate(&zs, last ? Z_FINISH : Z_NO_FLUSH);
            outPos += before - zs.avail_out;
            if (rc == Z_STREAM_ERROR) {
                deflateEnd(&zs);
                throw std::runtime_error("deflate failed");
            }
        } while (zs.avail_in > 0 || (last && rc != Z_STREAM_END));
        begin = end;
    } while (begin < utf8.size());
    deflateEnd(&zs);
    out.resize(outPos);
    return out;
}

} // namespace launchsmith
