/*
 * Draws through one engine quad that every call refills: TDXCanvas keeps the current offset and
 * clip in state_, with a stack of saved states for Save and Restore. Draw and StretchDraw add the
 * offset and cut the source rectangle or texture coordinates to the clip. They then call
 * SetTextureRect, SetColor, SetQuadCorners and SetFlip in that order and hand the quad to the
 * engine. Line and Rectangle cut their shapes the same way, with ClippedLine doing the cutting for
 * lines and outlines. TDXDrawCanvas adds pen-based lines and frames, canvas-colour fills, and text
 * drawn glyph by glyph from the font's atlas texture, all passed to the base methods.
 */
#include "designer/render/dx_canvas.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "designer/render/hge_utils.h"

namespace uiforge {

namespace {

// Full-alpha white; kOpaque is ORed into a colour to force its alpha byte to 255.
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kOpaque = 0xFF000000u;

// The characters whose repeats get one extra column drawn in TextOutAlpha and TextOutClip, so a
// run of them joins up.
bool IsJoiningChar(char16_t ch)
{
    return ch == u'\u2500' || ch == u'-' || ch == u'=';
}

// Places a quad's corners: top left, top right, bottom right, bottom left.
void SetQuadCorners(THGEQuad& quad, float left, float top, float right, float bottom)
{
    // This corner order matches the vertex order SetTextureRect and SetColors use, so texture
    // coordinates and colours land on the intended corners.
    quad.v[0].x = left;
    quad.v[0].y = top;
    quad.v[1].x = right;
    quad.v[1].y = top;
    quad.v[2].x = right;
    quad.v[2].y = bottom;
    quad.v[3].x = left;
    quad.v[3].y = bottom;
}

// The part of the span from `start` to `end` that a clip running from `lo` to `hi` keeps: where it
// starts, and its length, which is also held to the clip's own length.
struct TClippedSpan {
    int32_t Start;
    int32_t Size;
};
// Worked example: span 10 to 30 against clip 15 to 25 gives size 20, Start 15 and Size 20 - 5 - 5
// = 10, which the clip length 10 also caps. Callers check for overlap first, so Size is positive
// when used.
TClippedSpan ClipSpan(int32_t start, int32_t end, int32_t lo, int32_t hi)
{
    const int32_t size = Sub32(end, start);
    return {std::max(start, lo),
            std::min(Sub32(Sub32(size, std::max(Sub32(lo, start), 0)), std::max(Sub32(end, hi), 0)), Sub32(hi, lo))};
}

// Each of the four bytes is interpolated on its own and rounded, so t = 0 gives a and t = 1 gives
// b; a channel going from 0x00 to 0xFF at t = 0.5 gives lround(127.5) = 128.
uint32_t LerpChannelColor(uint32_t a, uint32_t b, double t)
{
    if (a == b)
        return a;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const double ca = double((a >> shift) & 0xFF), cb = double((b >> shift) & 0xFF);
        out |= uint32_t(std::lround(ca + (cb - ca) * t)) << shift;
    }
    return out;
}

} // namespace

// ---- TDXCanvas ------------------------------------------------------------------------------

TDXCanvas::TDXCanvas(TTextureUnit& textures, TGlyphProvider* font)
    : FFont(font), textures_(textures), engine_(textures.Engine())
{
    // Starting vertex colour; every draw sets its own colour before rendering.
    SetColor(kWhite);
    // The canvas's own 8x8 A4R4G4B4 texture is made on the shared unit and activated straight
    // away.
    FTexture = std::make_unique<TDXImageTexture>(textures_, this);
    FTexture->SetSize(TPoint {8, 8});
    FTexture->SetPatternSize(TPoint {8, 8});
    FTexture->SetFormat(D3DFMT_A4R4G4B4);
    FTexture->SetActive(true);
}

TDXCanvas::~TDXCanvas()
{
    // Released in the body, so the texture goes before any member of the canvas is destroyed.
    FTexture.reset();
}

void TDXCanvas::Save()
{
    // The whole state is copied, offset and clip together, so Restore undoes both Translate and
    // ClipTo.
    saved_.push_back(state_);
}

void TDXCanvas::Restore()
{
    // An unbalanced Restore is ignored rather than emptying the state.
    if (saved_.empty())
        return;
    state_ = saved_.back();
    saved_.pop_back();
}

