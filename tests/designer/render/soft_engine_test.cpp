/*
 * Tests TSoftEngine, a software renderer, on four things: how queued quads, lines and shapes are
 * grouped into batches, the scene and device-loss rules with their error messages, which pixels
 * shapes, quads and lines cover, and whether the vector span loops match the scalar reference bit
 * for bit. Each test builds its own engine of a fixed frame size and draws through RenderQuad,
 * RenderLine or RenderShape. Flush or EndScene then sends out whatever is still queued, and
 * PixelAt or CopyFrame reads the result back. Textures come from the engine's TextureCreate, the
 * helper FillTexture fills them, and MakeQuad builds the quad records.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <utility>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "designer/render/blend_state.h"
#include "designer/render/soft_engine.h"
#include "designer/render/span_kernels.h"
#include "engine_test_util.h"

namespace uiforge {
namespace {

using test::FillTexture;
using test::MakeQuad;

// All 1001 quads share one texture and one blend value, so only the queue's capacity can split
// them. The first thousand go out as one batch when the 1001st arrives, and that last quad waits
// until Flush sends it as the second batch.
TEST(SoftEngineBatching, ThousandAndOneQuadsMakeTwoBatches)
{
    TSoftEngine engine(64, 64);
    auto tex = engine.TextureCreate(8, 8, 21, TTexturePool::Managed);
    for (int i = 0; i < 1001; ++i)
        engine.RenderQuad(MakeQuad(tex.get(), 0, 0, 8, 8, 0, 0, 8, 8, 0xFFFFFFFF, 123));
    EXPECT_EQ(engine.BatchCount(), 1); // the first thousand went out when the 1001st came
    EXPECT_EQ(engine.PendingQuads(), 1);
    engine.Flush();
    EXPECT_EQ(engine.BatchCount(), 2);
}

TEST(SoftEngineBatching, TextureBlendLineAndShapeSplitBatches)
{
    TSoftEngine engine(64, 64);
    auto a = engine.TextureCreate(8, 8, 21, TTexturePool::Managed);
    auto b = engine.TextureCreate(8, 8, 21, TTexturePool::Managed);
    // The two textures alternate, so every quad changes texture and each of the ten becomes its
    // own batch.
    for (int i = 0; i < 10; ++i) {
        engine.RenderQuad(MakeQuad((i % 2 ? b : a).get(), 0, 0, 8, 8, 0, 0, 8, 8, 0xFFFFFFFF, 123));
    }
    engine.Flush();
    EXPECT_EQ(engine.BatchCount(), 10);

    engine.RenderQuad(MakeQuad(a.get(), 0, 0, 8, 8, 0, 0, 8, 8, 0xFFFFFFFF, 123));
    // A line between two quads of the same texture and blend ends the first batch and starts
    // another, so these three draws add three batches: 10 + 3 = 12.
    engine.RenderLine(0xFFFFFFFF, 0xFFFFFFFF, 0, 0, 5, 5, 123);
    engine.RenderQuad(MakeQuad(a.get(), 0, 0, 8, 8, 0, 0, 8, 8, 0xFFFFFFFF, 123));
    engine.Flush();
    EXPECT_EQ(engine.BatchCount(), 12);

    engine.RenderQuad(MakeQuad(a.get(), 0, 0, 8, 8, 0, 0, 8, 8, 0xFFFFFFFF, 123));
    engine.RenderQuad(MakeQuad(a.get(), 0, 0, 8, 8, 0, 0, 8, 8, 0xFFFFFFFF, 122)); // blend change
    const TPointF pts[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const uint32_t cols[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    engine.RenderShape(pts, cols, true, 2);
    engine.RenderQuad(MakeQuad(nullptr, 0, 0, 8, 8, 0, 0, 1, 1, 0xFFFFFFFF, 2));
    // EndScene sends the queued draws just as Flush does. These four draws add only three batches:
    // the blend change splits the first two quads, and two of the remaining draws share a batch.
    engine.EndScene();
    EXPECT_EQ(engine.BatchCount(), 15);
    // Quads of one texture and one blend value differing only in colour share a batch.
    engine.RenderQuad(MakeQuad(a.get(), 0, 0, 8, 8, 0, 0, 8, 8, 0xFF00FF00, 123));
    engine.RenderQuad(MakeQuad(a.get(), 8, 8, 8, 8, 0, 0, 8, 8, 0xFFFF0000, 123));
    engine.Flush();
    EXPECT_EQ(engine.BatchCount(), 16);
}

// Release must draw the quads still queued against the texture before it goes; otherwise the green
// texel would never reach the frame.
TEST(SoftEngineBatching, ReleasingTheBoundTextureDrawsItsPendingQuadsFirst)
{
    TSoftEngine engine(8, 8);
    auto tex = engine.TextureCreate(2, 2, 21, TTexturePool::Managed);
    FillTexture(*tex, [](int, int) { return 0xFF00FF00u; });
    engine.RenderQuad(MakeQuad(tex.get(), 0, 0, 2, 2, 0, 0, 2, 2, 0xFFFFFFFF, 122));
    tex->Release();
    EXPECT_EQ(engine.PixelAt(1, 1), 0xFF00FF00u);
    EXPECT_EQ(engine.PendingQuads(), 0);
}

TEST(SoftEngineScene, SceneRulesAndMessages)
{
    TSoftEngine engine(4, 4);
    int presented = 0;
    // The handler receives the frame buffer and its size; here it only counts presents and checks
    // that it gets the engine's 4 x 4 frame.
    engine.SetPresentHandler([&](const uint32_t*, int32_t w, int32_t h, int32_t) {
        EXPECT_EQ(w, 4);
        EXPECT_EQ(h, 4);
        ++presented;
    });
    EXPECT_TRUE(engine.BeginScene());
    // A second BeginScene inside an open scene fails and leaves the message that GetErrorMessage
    // returns.
    EXPECT_FALSE(engine.BeginScene());
    EXPECT_EQ(engine.GetErrorMessage(), "Gfx_BeginScene: Scene is already being rendered");
    engine.Clear(0x00177CB0);
    // Clear forces the alpha byte to FF, so a clear colour of 0x00177CB0 reads back as 0xFF177CB0.
    EXPECT_EQ(engine.PixelAt(3, 3), 0xFF177CB0u);
    engine.EndScene();
    EXPECT_EQ(presented, 1);
    auto tex = engine.TextureCreate(4, 4, 21, TTexturePool::Default);
    // This texture lives in the Default pool but was not created as a render target, so it cannot
    // become one.
    EXPECT_FALSE(engine.BeginScene(tex.get()));
    EXPECT_EQ(engine.GetErrorMessage(), "Gfx_BeginScene: Can't set render target");
    // A zero width makes TextureCreate return null and set the texture error message.
    EXPECT_EQ(engine.TextureCreate(0, 4, 21, TTexturePool::Managed), nullptr);
    EXPECT_EQ(engine.GetErrorMessage(), "Can't create texture");
}

TEST(SoftEngineScene, DeviceLossDropsDefaultPoolSurfacesOnly)
{
    TSoftEngine engine(4, 4);
    std::vector<int> messages;
    engine.SetMessageHandler([&](int m) { messages.push_back(m); });
    auto managed = engine.TextureCreate(4, 4, 21, TTexturePool::Managed);
    auto pooled = engine.TextureCreate(4, 4, 21, TTexturePool::Default);
    // While the device is lost, both CheckDevice and BeginScene report failure. After the restore,
    // only the Managed texture still has its surface. The handler sees the lost message first and
    // then the restored one.
    engine.SimulateDeviceLoss();
    EXPECT_FALSE(engine.CheckDevice());
    EXPECT_FALSE(engine.BeginScene());
    engine.SimulateDeviceRestore();
    EXPECT_TRUE(engine.CheckDevice());
    EXPECT_NE(managed->GetD3DTexture(), nullptr);
    EXPECT_EQ(pooled->GetD3DTexture(), nullptr);
    EXPECT_EQ(messages, (std::vector<int> {kEngineMsgDeviceLost, kEngineMsgDeviceRestored}));
}

TEST(SoftEngineCoverage, RectangleAndOutlinePixels)
{
    TSoftEngine engine(32, 32);
    engine.Clear(0);
    const TPointF pts[4] = {{10, 10}, {20, 10}, {20, 20}, {10, 20}};
    const uint32_t white[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    // The fill covers the pixels whose centres lie inside the shape: columns and rows 10 through
    // 19, which is 10 x 10 = 100 pixels.
    engine.RenderShape(pts, white, true, 2);
    int filled = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const bool inside = x >= 10 && x < 20 && y >= 10 && y < 20;
            EXPECT_EQ(engine.PixelAt(x, y), inside ? 0xFFFFFFFFu : 0xFF000000u) << x << "," << y;
            filled += inside;
        }
    }
    EXPECT_EQ(filled, 100);

    // The outline runs along the edges from corner to corner: columns and rows 10..20, each pixel
    // once (a half-transparent outline shows no doubled corners).
    engine.Clear(0);
    const uint32_t half[4] = {0x80FFFFFF, 0x80FFFFFF, 0x80FFFFFF, 0x80FFFFFF};
    engine.RenderShape(pts, half, false, 2);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const bool edge =
                (x >= 10 && x <= 20 && (y == 10 || y == 20)) || (y >= 10 && y <= 20 && (x == 10 || x == 20));
            // Half-alpha white over black gives 0x80 in each channel. A pixel drawn twice would
            // come out brighter, so this expectation also proves that each outline pixel is drawn
            // only once.
            EXPECT_EQ(engine.PixelAt(x, y), edge ? 0xFF808080u : 0xFF000000u) << x << "," << y;
        }
    }
}

TEST(SoftEngineCoverage, FourCornerColoursBlendBilinearly)
{
    TSoftEngine engine(4, 4);
    const TPointF pts[4] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    const uint32_t cols[4] = {0xFF000000, 0xFFFF0000, 0xFFFFFFFF, 0xFF0000FF};
    engine.RenderShape(pts, cols, true, 122);
    // Centres at 1/4 and 3/4 of the way; each row blend is rounded before the column blend.
    EXPECT_EQ(engine.PixelAt(0, 0), 0xFF401040u);
    // At 3/4 the rows give red 191.25, rounded to 0xBF, in both rows. The bottom row's green is
    // 0xBF as well. The column blend gives green 0.75 x 191 = 143.25, rounded to 0x8F, and blue
    // 0.75 x 255, rounded to 0xBF.
    EXPECT_EQ(engine.PixelAt(1, 1), 0xFFBF8FBFu);
}

TEST(SoftEngineCoverage, RotatedQuadCoversItsDiamond)
{
    TSoftEngine engine(16, 16);
    engine.Clear(0);
    const TPointF pts[4] = {{8, 2}, {14, 8}, {8, 14}, {2, 8}};
    const uint32_t white[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    engine.RenderShape(pts, white, true, 2);
    int count = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const double cx = x + 0.5 - 8, cy = y + 0.5 - 8;
            const bool inside = std::abs(cx) + std::abs(cy) < 6;
            // A pixel whose centre lies exactly on the diamond's edge is skipped, because either
            // tie rule is acceptable there. The count check below then guards against an empty
            // fill passing the test.
            if (std::abs(std::abs(cx) + std::abs(cy) - 6) > 1e-9) {
                EXPECT_EQ(engine.PixelAt(x, y) == 0xFFFFFFFFu, inside) << x << "," << y;
            }
            count += engine.PixelAt(x, y) == 0xFFFFFFFFu;
        }
    }
    EXPECT_GT(count, 60);
}

// Texture coordinates far off the surface (or not numbers) sample its edge, as clamping has it.
TEST(SoftEngineCoverage, RotatedQuadWithFarTextureCoordinatesSamplesTheEdge)
{
    TSoftEngine engine(24, 24);
    auto tex = engine.TextureCreate(16, 16, D3DFMT_A8R8G8B8, TTexturePool::Managed);
    // The red byte holds the texel column and the green byte the row. On this 16 x 16 texture, the
    // bottom-right texel reads 0xFF0F0F00 and the top-left one 0xFF000000.
    FillTexture(*tex, [](int x, int y) { return 0xFF000000u | uint32_t(x << 16) | uint32_t(y << 8); });
    const struct {
        float T;
        uint32_t Expected;
    } rows[] = {{3e38f, 0xFF0F0F00u},
                {1e12f, 0xFF0F0F00u},
                {-3e38f, 0xFF000000u},
                {std::numeric_limits<float>::infinity(), 0xFF0F0F00u},
                {std::nanf(""), 0xFF000000u}};
    for (const auto& r : rows) {
        // The clear colour is white, so a pixel the quad fails to cover cannot be mistaken for
        // either expected texel.
        engine.Clear(0x00FFFFFF);
        THGEQuad q;
        const float xs[4] = {10, 20, 10, 0}, ys[4] = {0, 10, 20, 10};
        for (int i = 0; i < 4; ++i)
            q.v[i] = THGEVertex {xs[i], ys[i], 0, 0xFFFFFFFFu, r.T, r.T};
        q.tex = tex.get();
        q.blend = 122;
        engine.RenderQuad(q);
        engine.Flush();
        EXPECT_EQ(engine.PixelAt(10, 10), r.Expected) << r.T;
        EXPECT_EQ(engine.PixelAt(5, 8), r.Expected) << r.T;
    }
}

// The specialised loops against the scalar reference: the same random scenes, pixel for pixel.
TEST(SoftEngineKernels, MatchTheScalarReferenceBitForBit)
{
    const uint32_t formats[] = {21, 22, 23, 24, 25, 26, 27, 28, 29, 30};
    std::vector<int> blends = {0, 1, 2, 3, 101, 200};
    for (int v = 100; v <= 128; ++v)
        blends.push_back(v);
    std::mt19937 rng(1234);
    // The generator is taken by value, so the reference engine and each fast engine replay exactly
    // the same sequence of random scenes.
    auto draw = [&](TSoftEngine& engine, std::mt19937 r) {
        std::vector<TEngineTextureRef> textures;
        for (uint32_t f : formats) {
            auto tex = engine.TextureCreate(24, 20, f, TTexturePool::Managed);
            // Seeding the fill with the format number gives each texture the same contents in
            // every engine.
            std::mt19937 fill(f);
            FillTexture(*tex, [&](int x, int y) {
                const uint32_t c = fill();
                // Some texels fully transparent, some opaque.
                return (x + y) % 7 == 0 ? c & 0x00FFFFFF : (x + y) % 5 == 0 ? c | 0xFF000000 : c;
            });
            textures.push_back(tex);
        }
        engine.Clear(0xFF336699);
        for (int i = 0; i < 3000; ++i) {
            const int blend = blends[r() % blends.size()];
            // A value of t equal to the texture count selects a null texture, so untextured quads
            // are mixed in as well.
            const int t = int(r() % (textures.size() + 1));
            TEngineTexture* tex = t == int(textures.size()) ? nullptr : textures[t].get();
            // Positions run from -10 to 69 on a 96-pixel frame, so some quads are clipped at the
            // top or left edge.
            const float x = float(int(r() % 80) - 10), y = float(int(r() % 80) - 10);
            const float sw = float(1 + r() % 24), sh = float(1 + r() % 20);
            const float sx = float(r() % 24), sy = float(r() % 20);
            const int mode = int(r() % 4); // unscaled, scaled, flipped, fractional position
            float w = sw, h = sh;
            float px = x, py = y;
            if (mode == 1) {
                w = float(1 + r() % 60);
                h = float(1 + r() % 60);
            } else if (mode == 3) {
                px += 0.25f;
                py += 0.75f;
            }
            const uint32_t colors[] = {0xFFFFFFFF, 0x80FFFFFF, 0xFF20C0FF, 0x00FFFFFF, uint32_t(r())};
            THGEQuad q = MakeQuad(tex, px, py, w, h, sx, sy, sw, sh, colors[r() % 5], blend);
            if (mode == 2) {
                // Swapping the texture coordinates of the top pair and of the bottom pair mirrors
                // the quad horizontally.
                std::swap(q.v[0].tx, q.v[1].tx);
                std::swap(q.v[3].tx, q.v[2].tx);
            }
            engine.RenderQuad(q);
        }
        engine.Flush();
    };
    TSoftEngine reference(96, 96);
    reference.SetReferenceRendering(true);
    draw(reference, rng);
    // With the widest loops the processor has, and with each narrower set.
    for (int vector : {kWidestLoops, kSse2Loops}) {
        TSoftEngine fast(96, 96);
        fast.SetVectorLevel(vector);
        draw(fast, rng);
        int mismatches = 0;
        for (int y = 0; y < 96; ++y) {
            for (int x = 0; x < 96; ++x) {
                // Every mismatch is counted, but only the first nine are reported, to keep the
                // failure output short.
                if (fast.PixelAt(x, y) != reference.PixelAt(x, y) && ++mismatches < 10) {
                    ADD_FAILURE() << x << "," << y << std::hex << " fast " << fast.PixelAt(x, y) << " reference "
                                  << reference.PixelAt(x, y) << " avx2 " << vector;
                }
            }
        }
        EXPECT_EQ(mismatches, 0) << "avx2 " << vector;
    }
}

// This is declared here so that the test below can call it before its definition.
void CheckModulateAndAlphaBlend(int vectorLevel);

// The vector loops of modulate and alpha blending over every byte combination they can meet.
TEST(SoftEngineKernels, VectorModulateAndAlphaBlendAreExact)
{
    for (int vector : {kWidestLoops, kSse2Loops})
        CheckModulateAndAlphaBlend(vector);
}

void CheckModulateAndAlphaBlend(int vectorLevel)
{
    // The check applies blend value 123 to the initial state. The shading loop is then compared
    // against ShadeFragment, and the span blend against ReferencePixel.
    TBlendState state = InitialBlendState();
    ApplyBlendValue(state, 123);
    std::vector<uint32_t> texels(256), shaded(256);
    for (uint32_t v = 0; v < 256; ++v) {
        // The vertex colour's bytes run through every value from 0 to 255, with the green byte
        // reversed.
        const uint32_t vertex = (v << 24) | (v << 16) | ((255 - v) << 8) | v;
        for (uint32_t t = 0; t < 256; ++t)
            texels[t] = (t << 24) | (t << 16) | (t << 8) | (255 - t);
        shaded = texels;
        TShadeSpan shade = SelectShade(state, vertex, WideLoops(vectorLevel));
        // When SelectShade returns no loop, the span stays as it was. The comparison then requires
        // ShadeFragment to leave each texel unchanged.
        if (shade)
            shade(shaded.data(), 256, vertex);
        for (uint32_t t = 0; t < 256; ++t)
            ASSERT_EQ(shaded[t], ShadeFragment(state, texels[t], vertex)) << v << " " << t;
    }
    TBlendSpan blend = SelectBlend(state, WideLoops(vectorLevel));
    std::vector<uint32_t> src(256), dst(256);
    for (uint32_t a = 0; a < 256; ++a) {
        // The destination value advances in steps of 3 to limit the run time. Each source alpha
        // still meets 256 source colours.
        for (uint32_t d = 0; d < 256; d += 3) {
            for (uint32_t s = 0; s < 256; ++s) {
                src[s] = (a << 24) | (s << 16) | ((255 - s) << 8) | (s ^ 0x5A);
                dst[s] = 0xFF000000u | (d << 16) | (s << 8) | (255 - d);
            }
            std::vector<uint32_t> want(256);
            for (int i = 0; i < 256; ++i)
                want[i] = ReferencePixel(state, src[i], 0xFFFFFFFF, dst[i]);
            // The blend writes into dst in place, so the expected values are computed from dst
            // before this call.
            blend(dst.data(), src.data(), 256);
            ASSERT_EQ(dst, want) << a << " " << d;
        }
    }
}

} // namespace
} // namespace uiforge

namespace uiforge {
namespace {

// The fused rows of alpha blending (fetch, modulate, blend at once) for every alpha and many
// colours, unscaled and stretched, against the reference.
TEST(SoftEngineKernels, FusedAlphaRowsMatchTheReference)
{
    // Each render draws an opaque backdrop texture first and then the test texture on top with the
    // given vertex colour. This way the fused row blends against varied destination pixels. The
    // reference and fast renders use identical inputs.
    auto render = [](bool reference, int vector, uint32_t format, uint32_t vertex, int width) {
        TSoftEngine engine(260, 260);
        engine.SetReferenceRendering(reference);
        engine.SetVectorLevel(vector);
        auto tex = engine.TextureCreate(256, 256, format, TTexturePool::Managed);
        auto under = engine.TextureCreate(256, 256, 21, TTexturePool::Managed);
        FillTexture(*tex, [](int x, int y) {
            return (uint32_t(x) << 24) | (uint32_t(y) << 16) | (uint32_t(x ^ y) << 8) | uint32_t(255 - y);
        });
        FillTexture(*under, [](int x, int y) {
            return 0xFF000000u | (uint32_t(y) << 16) | (uint32_t(x) << 8) | uint32_t(x * y);
        });
        engine.RenderQuad(MakeQuad(under.get(), 0, 0, 256, 256, 0, 0, 256, 256, 0xFFFFFFFF, 122));
        // Widths: a remainder of five, remainders of two rows sharing a step, a stretch, a narrow
        // glyph-like quad at the frame's right edge.
        if (width == 12) {
            engine.RenderQuad(MakeQuad(tex.get(), 250, 2, 10, 250, 5, 3, 10, 250, vertex, 123));
        } else {
            // Width 259 stretches 253 source columns; every other width is drawn unscaled.
            const float sw = width == 259 ? 253.0f : float(width);
            engine.RenderQuad(MakeQuad(tex.get(), 1, 2, float(width), 250, 0, 3, sw, 250, vertex, 123));
        }
        engine.Flush();
        return engine.CopyFrame();
    };
    for (int vector : {kWidestLoops, kSse2Loops}) {
        for (uint32_t format : {21u, 22u, 25u, 26u, 23u}) {
            for (uint32_t vertex : {0xFFFFFFFFu, 0x80FFFFFFu, 0xFF8040C0u, 0x7F00FF7Fu}) {
                for (int width : {253, 250, 259, 12}) {
                    // Whole frames are compared, so a difference anywhere in the 260 x 260 result
                    // fails the test.
                    EXPECT_EQ(render(false, vector, format, vertex, width), render(true, vector, format, vertex, width))
                        << format << " " << std::hex << vertex << " width " << std::dec << width << " level " << vector;
                }
            }
        }
    }
}

} // namespace
} // namespace uiforge

namespace uiforge {
namespace {

TEST(SoftEngineScene, HeldBackClearShowsWhereNothingReplacesIt)
{
    TSoftEngine engine(8, 8);
    auto tex = engine.TextureCreate(8, 8, 21, TTexturePool::Managed);
    test::FillTexture(*tex, [](int, int) { return 0x80FF0000u; });
    // A partial draw: the clear colour stays around it.
    engine.Clear(0x0000FF00);
    engine.RenderQuad(test::MakeQuad(tex.get(), 0, 0, 4, 4, 0, 0, 4, 4, 0xFFFFFFFF, 122));
    engine.Flush();
    // The quad covers only the 4 x 4 corner. Inside it the texel's red shows with the alpha read
    // back as FF, and outside it the clear colour remains.
    EXPECT_EQ(engine.PixelAt(1, 1), 0xFFFF0000u);
    EXPECT_EQ(engine.PixelAt(6, 6), 0xFF00FF00u);
    // A blended draw over the whole frame blends with the clear colour.
    engine.Clear(0x000000FF);
    engine.RenderQuad(test::MakeQuad(tex.get(), 0, 0, 8, 8, 0, 0, 8, 8, 0xFFFFFFFF, 123));
    engine.Flush();
    // The texel 0x80FF0000 at alpha 0x80 over blue 0x0000FF gives red 255 x 128/255 = 0x80 and
    // blue 255 x 127/255 = 0x7F.
    EXPECT_EQ(engine.PixelAt(3, 3), 0xFF80007Fu);
    // An opaque copy over the whole frame replaces it.
    engine.Clear(0x000000FF);
    // This quad reaches 2 pixels past each frame edge, so it covers the whole frame.
    engine.RenderQuad(test::MakeQuad(tex.get(), -2, -2, 12, 12, 0, 0, 8, 8, 0xFFFFFFFF, 122));
    engine.Flush();
    EXPECT_EQ(engine.PixelAt(0, 0), 0xFFFF0000u);
    EXPECT_EQ(engine.PixelAt(7, 7), 0xFFFF0000u);
    // Nothing drawn: the clear shows in the frame as read.
    engine.Clear(0x00123456);
    // With nothing drawn after the clear, every one of the 64 pixels reads the clear colour with
    // alpha FF.
    EXPECT_EQ(engine.CopyFrame(), std::vector<uint32_t>(64, 0xFF123456u));
}

TEST(SoftEngineCoverage, LinesCoverCellsUpToTheSecondEnd)
{
    const struct {
        float x1, y1, x2, y2;
        std::vector<std::pair<int, int>> cells;
    } rows[] = {
        {2, 3, 6, 3, {{2, 3}, {3, 3}, {4, 3}, {5, 3}}},
        {6, 3, 2, 3, {{6, 3}, {5, 3}, {4, 3}, {3, 3}}},
        {4, 1, 4, 4, {{4, 1}, {4, 2}, {4, 3}}},
        {4, 4, 4, 1, {{4, 4}, {4, 3}, {4, 2}}},
        {1.5f, 1.5f, 4.9f, 4.2f, {{1, 1}, {2, 2}, {3, 3}}},
        {3, 3, 3, 3, {}},
    };
    // The lit cells run from the first end up to, but not including, the cell of the second end.
    // In the diagonal case, (1.5,1.5) to (4.9,4.2) lights (1,1), (2,2) and (3,3). A zero-length
    // line lights nothing.
    for (const auto& r : rows) {
        for (bool twoColours : {false, true}) {
            TSoftEngine engine(8, 8);
            engine.Clear(0);
            // Two end colours take the per-pixel walk, one colour the rectangle: the same cells.
            engine.RenderLine(0xFFFFFFFF, twoColours ? 0xFFFFFFFE : 0xFFFFFFFF, r.x1, r.y1, r.x2, r.y2, 122);
            std::vector<std::pair<int, int>> lit;
            for (int y = 0; y < 8; ++y) {
                for (int x = 0; x < 8; ++x) {
                    // Any pixel other than black counts as lit, so the second colour 0xFFFFFFFE is
                    // detected just as white is.
                    if (engine.PixelAt(x, y) != 0xFF000000u)
                        lit.push_back({x, y});
                }
            }
            auto want = r.cells;
            // The expected cells are sorted by row and then by column, which is the order in which
            // the scan above collects them.
            std::sort(want.begin(), want.end(),
                      [](auto a, auto b) { return a.second != b.second ? a.second < b.second : a.first < b.first; });
            EXPECT_EQ(lit, want) << r.x1 << "," << r.y1 << " -> " << r.x2 << "," << r.y2 << " two " << twoColours;
        }
    }
}

} // namespace
} // namespace uiforge

namespace uiforge {
namespace {

TEST(SoftEngineScene, TextureUpdateCopiesSystemMemoryIntoAnotherPool)
{
    TSoftEngine engine(4, 4);
    auto staging = engine.TextureCreate(8, 8, 26, TTexturePool::SystemMemory);
    auto atlas = engine.TextureCreate(8, 8, 26, TTexturePool::Default);
    auto other = engine.TextureCreate(8, 8, 21, TTexturePool::Default);
    test::FillTexture(*staging, [](int x, int) { return x == 3 ? 0xFFFF0000u : 0u; });
    // The update needs a SystemMemory source and a target of the same format; it copies the bits
    // unchanged.
    EXPECT_TRUE(engine.UpdateTexture(staging.get(), atlas.get()));
    EXPECT_EQ(atlas->GetD3DTexture()->Bits, staging->GetD3DTexture()->Bits);
    EXPECT_FALSE(engine.UpdateTexture(staging.get(), other.get())); // other format
    EXPECT_FALSE(engine.UpdateTexture(atlas.get(), staging.get())); // source not in system memory
    EXPECT_EQ(engine.TextureGetWidth(staging.get()), 8);
    // A null texture gives a width of 0.
    EXPECT_EQ(engine.TextureGetWidth(nullptr), 0);
    auto odd = engine.TextureCreate(100, 60, 25, TTexturePool::Managed);
    // The requested width of 100 is stored as 128. The height, read back with true, returns the
    // requested 60.
    EXPECT_EQ(engine.TextureGetWidth(odd.get()), 128);
    EXPECT_EQ(engine.TextureGetHeight(odd.get(), true), 60);
}

} // namespace
} // namespace uiforge
