// Whole frames drawn through the canvas and compared, pixel for pixel, with the PNG files in
// tests/golden. On a mismatch the actual frame and a difference picture are written into the
// build folder. With UIFORGE_UPDATE_GOLDEN=1 in the environment the golden files are rewritten.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "canvas_fixture.h"
#include "golden_compare.h"
#include "designer/render/png_file.h"

namespace uiforge {
namespace {

using test::ExpectGolden;

constexpr uint32_t kBackdrop = 0x00177CB0; // the designer's clear colour

class GoldenFrame : public test::CanvasFixture {
protected:
    void SetUp() override
    {
        Start(160, 120);
        Engine->BeginScene();
        Engine->Clear(kBackdrop);
        // An arrow-like picture: gradient, a dark border, a bright corner block and a clear hole.
        Picture = MakeTexture(24, 16, D3DFMT_A8R8G8B8, [](int x, int y) -> uint32_t {
            if (x >= 24 || y >= 16)
                return 0;
            if (x == 0 || y == 0 || x == 23 || y == 15)
                return 0xFF202020;
            if (x < 6 && y < 6)
                return 0xFFFFE000;
            if (x > 16 && y > 9)
                return 0x00000000;
            if (x > 16)
                return 0x80FF00FF;
            return 0xFF000000u | (uint32_t(x * 10) << 16) | (uint32_t(y * 15) << 8) | 0x60;
        });
        // The same kind of picture as the image libraries hold it (A1R5G5B5).
        Tile = MakeTexture(16, 16, D3DFMT_A1R5G5B5, [](int x, int y) -> uint32_t {
            if ((x / 4 + y / 4) % 2 == 0)
                return 0xFFF8F8F8;
            return x + y == 15 ? 0x00000000 : 0xFF0000F8; // a clear diagonal through the blue squares
        });
    }
    void TearDown() override
    {
        Picture.reset();
        Tile.reset();
        CanvasFixture::TearDown();
    }
    void Finish(const std::string& name)
    {
        Engine->EndScene();
        ExpectGolden(*Engine, name);
    }

