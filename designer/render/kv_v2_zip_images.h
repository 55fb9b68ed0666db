#pragma once
// Reader of WZL libraries (data file with a ".WZX" index beside it): zlib-packed or raw pictures,
// plain 8-bit or 16-bit rows (into A1R5G5B5 textures) or 16-bit pixels with a 4-bit alpha plane
// (into A8R8G8B8 textures).

#include "designer/render/kv_base_images.h"

namespace uiforge {

class TKVV2ZipImages : public TKVBaseImages {
public:
    using TKVBaseImages::TKVBaseImages;

    bool Initialize() override;
    const std::string& IndexFile() const { return FIndexFile; }

protected:
    void LoadImage(int32_t index, uint32_t offset, TImageCacheEntry& entry) override;

    std::string FIndexFile;
    bool F16Bit = false;
};

// ARGB of an R5G6B5 value with alpha `a` (the low bits of each channel stay 0).
constexpr uint32_t RGB565ToARGB(uint16_t p, uint8_t a)
{
    return uint32_t(a) << 24 | uint32_t((p & 0xF800) >> 8) << 16 | uint32_t((p & 0x7E0) >> 3) << 8 |
           uint32_t(p & 0x1F) << 3;
}

// Bytes of the alpha form of a W x H picture: the colour plane (2 x W per row) and the alpha
// plane, whose rows hold (W + 1) div 2 bytes, so an odd width keeps a nibble for its last pixel.
std::size_t WzlAlphaFormSize(int32_t width, int32_t height);

} // namespace uiforge
