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

namespace {

// One zlib stream fed piece by piece; the output buffer grows by doubling.
class TZlibWriter {
public:
    TZlibWriter(int level, std::size_t expectedInput)
    {
        if (deflateInit(&zs_, level) != Z_OK)
            throw std::runtime_error("deflateInit failed");
        out_.resize(std::min<std::size_t>(expectedInput / 4 + 1024, 1 << 20));
    }
    ~TZlibWriter() { deflateEnd(&zs_); }
    TZlibWriter(const TZlibWriter&) = delete;
    TZlibWriter& operator=(const TZlibWriter&) = delete;

    void Write(std::string_view bytes, bool last)
    {
        zs_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
        zs_.avail_in = static_cast<uInt>(bytes.size());
        int rc = Z_OK;
        do {
            if (outPos_ == out_.size())
                out_.resize(out_.size() * 2);
            zs_.next_out = reinterpret_cast<Bytef*>(out_.data() + outPos_);
            zs_.avail_out = static_cast<uInt>(std::min<std::size_t>(out_.size() - outPos_, 1u << 30));
            const uInt before = zs_.avail_out;
            rc = deflate(&zs_, last ? Z_FINISH : Z_NO_FLUSH);
            outPos_ += before - zs_.avail_out;
            if (rc == Z_STREAM_ERROR)
                throw std::runtime_error("deflate failed");
        } while (zs_.avail_in > 0 || (last && rc != Z_STREAM_END));
    }

    std::string Take()
    {
        out_.resize(outPos_);
        return std::move(out_);
    }

private:
    z_stream zs_ {};
    std::string out_;
    std::size_t outPos_ = 0;
};

// Larger pieces than this are fed in steps (zlib counts input in 32 bits).
constexpr std::size_t kFeedStep = std::size_t(1) << 30;

} // namespace

std::string CompressAsGbk(std::string_view utf8, int level)
{
    TZlibWriter writer(level, utf8.size());
    std::string gbk;
    std::size_t begin = 0;
    do {
        const std::size_t end = SliceEnd(utf8, begin);
        gbk.clear();
        AppendGbk(utf8.substr(begin, end - begin), gbk);
        writer.Write(gbk, end == utf8.size());
        begin = end;
    } while (begin < utf8.size());
    return writer.Take();
}

std::string CompressBytes(std::string_view bytes, int level)
{
    TZlibWriter writer(level, bytes.size());
    std::size_t begin = 0;
    do {
        const std::size_t count = std::min(kFeedStep, bytes.size() - begin);
        writer.Write(bytes.substr(begin, count), begin + count == bytes.size());
        begin += count;
    } while (begin < bytes.size());
    return writer.Take();
}

} // namespace launchsmith
