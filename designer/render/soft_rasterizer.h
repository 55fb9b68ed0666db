#pragma once
// Turns quads, triangles and lines into frame-buffer pixels.
//
// Coverage: a pixel is covered when its centre (x + 0.5, y + 0.5) lies inside the primitive,
// left and top edges inclusive, right and bottom exclusive; an axis-aligned quad from (L, T) to
// (R, B) at whole numbers covers columns L..R-1 and rows T..B-1. Textures are sampled at the
// pixel centre, nearest texel, clamped to the surface. A line covers the cells from the cell of
// its first end to the cell of its second end, the second excluded (so a closed outline draws
// each pixel once).

#include <cstdint>
#include <vector>

#include "designer/render/blend_state.h"
#include "designer/render/hge_types.h"
#include "designer/render/render_engine.h"
#include "designer/render/span_kernels.h"

namespace uiforge {

struct TRasterTarget {
    uint32_t* Pixels = nullptr;
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t Stride = 0; // pixels per row
};

// Which texel each covered pixel of one axis samples.
struct TAxisMap {
    int32_t First = 0; // first covered pixel
    int32_t Count = 0;
    bool Contiguous = false;
    int32_t Start = 0; // texel of the first pixel when contiguous
    std::vector<int32_t> Table;
    int32_t At(int32_t i) const { return Contiguous ? Start + i : Table[static_cast<size_t>(i)]; }
};

class TSoftRasterizer {
public:
    // Reference mode draws every pixel through the scalar reference of blend_state.h.
    void SetReferenceMode(bool on) { reference_ = on; }
    bool ReferenceMode() const { return reference_; }
    // The widest vector loops taken (kSse2Loops, kWidestLoops).
    void SetVectorLevel(int level) { wide_ = WideLoops(level); }

    void DrawQuad(const TRasterTarget& target, const TBlendState& state, const TSurface* texture, const THGEQuad& quad);
    void DrawLine(const TRasterTarget& target, const TBlendState& state, uint32_t color1, uint32_t color2, float x1,
                  float y1, float x2, float y2);
    void DrawTriangle(const TRasterTarget& target, const TBlendState& state, const TSurface* texture,
                      const THGEVertex& a, const THGEVertex& b, const THGEVertex& c);

private:
    void DrawAxisAligned(const TRasterTarget& target, const TBlendState& state, const TSurface* texture,
                         const THGEQuad& quad);

    bool reference_ = false;
    bool wide_ = WideLoops(kWidestLoops);
    TAxisMap cols_;
    TAxisMap rows_;
    std::vector<uint32_t> buffer_;
    // Modulated A4R4G4B4 channel values of the last vertex colour that needed them.
    uint8_t nibbles_[64] = {};
    uint32_t nibblesVertex_ = 0;
    bool nibblesValid_ = false;
};

// Whether a quad is an axis-aligned rectangle that covers every pixel of a target of that size.
bool CoversTarget(const THGEQuad& quad, int32_t width, int32_t height);

// Texel of a surface as engine ARGB; opaque white without a surface.
uint32_t FetchTexel(const TSurface* texture, int32_t x, int32_t y);

} // namespace uiforge
