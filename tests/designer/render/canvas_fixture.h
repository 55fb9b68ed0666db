/*
 * Supports canvas tests. TRecordingEngine stores each quad, line and shape and then lets
 * TSoftEngine draw it, so a test can check both pixels and calls, and ViewOf and RectOf turn
 * recorded calls into integer rectangles. TTestGlyphs paints its cells into an atlas texture made
 * through the canvas. CanvasFixture builds engine, texture unit, canvas and atlas in a fixed order
 * and clears the record afterwards, so only a test's own draws remain. TCanvasHost exposes the
 * same setup to a fixture that starts and stops it on demand.
 */
#pragma once
// A software engine that also records every call it gets, a small synthetic glyph atlas, and a
// fixture that sets up engine, texture unit and drawing canvas the way the render start does.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <memory>
#include <vector>

#include "designer/render/dx_canvas.h"
#include "designer/render/dx_texture.h"
#include "designer/render/glyph_provider.h"
#include "designer/render/hge_utils.h"
#include "designer/render/soft_engine.h"

namespace uiforge {
// Lets gtest print a TRect in failure messages; it sits in uiforge so argument-dependent lookup
// finds it.
inline void PrintTo(const TRect& r, std::ostream* os)
{
    *os << "(" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ")";
}
} // namespace uiforge

namespace uiforge::test {

class TRecordingEngine : public TSoftEngine {
public:
    struct TLine {
        uint32_t Color1, Color2;
        float X1, Y1, X2, Y2;
        int32_t Blend;
    };
    struct TShape {
        TPointF Points[4];
        uint32_t Colors[4];
        bool Filled;
        int32_t Blend;
    };
    using TSoftEngine::TSoftEngine;

    void RenderQuad(const THGEQuad& quad) override
    {
        Quads.push_back(quad);
        TSoftEngine::RenderQuad(quad);
    }
    void RenderLine(uint32_t c1, uint32_t c2, float x1, float y1, float x2, float y2, int32_t blend) override
    {
        Lines.push_back(TLine {c1, c2, x1, y1, x2, y2, blend});
        TSoftEngine::RenderLine(c1, c2, x1, y1, x2, y2, blend);
    }
    // Points and colours arrive as pointers to four elements, so their values are copied into the
    // record.
    void RenderShape(const TPointF points[4], const uint32_t colors[4], bool filled, int32_t blend) override
    {
        TShape s {};
        for (int i = 0; i < 4; ++i) {
            s.Points[i] = points[i];
            s.Colors[i] = colors[i];
        }
        s.Filled = filled;
        s.Blend = blend;
        Shapes.push_back(s);
        TSoftEngine::RenderShape(points, colors, filled, blend);
    }
    // Empties the records only; drawn pixels stay.
    void ClearRecord()
    {
        Quads.clear();
        Lines.clear();
        Shapes.clear();
    }

    std::vector<THGEQuad> Quads;
    std::vector<TLine> Lines;
    std::vector<TShape> Shapes;
};

// A quad seen as destination rectangle and source pixel rectangle (texture coordinates times the
// surface size; left/top from vertex 0, right/bottom from vertex 2).
struct TQuadView {
    TRect Dest;
    TRect Source;
    int32_t Blend;
    uint32_t Color;
};

inline TQuadView ViewOf(const THGEQuad& q)
{
    // A quad without texture keeps its coordinates unscaled; with a 64-wide texture, tx 0.25
    // becomes 16.
    const float tw = q.tex ? float(q.tex->GetWidth()) : 1.0f;
    const float th = q.tex ? float(q.tex->GetHeight()) : 1.0f;
    auto r = [](float v) { return int32_t(std::lround(v)); };
    return TQuadView {TRect {r(q.v[0].x), r(q.v[0].y), r(q.v[2].x), r(q.v[2].y)},
                      TRect {r(q.v[0].tx * tw), r(q.v[0].ty * th), r(q.v[2].tx * tw), r(q.v[2].ty * th)}, q.blend,
                      q.v[0].col};
}

// A shape seen as the rectangle of its corners 0 and 2.
inline TRect RectOf(const TRecordingEngine::TShape& s)
{
    auto r = [](float v) { return int32_t(std::lround(v)); };
    return TRect {r(s.Points[0].X), r(s.Points[0].Y), r(s.Points[2].X), r(s.Points[2].Y)};
}

// Glyphs of a synthetic atlas: each cell shows a border and a diagonal.
class TTestGlyphs : public TGlyphProvider {
public:
    struct TGlyph {
        char16_t Ch;
        TRect Rect;
    };
    static const std::vector<TGlyph>& Table()
    {
        // Each entry pairs a character with its atlas cell; the entry for character 0 is the
        // fallback cell.
        static const std::vector<TGlyph> table = {
            {u'A', {8, 0, 16, 14}},    {u'B', {16, 0, 25, 14}}, {u'-', {25, 0, 31, 14}}, {u'=', {31, 0, 37, 14}},
            {0x2500, {37, 0, 45, 14}}, {u'i', {45, 0, 49, 14}}, {u'W', {49, 0, 63, 14}}, {u'x', {0, 0, 4, 14}},
            {0x4E2D, {0, 14, 14, 28}}, {0, {14, 14, 28, 28}}, // fallback cell
        };
        return table;
    }

