/*
 * Turns blend values into a TBlendState and computes, per pixel in 8-bit integer arithmetic, the
 * shaded fragment and its blend onto the frame buffer. ApplyBlendValue updates an existing state,
 * so the factors of earlier values carry over where a value leaves them alone. ShadeFragment
 * combines texel and vertex colour by the state's colour and alpha operations, or turns the texel
 * grey when a shader is set. BlendFragment then weighs that fragment against the destination pixel
 * by the two factors, with every product rounded through Div255.
 */
#include "designer/render/blend_state.h"

#include <algorithm>

namespace uiforge {

namespace {

void SetFactors(TBlendState& s, TBlendFactor src, TBlendFactor dest)
{
    s.SrcBlend = src;
    s.DestBlend = dest;
}

// A shift of 16 gives red, 8 green and 0 blue of an ARGB value.
uint32_t Channel(uint32_t c, int shift)
{
    return (c >> shift) & 0xFF;
}

// One colour channel, t from the texel and v from the vertex. For example, Modulate on 128 and 128
// gives Div255(16384) = 64, while Modulate2X on 200 and 200 gives Div255(80000) = 314, which is
// clamped to 255.
uint32_t ColorStage(TTextureOp op, uint32_t t, uint32_t v)
{
    switch (op) {
    case TTextureOp::Modulate: return Div255(t * v);
    case TTextureOp::Modulate2X: return std::min<uint32_t>(255, Div255(2 * t * v));
    case TTextureOp::Modulate4X: return std::min<uint32_t>(255, Div255(4 * t * v));
    case TTextureOp::Add: return std::min<uint32_t>(255, t + v);
    case TTextureOp::MultiplyAdd: return std::min<uint32_t>(255, v + Div255(t * v));
    case TTextureOp::Disable: return v;
    }
    return Div255(t * v);
}

// Colour factors are per channel, and the only alpha used is the source's; an enum value not
// listed yields 0.
uint32_t Factor(TBlendFactor f, uint32_t s, uint32_t sa, uint32_t d)
{
    switch (f) {
    case TBlendFactor::Zero: return 0;
    case TBlendFactor::One: return 255;
    case TBlendFactor::SrcColor: return s;
    case TBlendFactor::InvSrcColor: return 255 - s;
    case TBlendFactor::SrcAlpha: return sa;
    case TBlendFactor::InvSrcAlpha: return 255 - sa;
    case TBlendFactor::DestColor: return d;
    case TBlendFactor::InvDestColor: return 255 - d;
    }
    return 0;
}

} // namespace

TBlendState InitialBlendState()
{
    return TBlendState {};
}

void ApplyBlendValue(TBlendState& s, int32_t value)
{
    // Every call resets the operations and colour argument first, so only the factors carry over
    // from earlier values.
    s.ColorOp = TTextureOp::Modulate;
    s.AlphaOp = TTextureOp::Modulate;
    s.ColorArg2 = kTextureArgCurrent;
    // These two are handled before the range check, which is how 128 is reached even though it
    // lies above 127.
    if (value == 116 || value == 128) {
        SetFactors(s, TBlendFactor::SrcAlpha, TBlendFactor::InvSrcAlpha);
        s.Shader = value == 116 ? TPixelShader::Grey1 : TPixelShader::Grey2;
        return;
    }
    s.Shader = TPixelShader::None;
    // Out of range, the state keeps its factors and only gets the reset operations and no shader.
    if (value > 127 || value < 0)
        return;
    using F = TBlendFactor;
    using Op = TTextureOp;
    switch (value) {
    case 1:
        SetFactors(s, F::SrcAlpha, F::One);
        s.ColorOp = Op::Add;
        break;
    case 2: SetFactors(s, F::SrcAlpha, F::InvSrcAlpha); break;
    case 100: SetFactors(s, F::One, F::One); break;
    // Only the reset operations apply; the factors stay as they were.
    case 101: break;
    case 102: SetFactors(s, F::SrcAlpha, F::One); break;
    case 103: SetFactors(s, F::SrcColor, F::InvSrcColor); break;
    case 104: SetFactors(s, F::SrcColor, F::One); break;
    case 105: SetFactors(s, F::InvDestColor, F::Zero); break;
    case 106: SetFactors(s, F::SrcColor, F::SrcColor); break;
    case 107: SetFactors(s, F::Zero, F::SrcColor); break;
    case 108: SetFactors(s, F::Zero, F::InvSrcColor); break;
    case 109: SetFactors(s, F::Zero, F::SrcAlpha); break;
    case 110: SetFactors(s, F::Zero, F::InvSrcAlpha); break;
    case 111: SetFactors(s, F::DestColor, F::DestColor); break;
    case 112: SetFactors(s, F::InvSrcColor, F::InvSrcColor); break;
    case 113: SetFactors(s, F::InvDestColor, F::InvDestColor); break;
    case 114:
        SetFactors(s, F::SrcAlpha, F::InvSrcAlpha);
        s.ColorOp = Op::Modulate2X;
        break;
    case 115:
        SetFactors(s, F::SrcAlpha, F::InvSrcAlpha);
        s.ColorOp = Op::Modulate4X;
        break;
    case 117:
        SetFactors(s, F::DestColor, F::One);
        s.ColorOp = Op::Modulate2X;
        break;
    case 118:
        SetFactors(s, F::DestColor, F::One);
        s.ColorOp = Op::Modulate4X;
        break;
    case 119:
        SetFactors(s, F::SrcAlpha, F::One);
        s.ColorOp = Op::Modulate2X;
        break;
    case 120:
        SetFactors(s, F::SrcAlpha, F::InvSrcAlpha);
        s.ColorOp = Op::MultiplyAdd;
        s.AlphaOp = Op::Modulate;
        break;
    case 121: SetFactors(s, F::InvDestColor, F::InvSrcColor); break;
    case 122:
        SetFactors(s, F::One, F::Zero);
        // No value sets AlphaBlendEnable to false, so once it is true it stays true.
        s.AlphaBlendEnable = true;
        s.AlphaOp = Op::Disable;
        break;
    case 123:
        SetFactors(s, F::SrcAlpha, F::InvSrcAlpha);
        s.AlphaBlendEnable = true;
        break;
    case 124:
        SetFactors(s, F::InvDestColor, F::One);
        s.AlphaBlendEnable = true;
        break;
    case 125:
        SetFactors(s, F::SrcAlpha, F::InvSrcAlpha);
        s.ColorOp = Op::Modulate2X;
        s.AlphaOp = Op::Modulate;
        break;
    case 126:
        SetFactors(s, F::SrcColor, F::One);
        s.AlphaBlendEnable = true;
        s.ColorOp = Op::Modulate2X;
        break;
    case 127:
        SetFactors(s, F::SrcAlpha, F::InvSrcAlpha);
        s.ColorOp = Op::Modulate;
        s.AlphaOp = Op::Modulate;
        break;
    default: break; // 0 and 3..99 leave the factors as they are
    }
}

uint32_t ShadeFragment(const TBlendState& s, uint32_t texel, uint32_t vertex)
{
    // Texel alpha is kept separate, since both paths below use it.
    const uint32_t ta = texel >> 24;
    if (s.Shader != TPixelShader::None) {
        const uint32_t sum = Channel(texel, 16) + Channel(texel, 8) + Channel(texel, 0);
        // sum * 0.333333343 and sum * 0.133333343 rounded; neither product can fall on a half.
        const uint32_t grey = s.Shader == TPixelShader::Grey1 ? (sum + 1) / 3 : (2 * sum + 7) / 15;
        // The grey path ignores the vertex colour and alpha entirely. For a white texel the sum is
        // 765, giving 255 under Grey1 and (1530 + 7) / 15 = 102 under Grey2.
        return (ta << 24) | (grey << 16) | (grey << 8) | grey;
    }
    const uint32_t r = ColorStage(s.ColorOp, Channel(texel, 16), Channel(vertex, 16));
    const uint32_t g = ColorStage(s.ColorOp, Channel(texel, 8), Channel(vertex, 8));
    const uint32_t b = ColorStage(s.ColorOp, Channel(texel, 0), Channel(vertex, 0));
    const uint32_t va = vertex >> 24;
    // With the alpha stage disabled, the vertex alpha passes through; otherwise it is multiplied
    // by the texel alpha.
    const uint32_t a = s.AlphaOp == TTextureOp::Disable ? va : Div255(ta * va);
    return (a << 24) | (r << 16) | (g << 8) | b;
}

uint32_t BlendFragment(const TBlendState& s, uint32_t source, uint32_t dest)
{
    const uint32_t sa = source >> 24;
    // The result alpha is forced to 255, and the loop fills blue, green and red at shifts 0, 8 and
    // 16.
    uint32_t out = 0xFF000000u;
    for (int shift = 0; shift <= 16; shift += 8) {
        const uint32_t sc = Channel(source, shift);
        const uint32_t dc = Channel(dest, shift);
        const uint32_t sf = Factor(s.SrcBlend, sc, sa, dc);
        const uint32_t df = Factor(s.DestBlend, sc, sa, dc);
        // With SrcAlpha and InvSrcAlpha factors, sa = 128, sc = 200 and dc = 0, this gives
        // Div255(25600) = 100; the clamp matters for factors such as One and One, whose sum can
        // pass 255.
        out |= std::min<uint32_t>(255, Div255(sc * sf + dc * df)) << shift;
    }
    return out;
}

} // namespace uiforge
