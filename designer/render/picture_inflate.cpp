#include "designer/render/picture_inflate.h"

#include <libdeflate.h>

namespace uiforge {

namespace {

struct TDecompressorDeleter {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

libdeflate_decompressor* Decompressor()
{
    // One per thread: the decompressor keeps state between calls.
    thread_local std::unique_ptr<libdeflate_decompressor, TDecompressorDeleter> d(libdeflate_alloc_decompressor());
    return d.get();
}

} // namespace

TInflated InflatePicture(std::string_view stream, std::size_t maxOutput)
{
    TInflated out;
    libdeflate_decompressor* d = Decompressor();
    if (d == nullptr || maxOutput == 0 || stream.empty())
        return out;
    // Not zero-filled: the picture's rows overwrite what they use, and the size says how much.
    std::unique_ptr<uint8_t[]> buffer(new uint8_t[maxOutput]);
    std::size_t produced = 0;
    const libdeflate_result r =
        libdeflate_zlib_decompress(d, stream.data(), stream.size(), buffer.get(), maxOutput, &produced);
    if (r != LIBDEFLATE_SUCCESS || produced == 0)
        return out;
    out.Bytes = std::move(buffer);
    out.Size = produced;
    return out;
}

} // namespace uiforge