void TDXCanvas::Translate(int32_t dx, int32_t dy)
{
    // Offsets add up: Translate(5, 0) twice moves later draws by 10.
    state_.Offset.X = Add32(state_.Offset.X, dx);
    state_.Offset.Y = Add32(state_.Offset.Y, dy);
}

// The clip is stored in surface coordinates, so the rectangle is moved by the current offset
// first; a later Translate does not move an existing clip.
void TDXCanvas::ClipTo(const TRect& rect)
{
    const TRect r {Add32(rect.Left, state_.Offset.X), Add32(rect.Top, state_.Offset.Y),
                   Add32(rect.Right, state_.Offset.X), Add32(rect.Bottom, state_.Offset.Y)};
    // The first clip is taken as given; later ones only intersect, so the clip can only shrink
    // until Restore. An empty intersection (Left >= Right) makes every clipped draw return early.
    if (!state_.HasClip) {
        state_.Clip = r;
        state_.HasClip = true;
        return;
    }
    TRect& c = state_.Clip;
    c = TRect {std::max(c.Left, r.Left), std::max(c.Top, r.Top), std::min(c.Right, r.Right),
               std::min(c.Bottom, r.Bottom)};
}

void TDXCanvas::SetColor(uint32_t engineColor)
{
    for (THGEVertex& v : quad_.v)
        v.col = engineColor;
}

// Gives each corner its own colour, for gradients; the order is the corner order of
// SetQuadCorners.
void TDXCanvas::SetColors(uint32_t topLeft, uint32_t topRight, uint32_t bottomRight, uint32_t bottomLeft)
{
    quad_.v[0].col = topLeft;
    quad_.v[1].col = topRight;
    quad_.v[2].col = bottomRight;
    quad_.v[3].col = bottomLeft;
}

// Flipping swaps texture coordinates, not positions, so it must follow SetTextureRect. Each call
// swaps the current coordinates, so a second call with the same flags undoes the first.
void TDXCanvas::SetFlip(bool flipH, bool flipV)
{
    auto swapCoords = [](THGEVertex& a, THGEVertex& b) {
        std::swap(a.tx, b.tx);
        std::swap(a.ty, b.ty);
    };
    if (flipH) {
        swapCoords(quad_.v[0], quad_.v[1]);
        swapCoords(quad_.v[3], quad_.v[2]);
    }
    if (flipV) {
        swapCoords(quad_.v[0], quad_.v[3]);
        swapCoords(quad_.v[1], quad_.v[2]);
    }
}

// Texture coordinates are the source edges divided by the texture size: a 256-wide texture with
// source Left 32 and width 16 gives tx 0.125 to 0.1875. With no texture or engine the divisor is
// 1.
void TDXCanvas::SetTextureRect(TEngineTexture* texture, const TRect& source)
{
    FTexWidth = 1;
    FTexHeight = 1;
    if (texture != nullptr && engine_ != nullptr) {
        FTexWidth = engine_->TextureGetWidth(texture);
        FTexHeight = engine_->TextureGetHeight(texture);
    }
    // A released surface reports no size; keep the divisions defined.
    if (FTexWidth <= 0)
        FTexWidth = 1;
    if (FTexHeight <= 0)
        FTexHeight = 1;
    quad_.tex = texture;
    // The source size is kept so that Draw makes the quad exactly that many pixels, one texel per
    // pixel.
    FQuadWidth = float(source.Width());
    FQuadHeight = float(source.Height());
    const float tw = float(FTexWidth), th = float(FTexHeight);
    const float left = float(source.Left), top = float(source.Top);
    quad_.v[0].tx = left / tw;
    quad_.v[0].ty = top / th;
    quad_.v[1].tx = (left + FQuadWidth) / tw;
    quad_.v[1].ty = top / th;
    quad_.v[2].tx = (left + FQuadWidth) / tw;
    quad_.v[2].ty = (top + FQuadHeight) / th;
    quad_.v[3].tx = left / tw;
    quad_.v[3].ty = (top + FQuadHeight) / th;
}

