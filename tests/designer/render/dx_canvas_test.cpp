/*
 * Tests how the canvas turns draw calls into the software engine's recorded quads, shapes and
 * lines, and, where a scene is flushed or ended, into pixels. The fixture makes a 64 x 64 gradient
 * texture and clears the record, so each test sees only its own draws; OnlyQuad takes the single
 * quad a call recorded and clears again, which lets table rows run one after another. The tables
 * give a position or rectangle, a clip and the expected clipped destination and source rectangles,
 * or none when the clip removes everything. Text tests rely on the test atlas's glyph rectangles,
 * and the last test runs two separate engines, units and canvases side by side.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "canvas_fixture.h"
#include "designer/render/dx_canvas.h"
#include "designer/render/ei_image_draw.h"

namespace uiforge {
namespace {

using test::RectOf;
using test::ViewOf;

class CanvasTest : public test::CanvasFixture {
protected:
    void SetUp() override
    {
        CanvasFixture::SetUp();
        // Red equals the column and green the row, so a drawn pixel tells which texel it came
        // from: texel (15, 7) is 0xFF0F0700.
        Source = MakeTexture(64, 64, D3DFMT_A8R8G8B8, [](int x, int y) { return 0xFF000000u | (x << 16) | (y << 8); });
        // Starts every test with an empty record.
        Engine->ClearRecord();
    }
    void TearDown() override
    {
        Source.reset();
        CanvasFixture::TearDown();
    }

    // The one quad recorded since the last clear, if any.
    std::optional<test::TQuadView> OnlyQuad()
    {
        // A second quad fails the test: every caller expects one draw call to give at most one
        // quad.
        EXPECT_LE(Engine->Quads.size(), 1u);
        if (Engine->Quads.empty())
            return std::nullopt;
        auto view = ViewOf(Engine->Quads.back());
        // Clearing here lets the next table row start from an empty record.
        Engine->ClearRecord();
        return view;
    }

    std::unique_ptr<TDXImageTexture> Source;
};

TEST_F(CanvasTest, EngineAndWorkTexture)
{
    EXPECT_EQ(Canvas->Engine(), Engine.get());
    EXPECT_TRUE(Canvas->Texture()->GetActive());
    EXPECT_EQ(Canvas->Texture()->Format(), uint32_t(D3DFMT_A4R4G4B4));
    EXPECT_EQ(Canvas->Texture()->GetClientRect(), (TRect {0, 0, 8, 8}));
    EXPECT_EQ(Canvas->Texture()->Canvas(), Canvas.get());
}

TEST_F(CanvasTest, DrawSetsPositionsCoordinatesColourAndCounter)
{
    // Source {2, 3, 12, 9} is 10 x 6, so drawn at (5, 7) the far corner is (15, 13); texture
    // coordinates are texel positions divided by the texture's 64.
    Canvas->TDXCanvas::Draw(Source.get(), 5, 7, TRect {2, 3, 12, 9}, 123, 0x80FF0000, false, false);
    const THGEQuad& q = Engine->Quads.at(0);
    EXPECT_EQ(q.v[0].x, 5);
    EXPECT_EQ(q.v[0].y, 7);
    EXPECT_EQ(q.v[2].x, 15);
    EXPECT_EQ(q.v[2].y, 13);
    EXPECT_FLOAT_EQ(q.v[0].tx, 2.0f / 64);
    EXPECT_FLOAT_EQ(q.v[2].ty, 9.0f / 64);
    // The red and blue bytes swap and alpha stays: 0x80FF0000 becomes 0x800000FF.
    EXPECT_EQ(q.v[0].col, 0x800000FFu); // canvas colour turned into engine colour
    EXPECT_EQ(q.blend, 123);
    // Each draw of the texture counts once in FDrawCount.
    EXPECT_EQ(Source->FDrawCount, 1);
    EXPECT_EQ(Canvas->QuadWidth(), 10);
    EXPECT_EQ(Canvas->QuadHeight(), 6);

    // An empty source draws nothing and counts nothing; StretchDraw does not test it.
    Engine->ClearRecord();
    // Width 10 - 10 = 0, so the source is empty.
    Canvas->TDXCanvas::Draw(Source.get(), 0, 0, TRect {10, 10, 10, 20}, 123, 0xFFFFFFFF, false, false);
    EXPECT_TRUE(Engine->Quads.empty());
    EXPECT_EQ(Source->FDrawCount, 1);
    Canvas->TDXCanvas::StretchDraw(Source.get(), 0, 0, 10, 10, TRect {10, 10, 10, 20}, 123, 0xFFFFFFFF);
    EXPECT_EQ(Engine->Quads.size(), 1u);
    EXPECT_EQ(Source->FDrawCount, 2);

    // Nothing without a texture or without a surface.
    Engine->ClearRecord();
    Canvas->TDXCanvas::Draw(nullptr, 0, 0, TRect {0, 0, 4, 4}, 123, 0xFFFFFFFF, false, false);
    // Built on the canvas but never activated, so it has no surface to draw from.
    TDXImageTexture inactive(Canvas.get());
    Canvas->TDXCanvas::Draw(&inactive, 0, 0, TRect {0, 0, 4, 4}, 123, 0xFFFFFFFF, false, false);
    Canvas->TDXCanvas::StretchDraw(&inactive, 0, 0, 4, 4, TRect {0, 0, 4, 4}, 123, 0xFFFFFFFF);
    EXPECT_TRUE(Engine->Quads.empty());
}

TEST_F(CanvasTest, FlipsSwapTextureCoordinates)
{
    const TRect src {0, 0, 16, 8};
    // Horizontal flip only: u runs from 16/64 back to 0 while v keeps its order.
    Canvas->DrawPart(Source.get(), 0, 0, 0, 0, 16, 8, 122, 0xFFFFFFFF, true, false);
    const THGEQuad h = Engine->Quads.at(0);
    EXPECT_FLOAT_EQ(h.v[0].tx, 16.0f / 64);
    EXPECT_FLOAT_EQ(h.v[1].tx, 0.0f);
    EXPECT_FLOAT_EQ(h.v[0].ty, 0.0f);
    // Both flips: the first corner takes the source's far corner coordinates and the third corner
    // the near one.
    Canvas->TDXCanvas::Draw(Source.get(), 0, 0, src, 122, 0xFFFFFFFF, true, true);
    const THGEQuad hv = Engine->Quads.at(1);
    EXPECT_FLOAT_EQ(hv.v[0].tx, 16.0f / 64);
    EXPECT_FLOAT_EQ(hv.v[0].ty, 8.0f / 64);
    EXPECT_FLOAT_EQ(hv.v[2].tx, 0.0f);
    EXPECT_FLOAT_EQ(hv.v[2].ty, 0.0f);
    Engine->Flush();
    // Turned by 180 degrees: the top-left pixel shows the source's bottom-right texel.
    EXPECT_EQ(Engine->PixelAt(0, 0), 0xFF0F0700u);
    // The bottom-right pixel of the 16 x 8 draw shows texel (0, 0), whose red and green are both
    // 0.
    EXPECT_EQ(Engine->PixelAt(15, 7), 0xFF000000u);
}

TEST_F(CanvasTest, DrawClipTable)
{
    // A row is a draw position, a source rectangle, a clip, and the quad's expected destination
    // and source, or none when nothing may be drawn.
    const struct {
        int x, y;
        TRect src, clip;
        std::optional<TRect> dest, part;
    } rows[] = {
        {10, 10, {0, 0, 20, 20}, {0, 0, 100, 100}, TRect {10, 10, 30, 30}, TRect {0, 0, 20, 20}},
        {10, 10, {0, 0, 20, 20}, {15, 12, 100, 100}, TRect {15, 12, 30, 30}, TRect {5, 2, 20, 20}},
        {10, 10, {4, 4, 24, 24}, {0, 0, 20, 100}, TRect {10, 10, 20, 30}, TRect {4, 4, 14, 24}},
        {10, 0, {4, 0, 24, 10}, {15, 0, 100, 100}, TRect {15, 0, 30, 10}, TRect {9, 0, 24, 10}},
        {0, 0, {0, 0, 20, 10}, {5, 0, 12, 100}, TRect {5, 0, 12, 10}, TRect {5, 0, 12, 10}},
        {10, 10, {0, 0, 20, 20}, {0, 0, 5, 100}, std::nullopt, std::nullopt}, // left of the clip
        {10, 10, {0, 0, 20, 20}, {0, 40, 100, 100}, std::nullopt, std::nullopt}, // below it
    };
    for (const auto& r : rows) {
        // E.g. the second row: 20 x 20 at (10, 10) covers {10, 10, 30, 30}; the clip's left 15 and
        // top 12 cut 5 columns and 2 rows, so the source becomes {5, 2, 20, 20}.
        Source->DrawClipWithMode(r.x, r.y, r.src, Source.get(), 124, r.clip);
        auto q = OnlyQuad();
        ASSERT_EQ(q.has_value(), r.dest.has_value()) << r.x << "," << r.clip.Left;
        if (!q)
            continue;
        EXPECT_EQ(q->Dest, *r.dest);
        EXPECT_EQ(q->Source, *r.part);
        EXPECT_EQ(q->Blend, 124);
    }
    // The boolean picks the blend: false gives 122 here, true gives 123 below.
    Source->DrawClip(0, 0, TRect {0, 0, 4, 4}, Source.get(), false, TRect {0, 0, 100, 100});
    EXPECT_EQ(OnlyQuad()->Blend, 122);
    Source->Draw(0, 0, TRect {0, 0, 4, 4}, Source.get(), true);
    EXPECT_EQ(OnlyQuad()->Blend, 123);
    // A texture without canvas draws nothing.
    TDXImageTexture loose(Textures);
    loose.Draw(0, 0, TRect {0, 0, 4, 4}, Source.get(), true);
    loose.ZoomDrawClip(TRect {0, 0, 4, 4}, Source.get(), 1.0, true, TRect {0, 0, 100, 100});
    EXPECT_FALSE(OnlyQuad().has_value());
    // The canvas passed in carries the draw; the texture's own canvas plays no part.
    loose.DrawClip(*Canvas, 0, 0, TRect {0, 0, 4, 4}, Source.get(), true, TRect {1, 1, 100, 100});
    auto passed = OnlyQuad();
    ASSERT_TRUE(passed.has_value());
    // The 4 x 4 draw at (0, 0) loses its first row and column to the clip's left and top of 1.
    EXPECT_EQ(passed->Dest, (TRect {1, 1, 4, 4}));
    EXPECT_EQ(passed->Blend, 123);
}

TEST_F(CanvasTest, StretchDrawClipTable)
{
    // Destination, source and clip, with the clipped destination and source expected, or none.
    const struct {
        TRect dest, src, clip;
        std::optional<TRect> outDest, outSrc;
    } rows[] = {
        {{0, 0, 100, 50}, {0, 0, 50, 25}, {0, 0, 200, 200}, TRect {0, 0, 100, 50}, TRect {0, 0, 50, 25}},
        // sx = 0.5: offsets 10 * 0.5 = 5, 5 * 0.5 = 2.5 -> 2 (halves to even), 40 * 0.5, 10 * 0.5.
        {{0, 0, 100, 50}, {0, 0, 50, 25}, {10, 5, 60, 40}, TRect {10, 5, 60, 40}, TRect {5, 2, 30, 20}},
        {{0, 0, 100, 50}, {0, 0, 50, 25}, {0, 7, 100, 50}, TRect {0, 7, 100, 50}, TRect {0, 4, 50, 25}}, // 3.5 -> 4
        {{0, 0, 100, 50}, {0, 0, 50, 25}, {200, 0, 300, 50}, std::nullopt, std::nullopt},
        {{10, 10, 10, 50}, {0, 0, 50, 25}, {0, 0, 200, 200}, std::nullopt, std::nullopt}, // empty destination
    };
    for (const auto& r : rows) {
        // Blend 100 is passed through, and the vertex colour is white.
        Source->StretchDrawClipWithMode(r.dest, r.src, Source.get(), 100, r.clip);
        auto q = OnlyQuad();
        ASSERT_EQ(q.has_value(), r.outDest.has_value()) << r.clip.Left << "," << r.clip.Top;
        if (!q)
            continue;
        EXPECT_EQ(q->Dest, *r.outDest);
        EXPECT_EQ(q->Source, *r.outSrc);
        EXPECT_EQ(q->Blend, 100);
        EXPECT_EQ(q->Color, 0xFFFFFFFFu);
    }
}

TEST_F(CanvasTest, ZoomDrawClipTable)
{
    // A solid 50 x 30 texture; the record is cleared so OnlyQuad sees only the zoomed draws.
    auto small = MakeTexture(50, 30, D3DFMT_A8R8G8B8, [](int, int) { return 0xFFFFFFFFu; });
    Engine->ClearRecord();
    // A zoom of 0 records no quad.
    Source->ZoomDrawClipWithMode(TRect {0, 0, 50, 30}, small.get(), 0.0, 123, TRect {0, 0, 200, 200});
    EXPECT_FALSE(OnlyQuad().has_value());
    Source->ZoomDrawClipWithMode(TRect {0, 0, 50, 30}, small.get(), 2.0, 123, TRect {0, 0, 200, 200});
    auto q = OnlyQuad();
    ASSERT_TRUE(q);
    // Zoom 2 doubles the 50 x 30 source to 100 x 60.
    EXPECT_EQ(q->Dest, (TRect {0, 0, 100, 60}));
    EXPECT_EQ(q->Source, (TRect {0, 0, 50, 30}));
    Source->ZoomDrawClipWithMode(TRect {0, 0, 50, 30}, small.get(), 2.0, 123, TRect {10, 10, 40, 1000});
    q = OnlyQuad();
    ASSERT_TRUE(q);
    EXPECT_EQ(q->Dest, (TRect {10, 10, 40, 60}));
    // The clip's left and top of 10 and right of 40 cut the 100 x 60 destination to {10, 10, 40,
    // 60}; divided by the zoom of 2 the source becomes {5, 5, 20, 30}.
    EXPECT_EQ(q->Source, (TRect {5, 5, 20, 30}));
    Source->ZoomDrawClip(TRect {0, 0, 50, 30}, small.get(), 1.5, false, TRect {0, 0, 200, 200});
    q = OnlyQuad();
    ASSERT_TRUE(q);
    // 50 * 1.5 = 75 and 30 * 1.5 = 45; false picks blend 122.
    EXPECT_EQ(q->Dest, (TRect {0, 0, 75, 45}));
    EXPECT_EQ(q->Blend, 122);
}

TEST_F(CanvasTest, FillAndFrameClipTables)
{
    // The same rectangle and clip go to a fill and to an outline.
    const struct {
        TRect r, clip;
        std::optional<TRect> fill; // x, y, x + w, y + h of the filled shape
        std::optional<TRect> frame; // the outline's corners: the last column and row inside
    } rows[] = {
        {{10, 10, 30, 30}, {0, 0, 100, 100}, TRect {10, 10, 30, 30}, TRect {10, 10, 29, 29}},
        {{10, 10, 30, 30}, {15, 0, 25, 100}, TRect {15, 10, 25, 30}, TRect {15, 10, 24, 29}},
        {{10, 10, 30, 30}, {0, 0, 20, 20}, TRect {10, 10, 20, 20}, TRect {10, 10, 19, 19}},
        {{10, 10, 30, 30}, {12, 14, 16, 18}, TRect {12, 14, 16, 18}, TRect {12, 14, 15, 17}},
        {{10, 10, 30, 30}, {30, 0, 100, 100}, std::nullopt, std::nullopt},
        {{10, 10, 30, 30}, {0, 0, 10, 100}, std::nullopt, std::nullopt},
    };
    for (const auto& row : rows) {
        // FillRectClip takes a left, top, width and height.
        Canvas->FillRectClip(row.r.Left, row.r.Top, row.r.Width(), row.r.Height(), 0x80112233, row.clip);
        ASSERT_EQ(Engine->Shapes.size(), row.fill ? 1u : 0u);
        if (row.fill) {
            EXPECT_EQ(RectOf(Engine->Shapes[0]), *row.fill);
            EXPECT_TRUE(Engine->Shapes[0].Filled);
            // Fills use blend 2 and swap red and blue: 0x80112233 is recorded as 0x80332211.
            EXPECT_EQ(Engine->Shapes[0].Blend, 2);
            EXPECT_EQ(Engine->Shapes[0].Colors[0], 0x80332211u);
        }
        Engine->ClearRecord();
        // FrameRectClip takes right and bottom instead of width and height; {10, 10, 30, 30} is
        // outlined at {10, 10, 29, 29}, and a clip of {15, 0, 25, 100} leaves {15, 10, 24, 29}.
        Canvas->FrameRectClip(row.r.Left, row.r.Top, row.r.Right, row.r.Bottom, 0x7F112233, row.clip);
        ASSERT_EQ(Engine->Shapes.size(), row.frame ? 1u : 0u);
        if (row.frame) {
            EXPECT_EQ(RectOf(Engine->Shapes[0]), *row.frame);
            EXPECT_FALSE(Engine->Shapes[0].Filled);
            EXPECT_EQ(Engine->Shapes[0].Colors[2], 0xFF332211u); // alpha forced opaque
        }
        Engine->ClearRecord();
    }
}

TEST_F(CanvasTest, FillRectAlphaIsOnePixelShort)
{
    Canvas->FillRectAlpha(TRect {10, 10, 20, 20}, 0x0000FF, 128);
    ASSERT_EQ(Engine->Shapes.size(), 1u);
    // Alpha 128 becomes the 0x80 alpha byte of the swapped colour, and the shape ends at 19, one
    // short of the rectangle's 20.
    EXPECT_EQ(RectOf(Engine->Shapes[0]), (TRect {10, 10, 19, 19}));
    EXPECT_EQ(Engine->Shapes[0].Colors[0], 0x80FF0000u);
    Engine->ClearRecord();
    Canvas->FillRectAlphaClip(TRect {10, 10, 20, 20}, 0x0000FF, 128, TRect {15, 0, 100, 100});
    // The clip's left of 15 cuts the shape to columns 15..19.
    EXPECT_EQ(RectOf(Engine->Shapes.at(0)), (TRect {15, 10, 19, 19}));
    Engine->ClearRecord();
    Canvas->FillRectAlphaClip(TRect {10, 10, 20, 20}, 0x0000FF, 128, TRect {20, 0, 100, 100});
    // The clip starts at 20, the rectangle's right edge, so nothing is left to fill.
    EXPECT_TRUE(Engine->Shapes.empty());

    // Drawn: half-transparent red over 9 x 9 pixels.
    Engine->Clear(0);
    Canvas->FillRectAlpha(TRect {10, 10, 20, 20}, 0x0000FF, 128);
    // Red 0xFF at alpha 128 over black gives red 0x80.
    EXPECT_EQ(Engine->PixelAt(10, 10), 0xFF800000u);
    EXPECT_EQ(Engine->PixelAt(18, 18), 0xFF800000u);
    // (19, 19) stays black: the fill ends one pixel short.
    EXPECT_EQ(Engine->PixelAt(19, 19), 0xFF000000u);
    // Alpha 0 draws nothing visible under blend value 2.
    Canvas->TDXCanvas::FillRect(0, 0, 50, 50, 0x00FF0000);
    EXPECT_EQ(Engine->PixelAt(5, 5), 0xFF000000u);
}

TEST_F(CanvasTest, FrameFillAndLines)
{
    Canvas->FrameRect(10, 10, 20, 20, 0xAA00FF00);
    ASSERT_EQ(Engine->Shapes.size(), 1u);
    // The outline's corners are the last row and column inside {10, 10, 20, 20}.
    EXPECT_EQ(RectOf(Engine->Shapes[0]), (TRect {10, 10, 19, 19}));
    // Alpha 0xAA is forced to 0xFF; green is unaffected by the red and blue swap.
    EXPECT_EQ(Engine->Shapes[0].Colors[0], 0xFF00FF00u);
    EXPECT_EQ(Engine->Shapes[0].Blend, 2);
    Engine->ClearRecord();
    // Only the first of the four colours is used: all four corners record 0xFF0000FF swapped to
    // 0xFFFF0000.
    Canvas->FillRect(TRect {1, 2, 5, 9}, TColor4 {{0xFF0000FF, 0xFF00FF00, 0, 0}}, 117);
    EXPECT_EQ(RectOf(Engine->Shapes.at(0)), (TRect {1, 2, 5, 9}));
    for (uint32_t c : Engine->Shapes[0].Colors)
        EXPECT_EQ(c, 0xFFFF0000u);
    EXPECT_EQ(Engine->Shapes[0].Blend, 117);
    Canvas->MoveTo(3, 4);
    // LineTo draws from the pen, set by MoveTo to (3, 4), and leaves the pen at its end point, so
    // the second line starts at (30, 40) and the pen ends at x = 50.
    Canvas->LineTo(0x000000FF, 30, 40);
    Canvas->LineTo(0x00FF0000, 50, 40);
    ASSERT_EQ(Engine->Lines.size(), 2u);
    EXPECT_EQ(Engine->Lines[0].X1, 3);
    EXPECT_EQ(Engine->Lines[0].Y2, 40);
    // Colour 0x000000FF becomes 0xFFFF0000, with alpha forced opaque.
    EXPECT_EQ(Engine->Lines[0].Color1, 0xFFFF0000u);
    EXPECT_EQ(Engine->Lines[0].Blend, 123);
    EXPECT_EQ(Engine->Lines[1].X1, 30);
    EXPECT_EQ(Engine->Lines[1].Color2, 0xFF0000FFu);
    EXPECT_EQ(Canvas->PenX(), 50);
}

// Glyph rectangles of the test atlas: A (8,0,16,14), - (25,0,31,14), = (31,0,37,14), x (0,0,4,14).
TEST_F(CanvasTest, TextOutAdvancesSkipsAndJoins)
{
    // The height is 12 whatever the text.
    EXPECT_EQ(Canvas->TextHeight(u"anything"), 12);
    // Each glyph advances its rectangle's width minus 2: 'A' is 8 wide, so 6 per 'A'.
    EXPECT_EQ(Canvas->TextWidth(u"AA"), 2 * (8 - 2));
    EXPECT_EQ(Canvas->TextWidth(u"Ax\t"), 6 + (4 - 2)); // tab has the zero rectangle
    // 'A' is drawn one pixel up and left of the pen, at (9, 19) with its full 8 x 14 box; the
    // second 'A' follows 6 further at 15.
    Canvas->TextOut(10, 20, u"AxA", 0x000000FF);
    ASSERT_EQ(Engine->Quads.size(), 2u);
    EXPECT_EQ(ViewOf(Engine->Quads[0]).Dest, (TRect {9, 19, 17, 33}));
    EXPECT_EQ(ViewOf(Engine->Quads[1]).Dest, (TRect {15, 19, 23, 33})); // 'x' skipped, no advance
    EXPECT_EQ(Engine->Quads[0].v[0].col, 0xFFFF0000u);
    EXPECT_EQ(Engine->Quads[0].blend, 123);

    Engine->ClearRecord();
    // Each '-' is 6 wide and advances 4, so the first is at -1 and the second at 3; the third quad
    // repeats one column of the glyph, source column 26, at the second glyph's place.
    Canvas->TextOut(0, 0, u"--", 0xFFFFFF);
    ASSERT_EQ(Engine->Quads.size(), 3u);
    EXPECT_EQ(ViewOf(Engine->Quads[2]).Source, (TRect {26, 0, 27, 14}));
    EXPECT_EQ(ViewOf(Engine->Quads[2]).Dest, (TRect {3, -1, 4, 13})); // at the second glyph's place
    Engine->ClearRecord();
    Canvas->TextOut(0, 0, u"-=-", 0xFFFFFF);
    EXPECT_EQ(Engine->Quads.size(), 3u);
    Engine->ClearRecord();
    Canvas->TextOut(0, 0, u"\u2500\u2500==", 0xFFFFFF);
    EXPECT_EQ(Engine->Quads.size(), 6u);

    Engine->ClearRecord();
    // The alpha argument becomes the colour's alpha byte: 0x00FFFFFF with 0x40 gives 0x40FFFFFF.
    Canvas->TextOutAlpha(0, 0, u"A", 0x00FFFFFF, 0x40);
    EXPECT_EQ(Engine->Quads.at(0).v[0].col, 0x40FFFFFFu);
    Engine->ClearRecord();
    // Colour comes before the text here, and alpha is forced opaque.
    Canvas->ColorTextOut(0, 0, 0x00FF00, u"A");
    EXPECT_EQ(Engine->Quads.at(0).v[0].col, 0xFF00FF00u);

    Engine->ClearRecord();
    // Glyphs are stacked downward by the glyph height of 14 plus the 3 given: 'A' at y 5, 'x'
    // skipped, 'B' at 5 + 14 + 3 = 22.
    Canvas->TextOutVert(5, 6, 3, u"AxB", 0xFFFFFF);
    ASSERT_EQ(Engine->Quads.size(), 2u);
    EXPECT_EQ(ViewOf(Engine->Quads[0]).Dest, (TRect {4, 5, 12, 19}));
    EXPECT_EQ(ViewOf(Engine->Quads[1]).Dest, (TRect {4, 22, 13, 36})); // 14 + 3 lower

    // Without a loaded font nothing is drawn.
    Engine->ClearRecord();
    Glyphs.Loaded = false;
    Canvas->TextOut(0, 0, u"AB", 0xFFFFFF);
    Canvas->TextRect(TRect {0, 0, 100, 20}, u"AB", 0xFFFFFF, 0);
    EXPECT_TRUE(Engine->Quads.empty());
    // A canvas made with no font: widths are 0 and text draws nothing.
    TDXDrawCanvas fontless(Textures, nullptr);
    EXPECT_EQ(fontless.TextWidth(u"AB"), 0);
    fontless.TextOut(0, 0, u"AB", 0xFFFFFF);
    EXPECT_TRUE(Engine->Quads.empty());
}

TEST_F(CanvasTest, TextOutClipCutsGlyphs)
{
    // 'A' at dx = 9, dy = 9 is 8 x 14; the clip cuts two columns on the left and three rows below.
    Canvas->TextOutClip(10, 10, u"A", 0x123456, TRect {11, 0, 100, 20});
    ASSERT_EQ(Engine->Quads.size(), 1u);
    // Cut to 6 of 8 columns and 11 of 14 rows, so the source becomes {10, 0, 16, 11}; colour
    // 0x123456 is swapped to 0xFF563412.
    EXPECT_EQ(ViewOf(Engine->Quads[0]).Dest, (TRect {11, 9, 17, 20}));
    EXPECT_EQ(ViewOf(Engine->Quads[0]).Source, (TRect {10, 0, 16, 11}));
    EXPECT_EQ(Engine->Quads[0].v[0].col, 0xFF563412u);
    Engine->ClearRecord();
    // A glyph outside the clip still advances; one inside after it is drawn in place.
    Canvas->TextOutClip(0, 0, u"AA", 0, TRect {7, 0, 100, 100});
    ASSERT_EQ(Engine->Quads.size(), 1u);
    EXPECT_EQ(ViewOf(Engine->Quads[0]).Dest, (TRect {7, 0, 13, 13})); // dy = -1 is cut too
    EXPECT_EQ(ViewOf(Engine->Quads[0]).Source, (TRect {10, 1, 16, 14}));
    Engine->ClearRecord();
    // Joined repeats keep their column under the cut.
    Canvas->TextOutClip(0, 0, u"--", 0, TRect {0, 2, 100, 100});
    ASSERT_EQ(Engine->Quads.size(), 3u);
    EXPECT_EQ(ViewOf(Engine->Quads[2]).Source, (TRect {26, 3, 27, 14}));
}

TEST_F(CanvasTest, TextRectAlignmentFlagsAndColour)
{
    // Rectangle 100 x 20: g = (20 - 12) div 2 = 4.
    Canvas->TextRect(TRect {10, 10, 110, 30}, u"AB", 0x0000FF, 0);
    ASSERT_EQ(Engine->Quads.size(), 2u);
    // Unlike TextOut there is no one-pixel shift up and left: 'A' starts at the rectangle's left
    // of 10 and at 10 + 4 = 14.
    EXPECT_EQ(ViewOf(Engine->Quads[0]).Dest, (TRect {10, 14, 18, 28}));
    EXPECT_EQ(ViewOf(Engine->Quads[1]).Dest, (TRect {16, 14, 25, 28}));
    EXPECT_EQ(Engine->Quads[0].v[0].col, 0xFFFF0000u);
    EXPECT_EQ(Engine->Quads[0].blend, 123);

    Engine->ClearRecord();
    Canvas->TextRect(TRect {10, 10, 110, 30}, u"AB", 0x0000FF, 0x15000);
    ASSERT_EQ(Engine->Quads.size(), 2u);
    // Right-aligned, glyphs are laid from the right edge: 'B', 9 wide, ends at 110, and 'A' starts
    // 6 before its left, at 95.
    EXPECT_EQ(ViewOf(Engine->Quads[0]).Dest, (TRect {101, 14, 110, 28})); // B first, at the right
    EXPECT_EQ(ViewOf(Engine->Quads[1]).Dest, (TRect {95, 14, 103, 28}));

    Engine->ClearRecord();
    Canvas->TextRect(TRect {10, 10, 110, 30}, u"AB", 0x0000FF, 4);
    // With flag 4 nothing is drawn; with 0x1004 both glyphs are drawn.
    EXPECT_TRUE(Engine->Quads.empty());
    Canvas->TextRect(TRect {10, 10, 110, 30}, u"AB", 0x0000FF, 0x1004);
    EXPECT_EQ(Engine->Quads.size(), 2u);

    // Colour 0: white glyphs through blend value 108.
    Engine->ClearRecord();
    Canvas->TextRect(TRect {0, 0, 100, 20}, u"A", 0, 0);
    EXPECT_EQ(Engine->Quads.at(0).v[0].col, 0xFFFFFFFFu);
    EXPECT_EQ(Engine->Quads.at(0).blend, 108);

    // 8 pixels high: g = 0 and the glyph is cut to 8 rows.
    Engine->ClearRecord();
    Canvas->TextRect(TRect {0, 0, 100, 8}, u"A", 0xFFFFFF, 0);
    EXPECT_EQ(ViewOf(Engine->Quads.at(0)).Source, (TRect {8, 0, 16, 8}));

    // Too narrow: the last glyph keeps its left-most columns (right-aligned: its right-most).
    Engine->ClearRecord();
    Canvas->TextRect(TRect {0, 0, 10, 20}, u"AB", 0xFFFFFF, 0);
    ASSERT_EQ(Engine->Quads.size(), 2u);
    // The rectangle is 10 wide and 'B' starts at 6, so it keeps its first 4 columns, 16..20.
    EXPECT_EQ(ViewOf(Engine->Quads[1]).Source, (TRect {16, 0, 20, 14})); // 10 - 6 = 4 columns
    Engine->ClearRecord();
    Canvas->TextRect(TRect {0, 0, 10, 20}, u"AB", 0xFFFFFF, kTextAlignRight);
    ASSERT_EQ(Engine->Quads.size(), 2u);
    EXPECT_EQ(ViewOf(Engine->Quads[1]).Source, (TRect {13, 0, 16, 14})); // 10 - 7 = 3 columns
    // Right-aligned, 'B' starts at 1 and 'A' at -5; 'A' keeps its right-most 3 columns and is
    // drawn from the rectangle's left of 0.
    EXPECT_EQ(ViewOf(Engine->Quads[1]).Dest, (TRect {0, 4, 3, 18}));

    // Empty text, empty rectangle.
    Engine->ClearRecord();
    Canvas->TextRect(TRect {0, 0, 100, 20}, u"", 0xFFFFFF, 0);
    Canvas->TextRect(TRect {0, 0, 0, 20}, u"A", 0xFFFFFF, 0);
    Canvas->TextRect(TRect {0, 0, 100, -1}, u"A", 0xFFFFFF, 0);
    // Empty text, a zero width and a negative height each draw nothing.
    EXPECT_TRUE(Engine->Quads.empty());
}

TEST_F(CanvasTest, TextRectClipLeavesLastColumnAndRow)
{
    // Glyph 'A' at (10, 14) full box 8 x 14; clip right 15 -> cR = 10 + 8 - 15 + 1 = 4.
    Canvas->TextRectClip(TRect {10, 10, 110, 30}, TRect {0, 0, 15, 25}, u"A", 0xFFFFFF, 0);
    ASSERT_EQ(Engine->Quads.size(), 1u);
    // The kept area ends at 14 and 24, one column and one row short of the clip's right of 15 and
    // bottom of 25.
    EXPECT_EQ(ViewOf(Engine->Quads[0]).Dest, (TRect {10, 14, 14, 24}));
    EXPECT_EQ(ViewOf(Engine->Quads[0]).Source, (TRect {8, 0, 12, 10}));
    Engine->ClearRecord();
    // Cut on the left, both glyphs.
    Canvas->TextRectClip(TRect {0, 0, 100, 20}, TRect {7, 0, 100, 100}, u"AA", 0xFFFFFF, 0);
    ASSERT_EQ(Engine->Quads.size(), 2u);
    // The clip's left of 7 leaves the first 'A' (0..8) one column and cuts the second (6..14) to
    // 7..14.
    EXPECT_EQ(ViewOf(Engine->Quads[0]).Dest, (TRect {7, 4, 8, 18}));
    EXPECT_EQ(ViewOf(Engine->Quads[1]).Dest, (TRect {7, 4, 14, 18}));
    Engine->ClearRecord();
    // A glyph that misses the clip still moves the next one on.
    Canvas->TextRectClip(TRect {0, 0, 100, 20}, TRect {9, 0, 100, 100}, u"AA", 0xFFFFFF, 0);
    ASSERT_EQ(Engine->Quads.size(), 1u);
    // The first 'A' ends at 8 and misses the clip but still advances; the second loses 3 columns,
    // so its source starts at 8 + 3 = 11.
    EXPECT_EQ(ViewOf(Engine->Quads[0]).Dest, (TRect {9, 4, 14, 18}));
    EXPECT_EQ(ViewOf(Engine->Quads[0]).Source, (TRect {11, 0, 16, 14}));
}

// Coordinates read from files can be anything: sums that leave the 32-bit range wrap around (the
// sanitised test build stops at any overflow), and the engine clips whatever arrives.
TEST_F(CanvasTest, FarOffCoordinatesWrapInsteadOfOverflowing)
{
    // Values at and near both ends of the 32-bit range, paired every way, so rectangles also come
    // reversed and sums cross the range in both directions.
    const int32_t far[] = {INT32_MIN, INT32_MIN + 1, -1000000000, -1, 0, 5, 1000000000, INT32_MAX - 1, INT32_MAX};
    for (int32_t a : far) {
        for (int32_t b : far) {
            const TRect ab {a, a, b, b}, ba {a, b, b, a};
            Source->DrawClipWithMode(a, b, ab, Source.get(), 123, ba);
            Source->StretchDrawClipWithMode(ab, ba, Source.get(), 123, ab);
            Source->ZoomDrawClipWithMode(ab, Source.get(), 1e9, 123, ba);
            Canvas->FillRectClip(a, b, a, b, 0xFFFFFFFF, ab);
            Canvas->FrameRectClip(a, b, b, a, 0xFFFFFFFF, ab);
            Canvas->FillRectAlpha(ab, 0xFF, 0x80);
            Canvas->FrameRect(a, b, b, a, 0xFF);
            Canvas->TDXCanvas::Draw(Source.get(), a, b, ab, 123, 0xFFFFFFFF, true, true);
            Canvas->TDXCanvas::StretchDraw(Source.get(), a, b, b, a, ab, 122, 0xFFFFFFFF);
            Canvas->TextOut(a, b, u"AB--W", 0xFF);
            Canvas->TextOutClip(a, b, u"AB--W", 0xFF, ab);
            Canvas->TextOutVert(a, b, b, u"AB", 0xFF);
            Canvas->TextRect(ab, u"AB-W", 0xFF, 0);
            Canvas->TextRectClip(ab, ba, u"AB-W", 0xFF, kTextAlignRight);
            // Flushing each pair makes the engine rasterise whatever the canvas produced.
            Engine->Flush();
        }
    }
    Engine->ClearRecord();
    // x + width wraps below the clip: nothing to fill, as 32-bit arithmetic has it.
    Canvas->FillRectClip(INT32_MAX - 5, 10, 10, 10, 0xFFFFFFFF, TRect {0, 0, 100, 100});
    EXPECT_TRUE(Engine->Shapes.empty());
    // The glyph position wraps around to the far right.
    Canvas->TextOut(INT32_MIN, 10, u"A", 0xFF);
    ASSERT_EQ(Engine->Quads.size(), 1u);
    EXPECT_EQ(Engine->Quads[0].v[0].x, float(INT32_MAX));
    // The draw counter wraps as well.
    Source->FDrawCount = INT32_MAX;
    Canvas->TDXCanvas::Draw(Source.get(), 0, 0, TRect {0, 0, 4, 4}, 123, 0xFFFFFFFF, false, false);
    EXPECT_EQ(Source->FDrawCount, INT32_MIN);
}

// Two render systems in one process: each unit makes textures on its own engine, each canvas and
// text painter draws into its own frame, and the end of one leaves the other drawing.
TEST(TwoRenderSystems, DrawSideBySide)
{
    // One render system: a 48 x 16 engine, a texture unit on it, a canvas on the unit, a solid 8 x
    // 8 picture and a text painter.
    struct TSystem {
        explicit TSystem(uint32_t argb) : Engine(48, 16), Textures(&Engine), Canvas(Textures, nullptr)
        {
            Picture = std::make_unique<TDXImageTexture>(Textures, &Canvas);
            Picture->SetSize(TPoint {8, 8});
            Picture->SetPatternSize(TPoint {8, 8});
            Picture->SetFormat(D3DFMT_A8R8G8B8);
            TLockInfo info;
            // The picture is filled only if it activates and locks; the asserts below catch a
            // failure.
            if (Picture->SetActive(true) && Picture->Lock(0, info)) {
                for (int y = 0; y < 8; ++y)
                    for (int x = 0; x < 8; ++x)
                        PackPixel(info.Bits + y * info.Pitch + x * 4, info.FormatIndex, argb);
                Picture->Unlock();
            }
            Text = std::make_unique<TEiImageDraw>(Textures, [] { return 0u; });
            Text->Initialize();
        }
        void Begin()
        {
            Engine.BeginScene();
            Engine.Clear(0xFF000000u);
        }
        // Pixels of the frame in a column range that are not the backdrop.
        int InkIn(int32_t left, int32_t right)
        {
            int ink = 0;
            for (int32_t y = 0; y < Engine.Height(); ++y)
                for (int32_t x = left; x < right; ++x)
                    ink += Engine.PixelAt(x, y) != 0xFF000000u;
            return ink;
        }
        // Members are built in declaration order, so the engine exists before the unit that points
        // to it, and the unit before the canvas.
        TSoftEngine Engine;
        TTextureUnit Textures;
        TDXDrawCanvas Canvas;
        std::unique_ptr<TDXImageTexture> Picture;
        std::unique_ptr<TEiImageDraw> Text;
    };
    TSystem a(0xFFFF0000u), b(0xFF00FF00u);
    ASSERT_TRUE(a.Picture->GetActive());
    ASSERT_TRUE(b.Picture->GetActive());
    EXPECT_EQ(a.Canvas.Engine(), &a.Engine);
    EXPECT_EQ(b.Canvas.Engine(), &b.Engine);

    // Drawn in turns: a's picture left, b's in the middle, text on the right of a only.
    a.Begin();
    b.Begin();
    a.Canvas.Draw(0, 0, TRect {0, 0, 8, 8}, a.Picture.get(), false);
    b.Canvas.Draw(16, 0, TRect {0, 0, 8, 8}, b.Picture.get(), false);
    a.Text->TextOut(32, 0, 0xFFFFFF, "W", false);
    a.Engine.EndScene();
    b.Engine.EndScene();
    EXPECT_EQ(a.Engine.PixelAt(3, 3), 0xFFFF0000u);
    // Nothing between a's picture and its text: b's picture at x = 16 went to b's frame only.
    EXPECT_EQ(a.InkIn(8, 32), 0);
    EXPECT_GT(a.InkIn(32, 48), 0);
    EXPECT_EQ(b.Engine.PixelAt(19, 3), 0xFF00FF00u);
    EXPECT_EQ(b.InkIn(0, 16), 0);
    EXPECT_EQ(b.InkIn(24, 48), 0);

    // a's render ends: its unit makes no more textures; b goes on making and drawing.
    a.Textures.DetachTextureEngine();
    TDXImageTexture afterA(a.Textures), afterB(b.Textures);
    afterA.SetSize(TPoint {4, 4});
    afterB.SetSize(TPoint {4, 4});
    EXPECT_FALSE(afterA.SetActive(true));
    EXPECT_TRUE(afterB.SetActive(true));
    b.Begin();
    b.Text->TextOut(32, 0, 0xFFFFFF, "W", false);
    b.Engine.EndScene();
    // b's text painter still draws after a's unit is detached.
    EXPECT_GT(b.InkIn(32, 48), 0);
}

} // namespace
} // namespace uiforge
