/*
 * Draws text on the engine with one of three faces made by Initialize, which must run before any
 * output. Until then the methods return without drawing and the width and height queries give 0;
 * TextOutFont is the exception, as it uses the face it is given. Every public call builds a TPass
 * and goes through Draw, which adds an optional background box, a one-pixel outline and a blink
 * phase shared by all calls.
 */
#include "designer/render/ei_image_draw.h"

#include "designer/render/hge_utils.h"

namespace uiforge {

namespace {

// The song face, as its GBK name.
constexpr std::string_view kSongFace = "\xCB\xCE\xCC\xE5";

uint32_t Opaque(uint32_t color)
{
    // Forces full alpha before the red/blue swap; e.g. 0x000000FF is swapped as 0xFF0000FF.
    return SwapRedBlue(color | 0xFF000000u);
}

} // namespace

TEiImageDraw::TEiImageDraw(TTextureUnit& textures, TTickSource tick) : textures_(textures), tick_(std::move(tick)) {}

TEiImageDraw::~TEiImageDraw() = default;

void TEiImageDraw::Initialize()
{
    FFont12 = std::make_unique<TGfxFont>(textures_, kSongFace, 12, false, false, false);
    FFont16Bold = std::make_unique<TGfxFont>(textures_, kSongFace, 16, true, false, false);
    FFont12Bold = std::make_unique<TGfxFont>(textures_, kSongFace, 12, true, false, false);
    // Starts the blink clock; Draw advances the phase from this tick.
    FBlinkTick = tick_();
    FBlinkPhase = 0;
}

TGfxFont* TEiImageDraw::FaceOf(int32_t fontType) const
{
    switch (fontType) {
    case kFontType12Bold: return FFont12Bold.get();
    case kFontType16Bold: return FFont16Bold.get();
    // Any other type, unknown values included, uses the regular 12 face.
    default: return FFont12.get();
    }
}

void TEiImageDraw::Draw(TGfxFont& face, std::string_view text, int32_t x, int32_t y, const TPass& pass)
{
    // The face's colour is put back at the end, so a pass leaves the shared face as it found it.
    const uint32_t remembered = face.GetColor(0);
    const uint32_t now = tick_();
    // The signed difference keeps the test working when the tick counter wraps. The phase advances
    // at most one step per call, cycling 0, 1, 2, however much time has passed.
    if (static_cast<int32_t>(now - FBlinkTick) > kBlinkStepMs) {
        FBlinkTick = now;
        FBlinkPhase = FBlinkPhase >= 2 ? 0 : FBlinkPhase + 1;
    }
    auto render = [&](int32_t px, int32_t py) {
        if (pass.Clip != nullptr)
            face.RenderClipped(float(px), float(py), text, pass.Underline, pass.RenderSpacing, *pass.Clip);
        else
            face.Render(float(px), float(py), text, pass.Underline, pass.RenderSpacing);
    };
    if (pass.DrawBox) {
        TRenderEngine* engine = textures_.Engine();
        // The text is measured even when no engine is attached, and then no box is drawn.
        const TTextSize size = face.Measure(text, pass.MeasureSpacing);
        if (engine != nullptr) {
            const TPointF pts[4] = {{float(x), float(y)},
                                    {float(x + size.Width), float(y)},
                                    {float(x + size.Width), float(y + size.Height)},
                                    {float(x), float(y + size.Height)}};
            const uint32_t cols[4] = {pass.BoxColor, pass.BoxColor, pass.BoxColor, pass.BoxColor};
            // Filled and alpha-blended before any text, so the glyphs land on top.
            engine->RenderShape(pts, cols, true, BLEND_ALPHABLEND);
        }
    }
    if (pass.Outline) {
        // Four copies offset one pixel left, right, up and down; the main render below then covers
        // their middle.
        face.SetColor(pass.OutlineColor);
        render(x - 1, y);
        render(x + 1, y);
        render(x, y - 1);
        render(x, y + 1);
    }
    if (pass.Blink)
        face.SetColor(pass.Color, FBlinkPhase);
    else
        face.SetColor(pass.Color);
    render(x, y);
    face.SetColor(remembered);
}

void TEiImageDraw::TextOut(int32_t x, int32_t y, uint32_t color, std::string_view text, bool underline)
{
    TextOutEx(text, x, y, false, 0, false, color, 0, false, underline, 0);
}

void TEiImageDraw::TextOutEx(std::string_view text, int32_t x, int32_t y, bool drawBox, uint32_t boxColor, bool outline,
                             uint32_t color, uint32_t outlineColor, bool blink, bool underline, int32_t boxSpacing)
{
    if (!FFont12)
        return;
    // boxSpacing fills only the first spacing field; the second is 0 and there is no clip.
    Draw(*FFont12, text, x, y,
         TPass {Opaque(color), Opaque(boxColor), Opaque(outlineColor), drawBox, outline, blink, underline, boxSpacing,
                0, nullptr});
}

void TEiImageDraw::TextOutType(std::string_view text, int32_t x, int32_t y, bool drawBox, uint32_t backColor,
                               bool outline, uint32_t color, bool blink, bool underline, int32_t fontType,
                               int32_t spacing, uint32_t alphaBits)
{
    TGfxFont* face = FaceOf(fontType);
    if (face == nullptr)
        return;
    // alphaBits is ORed in instead of forcing full alpha, so the text can be translucent; the
    // outline takes the back colour.
    const uint32_t back = SwapRedBlue(backColor | alphaBits);
    Draw(*face, text, x, y,
         TPass {SwapRedBlue(color | alphaBits), back, back, drawBox, outline, blink, underline, spacing, spacing,
                nullptr});
}

void TEiImageDraw::TextRect(std::string_view text, int32_t x, int32_t y, bool drawBox, uint32_t backColor, bool outline,
                            uint32_t color, bool blink, bool underline, const TRect& rect, int32_t fontType,
                            int32_t spacing)
{
    TGfxFont* face = FaceOf(fontType);
    if (face == nullptr)
        return;
    const uint32_t back = Opaque(backColor);
    // rect only clips the render; the text still starts at x, y.
    Draw(*face, text, x, y,
         TPass {Opaque(color), back, back, drawBox, outline, blink, underline, spacing, spacing, &rect});
}

void TEiImageDraw::TextOutFont(std::string_view text, int32_t x, int32_t y, bool drawBox, uint32_t backColor,
                               bool outline, uint32_t color, bool blink, bool underline, TGfxFont& face)
{
    const uint32_t back = Opaque(backColor);
    Draw(face, text, x, y, TPass {Opaque(color), back, back, drawBox, outline, blink, underline, 0, 0, nullptr});
}

int32_t TEiImageDraw::TextWidth(std::string_view text, int32_t fontType)
{
    TGfxFont* face = FaceOf(fontType);
    return face ? face->Measure(text, 0).Width : 0;
}

int32_t TEiImageDraw::TextHeight(std::string_view text, int32_t fontType)
{
    TGfxFont* face = FaceOf(fontType);
    return face ? face->Measure(text, 0).Height : 0;
}

} // namespace uiforge
