#pragma once
// Reader of WIL libraries (data file with a ".WIX" index beside it): 8-bit palette pictures or
// 16-bit R5G6B5 pictures, bottom row first, decoded into A1R5G5B5 textures.

#include "common/image_file_reads.h"
#include "designer/render/kv_base_images.h"

namespace uiforge {

class TKVV2DefImages : public TKVBaseImages {
public:
    using TKVBaseImages::TKVBaseImages;

    bool Initialize() override;

    bool Is16Bit() const { return F16Bit; }
    bool NewLayout() const { return FNewLayout; }
    const std::string& IndexFile() const { return FIndexFile; }

protected:
    void LoadImage(int32_t index, uint32_t offset, TImageCacheEntry& entry) override;

    common::TWilHeader FHeader;
    std::string FIndexFile;
    bool FNewLayout = false;
    bool F16Bit = false;
};

// The same reader; it only starts out 16-bit (Initialize takes the depth from the file).
class TKVV2DefBit16Images : public TKVV2DefImages {
public:
    explicit TKVV2DefBit16Images(TTickSource tick = MonotonicTick) : TKVV2DefImages(std::move(tick)) { F16Bit = true; }
};

// Path of the index beside a data file: its folder, its name without extension, then `ext`
// (matched without regard to case when opening).
std::string SiblingIndexPath(const std::string& dataFile, std::string_view ext);

// Fills a locked A1R5G5B5 texture from padded rows stored bottom row first.
bool FillFromBottomUpRows(TDXImageTexture& texture, std::string_view rows, int32_t width, int32_t height, bool bit16);

} // namespace uiforge
