#pragma once
// Helpers shared by the render tests: filling engine textures, making quads.

#include <cstdint>
#include <functional>

#include "designer/render/hge_utils.h"
#include "designer/render/render_engine.h"

namespace uiforge::test {

// Fills a texture's surface pixel by pixel from an ARGB function (packed to the texture's format).
inline void FillTexture(TEngineTexture& tex, const std::function<uint32_t(int, int)>& argbAt)
{
    uint8_t* bits = nullptr;
    int32_t pitch = 0;
    if (!tex.LockRect(false, &bits, &pitch))
        return;
    const TSurface* s = tex.GetD3DTexture();
    const int bytes = PixelFormatInfo(s->FormatIndex).Bytes;
    for (int y = 0; y < s->Height; ++y) {
        for (int x = 0; x < s->Width; ++x)
            PackPixel(bits + y * pitch + x * bytes, s->FormatIndex, argbAt(x, y));
    }
    tex.UnlockRect();
}

// An axis-aligned quad of the whole source rectangle (sx, sy, sw, sh) of a texture at (x, y, w, h).
inline THGEQuad MakeQuad(TEngineTexture* tex, float x, float y, float w, float h, float sx, float sy, float sw,
                         float sh, uint32_t color, int32_t blend)
{
    THGEQuad q;
    const float tw = tex ? float(tex->GetWidth()) : 1.0f;
    const float th = tex ? float(tex->GetHeight()) : 1.0f;
    const float xs[4] = {x, x + w, x + w, x};
    const float ys[4] = {y, y, y + h, y + h};
    const float us[4] = {sx / tw, (sx + sw) / tw, (sx + sw) / tw, sx / tw};
    const float vs[4] = {sy / th, sy / th, (sy + sh) / th, (sy + sh) / th};
    for (int i = 0; i < 4; ++i) {
        q.v[i].x = xs[i];
        q.v[i].y = ys[i];
        q.v[i].tx = us[i];
        q.v[i].ty = vs[i];
        q.v[i].col = color;
    }
    q.tex = tex;
    q.blend = blend;
    return q;
}

} // namespace uiforge::test