    // Needs the canvas for the texture; an ASSERT failure returns from Build early, leaving the
    // atlas partly set up.
    void Build(TDXCanvas* canvas)
    {
        Atlas = std::make_unique<TDXTexture>(canvas);
        Atlas->SetSize(TPoint {64, 32});
        Atlas->SetPatternSize(TPoint {64, 32});
        Atlas->SetFormat(D3DFMT_A4R4G4B4);
        ASSERT_TRUE(Atlas->SetActive(true));
        TLockInfo info;
        ASSERT_TRUE(Atlas->Lock(0, info));
        for (const TGlyph& g : Table()) {
            const TRect& r = g.Rect;
            for (int y = r.Top; y < r.Bottom; ++y) {
                for (int x = r.Left; x < r.Right; ++x) {
                    // The border is inset by one pixel, so the outer ring stays transparent; in
                    // the A cell (8..16) the border columns are 9 and 14.
                    const bool border = x == r.Left + 1 || x == r.Right - 2 || y == r.Top + 1 || y == r.Bottom - 2;
                    // The diagonal wraps at the cell width: in the 4-wide i cell, the diagonal
                    // pixel's column offset runs 0, 1, 2, 3, 0, ... down the rows.
                    const bool diagonal = (x - r.Left) == (y - r.Top) % (r.Right - r.Left);
                    const uint32_t argb = border ? 0xFFFFFFFF : diagonal ? 0xFFFFFF00 : 0x00000000;
                    // A4R4G4B4 has two bytes per pixel, hence x * 2.
                    PackPixel(info.Bits + y * info.Pitch + x * 2, info.FormatIndex, argb);
                }
            }
        }
        Atlas->Unlock();
    }

    // Clearing Loaded makes the provider report glyphs as not ready while the atlas still exists.
    bool GlyphsReady() const override { return Loaded && Atlas != nullptr; }
    // Character 0 never matches its own entry; any other code of 32 or above without an entry gets
    // the fallback cell, and lower codes get an empty rectangle.
    TRect GetCharRect(char16_t ch) const override
    {
        for (const TGlyph& g : Table()) {
            if (g.Ch == ch && ch != 0)
                return g.Rect;
        }
        if (ch >= 32)
            return Table().back().Rect;
        return TRect {};
    }
    int32_t Spacing() const override { return SpacingValue; }
    TDXTexture* AtlasTexture() const override { return Atlas.get(); }

    std::unique_ptr<TDXTexture> Atlas;
    bool Loaded = true;
    int32_t SpacingValue = -2;
};

class CanvasFixture : public ::testing::Test {
protected:
    void SetUp() override { Start(256, 192); }

    // The order matters: the texture unit needs the engine, the canvas needs the texture unit, and
    // the atlas is built through the canvas.
    void Start(int32_t width, int32_t height)
    {
        Engine = std::make_unique<TRecordingEngine>(width, height);
        Textures.AttachTextureEngine(Engine.get());
        Canvas = std::make_unique<TDXDrawCanvas>(Textures, &Glyphs);
        Glyphs.Build(Canvas.get());
        // Anything recorded while the atlas was built is discarded, so records start empty for the
        // test.
        Engine->ClearRecord();
    }

    // Releases in reverse order: the atlas before the canvas that made it, and the texture unit
    // detached before its engine is destroyed.
    void TearDown() override
    {
        Glyphs.Atlas.reset();
        Canvas.reset();
        Textures.DetachTextureEngine();
        Engine.reset();
    }

    // A texture filled from a function of (x, y) over its whole surface.
    std::unique_ptr<TDXImageTexture> MakeTexture(int32_t w, int32_t h, uint32_t format,
                                                 const std::function<uint32_t(int, int)>& argbAt)
    {
        auto tex = std::make_unique<TDXImageTexture>(Canvas.get());
        tex->SetSize(TPoint {w, h});
        tex->SetPatternSize(TPoint {w, h});
        tex->SetFormat(format);
        EXPECT_TRUE(tex->SetActive(true));
        TLockInfo info;
        // If the lock fails, the texture is returned unfilled; a failed SetActive counts only as a
        // non-fatal failure.
        if (tex->Lock(0, info)) {
            // Rows advance by Pitch, which need not equal width times bytes per pixel.
            const int bytes = PixelFormatInfo(info.FormatIndex).Bytes;
            for (int y = 0; y < tex->Size().Y; ++y) {
                for (int x = 0; x < tex->Size().X; ++x) {
                    PackPixel(info.Bits + y * info.Pitch + x * bytes, info.FormatIndex, argbAt(x, y));
                }
            }
            tex->Unlock();
        }
        return tex;
    }

    std::unique_ptr<TRecordingEngine> Engine;
    TTextureUnit Textures;
    TTestGlyphs Glyphs;
    std::unique_ptr<TDXDrawCanvas> Canvas;
};

// The canvas as a member of another fixture: started when a test draws, stopped by its owner.
struct TCanvasHost : CanvasFixture {
    // An empty test body lets the host be constructed directly as a member.
    void TestBody() override {}
    using CanvasFixture::Canvas;
    using CanvasFixture::Engine;
    using CanvasFixture::MakeTexture;
    using CanvasFixture::Start;
    using CanvasFixture::Textures;
    // Tears down only when an engine exists, so Stop without Start, or called twice, does nothing.
    void Stop()
    {
        if (Engine)
            TearDown();
    }
};

} // namespace uiforge::test
