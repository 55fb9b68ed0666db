#include "designer/render/dx_canvas.h"

#include <algorithm>
#include <utility>

#include "designer/render/hge_utils.h"

namespace uiforge {

TDXDrawCanvas* GDrawCanvas = nullptr;

namespace {

TRenderEngine* gCanvasEngine = nullptr;

// The one quad every canvas fills; draws are therefore not re-entrant.
THGEQuad gQuad;

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kOpaque = 0xFF000000u;

bool IsJoiningChar(char16_t ch) { return ch == u'\u2500' || ch == u'-' || ch == u'='; }

}  // namespace

TRenderEngine* CanvasEngine() { return gCanvasEngine; }

// ---- TDXCanvas ------------------------------------------------------------------------------

TDXCanvas::TDXCanvas(TGlyphProvider* font) : FFont(font) {
  gCanvasEngine = EngineCreate(kEngineVersion);
  SetColor(kWhite);
  FTexture = std::make_unique<TDXImageTexture>(this);
  FTexture->SetSize(TPoint{8, 8});
  FTexture->SetPatternSize(TPoint{8, 8});
  FTexture->SetFormat(D3DFMT_A4R4G4B4);
  FTexture->SetActive(true);
}

TDXCanvas::~TDXCanvas() {
  FTexture.reset();
  gCanvasEngine = nullptr;
}

void TDXCanvas::SetColor(uint32_t engineColor) {
  for (THGEVertex& v : gQuad.v) v.col = engineColor;
}

void TDXCanvas::SetColors(uint32_t topLeft, uint32_t topRight, uint32_t bottomRight, uint32_t bottomLeft) {
  gQuad.v[0].col = topLeft;
  gQuad.v[1].col = topRight;
  gQuad.v[2].col = bottomRight;
  gQuad.v[3].col = bottomLeft;
}

void TDXCanvas::SetFlip(bool flipH, bool flipV) {
  auto swapCoords = [](THGEVertex& a, THGEVertex& b) {
    std::swap(a.tx, b.tx);
    std::swap(a.ty, b.ty);
  };
  if (flipH) {
    swapCoords(gQuad.v[0], gQuad.v[1]);
    swapCoords(gQuad.v[3], gQuad.v[2]);
  }
  if (flipV) {
    swapCoords(gQuad.v[0], gQuad.v[3]);
    swapCoords(gQuad.v[1], gQuad.v[2]);
  }
}

void TDXCanvas::SetTextureRect(TEngineTexture* texture, const TRect& source) {
  FTexWidth = 1;
  FTexHeight = 1;
  if (texture != nullptr && gCanvasEngine != nullptr) {
    FTexWidth = gCanvasEngine->TextureGetWidth(texture);
    FTexHeight = gCanvasEngine->TextureGetHeight(texture);
  }
  // A released surface reports no size; keep the divisions defined.
  if (FTexWidth <= 0) FTexWidth = 1;
  if (FTexHeight <= 0) FTexHeight = 1;
  gQuad.tex = texture;
  FQuadWidth = float(source.Right - source.Left);
  FQuadHeight = float(source.Bottom - source.Top);
  const float tw = float(FTexWidth), th = float(FTexHeight);
  const float left = float(source.Left), top = float(source.Top);
  gQuad.v[0].tx = left / tw;
  gQuad.v[0].ty = top / th;
  gQuad.v[1].tx = (left + FQuadWidth) / tw;
  gQuad.v[1].ty = top / th;
  gQuad.v[2].tx = (left + FQuadWidth) / tw;
  gQuad.v[2].ty = (top + FQuadHeight) / th;
  gQuad.v[3].tx = left / tw;
  gQuad.v[3].ty = (top + FQuadHeight) / th;
}

void TDXCanvas::Draw(TDXTexture* texture, int32_t x, int32_t y, const TRect& source, int32_t blend, uint32_t color,
                     bool flipH, bool flipV) {
  if (gCanvasEngine == nullptr || texture == nullptr || texture->Texture() == nullptr ||
      texture->Texture()->GetD3DTexture() == nullptr || source.Left >= source.Right ||
      source.Top >= source.Bottom) {
    return;
  }
  ++texture->FDrawCount;
  SetTextureRect(texture->Texture(), source);
  SetColor(SwapRedBlue(color));
  const float fx = float(x), fy = float(y);
  gQuad.v[0].x = fx;
  gQuad.v[0].y = fy;
  gQuad.v[1].x = fx + FQuadWidth;
  gQuad.v[1].y = fy;
  gQuad.v[2].x = fx + FQuadWidth;
  gQuad.v[2].y = fy + FQuadHeight;
  gQuad.v[3].x = fx;
  gQuad.v[3].y = fy + FQuadHeight;
  SetFlip(flipH, flipV);
  gQuad.blend = blend;
  gCanvasEngine->RenderQuad(gQuad);
}

void TDXCanvas::DrawPart(TDXTexture* texture, int32_t x, int32_t y, int32_t left, int32_t top, int32_t right,
                         int32_t bottom, int32_t blend, uint32_t color, bool flipH, bool flipV) {
  Draw(texture, x, y, TRect{left, top, right, bottom}, blend, color, flipH, flipV);
}

void TDXCanvas::StretchDraw(TDXTexture* texture, int32_t left, int32_t top, int32_t right, int32_t bottom,
                            const TRect& source, int32_t blend, uint32_t engineColor) {
  if (gCanvasEngine == nullptr || texture == nullptr || texture->Texture() == nullptr ||
      texture->Texture()->GetD3DTexture() == nullptr) {
    return;
  }
  ++texture->FDrawCount;
  SetTextureRect(texture->Texture(), source);
  SetColor(engineColor);
  gQuad.v[0].x = float(left);
  gQuad.v[0].y = float(top);
  gQuad.v[1].x = float(right);
  gQuad.v[1].y = float(top);
  gQuad.v[2].x = float(right);
  gQuad.v[2].y = float(bottom);
  gQuad.v[3].x = float(left);
  gQuad.v[3].y = float(bottom);
  gQuad.blend = blend;
  gCanvasEngine->RenderQuad(gQuad);
}

void TDXCanvas::Line(uint32_t engineColor1, uint32_t engineColor2, float x1, float y1, float x2, float y2,
                     int32_t blend) {
  if (gCanvasEngine == nullptr) return;
  gCanvasEngine->RenderLine(engineColor1, engineColor2, x1, y1, x2, y2, blend);
}

void TDXCanvas::Rectangle(uint32_t engineColor, bool filled, float x, float y, float width, float height,
                          int32_t blend) {
  if (gCanvasEngine == nullptr) return;
  const TPointF points[4] = {{x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}};
  const uint32_t colors[4] = {engineColor, engineColor, engineColor, engineColor};
  gCanvasEngine->RenderShape(points, colors, filled, blend);
}

void TDXCanvas::FillRect(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t color) {
  Rectangle(SwapRedBlue(color), true, float(x), float(y), float(width), float(height), BLEND_ALPHABLEND);
}

void TDXCanvas::FillRectClip(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t color, const TRect& clip) {
  if (clip.Left >= x + width || x >= clip.Right || clip.Top >= y + height || y >= clip.Bottom) return;
  const int32_t nx = std::max(x, clip.Left);
  const int32_t ny = std::max(y, clip.Top);
  const int32_t nw = std::min(width - std::max(clip.Left - x, 0) - std::max(x + width - clip.Right, 0),
                              clip.Right - clip.Left);
  const int32_t nh = std::min(height - std::max(clip.Top - y, 0) - std::max(y + height - clip.Bottom, 0),
                              clip.Bottom - clip.Top);
  Rectangle(SwapRedBlue(color), true, float(nx), float(ny), float(nw), float(nh), BLEND_ALPHABLEND);
}

// ---- TDXDrawCanvas --------------------------------------------------------------------------

TDXDrawCanvas::TDXDrawCanvas(TGlyphProvider* font) : TDXCanvas(font) { GDrawCanvas = this; }

TDXDrawCanvas::~TDXDrawCanvas() {
  if (GDrawCanvas == this) GDrawCanvas = nullptr;
}

void TDXDrawCanvas::Draw(int32_t x, int32_t y, const TRect& source, TDXTexture* texture, bool transparent) {
  TDXCanvas::Draw(texture, x, y, source, transparent ? BLEND_TRANSPARENT : BLEND_OPAQUE, kWhite, false, false);
}

void TDXDrawCanvas::StretchDraw(const TRect& dest, const TRect& source, TDXTexture* texture, bool transparent) {
  TDXCanvas::StretchDraw(texture, dest.Left, dest.Top, dest.Right, dest.Bottom, source,
                         transparent ? BLEND_TRANSPARENT : BLEND_OPAQUE, kWhite);
}

void TDXDrawCanvas::FillRectAlpha(const TRect& rect, uint32_t color, uint8_t alpha) {
  const uint32_t engineColor = (SwapRedBlue(color) & 0x00FFFFFFu) | (uint32_t(alpha) << 24);
  Rectangle(engineColor, true, float(rect.Left), float(rect.Top), float(rect.Right - rect.Left - 1),
            float(rect.Bottom - rect.Top - 1), BLEND_ALPHABLEND);
}

void TDXDrawCanvas::FillRectAlphaClip(const TRect& rect, uint32_t color, uint8_t alpha, const TRect& clip) {
  const TRect cut{std::max(rect.Left, clip.Left), std::max(rect.Top, clip.Top), std::min(rect.Right, clip.Right),
                  std::min(rect.Bottom, clip.Bottom)};
  if (cut.Left < cut.Right && cut.Top < cut.Bottom) FillRectAlpha(cut, color, alpha);
}

void TDXDrawCanvas::FillRect(const TRect& rect, const TColor4& colors, int32_t blend) {
  Rectangle(SwapRedBlue(colors.Colors[0]), true, float(rect.Left), float(rect.Top), float(rect.Right - rect.Left),
            float(rect.Bottom - rect.Top), blend);
}

void TDXDrawCanvas::MoveTo(float x, float y) {
  FPenX = x;
  FPenY = y;
}

void TDXDrawCanvas::LineTo(uint32_t color, float x, float y) {
  const uint32_t c = SwapRedBlue(color) | kOpaque;
  Line(c, c, FPenX, FPenY, x, y, BLEND_TRANSPARENT);
  FPenX = x;
  FPenY = y;
}

void TDXDrawCanvas::FrameRect(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t color) {
  Rectangle(SwapRedBlue(color & 0x00FFFFFFu) | kOpaque, false, float(left), float(top), float(right - left),
            float(bottom - top), BLEND_ALPHABLEND);
}

void TDXDrawCanvas::FrameRectClip(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t color,
                                  const TRect& clip) {
  if (clip.Left >= right || left >= clip.Right || clip.Top >= bottom || top >= clip.Bottom) return;
  const int32_t l = std::max(left, clip.Left);
  const int32_t t = std::max(top, clip.Top);
  const int32_t w = std::min((right - left) - std::max(clip.Left - left, 0) - std::max(right - clip.Right, 0),
                             clip.Right - clip.Left);
  const int32_t h = std::min((bottom - top) - std::max(clip.Top - top, 0) - std::max(bottom - clip.Bottom, 0),
                             clip.Bottom - clip.Top);
  FrameRect(l, t, l + w, t + h, color);
}

TDXTexture* TDXDrawCanvas::Atlas() const {
  if (FFont == nullptr || !FFont->GlyphsReady()) return nullptr;
  return FFont->AtlasTexture();
}

int32_t TDXDrawCanvas::TextHeight(std::u16string_view) const { return 12; }

int32_t TDXDrawCanvas::TextWidth(std::u16string_view text) const {
  if (FFont == nullptr) return 0;
  int32_t width = 0;
  for (char16_t ch : text) {
    const TRect r = FFont->GetCharRect(ch);
    if (r.Right > 0) width += r.Right - r.Left + FFont->Spacing();
  }
  return width;
}

void TDXDrawCanvas::TextOut(int32_t x, int32_t y, std::u16string_view text, uint32_t color) {
  TextOutAlpha(x, y, text, color, 255);
}

void TDXDrawCanvas::ColorTextOut(int32_t x, int32_t y, uint32_t color, std::u16string_view text) {
  TextOut(x, y, text, color);
}

void TDXDrawCanvas::TextOutAlpha(int32_t x, int32_t y, std::u16string_view text, uint32_t color, uint8_t alpha) {
  TDXTexture* atlas = Atlas();
  if (atlas == nullptr) return;
  const uint32_t c = color | (uint32_t(alpha) << 24);
  int32_t advance = 0;
  char16_t previous = 0;
  bool hasPrevious = false;
  for (char16_t ch : text) {
    const TRect r = FFont->GetCharRect(ch);
    if (r.Right <= 4) continue;
    const int32_t dx = x + advance - 1, dy = y - 1;
    TDXCanvas::Draw(atlas, dx, dy, r, BLEND_TRANSPARENT, c, false, false);
    if (hasPrevious && ch == previous && IsJoiningChar(ch)) {
      DrawPart(atlas, dx, dy, r.Left + 1, r.Top, r.Left + 2, r.Bottom, BLEND_TRANSPARENT, c, false, false);
    }
    previous = ch;
    hasPrevious = true;
    advance += r.Right - r.Left + FFont->Spacing();
  }
}

void TDXDrawCanvas::TextOutClip(int32_t x, int32_t y, std::u16string_view text, uint32_t color, const TRect& clip) {
  TDXTexture* atlas = Atlas();
  if (atlas == nullptr) return;
  const uint32_t c = color | kOpaque;
  int32_t advance = 0;
  char16_t previous = 0;
  bool hasPrevious = false;
  for (char16_t ch : text) {
    const TRect r = FFont->GetCharRect(ch);
    const int32_t width = r.Right - r.Left, height = r.Bottom - r.Top;
    const int32_t dx = x - 1 + advance, dy = y - 1;
    if (clip.Left >= dx + width || dx >= clip.Right || clip.Top >= dy + height || dy >= clip.Bottom) {
      advance += width + FFont->Spacing();
      continue;
    }
    if (r.Right <= 4) continue;
    const int32_t cl = std::max(clip.Left - dx, 0), cr = std::max(dx + width - clip.Right, 0);
    const int32_t ct = std::max(clip.Top - dy, 0), cb = std::max(dy + height - clip.Bottom, 0);
    DrawPart(atlas, dx + cl, dy + ct, r.Left + cl, r.Top + ct, r.Right - cr, r.Bottom - cb, BLEND_TRANSPARENT, c,
             false, false);
    if (hasPrevious && ch == previous && IsJoiningChar(ch) && r.Top + ct < r.Bottom - cb) {
      DrawPart(atlas, dx + cl, dy + ct, r.Left + cl + 1, r.Top + ct, r.Left + cl + 2, r.Bottom - cb,
               BLEND_TRANSPARENT, c, false, false);
    }
    previous = ch;
    hasPrevious = true;
    advance += width + FFont->Spacing();
  }
}

void TDXDrawCanvas::TextOutVert(int32_t x, int32_t y, int32_t spacing, std::u16string_view text, uint32_t color) {
  TextOutVertAlpha(x, y, spacing, text, color, 255);
}

void TDXDrawCanvas::TextOutVertAlpha(int32_t x, int32_t y, int32_t spacing, std::u16string_view text,
                                     uint32_t color, uint8_t alpha) {
  TDXTexture* atlas = Atlas();
  if (atlas == nullptr) return;
  const uint32_t c = color | (uint32_t(alpha) << 24);
  int32_t advance = 0;
  for (char16_t ch : text) {
    const TRect r = FFont->GetCharRect(ch);
    if (r.Right <= 4) continue;
    TDXCanvas::Draw(atlas, x - 1, y + advance - 1, r, BLEND_TRANSPARENT, c, false, false);
    advance += r.Bottom - r.Top + spacing;
  }
}

void TDXDrawCanvas::TextRect(const TRect& rect, std::u16string_view text, uint32_t color, uint32_t flags) {
  TextRectImpl(rect, nullptr, text, color, flags);
}

void TDXDrawCanvas::TextRectClip(const TRect& rect, const TRect& clip, std::u16string_view text, uint32_t color,
                                 uint32_t flags) {
  TextRectImpl(rect, &clip, text, color, flags);
}

void TDXDrawCanvas::TextRectImpl(const TRect& rect, const TRect* clip, std::u16string_view text, uint32_t color,
                                 uint32_t flags) {
  TDXTexture* atlas = Atlas();
  if (atlas == nullptr || text.empty()) return;
  const int32_t w = rect.Right - rect.Left, h = rect.Bottom - rect.Top;
  if (w <= 0 || h <= 0) return;
  const int32_t g = std::max((h - TextHeight(text)) / 2, 0);
  const int32_t y = rect.Top + g;
  const int32_t room = h - g;
  // Colour 0 darkens the background to black under white glyphs.
  const uint32_t c = color != 0 ? color | kOpaque : kWhite;
  const int32_t blend = color != 0 ? BLEND_TRANSPARENT : BlendOfDrawMode(TDrawMode::HGE_InvMultiply);
  const bool rightAligned = (flags & kTextAlignRight) != 0;
  if (!rightAligned && (flags & kTextNoDraw) != 0) return;
  const int32_t spacing = FFont->Spacing();
  const int32_t count = static_cast<int32_t>(text.size());
  int32_t sum = 0;
  for (int32_t k = 0; k < count && sum + spacing < w; ++k) {
    const char16_t ch = text[rightAligned ? count - 1 - k : k];
    const TRect r = FFont->GetCharRect(ch);
    if (r.Right < 5) continue;
    const int32_t fh = r.Bottom - r.Top, fw = r.Right - r.Left;
    int32_t gh = fh;
    if (h < g + gh) {
      if (room <= 0) continue;
      gh = room;
    }
    int32_t gw = fw;
    if (w < gw + sum) gw = w - sum;
    // The used part: the right-most columns when right-aligned, the left-most otherwise.
    TRect part = rightAligned ? TRect{r.Right - gw, r.Top, r.Right, r.Top + gh}
                              : TRect{r.Left, r.Top, r.Left + gw, r.Top + gh};
    const int32_t dx = rightAligned ? rect.Right - sum - gw : rect.Left + sum;
    if (clip == nullptr) {
      TDXCanvas::Draw(atlas, dx, y, part, blend, c, false, false);
      sum += gw + spacing;
      continue;
    }
    if (clip->Left >= dx + fw || dx >= clip->Right || clip->Top >= y + fh || y >= clip->Bottom) {
      sum += fw + spacing;
      continue;
    }
    // The clip rectangle's last column and last row stay uncovered.
    const int32_t cl = std::max(clip->Left - dx, 0), cr = std::max(dx + fw - clip->Right + 1, 0);
    const int32_t ct = std::max(clip->Top - y, 0), cb = std::max(y + fh - clip->Bottom + 1, 0);
    part = TRect{part.Left + cl, part.Top + ct, part.Right - cr, part.Top + gh - cb};
    TDXCanvas::Draw(atlas, dx + cl, y + ct, part, blend, c, false, false);
    sum += gw + spacing;
  }
}

}  // namespace uiforge