void TDXCanvas::Draw(TDXTexture* texture, int32_t x, int32_t y, const TRect& source, int32_t blend, uint32_t color,
                     bool flipH, bool flipV)
{
    // An empty or inverted source, or a texture without its surface, draws nothing.
    if (engine_ == nullptr || texture == nullptr || texture->Texture() == nullptr ||
        texture->Texture()->GetD3DTexture() == nullptr || source.Left >= source.Right || source.Top >= source.Bottom) {
        return;
    }
    // Counted before clipping, so a draw that the clip then removes still counts.
    texture->FDrawCount = Add32(texture->FDrawCount, 1);
    // The position is widened to 64 bits so the offset and the clip arithmetic below cannot
    // overflow.
    int64_t px = int64_t(x) + state_.Offset.X, py = int64_t(y) + state_.Offset.Y;
    TRect part = source;
    if (state_.HasClip) {
        // One texel per pixel: the cut is whole texels, taken from the side the flip puts there.
        const TRect& c = state_.Clip;
        const int64_t w = source.Width(), h = source.Height();
        // Example: clip Left 10, px 4, width 16 gives cl = 6. Without a flip, part.Left gains 6
        // and px moves to 10. With flipH the leftmost screen columns show the source's right side,
        // so part.Right loses 6 instead.
        const int64_t cl = std::max<int64_t>(c.Left - px, 0), cr = std::max<int64_t>(px + w - c.Right, 0);
        const int64_t ct = std::max<int64_t>(c.Top - py, 0), cb = std::max<int64_t>(py + h - c.Bottom, 0);
        // Nothing left to show once the cuts use up the whole width or height.
        if (cl + cr >= w || ct + cb >= h)
            return;
        part.Left = Add32(part.Left, int32_t(flipH ? cr : cl));
        part.Right = Sub32(part.Right, int32_t(flipH ? cl : cr));
        part.Top = Add32(part.Top, int32_t(flipV ? cb : ct));
        part.Bottom = Sub32(part.Bottom, int32_t(flipV ? ct : cb));
        px += cl;
        py += ct;
    }
    SetTextureRect(texture->Texture(), part);
    // Draw takes a canvas colour and converts it for the engine here.
    SetColor(SwapRedBlue(color));
    const float fx = float(int32_t(px)), fy = float(int32_t(py));
    SetQuadCorners(quad_, fx, fy, fx + FQuadWidth, fy + FQuadHeight);
    SetFlip(flipH, flipV);
    quad_.blend = blend;
    engine_->RenderQuad(quad_);
}

void TDXCanvas::DrawPart(TDXTexture* texture, int32_t x, int32_t y, int32_t left, int32_t top, int32_t right,
                         int32_t bottom, int32_t blend, uint32_t color, bool flipH, bool flipV)
{
    Draw(texture, x, y, TRect {left, top, right, bottom}, blend, color, flipH, flipV);
}

// Unlike Draw, the colour is an engine colour and used as given, and no flip is applied.
void TDXCanvas::StretchDraw(TDXTexture* texture, int32_t left, int32_t top, int32_t right, int32_t bottom,
                            const TRect& source, int32_t blend, uint32_t engineColor)
{
    if (engine_ == nullptr || texture == nullptr || texture->Texture() == nullptr ||
        texture->Texture()->GetD3DTexture() == nullptr) {
        return;
    }
    texture->FDrawCount = Add32(texture->FDrawCount, 1);
    float l = float(Add32(left, state_.Offset.X)), t = float(Add32(top, state_.Offset.Y));
    float r = float(Add32(right, state_.Offset.X)), b = float(Add32(bottom, state_.Offset.Y));
    SetTextureRect(texture->Texture(), source);
    SetColor(engineColor);
    // Clipping is done in floats because the destination can be any size. Example: l = 0, r = 200,
    // clip Left 50, u from 0 to 0.5 gives nu0 = 0.5 * 50 / 200 = 0.125.
    if (state_.HasClip) {
        const TRect& c = state_.Clip;
        const float cl = std::max(l, float(c.Left)), cr = std::min(r, float(c.Right));
        const float ct = std::max(t, float(c.Top)), cb = std::min(b, float(c.Bottom));
        if (!(cl < cr && ct < cb))
            return;
        // The texture coordinates follow the cut edges, so the pixels left look as without the clip.
        const float u0 = quad_.v[0].tx, u1 = quad_.v[1].tx, v0 = quad_.v[0].ty, v1 = quad_.v[3].ty;
        const float nu0 = u0 + (u1 - u0) * (cl - l) / (r - l), nu1 = u0 + (u1 - u0) * (cr - l) / (r - l);
        const float nv0 = v0 + (v1 - v0) * (ct - t) / (b - t), nv1 = v0 + (v1 - v0) * (cb - t) / (b - t);
        quad_.v[0].tx = quad_.v[3].tx = nu0;
        quad_.v[1].tx = quad_.v[2].tx = nu1;
        quad_.v[0].ty = quad_.v[1].ty = nv0;
        quad_.v[3].ty = quad_.v[2].ty = nv1;
        l = cl;
        r = cr;
        t = ct;
        b = cb;
    }
    SetQuadCorners(quad_, l, t, r, b);
    quad_.blend = blend;
    engine_->RenderQuad(quad_);
}

