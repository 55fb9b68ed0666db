#pragma once
// What a control needs of an image library: the texture of one picture, with its draw offsets.
// The designer's image libraries answer it; the textures stay theirs.

#include <cstdint>

namespace uiforge {

class TDXTexture;

class TImageSource {
public:
    virtual ~TImageSource() = default;
    // The picture's texture, or nullptr when the number names no picture; PX, PY its offsets.
    virtual TDXTexture* GetCachedImage(int32_t index, int32_t& px, int32_t& py) = 0;
    TDXTexture* GetImage(int32_t index)
    {
        int32_t px = 0, py = 0;
        return GetCachedImage(index, px, py);
    }
};

} // namespace uiforge
