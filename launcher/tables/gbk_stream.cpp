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

// One zlib stream written from consecutive pieces of input; the output does not depend on how
// the input is cut.
class Deflater {
public:
    // `raw`: deflate data alone, without the zlib header and Adler-32.
    Deflater(int level, std::size_t expectedInput, bool raw = false)
    {
        if (deflateInit2(&zs_, level, Z_DEFLATED, raw ? -MAX_WBITS : MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            throw std::runtime_error("deflateInit failed");
        out_.resize(std::min<std::size_t>(expectedInput / 4 + 1024, 1 << 20));
    }
    ~Deflater() { deflateEnd(&zs_); }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    // `flush`: what ends this input (Z_NO_FLUSH, Z_SYNC_FLUSH, or Z_FINISH on the last piece).
    void Feed(std::string_view bytes, int flush)
    {
        zs_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
        int rc = Z_OK;
        std::size_t left = bytes.size();
        do {
            // zlib counts in 32 bits: a huge input goes in parts.
            const auto part = static_cast<uInt>(std::min<std::size_t>(left, 1u << 30));
            zs_.avail_in = part;
            const int mode = part == left ? flush : Z_NO_FLUSH;
            const bool finish = mode == Z_FINISH;
            do {
                if (outPos_ == out_.size())
                    out_.resize(out_.size() * 2);
                zs_.next_out = reinterpret_cast<Bytef*>(out_.data() + outPos_);
                zs_.avail_out = static_cast<uInt>(std::min<std::size_t>(out_.size() - outPos_, 1u << 30));
                const uInt before = zs_.avail_out;
                rc = deflate(&zs_, mode);
                outPos_ += before - zs_.avail_out;
                if (rc == Z_STREAM_ERROR)
                    throw std::runtime_error("deflate failed");
                // A flush is complete once deflate leaves room in the output.
            } while (zs_.avail_in > 0 || (finish && rc != Z_STREAM_END) ||
                     (mode == Z_SYNC_FLUSH && zs_.avail_out == 0));
            left -= part;
        } while (left > 0);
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

} // namespace

std::string CompressAsGbk(std::string_view utf8, int level)
{
    Deflater deflater(level, utf8.size());
    std::string gbk;
    std::size_t begin = 0;
    do {
        const std::size_t end = SliceEnd(utf8, begin);
        gbk.clear();
        AppendGbk(utf8.substr(begin, end - begin), gbk);
        deflater.Feed(gbk, end == utf8.size() ? Z_FINISH : Z_NO_FLUSH);
        begin = end;
    } while (begin < utf8.size());
    return deflater.Take();
}

struct TSplitDeflater::Impl {
    explicit Impl(int level) : Level(level), Tail(level, 1 << 20, true) {}
    int Level;
    Deflater Tail;
    uLong TailAdler = adler32(0, nullptr, 0);
    std::uint64_t TailLength = 0;
};

TSplitDeflater::TSplitDeflater(int level) : impl_(std::make_unique<Impl>(level)) {}
TSplitDeflater::~TSplitDeflater() = default;

void TSplitDeflater::FeedTail(std::string_view bytes)
{
    impl_->Tail.Feed(bytes, Z_NO_FLUSH);
    // Adler-32 counts lengths in 32 bits: a huge piece goes in parts.
    for (std::size_t done = 0; done < bytes.size();) {
        const auto part = static_cast<uInt>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
        impl_->TailAdler = adler32(impl_->TailAdler, reinterpret_cast<const Bytef*>(bytes.data() + done), part);
        done += part;
    }
    impl_->TailLength += bytes.size();
}

std::string TSplitDeflater::Finish(std::string_view head)
{
    impl_->Tail.Feed({}, Z_FINISH);
    const std::string tail = impl_->Tail.Take();
    // The head: zlib header and deflate data up to a sync point, no last block, no checksum.
    Deflater front(impl_->Level, head.size());
    front.Feed(head, Z_SYNC_FLUSH);
    std::string stream = front.Take();
    stream += tail;
    uLong adler = adler32(0, nullptr, 0);
    adler = adler32(adler, reinterpret_cast<const Bytef*>(head.data()), static_cast<uInt>(head.size()));
    adler = adler32_combine64(adler, impl_->TailAdler, static_cast<z_off64_t>(impl_->TailLength));
    for (int shift = 24; shift >= 0; shift -= 8)
        stream += static_cast<char>((adler >> shift) & 0xFF);
    return stream;
}

} // namespace launchsmith
