/*
 * Decodes pictures of a WIS library into A1R5G5B5 textures. Initialize reads the record table into
 * per-picture offsets and sizes, and LoadImage uses them to read one picture, decode it by its
 * type and copy its rows into a new texture. Both the run-length decoder and the raw path first
 * build a packed Width x Height buffer of 16-bit values. So a picture whose data disagrees with
 * its header is logged and left failed before any texture is made. LoadImage reads FSizes at the
 * same index it is given, so Initialize must have filled the table first.
 */
#include "designer/render/kv_v2_wis_images.h"

#include <cstring>

#include "common/image_file_reads.h"

namespace uiforge {

std::optional<std::vector<uint16_t>> DecodeWisRunLength(const std::string& data, std::size_t pixels)
{
    std::vector<uint16_t> out(pixels);
    std::size_t n = 0;
    std::size_t i = 0;
    uint16_t one = 0;
    while (i < data.size()) {
        // A lone trailing byte cannot form a (count, index) pair, so the whole picture is
        // rejected.
        if (data.size() - i < 2)
            return std::nullopt;
        const uint8_t c = static_cast<uint8_t>(data[i]);
        const uint8_t v = static_cast<uint8_t>(data[i + 1]);
        i += 2;
        // Example with pixels 5 and data {3,7, 0,2,a,b}: the run writes index 7 three times (n =
        // 3), then the literal pair copies a and b (n = 5), and the result is accepted.
        if (c > 0) {
            // Written as pixels - n rather than n + c so nothing can overflow; n never exceeds
            // pixels, so the subtraction cannot wrap.
            if (pixels - n < c)
                return std::nullopt;
            // The index is converted once, and the run repeats that single 16-bit value.
            TKVBaseImages::Convert8BitRow(&v, &one, 1);
            std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(n), c, one);
            n += c;
        } else {
            // A literal run needs room for v values in the output and v bytes left in the input; v
            // of 0 copies nothing.
            if (pixels - n < v || data.size() - i < v)
                return std::nullopt;
            TKVBaseImages::Convert8BitRow(reinterpret_cast<const uint8_t*>(data.data() + i), out.data() + n, v);
            n += v;
            i += v;
        }
    }
    // Data that ends early leaves pixels unwritten, which counts as a mismatch.
    if (n != pixels)
        return std::nullopt;
    return out;
}

bool TKVV2WisImages::Initialize()
{
    if (!TKVBaseImages::Initialize())
        return false;
    // Clearing first means a repeated Initialize keeps no entries from an earlier table.
    FOffsets.clear();
    FSizes.clear();
    for (const common::TWisRecord& r : common::ReadWisTable(FStream)) {
        FOffsets.push_back(static_cast<uint32_t>(r.DataOffset));
        FSizes.push_back(r.DataSize);
    }
    FImageCount = static_cast<int32_t>(FOffsets.size());
    InitCache();
    return true;
}

void TKVV2WisImages::LoadImage(int32_t index, uint32_t offset, TImageCacheEntry& entry)
{
    FreeEntryTexture(entry);
    // Marked failed up front, so every early return leaves the entry failed and without a texture.
    entry.Failed = true;
    int32_t type = -1;
    const std::optional<common::TStoredPicture> pic =
        common::ReadWisPicture(FStream, offset, FSizes[static_cast<std::size_t>(index)], type);
    if (!pic) {
        LogBroken(index, "picture outside the file or size out of range");
        return;
    }
    const int32_t w = pic->Width, h = pic->Height;
    // Computed in size_t so a large width times height cannot overflow 32 bits.
    const std::size_t pixels = std::size_t(w) * std::size_t(h);
    std::optional<std::vector<uint16_t>> decoded;
    if (type == kWisRunLength8) {
        decoded = DecodeWisRunLength(pic->Data, pixels);
    } else if (type == kWisRaw8 || type == kWisRaw16) {
        // The record's size must hold every row the header promises.
        const std::size_t need = pixels * (type == kWisRaw16 ? 2 : 1);
        if (pic->Data.size() >= need) {
            // Constructs a zeroed buffer of `pixels` values; rows are unpadded, so row y starts y
            // x w values in, both in the source and here.
            decoded.emplace(pixels);
            for (int32_t y = 0; y < h; ++y) {
                uint16_t* dst = decoded->data() + std::size_t(y) * w;
                if (type == kWisRaw8)
                    Convert8BitRow(reinterpret_cast<const uint8_t*>(pic->Data.data()) + std::size_t(y) * w, dst, w);
                else
                    Convert16BitRow(reinterpret_cast<const uint16_t*>(pic->Data.data()) + std::size_t(y) * w, dst, w);
            }
        }
    }
    if (!decoded) {
        LogBroken(index, "picture data does not match its type and size");
        return;
    }
    std::unique_ptr<TDXImageTexture> tex = CreateImageTexture(w, h, kImageFormatA1R5G5B5);
    // Without a texture the entry stays failed and nothing is logged.
    if (!tex)
        return;
    TLockInfo info;
    const TSurface* s = tex->Texture()->GetD3DTexture();
    if (s->Width < w || s->Height < h || !tex->Lock(0, info))
        return;
    // The surface may be larger than the picture; zeroing it first makes the area outside the
    // picture zero, which is transparent in A1R5G5B5.
    std::memset(info.Bits, 0, static_cast<std::size_t>(info.Pitch) * s->Height);
    for (int32_t y = 0; y < h; ++y)
        std::memcpy(info.Bits + std::size_t(y) * info.Pitch, decoded->data() + std::size_t(y) * w, std::size_t(w) * 2);
    tex->Unlock();
    entry.Texture = std::move(tex);
    // The offsets are set only together with a successful texture.
    entry.PX = pic->Px;
    entry.PY = pic->Py;
    entry.Failed = false;
}

} // namespace uiforge
