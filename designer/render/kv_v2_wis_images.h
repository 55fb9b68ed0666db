#pragma once
// Reader of WIS libraries: pictures from offset 512 on (raw 8-bit, run-length 8-bit or raw
// 16-bit, rows top-down and unpadded) and a table of 12-byte records at the end of the file,
// decoded into A1R5G5B5 textures.

#include <string>
#include <vector>

#include "designer/render/kv_base_images.h"

namespace uiforge {

enum : int32_t { kWisRaw8 = 0, kWisRunLength8 = 1, kWisRaw16 = 2 };

class TKVV2WisImages : public TKVBaseImages {
public:
    using TKVBaseImages::TKVBaseImages;

    bool Initialize() override;
    const std::vector<int32_t>& Sizes() const { return FSizes; }

protected:
    void LoadImage(int32_t index, uint32_t offset, TImageCacheEntry& entry) override;

    std::vector<int32_t> FSizes;
};

// Run-length code (count, index pairs; count 0 means `index` literal indexes follow) into
// exactly `pixels` A1R5G5B5 values; no value when it gives more or fewer or runs off the data.
std::optional<std::vector<uint16_t>> DecodeWisRunLength(const std::string& data, std::size_t pixels);

} // namespace uiforge