void TDXCanvas::Line(uint32_t engineColor1, uint32_t engineColor2, float x1, float y1, float x2, float y2,
                     int32_t blend)
{
    if (engine_ == nullptr)
        return;
    // The offset is added in float, so fractional line ends stay fractional.
    const float ox = float(state_.Offset.X), oy = float(state_.Offset.Y);
    if (state_.HasClip) {
        ClippedLine(engineColor1, engineColor2, x1 + ox, y1 + oy, x2 + ox, y2 + oy, blend);
        return;
    }
    engine_->RenderLine(engineColor1, engineColor2, x1 + ox, y1 + oy, x2 + ox, y2 + oy, blend);
}

// A line covers the cells from the cell of its first end to the cell of its second end, the second
// excluded; a level or upright line keeps exactly the cells of that run that lie inside the clip.
void TDXCanvas::ClippedLine(uint32_t engineColor1, uint32_t engineColor2, float x1, float y1, float x2, float y2,
                            int32_t blend)
{
    const TRect& c = state_.Clip;
    // A line with a non-finite end draws nothing.
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
        return;
    // Ends are turned into the cells that contain them, so the level and upright tests below
    // compare cells, not raw coordinates.
    const double fx1 = std::floor(x1), fy1 = std::floor(y1), fx2 = std::floor(x2), fy2 = std::floor(y2);
    if (fx1 == fx2 || fy1 == fy2) {
        const bool level = fy1 == fy2;
        const double fixed = level ? fy1 : fx1;
        const double lo = level ? c.Top : c.Left, hi = level ? c.Bottom : c.Right;
        if (fixed < lo || fixed >= hi)
            return;
        const double a = level ? fx1 : fy1, b = level ? fx2 : fy2;
        const double runLo = level ? c.Left : c.Top, runHi = level ? c.Right : c.Bottom;
        double na = a, nb = b;
        // Example of a level line from cell 2 to cell 12 with clip Left 5 and Right 8: na = 5 and
        // nb = 8, colours at t = 0.3 and 0.6. Drawn from 12 back to 2, it gives na = 7 and nb = 4,
        // which keeps cells 7, 6 and 5, since the second end stays excluded.
        if (a < b) {
            na = std::max(a, runLo);
            nb = std::min(b, runHi);
            if (na >= nb)
                return;
        } else if (a > b) {
            na = std::min(a, runHi - 1);
            nb = std::max(b, runLo - 1);
            if (na <= nb)
                return;
        } else {
            // Both ends in one cell: nothing is drawn.
            return;
        }
        // span is never zero here, because equal ends returned above.
        const double span = b - a;
        const uint32_t c1 = LerpChannelColor(engineColor1, engineColor2, (na - a) / span);
        const uint32_t c2 = LerpChannelColor(engineColor1, engineColor2, (nb - a) / span);
        if (level)
            engine_->RenderLine(c1, c2, float(na), y1, float(nb), y2, blend);
        else
            engine_->RenderLine(c1, c2, x1, float(na), x2, float(nb), blend);
        return;
    }
    // A slanted line is cut to the clip rectangle as a segment.
    const auto cut = CutSegment(x1, y1, x2, y2, c.Left, c.Top, c.Right, c.Bottom);
    if (!cut)
        return;
    // CutSegment's T0 and T1 are used as fractions along the segment, both for the end positions
    // and for the colours at those ends.
    const double t0 = cut->T0, t1 = cut->T1;
    const double dx = double(x2) - x1, dy = double(y2) - y1;
    engine_->RenderLine(LerpChannelColor(engineColor1, engineColor2, t0),
                        LerpChannelColor(engineColor1, engineColor2, t1), float(x1 + dx * t0), float(y1 + dy * t0),
                        float(x1 + dx * t1), float(y1 + dy * t1), blend);
}

