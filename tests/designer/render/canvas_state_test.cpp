// The canvas's offset and clip: saved and restored in pairs, and a clipped draw leaves exactly the
// pixels of the unclipped draw that lie inside the clip.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "canvas_fixture.h"
#include "designer/render/dx_canvas.h"

namespace uiforge {
namespace {

// Backdrop every frame is cleared to; a pixel that still holds it counts as one nothing was drawn
// on.
constexpr uint32_t kBackdrop = 0xFF203040;

// Fixture with a 16 x 12 gradient texture, and a helper that renders one whole frame around a
// drawing callback so the tests can compare frames pixel by pixel.
class CanvasStateTest : public test::CanvasFixture {
protected:
    void SetUp() override
    {
        CanvasFixture::SetUp();
        // Red grows by 15 per column and green by 20 per row (at most 225 and 220, so each fits
        // its byte), so every texel differs and a texel drawn in the wrong place shows in the
        // frame.
        Source = MakeTexture(16, 12, D3DFMT_A8R8G8B8,
                             [](int x, int y) { return 0xFF000000u | uint32_t(x * 15) << 16 | uint32_t(y * 20) << 8; });
    }
    void TearDown() override
    {
        // Released before the fixture's own teardown, the reverse of the order SetUp made them in.
        Source.reset();
        CanvasFixture::TearDown();
    }

    // Renders one frame: clears to the backdrop, runs the callback inside the scene and returns
    // the engine's copy of the frame, read below as rows of Width() pixels (index y * w + x).
    std::vector<uint32_t> Frame(const std::function<void()>& draw)
    {
        Engine->BeginScene();
        Engine->Clear(kBackdrop);
        draw();
        Engine->EndScene();
        return Engine->CopyFrame();
    }

