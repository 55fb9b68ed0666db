#pragma once
// Outlined text: captions and screen texts drawn with system-face glyphs, optionally on a filled
// box, with a one-pixel outline in a second colour, an underline, and a colour cycle that makes
// the text shimmer. Texts are GBK; colours are canvas colours ($BBGGRR).

#include <cstdint>
#include <memory>
#include <string_view>

#include "designer/render/gfx_font.h"
#include "designer/render/kv_base_images.h"

namespace uiforge {

// Font type numbers: 1 the 12-pixel bold face, 2 the 16-pixel bold face, any other 12-pixel.
enum : int32_t { kFontType12 = 0, kFontType12Bold = 1, kFontType16Bold = 2 };
constexpr int32_t kBlinkStepMs = 150;

class TEiImageDraw {
public:
    // Its faces are made and drawn with `textures`, which outlives the painter.
    explicit TEiImageDraw(TTextureUnit& textures, TTickSource tick = MonotonicTick);
    ~TEiImageDraw();
    TEiImageDraw(const TEiImageDraw&) = delete;
    TEiImageDraw& operator=(const TEiImageDraw&) = delete;

    void Initialize();

    void TextOut(int32_t x, int32_t y, uint32_t color, std::string_view text, bool underline);
    void TextOutEx(std::string_view text, int32_t x, int32_t y, bool drawBox, uint32_t boxColor, bool outline,
                   uint32_t color, uint32_t outlineColor, bool blink, bool underline, int32_t boxSpacing);
    void TextOutType(std::string_view text, int32_t x, int32_t y, bool drawBox, uint32_t backColor, bool outline,
                     uint32_t color, bool blink, bool underline, int32_t fontType, int32_t spacing, uint32_t alphaBits);
    void TextRect(std::string_view text, int32_t x, int32_t y, bool drawBox, uint32_t backColor, bool outline,
                  uint32_t color, bool blink, bool underline, const TRect& rect, int32_t fontType, int32_t spacing);
    void TextOutFont(std::string_view text, int32_t x, int32_t y, bool drawBox, uint32_t backColor, bool outline,
                     uint32_t color, bool blink, bool underline, TGfxFont& face);
    int32_t TextWidth(std::string_view text, int32_t fontType);
    int32_t TextHeight(std::string_view text, int32_t fontType);

    TGfxFont* FaceOf(int32_t fontType) const;
    int32_t BlinkPhase() const { return FBlinkPhase; }

private:
    struct TPass {
        uint32_t Color, BoxColor, OutlineColor; // engine ARGB
        bool DrawBox, Outline, Blink, Underline;
        int32_t MeasureSpacing, RenderSpacing;
        const TRect* Clip;
    };
    void Draw(TGfxFont& face, std::string_view text, int32_t x, int32_t y, const TPass& pass);

    std::unique_ptr<TGfxFont> FFont12;
    std::unique_ptr<TGfxFont> FFont16Bold;
    std::unique_ptr<TGfxFont> FFont12Bold;
    uint32_t FBlinkTick = 0;
    int32_t FBlinkPhase = 0;
    TTextureUnit& textures_;
    TTickSource tick_;
};

} // namespace uiforge