void TDXCanvas::Rectangle(uint32_t engineColor, bool filled, float x, float y, float width, float height, int32_t blend)
{
    if (engine_ == nullptr)
        return;
    x += float(state_.Offset.X);
    y += float(state_.Offset.Y);
    // A filled rectangle is intersected with the clip. An outline drawn on columns x through x +
    // width is left whole only when that last column and row lie inside the clip, hence the strict
    // comparisons.
    if (state_.HasClip) {
        const TRect& c = state_.Clip;
        if (filled) {
            const float l = std::max(x, float(c.Left)), r = std::min(x + width, float(c.Right));
            const float t = std::max(y, float(c.Top)), b = std::min(y + height, float(c.Bottom));
            if (!(l < r && t < b))
                return;
            x = l;
            y = t;
            width = r - l;
            height = b - t;
        } else if (!(x >= float(c.Left) && x + width < float(c.Right) && y >= float(c.Top) &&
                     y + height < float(c.Bottom))) {
            // An outline that crosses the clip: its four edges, each cut.
            const float xs[4] = {x, x + width, x + width, x};
            const float ys[4] = {y, y, y + height, y + height};
            for (int i = 0; i < 4; ++i) {
                const int j = (i + 1) % 4;
                ClippedLine(engineColor, engineColor, xs[i], ys[i], xs[j], ys[j], blend);
            }
            return;
        }
    }
    // Reached with no clip, with a clipped fill, or with an outline wholly inside the clip.
    const TPointF points[4] = {{x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}};
    const uint32_t colors[4] = {engineColor, engineColor, engineColor, engineColor};
    engine_->RenderShape(points, colors, filled, blend);
}

void TDXCanvas::FillRect(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t color)
{
    // Converts a canvas colour; the canvas clip applies inside Rectangle.
    Rectangle(SwapRedBlue(color), true, float(x), float(y), float(width), float(height), BLEND_ALPHABLEND);
}

// The explicit clip is in the same untranslated coordinates as x and y. The canvas clip still
// applies afterwards in Rectangle.
void TDXCanvas::FillRectClip(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t color, const TRect& clip)
{
    const int32_t right = Add32(x, width), bottom = Add32(y, height);
    if (clip.Left >= right || x >= clip.Right || clip.Top >= bottom || y >= clip.Bottom)
        return;
    const TClippedSpan h = ClipSpan(x, right, clip.Left, clip.Right);
    const TClippedSpan v = ClipSpan(y, bottom, clip.Top, clip.Bottom);
    Rectangle(SwapRedBlue(color), true, float(h.Start), float(v.Start), float(h.Size), float(v.Size), BLEND_ALPHABLEND);
}

// ---- TDXDrawCanvas --------------------------------------------------------------------------

TDXDrawCanvas::TDXDrawCanvas(TTextureUnit& textures, TGlyphProvider* font) : TDXCanvas(textures, font) {}

TDXDrawCanvas::~TDXDrawCanvas() = default;

// Transparent chooses the blend; the vertex colour is always white.
void TDXDrawCanvas::Draw(int32_t x, int32_t y, const TRect& source, TDXTexture* texture, bool transparent)
{
    TDXCanvas::Draw(texture, x, y, source, transparent ? BLEND_TRANSPARENT : BLEND_OPAQUE, kWhite, false, false);
}

void TDXDrawCanvas::StretchDraw(const TRect& dest, const TRect& source, TDXTexture* texture, bool transparent)
{
    TDXCanvas::StretchDraw(texture, dest.Left, dest.Top, dest.Right, dest.Bottom, source,
                           transparent ? BLEND_TRANSPARENT : BLEND_OPAQUE, kWhite);
}

void TDXDrawCanvas::FillRectAlpha(const TRect& rect, uint32_t color, uint8_t alpha)
{
    // After conversion the colour's own alpha byte is replaced by `alpha`.
    const uint32_t engineColor = (SwapRedBlue(color) & 0x00FFFFFFu) | (uint32_t(alpha) << 24);
    Rectangle(engineColor, true, float(rect.Left), float(rect.Top), float(Sub32(rect.Width(), 1)),
              float(Sub32(rect.Height(), 1)), BLEND_ALPHABLEND);
}

