/*
 * Checks the software engine's blend-value table against a floating-point reference. ExpectedFor
 * gives each value's factors, colour operation, alpha switch and shader. FloatPixel computes the
 * expected pixel for one texel, vertex and destination triple, while RenderSamples draws the same
 * triples through TSoftEngine, and the main test compares the two per channel within 1. Values
 * with no factors of their own inherit the previous value's, so each value is rendered after
 * several predecessors. A line draw sets that predecessor without touching row 0. The remaining
 * tests step TBlendState directly with ApplyBlendValue, check when the engine reapplies a quad's
 * value, and check the grey shaders' output.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "designer/render/blend_state.h"
#include "designer/render/soft_engine.h"
#include "engine_test_util.h"

namespace uiforge {
namespace {

// What each blend value must do, written down from the engine's table in floating point, apart
// from the integer code under test.
struct TExpected {
    // An empty name means the value keeps the factors of whatever was applied before; the main
    // test fills both from ExpectedFor(before).
    std::string Src, Dest; // "" = carried from the value before
    std::string ColorOp; // MOD, MOD2X, MOD4X, ADD, MULADD
    // With the alpha stage off, source alpha comes from the vertex alone and FloatPixel never
    // drops the pixel for alpha 0.
    bool AlphaOff = false;
    // 1 and 2 pick the grey shaders, which FloatPixel models with k of about 1/3 and 2/15 in place
    // of the texture stage.
    int Shader = 0;
};

// Anything outside the switch, including negatives, maps to plain modulation with inherited
// factors.
TExpected ExpectedFor(int v)
{
    switch (v) {
    case 1: return {"SRCALPHA", "ONE", "ADD"};
    case 2: return {"SRCALPHA", "INVSRCALPHA", "MOD"};
    case 100: return {"ONE", "ONE", "MOD"};
    case 102: return {"SRCALPHA", "ONE", "MOD"};
    case 103: return {"SRCCOLOR", "INVSRCCOLOR", "MOD"};
    case 104: return {"SRCCOLOR", "ONE", "MOD"};
    case 105: return {"INVDESTCOLOR", "ZERO", "MOD"};
    case 106: return {"SRCCOLOR", "SRCCOLOR", "MOD"};
    case 107: return {"ZERO", "SRCCOLOR", "MOD"};
    case 108: return {"ZERO", "INVSRCCOLOR", "MOD"};
    case 109: return {"ZERO", "SRCALPHA", "MOD"};
    case 110: return {"ZERO", "INVSRCALPHA", "MOD"};
    case 111: return {"DESTCOLOR", "DESTCOLOR", "MOD"};
    case 112: return {"INVSRCCOLOR", "INVSRCCOLOR", "MOD"};
    case 113: return {"INVDESTCOLOR", "INVDESTCOLOR", "MOD"};
    case 114: return {"SRCALPHA", "INVSRCALPHA", "MOD2X"};
    case 115: return {"SRCALPHA", "INVSRCALPHA", "MOD4X"};
    case 116: return {"SRCALPHA", "INVSRCALPHA", "MOD", false, 1};
    case 117: return {"DESTCOLOR", "ONE", "MOD2X"};
    case 118: return {"DESTCOLOR", "ONE", "MOD4X"};
    case 119: return {"SRCALPHA", "ONE", "MOD2X"};
    case 120: return {"SRCALPHA", "INVSRCALPHA", "MULADD"};
    case 121: return {"INVDESTCOLOR", "INVSRCCOLOR", "MOD"};
    case 122: return {"ONE", "ZERO", "MOD", true};
    case 123: return {"SRCALPHA", "INVSRCALPHA", "MOD"};
    case 124: return {"INVDESTCOLOR", "ONE", "MOD"};
    case 125: return {"SRCALPHA", "INVSRCALPHA", "MOD2X"};
    case 126: return {"SRCCOLOR", "ONE", "MOD2X"};
    case 127: return {"SRCALPHA", "INVSRCALPHA", "MOD"};
    case 128: return {"SRCALPHA", "INVSRCALPHA", "MOD", false, 2};
    default: return {"", "", "MOD"}; // 0, 3..99, 101, above 128
    }
}

// s is this channel of the source colour, sa the source alpha and d this channel of the
// destination, all in 0..1; an unknown name fails the test and counts as 0.
double FactorF(const std::string& f, double s, double sa, double d)
{
    if (f == "ZERO")
        return 0;
    if (f == "ONE")
        return 1;
    if (f == "SRCCOLOR")
        return s;
    if (f == "INVSRCCOLOR")
        return 1 - s;
    if (f == "SRCALPHA")
        return sa;
    if (f == "INVSRCALPHA")
        return 1 - sa;
    if (f == "DESTCOLOR")
        return d;
    if (f == "INVDESTCOLOR")
        return 1 - d;
    ADD_FAILURE() << "unknown factor " << f;
    return 0;
}

// Takes the byte at the given shift and scales it to 0..1, e.g. Ch(0xFF336699, 8) = 0x66 / 255 =
// 0.4.
double Ch(uint32_t c, int shift)
{
    return ((c >> shift) & 0xFF) / 255.0;
}

// One pixel in floating point: texture stage (or grey shader), dropping alpha 0, blending.
uint32_t FloatPixel(const TExpected& e, uint32_t texel, uint32_t vertex, uint32_t dest)
{
    double src[3], sa;
    const int shifts[3] = {16, 8, 0};
    // Grey shaders use only the texel, so the vertex colour plays no part; texel 0x306090 with k =
    // 1/3 gives (48 + 96 + 144) / 3 = 96 on every channel.
    if (e.Shader != 0) {
        const double k = e.Shader == 1 ? 0.333333343 : 0.133333343;
        const double g = std::min(1.0, (Ch(texel, 16) + Ch(texel, 8) + Ch(texel, 0)) * k);
        src[0] = src[1] = src[2] = g;
        sa = Ch(texel, 24);
    } else {
        for (int i = 0; i < 3; ++i) {
            const double t = Ch(texel, shifts[i]), v = Ch(vertex, shifts[i]);
            double c = t * v;
            // MOD2X of t = 0.5 and v = 0.8 gives 0.8, MOD4X would give 1.6 before the clamp, and
            // MULADD gives v + t * v.
            if (e.ColorOp == "MOD2X")
                c = 2 * t * v;
            if (e.ColorOp == "MOD4X")
                c = 4 * t * v;
            if (e.ColorOp == "ADD")
                c = t + v;
            if (e.ColorOp == "MULADD")
                c = v + t * v;
            src[i] = std::min(1.0, c);
        }
        // Without the alpha switch, texel and vertex alpha multiply, e.g. 0x40 and 0xC0 give about
        // 0.188.
        sa = e.AlphaOff ? Ch(vertex, 24) : Ch(texel, 24) * Ch(vertex, 24);
    }
    // A pixel whose alpha rounds to 0 keeps the destination: the sample with texel alpha 0x00 is
    // dropped, while texel alpha 0x01 under vertex alpha 0xFF rounds to 1 and is blended.
    if (std::lround(sa * 255) == 0 && !e.AlphaOff)
        return dest;
    // The result is opaque, and since MaxChannelDiff compares all four bytes, the engine's alpha
    // must also come out as 0xFF.
    uint32_t out = 0xFF000000u;
    for (int i = 0; i < 3; ++i) {
        const double d = Ch(dest, shifts[i]);
        // Blend is source * SrcFactor + destination * DestFactor; for value 100 (ONE, ONE) a
        // source of 0.4 over 0.5 gives 0.9, stored as 230.
        const double r = src[i] * FactorF(e.Src, src[i], sa, d) + d * FactorF(e.Dest, src[i], sa, d);
        out |= uint32_t(std::lround(std::clamp(r, 0.0, 1.0) * 255)) << shifts[i];
    }
    return out;
}

// One test pixel: the texture colour, the vertex colour of its quad and the colour already in the
// target.
struct TSample {
    uint32_t Texel, Vertex, Dest;
};

const std::vector<TSample>& Samples()
{
    // Texel x of the test texture holds sample x, so the 16-wide texture leaves room for at most
    // 16 samples.
    static const std::vector<TSample> samples = {
        {0xFF336699, 0xFFFFFFFF, 0xFF808080}, {0x80FF8000, 0xFFFFFFFF, 0xFF204060},
        {0x00FFFFFF, 0xFFFFFFFF, 0xFF123456}, {0xFFFFFFFF, 0x80C04020, 0xFF0000FF},
        {0x40102030, 0xC0808080, 0xFFF0E0D0}, {0xFF7F7F7F, 0xFFFFFFFF, 0xFF7F7F7F},
        {0xC0E0A060, 0x20FF00FF, 0xFF000000}, {0xFF000000, 0xFF404040, 0xFFFFFFFF},
        {0x01FFFFFF, 0xFFFFFFFF, 0xFF010203}, {0xFFC8C8C8, 0xFFC8C8C8, 0xFF646464},
    };
    return samples;
}

// Draws one quad per sample through the engine, after `before`, then value `v`.
std::vector<uint32_t> RenderSamples(int before, int v)
{
    // Sample i is read back from pixel (i, 0).
    TSoftEngine engine(16, 16);
    auto tex = engine.TextureCreate(16, 1, 21, TTexturePool::Managed);
    const auto& samples = Samples();
    test::FillTexture(*tex, [&](int x, int) { return x < int(samples.size()) ? samples[x].Texel : 0; });
    // Destination colours, one pixel per sample on row 0.
    for (size_t i = 0; i < samples.size(); ++i) {
        // Value 122 (ONE, ZERO, alpha off) writes each destination colour exactly, whatever the
        // target held before.
        engine.RenderShape(
            std::array<TPointF, 4> {TPointF {float(i), 0}, TPointF {float(i + 1), 0}, TPointF {float(i + 1), 1},
                                    TPointF {float(i), 1}}
                .data(),
            std::array<uint32_t, 4> {samples[i].Dest, samples[i].Dest, samples[i].Dest, samples[i].Dest}.data(), true,
            122);
    }
    // Any value drawn next that has no factors of its own inherits this line's factors.
    if (before >= 0)
        engine.RenderLine(0, 0, 0, 5, 0, 5, before); // sets the state, draws off row 0
    for (size_t i = 0; i < samples.size(); ++i) {
        // Each quad covers pixel i, samples texel i and carries the sample's vertex colour and the
        // value under test.
        engine.RenderQuad(test::MakeQuad(tex.get(), float(i), 0, 1, 1, float(i), 0, 1, 1, samples[i].Vertex, v));
    }
    // Pixels are read only after Flush.
    engine.Flush();
    std::vector<uint32_t> out;
    for (size_t i = 0; i < samples.size(); ++i)
        out.push_back(engine.PixelAt(int(i), 0));
    return out;
}

// Largest absolute byte difference over all four channels, e.g. 0xFF808080 against 0xFF817F80
// gives 1.
int MaxChannelDiff(uint32_t a, uint32_t b)
{
    int m = 0;
    for (int s = 0; s < 32; s += 8)
        m = std::max(m, std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)));
    return m;
}

TEST(BlendTable, EveryValueMatchesTheFloatingPointFormula)
{
    // Values below 100, above 128 and negative all take the default branch and inherit factors.
    std::vector<int> values = {0, 1, 2, 3, 50, 99, 129, 200, 1000, -1};
    for (int v = 100; v <= 128; ++v)
        values.push_back(v);
    // The values that keep the factors are checked after several predecessors.
    const int befores[] = {102, 105, 122, 128};
    // Each pair renders with a fresh engine, so no state leaks between combinations.
    for (int v : values) {
        for (int before : befores) {
            TExpected e = ExpectedFor(v);
            if (e.Src.empty()) {
                const TExpected prev = ExpectedFor(before);
                e.Src = prev.Src;
                e.Dest = prev.Dest;
            }
            const std::vector<uint32_t> got = RenderSamples(before, v);
            for (size_t i = 0; i < Samples().size(); ++i) {
                const TSample& s = Samples()[i];
                const uint32_t want = FloatPixel(e, s.Texel, s.Vertex, s.Dest);
                // A difference of 1 allows for rounding in the integer path.
                EXPECT_LE(MaxChannelDiff(got[i], want), 1) << "value " << v << " after " << before << " sample " << i
                                                           << std::hex << " got " << got[i] << " want " << want;
            }
        }
    }
}

TEST(BlendTable, StatesCarryAsTheTableSays)
{
    TBlendState s = InitialBlendState();
    ApplyBlendValue(s, 102);
    // 101 keeps 102's SrcAlpha / One factors.
    ApplyBlendValue(s, 101);
    EXPECT_EQ(s.SrcBlend, TBlendFactor::SrcAlpha);
    EXPECT_EQ(s.DestBlend, TBlendFactor::One);
    EXPECT_EQ(s.ColorOp, TTextureOp::Modulate);
    EXPECT_EQ(s.AlphaOp, TTextureOp::Modulate);
    EXPECT_EQ(s.Shader, TPixelShader::None);

    // 101 resets the stage and the shader even when the factors stay.
    ApplyBlendValue(s, 116);
    ApplyBlendValue(s, 114);
    ApplyBlendValue(s, 101);
    EXPECT_EQ(s.ColorOp, TTextureOp::Modulate);
    EXPECT_EQ(s.Shader, TPixelShader::None);

    // 200 behaves like 101.
    TBlendState a = InitialBlendState(), b = InitialBlendState();
    // The same predecessor is applied to both states, then 101 to one and 200 to the other.
    for (int v : {105, 120}) {
        ApplyBlendValue(a, v);
        ApplyBlendValue(b, v);
        ApplyBlendValue(a, 101);
        ApplyBlendValue(b, 200);
        EXPECT_EQ(a, b) << v;
    }

    // 116 after 122: alpha modulates again and grey shader 1 is on.
    ApplyBlendValue(s, 122);
    // 122 turns the alpha stage off and blends ONE, ZERO.
    EXPECT_EQ(s.AlphaOp, TTextureOp::Disable);
    EXPECT_EQ(s.SrcBlend, TBlendFactor::One);
    EXPECT_EQ(s.DestBlend, TBlendFactor::Zero);
    ApplyBlendValue(s, 116);
    EXPECT_EQ(s.AlphaOp, TTextureOp::Modulate);
    EXPECT_EQ(s.Shader, TPixelShader::Grey1);
    EXPECT_EQ(s.SrcBlend, TBlendFactor::SrcAlpha);
    EXPECT_EQ(s.DestBlend, TBlendFactor::InvSrcAlpha);
    ApplyBlendValue(s, 128);
    EXPECT_EQ(s.Shader, TPixelShader::Grey2);
    // 120 switches the colour stage to multiply-add, drops any grey shader and takes the current
    // stage result as second argument.
    ApplyBlendValue(s, 120);
    EXPECT_EQ(s.ColorOp, TTextureOp::MultiplyAdd);
    EXPECT_EQ(s.Shader, TPixelShader::None);
    EXPECT_TRUE(s.AlphaBlendEnable);
    EXPECT_EQ(s.ColorArg2, kTextureArgCurrent);
}

TEST(BlendTable, EngineAppliesQuadBlendOnlyWhenItChanges)
{
    TSoftEngine engine(8, 8);
    // Before any draw, no value has been applied and the state is the initial one.
    EXPECT_EQ(engine.CurrentBlend(), -1);
    EXPECT_EQ(engine.State(), InitialBlendState());
    engine.RenderQuad(test::MakeQuad(nullptr, 0, 0, 1, 1, 0, 0, 1, 1, 0xFFFFFFFF, 102));
    // A different value on the next quad is applied and becomes the current one.
    engine.RenderQuad(test::MakeQuad(nullptr, 0, 0, 1, 1, 0, 0, 1, 1, 0xFFFFFFFF, 101));
    EXPECT_EQ(engine.CurrentBlend(), 101);
    EXPECT_EQ(engine.State().DestBlend, TBlendFactor::One);
    // A line applies its value unconditionally and unbinds the texture.
    engine.RenderLine(0xFFFFFFFF, 0xFFFFFFFF, 0, 0, 1, 0, 123);
    EXPECT_EQ(engine.CurrentBlend(), 123);
    EXPECT_EQ(engine.BoundTexture(), nullptr);
}

TEST(BlendTable, GreyShadersIgnoreTheVertexColour)
{
    TBlendState s = InitialBlendState();
    // Grey shader 1 averages the three colour bytes and keeps the texel's alpha.
    ApplyBlendValue(s, 116);
    EXPECT_EQ(ShadeFragment(s, 0x80306090, 0x00000000), 0x80606060u); // (48+96+144)/3 = 96
    ApplyBlendValue(s, 128);
    EXPECT_EQ(ShadeFragment(s, 0xFFFFFFFF, 0x12345678), 0xFF666666u); // 765 * 2/15 = 102
}

} // namespace
} // namespace uiforge
