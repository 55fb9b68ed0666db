// Outlined text: passes, colour cycle, font types, and a small golden frame.
#include <gtest/gtest.h>

#include "canvas_fixture.h"
#include "designer/render/ei_image_draw.h"
#include "golden_compare.h"

namespace uiforge {
namespace {

class OutlinedTextTest : public test::CanvasFixture {
protected:
    void SetUp() override
    {
        Start(120, 48);
        Draw = std::make_unique<TEiImageDraw>(Textures, [this] { return Now; });
        Draw->Initialize();
    }
    void TearDown() override
    {
        Draw.reset();
        test::CanvasFixture::TearDown();
    }
    // Vertex colours of the quads recorded since the last clear.
    std::vector<uint32_t> CornerColours(int vertex) const
    {
        std::vector<uint32_t> out;
        for (const THGEQuad& q : Engine->Quads)
            out.push_back(q.v[vertex].col);
        return out;
    }

    uint32_t Now = 1000;
    std::unique_ptr<TEiImageDraw> Draw;
};

TEST_F(OutlinedTextTest, ColourCycleAdvancesEvery150Ms)
{
    Draw->TextOut(0, 0, 0xFFFFFF, "a", false);
    EXPECT_EQ(Draw->BlinkPhase(), 0);
    Now += 100;
    Draw->TextOut(0, 0, 0xFFFFFF, "a", false);
    EXPECT_EQ(Draw->BlinkPhase(), 0);
    Now += 160; // 260 ms after the last change
    Draw->TextOut(0, 0, 0xFFFFFF, "a", false); // TextOut moves the phase clock too
    EXPECT_EQ(Draw->BlinkPhase(), 1);
    Now += 151;
    Draw->TextOut(0, 0, 0xFFFFFF, "a", false);
    EXPECT_EQ(Draw->BlinkPhase(), 2);
    Now += 151;
    Draw->TextOut(0, 0, 0xFFFFFF, "a", false);
    EXPECT_EQ(Draw->BlinkPhase(), 0);
}

TEST_F(OutlinedTextTest, PassesAndColours)
{
    // Outline: four passes in the outline colour, then the text; box first, blend 2.
    Draw->TextOutEx("A", 10, 10, true, 0x0000FF, true, 0x00FF00, 0xFF0000, false, false, 0);
    ASSERT_EQ(Engine->Shapes.size(), 1u);
    EXPECT_EQ(Engine->Shapes[0].Colors[0], 0xFFFF0000u); // $0000FF red box as engine ARGB
    EXPECT_EQ(Engine->Shapes[0].Blend, BLEND_ALPHABLEND);
    const std::vector<uint32_t> c = CornerColours(0);
    ASSERT_EQ(c.size(), 5u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(c[i], 0xFF0000FFu) << i; // outline $FF0000 is blue
    EXPECT_EQ(c[4], 0xFF00FF00u);
    EXPECT_EQ(Draw->FaceOf(0)->GetColor(0), 0xFFFFFFFFu); // colour restored

    // Blink without outline: one corner (the phase's) gets the colour, three keep the face's.
    Engine->ClearRecord();
    Draw->TextOutEx("A", 0, 0, false, 0, false, 0x00FF00, 0, true, false, 0);
    ASSERT_EQ(Engine->Quads.size(), 1u);
    for (int v = 0; v < 4; ++v)
        EXPECT_EQ(Engine->Quads[0].v[v].col, v == Draw->BlinkPhase() ? 0xFF00FF00u : 0xFFFFFFFFu) << v;

    // TextOutType: the alpha bits decide the alpha (0 invisible, $FF000000 opaque).
    Engine->ClearRecord();
    Draw->TextOutType("A", 0, 0, false, 0, false, 0x123456, false, false, 0, 0, 0);
    Draw->TextOutType("A", 0, 0, false, 0, false, 0x123456, false, false, 0, 0, 0xFF000000);
    ASSERT_EQ(Engine->Quads.size(), 2u);
    EXPECT_EQ(Engine->Quads[0].v[0].col, 0x00563412u);
    EXPECT_EQ(Engine->Quads[1].v[0].col, 0xFF563412u);
    // TextOut never draws a box or an outline.
    Engine->ClearRecord();
    Draw->TextOut(0, 0, 0xFFFFFF, "AB", true);
    EXPECT_TRUE(Engine->Shapes.empty());
    EXPECT_EQ(Engine->Quads.size(), 2u);
    EXPECT_EQ(Engine->Lines.size(), 1u); // the underline
}

TEST_F(OutlinedTextTest, FontTypesAndMeasures)
{
    EXPECT_EQ(Draw->FaceOf(7), Draw->FaceOf(0));
    EXPECT_NE(Draw->FaceOf(1), Draw->FaceOf(0));
    EXPECT_EQ(Draw->TextHeight("A", 0), Draw->TextHeight("A", 7));
    EXPECT_GT(Draw->TextHeight("A", 2), Draw->TextHeight("A", 0));
    EXPECT_GT(Draw->TextWidth("AB", 1), Draw->TextWidth("AB", 0)); // bold is a pixel wider per glyph
    EXPECT_EQ(Draw->TextWidth("\xD6\xD0", 0), 12); // one 12-pixel CJK glyph
    EXPECT_EQ(Draw->TextHeight("A\r\nB", 0), 2 * Draw->TextHeight("A", 0));
}

TEST_F(OutlinedTextTest, ClippedTextStaysInsideItsRectangle)
{
    const TRect clip {5, 5, 20, 12};
    Draw->TextRect("\xD6\xD0\xCE\xC4", 0, 0, false, 0, true, 0xFFFFFF, false, false, clip, 0, 0);
    ASSERT_FALSE(Engine->Quads.empty());
    for (const THGEQuad& q : Engine->Quads) {
        for (const THGEVertex& v : q.v) {
            EXPECT_GE(v.x, 5.0f);
            EXPECT_LE(v.x, 20.0f);
            EXPECT_GE(v.y, 5.0f);
            EXPECT_LE(v.y, 12.0f);
        }
    }
}

TEST_F(OutlinedTextTest, GoldenFrame)
{
    Engine->BeginScene();
    Engine->Clear(0xFF177CB0);
    Draw->TextOutEx("UiForge", 4, 4, true, 0x402010, true, 0x00FFFF, 0x000000, false, false, 0);
    Draw->TextOutType("\xD6\xD0\xCE\xC4 Ab", 4, 24, false, 0x0000C0, true, 0xFFFFFF, false, true, 2, 1, 0xFF000000);
    Engine->EndScene();
    test::ExpectGolden(*Engine, "outlined_text");
}

} // namespace
} // namespace uiforge