void TDXDrawCanvas::FillRectAlphaClip(const TRect& rect, uint32_t color, uint8_t alpha, const TRect& clip)
{
    // An empty intersection draws nothing.
    const TRect cut {std::max(rect.Left, clip.Left), std::max(rect.Top, clip.Top), std::min(rect.Right, clip.Right),
                     std::min(rect.Bottom, clip.Bottom)};
    if (cut.Left < cut.Right && cut.Top < cut.Bottom)
        FillRectAlpha(cut, color, alpha);
}

void TDXDrawCanvas::FillRect(const TRect& rect, const TColor4& colors, int32_t blend)
{
    Rectangle(SwapRedBlue(colors.Colors[0]), true, float(rect.Left), float(rect.Top), float(rect.Width()),
              float(rect.Height()), blend);
}

void TDXDrawCanvas::MoveTo(float x, float y)
{
    FPenX = x;
    FPenY = y;
}

// Forced opaque. The pen moves to the end point, so MoveTo followed by repeated LineTo calls draws
// a connected polyline.
void TDXDrawCanvas::LineTo(uint32_t color, float x, float y)
{
    const uint32_t c = SwapRedBlue(color) | kOpaque;
    Line(c, c, FPenX, FPenY, x, y, BLEND_TRANSPARENT);
    FPenX = x;
    FPenY = y;
}

void TDXDrawCanvas::FrameRect(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t color)
{
    // The outline runs through the last column and row inside the rectangle: Right and Bottom
    // are outside it, as everywhere else.
    Rectangle(SwapRedBlue(color & 0x00FFFFFFu) | kOpaque, false, float(left), float(top),
              float(Sub32(Sub32(right, left), 1)), float(Sub32(Sub32(bottom, top), 1)), BLEND_ALPHABLEND);
}

// The frame is shrunk to the part inside the explicit clip and drawn whole there, so its edges
// move to the clip border instead of being cut off.
void TDXDrawCanvas::FrameRectClip(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t color,
                                  const TRect& clip)
{
    if (clip.Left >= right || left >= clip.Right || clip.Top >= bottom || top >= clip.Bottom)
        return;
    const TClippedSpan h = ClipSpan(left, right, clip.Left, clip.Right);
    const TClippedSpan v = ClipSpan(top, bottom, clip.Top, clip.Bottom);
    FrameRect(h.Start, v.Start, Add32(h.Start, h.Size), Add32(v.Start, v.Size), color);
}

// Without a font, or before its glyphs are ready, there is no atlas, and every text method draws
// nothing.
TDXTexture* TDXDrawCanvas::Atlas() const
{
    if (FFont == nullptr || !FFont->GlyphsReady())
        return nullptr;
    return FFont->AtlasTexture();
}

// A fixed height, whatever the text.
int32_t TDXDrawCanvas::TextHeight(std::u16string_view) const
{
    return 12;
}

// Only glyphs whose rectangle has Right > 0 count, and each adds its width plus the spacing,
// trailing spacing included: two 6-wide glyphs with spacing 1 measure 14.
int32_t TDXDrawCanvas::TextWidth(std::u16string_view text) const
{
    if (FFont == nullptr)
        return 0;
    int32_t width = 0;
    for (char16_t ch : text) {
        const TRect r = FFont->GetCharRect(ch);
        if (r.Right > 0)
            width = Add32(width, Add32(r.Width(), FFont->Spacing()));
    }
    return width;
}

void TDXDrawCanvas::TextOut(int32_t x, int32_t y, std::u16string_view text, uint32_t color)
{
    TextOutAlpha(x, y, text, color, 255);
}

void TDXDrawCanvas::ColorTextOut(int32_t x, int32_t y, uint32_t color, std::u16string_view text)
{
    TextOut(x, y, text, color);
}