    std::unique_ptr<TDXImageTexture> Source;
};

TEST_F(CanvasStateTest, SaveAndRestoreNestOffsetAndClip)
{
    EXPECT_FALSE(Canvas->State().HasClip);
    Canvas->Save();
    Canvas->Translate(10, 20);
    Canvas->ClipTo(TRect {0, 0, 50, 50});
    // The clip is given in offset coordinates and stored in frame coordinates: {0, 0, 50, 50}
    // moved by (10, 20) gives {10, 20, 60, 70}.
    EXPECT_EQ(Canvas->State().Clip, (TRect {10, 20, 60, 70}));
    {
        // Saves on construction and restores when the block ends, which is why depth is 2 inside
        // and the outer state is back after it.
        TCanvasSave inner(*Canvas);
        Canvas->Translate(5, 5);
        Canvas->ClipTo(TRect {30, 30, 100, 100}); // narrows, never widens
        // Offsets add up: (10, 20) plus (5, 5).
        EXPECT_EQ(Canvas->State().Offset, (TPoint {15, 25}));
        // {30, 30, 100, 100} moved by (15, 25) is {45, 55, 115, 125}; intersected with the outer
        // {10, 20, 60, 70} it leaves {45, 55, 60, 70}.
        EXPECT_EQ(Canvas->State().Clip, (TRect {45, 55, 60, 70}));
        EXPECT_EQ(Canvas->SaveDepth(), 2u);
    }
    EXPECT_EQ(Canvas->State().Offset, (TPoint {10, 20}));
    EXPECT_EQ(Canvas->State().Clip, (TRect {10, 20, 60, 70}));
    Canvas->Restore();
    Canvas->Restore(); // one too many: nothing happens
    EXPECT_EQ(Canvas->State().Offset, (TPoint {0, 0}));
    EXPECT_FALSE(Canvas->State().HasClip);
    EXPECT_EQ(Canvas->SaveDepth(), 0u);
}

TEST_F(CanvasStateTest, OffsetMovesEveryKindOfDraw)
{
    // Draws one of each primitive at an offset, under a saved state so the offset ends with the
    // frame.
    const auto scene = [&](int dx, int dy) {
        return Frame([&] {
            TCanvasSave save(*Canvas);
            Canvas->Translate(dx, dy);
            Canvas->TDXCanvas::Draw(Source.get(), 4, 6, TRect {0, 0, 16, 12}, BLEND_OPAQUE, 0xFFFFFFFF, false, false);
            Canvas->TDXCanvas::StretchDraw(Source.get(), 30, 6, 62, 30, TRect {0, 0, 16, 12}, BLEND_OPAQUE, 0xFFFFFFFF);
            Canvas->FillRect(70, 6, 10, 10, 0xFF00FF00);
            Canvas->FrameRect(90, 6, 100, 16, 0x0000FF);
            Canvas->MoveTo(4, 40);
            Canvas->LineTo(0xFFFFFF, 40, 60);
            Canvas->TextOut(4, 70, u"AB", 0xFFFFFF);
        });
    };
    const std::vector<uint32_t> plain = scene(0, 0);
    const std::vector<uint32_t> moved = scene(7, 3);
    // The moved frame must equal the plain frame shifted by (7, 3); the strip left of x = 7 and
    // above y = 3 has no plain counterpart and is not checked.
    const int32_t w = Engine->Width(), h = Engine->Height();
    int compared = 0;
    for (int y = 3; y < h; ++y) {
        for (int x = 7; x < w; ++x) {
            ASSERT_EQ(moved[y * w + x], plain[(y - 3) * w + (x - 7)]) << x << "," << y;
            compared += plain[(y - 3) * w + (x - 7)] != kBackdrop;
        }
    }
    // Requires real ink in the compared area, so a scene that draws nothing cannot pass.
    EXPECT_GT(compared, 500);
}

// Each draw under a clip: inside the clip the pixels of the unclipped draw, outside the backdrop.
// (The stretch is a whole-number scale: a clipped stretch may pick the neighbouring texel where a
// pixel centre falls exactly on a texel edge.)
TEST_F(CanvasStateTest, ClipKeepsExactlyTheUnclippedPixelsInside)
{
    // One drawing per case, applied to the same canvas and texture with and without the clip.
    struct TCase {
        const char* Name;
        std::function<void(TDXDrawCanvas&, TDXTexture*)> Draw;
    };
    const std::vector<TCase> cases = {
        {"draw",
         [](TDXDrawCanvas& c, TDXTexture* t) {
             c.TDXCanvas::Draw(t, 20, 20, TRect {0, 0, 16, 12}, BLEND_OPAQUE, 0xFFFFFFFF, false, false);
         }},
        {"draw flipped",
         [](TDXDrawCanvas& c, TDXTexture* t) {
             c.TDXCanvas::Draw(t, 20, 20, TRect {0, 0, 16, 12}, BLEND_OPAQUE, 0xFFFFFFFF, true, true);
         }},
        {"stretch",
         [](TDXDrawCanvas& c, TDXTexture* t) {
             c.TDXCanvas::StretchDraw(t, 10, 12, 58, 48, TRect {0, 0, 16, 12}, BLEND_OPAQUE, 0xFFFFFFFF);
         }},
        {"fill", [](TDXDrawCanvas& c, TDXTexture*) { c.FillRect(10, 10, 40, 30, 0xFF00FF00); }},
        {"fill alpha",
         [](TDXDrawCanvas& c, TDXTexture*) {
             c.FillRectAlpha(TRect {10, 10, 50, 40}, 0xC0C0C0, 80);
         }},
        {"frame", [](TDXDrawCanvas& c, TDXTexture*) { c.FrameRect(25, 10, 60, 28, 0x0000FF); }},
        {"line back",
         [](TDXDrawCanvas& c, TDXTexture*) { c.Line(0xFFFF0000, 0xFFFF0000, 55, 25, 5, 25, BLEND_TRANSPARENT); }},
        {"text", [](TDXDrawCanvas& c, TDXTexture*) { c.TextOut(12, 20, u"AW=B", 0xFFFFFF); }},
    };
    // The clip cuts into each drawing: the 16 x 12 draw at (20, 20) spans x 20..35 and y 20..31,
    // so the clip removes its columns 20 and 21 and its row 31.
    const TRect clip {22, 18, 41, 31};
    for (const TCase& tc : cases) {
        SCOPED_TRACE(tc.Name);
        const std::vector<uint32_t> plain = Frame([&] { tc.Draw(*Canvas, Source.get()); });
        // The clip is set under a saved state, so the next case's plain frame is drawn without it.
        const std::vector<uint32_t> clipped = Frame([&] {
            TCanvasSave save(*Canvas);
            Canvas->ClipTo(clip);
            tc.Draw(*Canvas, Source.get());
        });
        const int32_t w = Engine->Width();
        int inside = 0;
        for (int y = 0; y < Engine->Height(); ++y) {
            for (int x = 0; x < w; ++x) {
                // Left and top are inside the clip, right and bottom outside it.
                const bool in = x >= clip.Left && x < clip.Right && y >= clip.Top && y < clip.Bottom;
                ASSERT_EQ(clipped[y * w + x], in ? plain[y * w + x] : kBackdrop) << x << "," << y;
                inside += in && plain[y * w + x] != kBackdrop;
            }
        }
        EXPECT_GT(inside, 0) << "the case draws nothing inside the clip";
    }
}

// Intersecting two disjoint clips leaves an empty clip; nothing drawn after it may touch the
// frame.
TEST_F(CanvasStateTest, EmptyClipDrawsNothing)
{
    const std::vector<uint32_t> frame = Frame([&] {
        TCanvasSave save(*Canvas);
        Canvas->ClipTo(TRect {0, 0, 100, 100});
        // Disjoint from the first clip, so the intersection is empty, not this rectangle.
        Canvas->ClipTo(TRect {200, 200, 220, 220});
        Canvas->FillRect(0, 0, 256, 192, 0xFFFFFFFF);
        Canvas->FrameRect(0, 0, 100, 100, 0xFFFFFF);
        Canvas->TDXCanvas::Draw(Source.get(), 0, 0, TRect {0, 0, 16, 12}, BLEND_OPAQUE, 0xFFFFFFFF, false, false);
    });
    for (uint32_t p : frame)
        ASSERT_EQ(p, kBackdrop);
}

} // namespace
} // namespace uiforge