    std::unique_ptr<TDXImageTexture> Picture;
    std::unique_ptr<TDXImageTexture> Tile;
};

TEST_F(GoldenFrame, Flips)
{
    const TRect src {0, 0, 24, 16};
    int y = 4;
    for (int32_t blend : {122, 123}) {
        Canvas->TDXCanvas::Draw(Picture.get(), 4, y, src, blend, 0xFFFFFFFF, false, false);
        Canvas->TDXCanvas::Draw(Picture.get(), 34, y, src, blend, 0xFFFFFFFF, true, false);
        Canvas->TDXCanvas::Draw(Picture.get(), 64, y, src, blend, 0xFFFFFFFF, false, true);
        Canvas->TDXCanvas::Draw(Picture.get(), 94, y, src, blend, 0xFFFFFFFF, true, true);
        Canvas->DrawPart(Picture.get(), 124, y, 2, 2, 14, 12, blend, 0xFF8080FF, true, false);
        y += 22;
    }
    Canvas->Draw(4, 52, src, Tile.get(), true);
    Canvas->Draw(24, 52, TRect {0, 0, 16, 16}, Tile.get(), false);
    Canvas->TDXCanvas::Draw(Tile.get(), 44, 52, TRect {0, 0, 16, 16}, 123, 0xFFFFFFFF, true, true);
    Finish("flips");
}

TEST_F(GoldenFrame, Stretch)
{
    Canvas->StretchDraw(TRect {4, 4, 64, 44}, TRect {0, 0, 24, 16}, Picture.get(), true);
    Canvas->StretchDraw(TRect {70, 4, 82, 12}, TRect {0, 0, 24, 16}, Picture.get(), false);
    Canvas->TDXCanvas::StretchDraw(Picture.get(), 130, 4, 90, 34, TRect {0, 0, 24, 16}, 123, 0xFFFFFFFF); // mirrored
    const TRect clip {20, 60, 70, 100};
    Canvas->FrameRect(clip.Left - 1, clip.Top - 1, clip.Right + 1, clip.Bottom + 1, 0x00FFFFFF); // around the clip
    Canvas->Texture()->StretchDrawClip(*Canvas, TRect {4, 50, 84, 110}, TRect {0, 0, 24, 16}, Picture.get(), true,
                                       clip);
    Canvas->Texture()->ZoomDrawClip(*Canvas, TRect {90, 50, 106, 66}, Tile.get(), 2.5, true, TRect {95, 55, 150, 115});
    Canvas->Texture()->ZoomDrawClipWithMode(*Canvas, TRect {130, 90, 146, 106}, Tile.get(), 0.75, 116,
                                            TRect {0, 0, 160, 120});
    Finish("stretch");
}

TEST_F(GoldenFrame, Clip)
{
    const TRect clips[] = {{10, 10, 40, 30}, {60, 5, 70, 60}, {90, 20, 150, 24}};
    for (const TRect& c : clips) {
        Canvas->FrameRect(c.Left - 1, c.Top - 1, c.Right + 1, c.Bottom + 1, 0x0000FFFF);
        Canvas->Texture()->DrawClip(*Canvas, c.Left - 5, c.Top - 4, TRect {0, 0, 24, 16}, Picture.get(), true, c);
        Canvas->Texture()->DrawClipWithMode(*Canvas, c.Left + 8, c.Top + 6, TRect {0, 0, 16, 16}, Tile.get(), 102, c);
    }
    Canvas->FillRectClip(5, 70, 60, 30, 0x8000FF00, TRect {20, 60, 50, 90});
    Canvas->FrameRectClip(70, 65, 130, 110, 0x00FF00FF, TRect {80, 70, 150, 100});
    Canvas->FillRectAlphaClip(TRect {100, 40, 150, 80}, 0x00FF8000, 0x90, TRect {110, 50, 160, 120});
    Canvas->FillRectAlpha(TRect {4, 104, 44, 116}, 0x00FFFFFF, 0x40);
    Canvas->TDXCanvas::FillRect(50, 104, 30, 12, 0xC00000FF);
    Canvas->MoveTo(90, 115);
    Canvas->LineTo(0x0000FFFF, 155, 103);
    Canvas->LineTo(0x00FFFF00, 155, 115);
    Finish("clip");
}

TEST_F(GoldenFrame, TextQuirks)
{
    Canvas->TextOut(4, 4, u"AB--==\u2500\u2500Wi", 0x00FFFFFF);
    Canvas->TextOut(4, 20, u"-=-x\tA\u4E2D\u00A0", 0x0000FFFF);
    Canvas->TextOutAlpha(90, 4, u"WWW", 0x000000FF, 0x80);
    Canvas->FrameRect(19, 39, 61, 51, 0x00FFFFFF);
    Canvas->TextOutClip(14, 38, u"AB-W", 0x0000FF00, TRect {20, 40, 60, 50});
    Canvas->FillRectAlpha(TRect {4, 56, 80, 76}, 0x00C0C0C0, 0xFF);
    Canvas->TextRect(TRect {4, 56, 80, 76}, u"AB", 0, 0);
    Canvas->TextRect(TRect {4, 56, 80, 76}, u"WiB", 0x000080FF, 0x15000);
    Canvas->TextRect(TRect {84, 56, 100, 64}, u"WWW", 0x00FFFFFF, 0);
    Canvas->TextRect(TRect {104, 56, 118, 70}, u"AB", 0x00FFFFFF, kTextAlignRight);
    Canvas->TextRect(TRect {120, 56, 156, 76}, u"AB", 0x00FFFFFF, kTextNoDraw);
    Canvas->FrameRect(29, 84, 61, 101, 0x00FFFFFF);
    Canvas->TextRectClip(TRect {4, 80, 100, 104}, TRect {30, 85, 60, 100}, u"WABiW", 0x0000FFFF, 0);
    Canvas->TextOutVert(140, 20, 2, u"AiB", 0x00FF00FF);
    Canvas->TextOutVertAlpha(150, 20, -4, u"WW", 0x0000FF00, 0xA0);
    Finish("text");
}

// Every draw mode and the engine's own blend values, each a textured picture tinted by its
// vertex colour over a striped ground: one cell per value, in value order.
TEST_F(GoldenFrame, AllDrawModes)
{
    std::vector<int32_t> values = {1, 2};
    for (int32_t v = 100; v <= 128; ++v)
        values.push_back(v);
    values.push_back(101); // after 128: the factors carried, the grey shader off
    auto ground = MakeTexture(20, 20, D3DFMT_A8R8G8B8,
                              [](int x, int y) -> uint32_t { return (x + y) % 8 < 4 ? 0xFF305070 : 0xFFC0A080; });
    int i = 0;
    for (int32_t v : values) {
        const int x = 4 + (i % 8) * 19, y = 4 + (i / 8) * 28;
        Canvas->Draw(x, y, TRect {0, 0, 18, 18}, ground.get(), false);
        Canvas->TDXCanvas::Draw(Picture.get(), x, y + 1, TRect {1, 0, 19, 16}, v, 0xE0FFC080, false, false);
        Canvas->FillRectAlpha(TRect {x, y + 19, x + 19, y + 25}, 0x00000000 | uint32_t(v), 0xFF);
        ++i;
    }
    Finish("draw_modes");
}

} // namespace
} // namespace uiforge