void TDXDrawCanvas::TextOutAlpha(int32_t x, int32_t y, std::u16string_view text, uint32_t color, uint8_t alpha)
{
    TDXTexture* atlas = Atlas();
    if (atlas == nullptr)
        return;
    // The alpha is ORed onto the colour's top byte rather than replacing it; with alpha 255 the
    // result is always opaque.
    const uint32_t c = color | (uint32_t(alpha) << 24);
    int32_t advance = 0;
    char16_t previous = 0;
    bool hasPrevious = false;
    for (char16_t ch : text) {
        const TRect r = FFont->GetCharRect(ch);
        // Glyph rectangles with Right at most 4 are skipped without advancing the pen.
        if (r.Right <= 4)
            continue;
        // Glyphs are drawn one pixel up and left of the given position.
        const int32_t dx = Sub32(Add32(x, advance), 1), dy = Sub32(y, 1);
        TDXCanvas::Draw(atlas, dx, dy, r, BLEND_TRANSPARENT, c, false, false);
        // For a repeat of a joining character, the glyph's second column is drawn again over its
        // first pixel column.
        if (hasPrevious && ch == previous && IsJoiningChar(ch)) {
            DrawPart(atlas, dx, dy, Add32(r.Left, 1), r.Top, Add32(r.Left, 2), r.Bottom, BLEND_TRANSPARENT, c, false,
                     false);
        }
        previous = ch;
        hasPrevious = true;
        advance = Add32(advance, Add32(r.Width(), FFont->Spacing()));
    }
}

// The explicit clip is in untranslated coordinates; the canvas clip still applies inside Draw.
void TDXDrawCanvas::TextOutClip(int32_t x, int32_t y, std::u16string_view text, uint32_t color, const TRect& clip)
{
    TDXTexture* atlas = Atlas();
    if (atlas == nullptr)
        return;
    const uint32_t c = color | kOpaque;
    int32_t advance = 0;
    char16_t previous = 0;
    bool hasPrevious = false;
    for (char16_t ch : text) {
        const TRect r = FFont->GetCharRect(ch);
        const int32_t width = r.Width(), height = r.Height();
        const int32_t dx = Add32(Sub32(x, 1), advance), dy = Sub32(y, 1);
        const int32_t boxRight = Add32(dx, width), boxBottom = Add32(dy, height);
        // A glyph wholly outside the clip still advances the pen, so the glyphs after it keep
        // their places.
        if (clip.Left >= boxRight || dx >= clip.Right || clip.Top >= boxBottom || dy >= clip.Bottom) {
            advance = Add32(advance, Add32(width, FFont->Spacing()));
            continue;
        }
        if (r.Right <= 4)
            continue;
        // The cuts are whole pixels on each side, as in Draw, taken from the glyph's rectangle in
        // the atlas.
        const int32_t cl = std::max(Sub32(clip.Left, dx), 0), cr = std::max(Sub32(boxRight, clip.Right), 0);
        const int32_t ct = std::max(Sub32(clip.Top, dy), 0), cb = std::max(Sub32(boxBottom, clip.Bottom), 0);
        const int32_t px = Add32(dx, cl), py = Add32(dy, ct);
        const int32_t top = Add32(r.Top, ct), bottom = Sub32(r.Bottom, cb);
        DrawPart(atlas, px, py, Add32(r.Left, cl), top, Sub32(r.Right, cr), bottom, BLEND_TRANSPARENT, c, false, false);
        if (hasPrevious && ch == previous && IsJoiningChar(ch) && top < bottom) {
            const int32_t column = Add32(Add32(r.Left, cl), 1);
            DrawPart(atlas, px, py, column, top, Add32(column, 1), bottom, BLEND_TRANSPARENT, c, false, false);
        }
        previous = ch;
        hasPrevious = true;
        advance = Add32(advance, Add32(width, FFont->Spacing()));
    }
}

void TDXDrawCanvas::TextOutVert(int32_t x, int32_t y, int32_t spacing, std::u16string_view text, uint32_t color)
{
    TextOutVertAlpha(x, y, spacing, text, color, 255);
}

// Stacks glyphs downward, each advancing by its height plus `spacing`.
void TDXDrawCanvas::TextOutVertAlpha(int32_t x, int32_t y, int32_t spacing, std::u16string_view text, uint32_t color,
                                     uint8_t alpha)
{
    TDXTexture* atlas = Atlas();
    if (atlas == nullptr)
        return;
    const uint32_t c = color | (uint32_t(alpha) << 24);
    int32_t advance = 0;
    for (char16_t ch : text) {
        const TRect r = FFont->GetCharRect(ch);
        if (r.Right <= 4)
            continue;
        TDXCanvas::Draw(atlas, Sub32(x, 1), Sub32(Add32(y, advance), 1), r, BLEND_TRANSPARENT, c, false, false);
        advance = Add32(advance, Add32(r.Height(), spacing));
    }
}

