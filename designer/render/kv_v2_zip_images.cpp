#include "designer/render/kv_v2_zip_images.h"

#include <algorithm>
#include <cstring>

#include "common/image_file_reads.h"
#include "common/vel2_wzl.h"
#include "designer/render/kv_v2_def_images.h"
#include "designer/render/picture_inflate.h"

namespace uiforge {

namespace {

constexpr int kMaxSide = 2048;

// Alpha form into a locked A8R8G8B8 surface: colour rows bottom row first, alpha rows top row
// first. `alphaRow` is the length of an alpha row; with rows of W div 2 bytes (an odd width
// stored without the last nibble) the last pixel takes its left neighbour's alpha.
void FillAlphaForm(const TLockInfo& info, const uint8_t* data, int32_t w, int32_t h, std::size_t alphaRow)
{
    const uint8_t* alpha = data + std::size_t(w) * h * 2;
    for (int32_t y = 0; y < h; ++y) {
        const uint8_t* colour = data + std::size_t(h - 1 - y) * w * 2;
        const uint8_t* a = alpha + std::size_t(y) * alphaRow;
        auto* dst = reinterpret_cast<uint32_t*>(info.Bits + std::size_t(y) * info.Pitch);
        for (int32_t i = 0; i < w; ++i) {
            const int32_t ai = std::min<int32_t>(i, int32_t(alphaRow * 2) - 1);
            const uint8_t byte = a[ai / 2];
            const uint8_t nibble = (ai & 1) ? (byte & 0x0F) : (byte >> 4);
            const uint16_t p = uint16_t(colour[i * 2] | colour[i * 2 + 1] << 8);
            dst[i] = RGB565ToARGB(p, uint8_t(nibble * 17));
        }
    }
}

} // namespace

std::size_t WzlAlphaFormSize(int32_t width, int32_t height)
{
    return std::size_t(width) * height * 2 + std::size_t((width + 1) / 2) * height;
}

bool TKVV2ZipImages::Initialize()
{
    if (!TKVBaseImages::Initialize())
        return false;
    FIndexFile = SiblingIndexPath(ResolvedFileName(), ".WZX");
    FOffsets = common::ReadWzxOffsets(FIndexFile);
    FImageCount = static_cast<int32_t>(FOffsets.size());
    InitCache();
    return true;
}

void TKVV2ZipImages::LoadImage(int32_t index, uint32_t offset, TImageCacheEntry& entry)
{
    FreeEntryTexture(entry);
    entry.Failed = true;
    // Offsets in front of the first picture mark empty slots: nothing to show, nothing broken.
    if (static_cast<int32_t>(offset) < common::kWzlFirstImageOffset)
        return;
    const std::optional<common::TWzlImageInfo> info = common::ReadWzlImageInfo(FStream, offset);
    if (!info) {
        LogBroken(index, "picture header outside the file");
        return;
    }
    const int32_t w = static_cast<uint16_t>(info->nWidth);
    const int32_t h = static_cast<uint16_t>(info->nHeight);
    if (w < 2 || w > kMaxSide || h < 2 || h > kMaxSide) {
        LogBroken(index, "picture size out of range");
        return;
    }
    F16Bit = info->BitMode == 5;
    const std::size_t plain = std::size_t(WidthBytes(F16Bit ? 16 : 8, w)) * h;
    const std::size_t alphaForm = WzlAlphaFormSize(w, h);

    std::optional<std::string> stored = common::ReadWzlImageData(FStream, offset, *info);
    if (!stored) {
        LogBroken(index, "picture data outside the file");
        return;
    }
    // Packed data unpacks to the plain rows or the alpha form and never to more, so a small
    // stream cannot claim gigabytes.
    const bool packed = static_cast<int32_t>(info->nZipSize) > 0;
    TInflated unpacked;
    const uint8_t* data = reinterpret_cast<const uint8_t*>(stored->data());
    std::size_t size = stored->size();
    if (packed) {
        unpacked = InflatePicture(*stored, F16Bit ? std::max(plain, alphaForm) : plain);
        if (unpacked.Size == 0) {
            LogBroken(index, "packed data does not unpack to the picture");
            return;
        }
        data = unpacked.Bytes.get();
        size = unpacked.Size;
    }

    std::unique_ptr<TDXImageTexture> tex;
    TLockInfo lock;
    if (size == plain) {
        tex = CreateImageTexture(w, h, kImageFormatA1R5G5B5);
        if (!tex)
            return;
        if (!FillFromBottomUpRows(*tex, std::string_view(reinterpret_cast<const char*>(data), size), w, h, F16Bit))
            return;
    } else {
        // Only 16-bit pictures have an alpha form; an odd width may be stored without the
        // last pixel's nibble.
        const std::size_t shortForm = std::size_t(w) * h * 2 + std::size_t(w / 2) * h;
        const std::size_t alphaRow = size >= alphaForm ? std::size_t((w + 1) / 2) : std::size_t(w / 2);
        if (!F16Bit || size < std::min(alphaForm, shortForm)) {
            LogBroken(index, F16Bit ? "alpha form shorter than the picture" : "8-bit data of the wrong length");
            return;
        }
        tex = CreateImageTexture(w, h, kImageFormatA8R8G8B8);
        if (!tex || !tex->Lock(0, lock))
            return;
        const TSurface* s = tex->Texture()->GetD3DTexture();
        std::memset(lock.Bits, 0, std::size_t(lock.Pitch) * s->Height);
        FillAlphaForm(lock, data, w, h, alphaRow);
        tex->Unlock();
    }
    entry.Texture = std::move(tex);
    entry.PX = info->wPx;
    entry.PY = info->wPy;
    entry.Failed = false;
}

} // namespace uiforge
