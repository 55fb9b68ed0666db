#pragma once
// Plain records that cross the boundary between the drawing layer and the engine.

#include <cstdint>

namespace uiforge {

class TEngineTexture;

struct TPoint {
    int32_t X = 0;
    int32_t Y = 0;
    bool operator==(const TPoint&) const = default;
};

struct TDoublePoint {
    double X = 0;
    double Y = 0;
    bool operator==(const TDoublePoint&) const = default;
};

struct TPointF {
    float X = 0;
    float Y = 0;
    bool operator==(const TPointF&) const = default;
};

// Integer arithmetic of the drawing code on 32-bit coordinates: far-off values wrap around
// instead of overflowing (a coordinate read from a file may be anything).
constexpr int32_t Add32(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
constexpr int32_t Sub32(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

struct TRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
    int32_t Width() const { return Sub32(Right, Left); }
    int32_t Height() const { return Sub32(Bottom, Top); }
    bool operator==(const TRect&) const = default;
};

// Four-corner colour record: top-left, top-right, bottom-right, bottom-left.
struct TColor4 {
    uint32_t Colors[4] = {0, 0, 0, 0};
    bool operator==(const TColor4&) const = default;
};

struct THGEVertex {
    float x = 0;
    float y = 0;
    float z = 0;
    uint32_t col = 0; // engine colour, ARGB
    float tx = 0;
    float ty = 0;
    bool operator==(const THGEVertex&) const = default;
};

// Vertices in the order top-left, top-right, bottom-right, bottom-left.
struct THGEQuad {
    THGEVertex v[4];
    TEngineTexture* tex = nullptr; // nullptr draws untextured
    int32_t blend = 0;
    bool operator==(const THGEQuad&) const = default;
};

// Draw modes as controls and layout records store them (ordinal byte).
enum class TDrawMode : uint8_t {
    HGE_Add,
    HGE_SrcAlpha,
    HGE_SrcAlphaAdd,
    HGE_SrcColor,
    HGE_SrcColorAdd,
    HGE_Invert,
    HGE_SrcBright,
    HGE_Multiply,
    HGE_InvMultiply,
    HGE_MultiplyAlpha,
    HGE_InvMultiplyAlpha,
    HGE_DestBright,
    HGE_InvSrcBright,
    HGE_InvDestBright,
    HGE_Bright,
    HGE_BrightAdd,
    HGE_GrayScale,
    HGE_Light,
    HGE_LightAdd,
    HGE_Add2X,
    HGE_OneColor,
    HGE_XOR,
    HGE_fxNone,
    HGE_fxBlend,
    HGE_fxAnti,
};

constexpr int kDrawModeCount = 25;

// Blend values handed to every drawing call.
constexpr int32_t BLEND_COLORADD = 1; // engine colour add
constexpr int32_t BLEND_ALPHABLEND = 2; // engine alpha blending: fills, frames, text boxes
constexpr int32_t kDrawModeBlendBase = 100;
constexpr int32_t BLEND_GREY = 116; // HGE_GrayScale
constexpr int32_t BLEND_OPAQUE = 122; // HGE_fxNone
constexpr int32_t BLEND_TRANSPARENT = 123; // HGE_fxBlend
constexpr int32_t BLEND_GREY2 = 128;

constexpr int32_t BlendOfDrawMode(TDrawMode mode)
{
    return kDrawModeBlendBase + static_cast<int32_t>(mode);
}

} // namespace uiforge