void TDXDrawCanvas::TextRect(const TRect& rect, std::u16string_view text, uint32_t color, uint32_t flags)
{
    TextRectImpl(rect, nullptr, text, color, flags);
}

void TDXDrawCanvas::TextRectClip(const TRect& rect, const TRect& clip, std::u16string_view text, uint32_t color,
                                 uint32_t flags)
{
    TextRectImpl(rect, &clip, text, color, flags);
}

void TDXDrawCanvas::TextRectImpl(const TRect& rect, const TRect* clip, std::u16string_view text, uint32_t color,
                                 uint32_t flags)
{
    TDXTexture* atlas = Atlas();
    if (atlas == nullptr || text.empty())
        return;
    const int32_t w = rect.Width(), h = rect.Height();
    if (w <= 0 || h <= 0)
        return;
    // Vertical centring against the fixed text height: h = 20 gives g = 4, so text starts 4 below
    // Top with room = 16.
    const int32_t g = std::max((h - TextHeight(text)) / 2, 0);
    const int32_t y = Add32(rect.Top, g);
    const int32_t room = h - g;
    // Colour 0 darkens the background to black under white glyphs.
    const uint32_t c = color != 0 ? color | kOpaque : kWhite;
    const int32_t blend = color != 0 ? BLEND_TRANSPARENT : BlendOfDrawMode(TDrawMode::HGE_InvMultiply);
    // kTextNoDraw stops left-aligned text only; right-aligned text is still drawn.
    const bool rightAligned = (flags & kTextAlignRight) != 0;
    if (!rightAligned && (flags & kTextNoDraw) != 0)
        return;
    const int32_t spacing = FFont->Spacing();
    const int32_t count = static_cast<int32_t>(text.size());
    int32_t sum = 0;
    // Stops once the next spacing would reach the box width. Right-aligned text walks the string
    // from its end, laying glyphs leftward from rect.Right.
    for (int32_t k = 0; k < count && Add32(sum, spacing) < w; ++k) {
        const char16_t ch = text[rightAligned ? count - 1 - k : k];
        const TRect r = FFont->GetCharRect(ch);
        if (r.Right < 5)
            continue;
        const int32_t fh = r.Height(), fw = r.Width();
        int32_t gh = fh;
        // A glyph taller than the room below y is cut to that room.
        if (h < Add32(g, gh)) {
            if (room <= 0)
                continue;
            gh = room;
        }
        int32_t gw = fw;
        // The glyph that crosses the right edge is cut to what is left: w = 20, sum = 16 and fw =
        // 6 give gw = 4.
        if (w < Add32(gw, sum))
            gw = Sub32(w, sum);
        // The used part: the right-most columns when right-aligned, the left-most otherwise.
        TRect part = rightAligned ? TRect {Sub32(r.Right, gw), r.Top, r.Right, Add32(r.Top, gh)}
                                  : TRect {r.Left, r.Top, Add32(r.Left, gw), Add32(r.Top, gh)};
        const int32_t dx = rightAligned ? Sub32(Sub32(rect.Right, sum), gw) : Add32(rect.Left, sum);
        if (clip == nullptr) {
            TDXCanvas::Draw(atlas, dx, y, part, blend, c, false, false);
            sum = Add32(sum, Add32(gw, spacing));
            continue;
        }
        const int32_t boxRight = Add32(dx, fw), boxBottom = Add32(y, fh);
        // A glyph outside the clip advances by its full width fw, not the cut width gw.
        if (clip->Left >= boxRight || dx >= clip->Right || clip->Top >= boxBottom || y >= clip->Bottom) {
            sum = Add32(sum, Add32(fw, spacing));
            continue;
        }
        // The clip rectangle's last column and last row stay uncovered.
        const int32_t cl = std::max(Sub32(clip->Left, dx), 0), cr = std::max(Add32(Sub32(boxRight, clip->Right), 1), 0);
        const int32_t ct = std::max(Sub32(clip->Top, y), 0), cb = std::max(Add32(Sub32(boxBottom, clip->Bottom), 1), 0);
        part = TRect {Add32(part.Left, cl), Add32(part.Top, ct), Sub32(part.Right, cr), Sub32(Add32(part.Top, gh), cb)};
        TDXCanvas::Draw(atlas, Add32(dx, cl), Add32(y, ct), part, blend, c, false, false);
        sum = Add32(sum, Add32(gw, spacing));
    }
}

} // namespace uiforge
