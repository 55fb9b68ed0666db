#pragma once
// The drawing canvas: turns texture rectangles, colours and blend values into engine quads, and
// draws lines, fills, frames and glyph-atlas text. Colours named Color are canvas colours
// ($AABBGGRR) unless an argument says engine colour.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "designer/render/dx_texture.h"
#include "designer/render/glyph_provider.h"
#include "designer/render/hge_types.h"

namespace uiforge {

class TEiImageDraw;

constexpr uint32_t kTextAlignRight = 0x1000;
constexpr uint32_t kTextNoDraw = 0x4;

// Where the canvas draws: every position it is given is moved by Offset, and with HasClip set
// nothing lands outside Clip (surface coordinates, right and bottom exclusive).
struct TCanvasState {
    TPoint Offset;
    TRect Clip;
    bool HasClip = false;
};

class TDXCanvas {
public:
    // Takes the engine of `textures` (which outlives the canvas) and makes its own texture there.
    TDXCanvas(TTextureUnit& textures, TGlyphProvider* font);
    virtual ~TDXCanvas();
    TDXCanvas(const TDXCanvas&) = delete;
    TDXCanvas& operator=(const TDXCanvas&) = delete;

    void SetColor(uint32_t engineColor);
    void SetColors(uint32_t topLeft, uint32_t topRight, uint32_t bottomRight, uint32_t bottomLeft);
    void SetFlip(bool flipH, bool flipV);
    void SetTextureRect(TEngineTexture* texture, const TRect& source);

    void Draw(TDXTexture* texture, int32_t x, int32_t y, const TRect& source, int32_t blend, uint32_t color, bool flipH,
              bool flipV);
    void DrawPart(TDXTexture* texture, int32_t x, int32_t y, int32_t left, int32_t top, int32_t right, int32_t bottom,
                  int32_t blend, uint32_t color, bool flipH, bool flipV);
    void StretchDraw(TDXTexture* texture, int32_t left, int32_t top, int32_t right, int32_t bottom, const TRect& source,
                     int32_t blend, uint32_t engineColor);
    void Line(uint32_t engineColor1, uint32_t engineColor2, float x1, float y1, float x2, float y2, int32_t blend);
    void Rectangle(uint32_t engineColor, bool filled, float x, float y, float width, float height, int32_t blend);
    void FillRect(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t color);
    void FillRectClip(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t color, const TRect& clip);

    // Offset and clip: Save pushes the current state, Restore pops it (nothing when none is saved).
    void Save();
    void Restore();
    void Translate(int32_t dx, int32_t dy);
    // Narrows the clip to a rectangle given in the current (translated) coordinates.
    void ClipTo(const TRect& rect);
    const TCanvasState& State() const { return state_; }
    std::size_t SaveDepth() const { return saved_.size(); }

    TGlyphProvider* Font() const { return FFont; }
    TDXImageTexture* Texture() const { return FTexture.get(); }
    // The engine the canvas draws with, taken when it was made; a canvas made while its unit had
    // no engine draws nothing.
    TRenderEngine* Engine() const { return engine_; }
    // The unit this canvas's textures are made with.
    TTextureUnit& Textures() const { return textures_; }
    float QuadWidth() const { return FQuadWidth; }
    float QuadHeight() const { return FQuadHeight; }

protected:
    float FQuadWidth = 0;
    float FQuadHeight = 0;
    int32_t FTexWidth = 1;
    int32_t FTexHeight = 1;
    TGlyphProvider* FFont = nullptr;
    std::unique_ptr<TDXImageTexture> FTexture;

private:
    void ClippedLine(uint32_t engineColor1, uint32_t engineColor2, float x1, float y1, float x2, float y2,
                     int32_t blend);

    TTextureUnit& textures_;
    TRenderEngine* engine_ = nullptr;
    // The quad every draw fills; draws are therefore not re-entrant.
    THGEQuad quad_ {};
    TCanvasState state_;
    std::vector<TCanvasState> saved_;
};

// Saves a canvas's offset and clip for one scope.
class TCanvasSave {
public:
    explicit TCanvasSave(TDXCanvas& canvas) : canvas_(canvas) { canvas_.Save(); }
    ~TCanvasSave() { canvas_.Restore(); }
    TCanvasSave(const TCanvasSave&) = delete;
    TCanvasSave& operator=(const TCanvasSave&) = delete;

private:
    TDXCanvas& canvas_;
};

class TDXDrawCanvas : public TDXCanvas {
public:
    TDXDrawCanvas(TTextureUnit& textures, TGlyphProvider* font);
    ~TDXDrawCanvas() override;

    using TDXCanvas::Draw;
    using TDXCanvas::FillRect;
    using TDXCanvas::StretchDraw;

    void Draw(int32_t x, int32_t y, const TRect& source, TDXTexture* texture, bool transparent);
    void StretchDraw(const TRect& dest, const TRect& source, TDXTexture* texture, bool transparent);
    void FillRectAlpha(const TRect& rect, uint32_t color, uint8_t alpha);
    void FillRectAlphaClip(const TRect& rect, uint32_t color, uint8_t alpha, const TRect& clip);
    void FillRect(const TRect& rect, const TColor4& colors, int32_t blend);
    void MoveTo(float x, float y);
    void LineTo(uint32_t color, float x, float y);
    void FrameRect(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t color);
    void FrameRectClip(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t color, const TRect& clip);

    int32_t TextHeight(std::u16string_view text) const;
    int32_t TextWidth(std::u16string_view text) const;
    void TextOut(int32_t x, int32_t y, std::u16string_view text, uint32_t color);
    void ColorTextOut(int32_t x, int32_t y, uint32_t color, std::u16string_view text);
    void TextOutAlpha(int32_t x, int32_t y, std::u16string_view text, uint32_t color, uint8_t alpha);
    void TextOutClip(int32_t x, int32_t y, std::u16string_view text, uint32_t color, const TRect& clip);
    void TextOutVert(int32_t x, int32_t y, int32_t spacing, std::u16string_view text, uint32_t color);
    void TextOutVertAlpha(int32_t x, int32_t y, int32_t spacing, std::u16string_view text, uint32_t color,
                          uint8_t alpha);
    void TextRect(const TRect& rect, std::u16string_view text, uint32_t color, uint32_t flags);
    void TextRectClip(const TRect& rect, const TRect& clip, std::u16string_view text, uint32_t color, uint32_t flags);

    float PenX() const { return FPenX; }
    float PenY() const { return FPenY; }

    // The outlined text of the larger caption faces comes with the canvas it is drawn on; nil
    // while the render system has none.
    TEiImageDraw* OutlinedText() const { return outlinedText_; }
    void SetOutlinedText(TEiImageDraw* drawer) { outlinedText_ = drawer; }

private:
    TDXTexture* Atlas() const;
    void TextRectImpl(const TRect& rect, const TRect* clip, std::u16string_view text, uint32_t color, uint32_t flags);

    float FPenX = 0;
    float FPenY = 0;
    TEiImageDraw* outlinedText_ = nullptr;
};

} // namespace uiforge
