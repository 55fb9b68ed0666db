#pragma once
// The engine's render states and how a blend value sets them; the scalar reference of the
// fragment arithmetic that every specialised loop must match bit for bit.

#include <cstdint>

namespace uiforge {

// Blend factors by their Direct3D 9 numbers.
enum class TBlendFactor : uint8_t {
    Zero = 1,
    One = 2,
    SrcColor = 3,
    InvSrcColor = 4,
    SrcAlpha = 5,
    InvSrcAlpha = 6,
    DestColor = 9,
    InvDestColor = 10,
};

// Texture stage operations by their Direct3D 9 numbers.
enum class TTextureOp : uint8_t {
    Disable = 1,
    Modulate = 4,
    Modulate2X = 5,
    Modulate4X = 6,
    Add = 7,
    MultiplyAdd = 24,
};

enum class TPixelShader : uint8_t { None = 0, Grey1 = 1, Grey2 = 2 };

constexpr uint8_t kTextureArgCurrent = 1;

struct TBlendState {
    TBlendFactor SrcBlend = TBlendFactor::SrcAlpha;
    TBlendFactor DestBlend = TBlendFactor::InvSrcAlpha;
    TTextureOp ColorOp = TTextureOp::Modulate;
    TTextureOp AlphaOp = TTextureOp::Modulate;
    uint8_t ColorArg2 = kTextureArgCurrent;
    TPixelShader Shader = TPixelShader::None;
    bool AlphaBlendEnable = true;
    bool operator==(const TBlendState&) const = default;
};

// The state a fresh engine starts with (alpha blending, modulate, no shader).
TBlendState InitialBlendState();

// Applies one blend value to the state; values that leave the factors alone carry the previous ones.
void ApplyBlendValue(TBlendState& state, int32_t value);

// A source fragment with alpha 0 is dropped unless the alpha stage is off (the opaque copy).
inline bool DiscardsZeroAlpha(const TBlendState& state)
{
    return state.AlphaOp != TTextureOp::Disable;
}

// round(x / 255) for x >= 0.
constexpr uint32_t Div255(uint32_t x)
{
    return (x + 127) / 255;
}

// Colour of one fragment from texel (ARGB, white when untextured) and vertex colour (ARGB).
uint32_t ShadeFragment(const TBlendState& state, uint32_t texel, uint32_t vertex);

// Writes one shaded fragment onto a frame-buffer pixel; the frame buffer keeps alpha 255.
uint32_t BlendFragment(const TBlendState& state, uint32_t source, uint32_t dest);

// Full reference of one pixel: shade, drop fragments with alpha 0 where the state does, blend.
inline uint32_t ReferencePixel(const TBlendState& state, uint32_t texel, uint32_t vertex, uint32_t dest)
{
    const uint32_t source = ShadeFragment(state, texel, vertex);
    if ((source >> 24) == 0 && DiscardsZeroAlpha(state))
        return dest;
    return BlendFragment(state, source, dest);
}

} // namespace uiforge
