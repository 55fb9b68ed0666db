/*
 * Wraps one engine texture in a four-state machine. SetActive, Lost and Restore all go through
 * SetState, which creates the surface with DoInitialize from the unit's engine and frees it with
 * DoFinalize. Managed-pool textures ignore loss and keep their surface. Other pools lose it and
 * are recreated on the next request for the active state, landing in the failed state when that
 * creation fails. Lock, Unlock and GetPixel read the surface directly, while the blits only
 * compute clipped source and target rectangles and hand them to the canvas.
 */
#include "designer/render/dx_texture.h"

#include <algorithm>
#include <cmath>

#include "designer/render/dx_canvas.h"
#include "designer/render/hge_utils.h"

namespace uiforge {

namespace {

// Passed as the colour of every blit.
constexpr uint32_t kWhite = 0xFFFFFFFFu;

int32_t BlendOf(bool transparent)
{
    return transparent ? BLEND_TRANSPARENT : BLEND_OPAQUE;
}

// Nearest integer, halves to even; far values are held inside the 32-bit range.
int32_t RoundEven(double v)
{
    // NaN and infinities give 0, and the clamp keeps the cast defined; under the default rounding
    // mode 2.5 becomes 2 and 3.5 becomes 4.
    if (!std::isfinite(v))
        return 0;
    return static_cast<int32_t>(std::nearbyint(std::clamp(v, -2147483648.0, 2147483647.0)));
}

} // namespace

TDXTexture::TDXTexture(TTextureUnit& textures, TDXCanvas* canvas) : FCanvas(canvas), textures_(&textures) {}

TDXTexture::TDXTexture(TDXCanvas* canvas)
    : FCanvas(canvas), textures_(canvas != nullptr ? &canvas->Textures() : nullptr)
{}

TDXTexture::~TDXTexture()
{
    if (FTexture)
        FTexture->Release();
    FTexture.reset();
}

bool TDXTexture::DoInitialize()
{
    TRenderEngine* engine = textures_ != nullptr ? textures_->Engine() : nullptr;
    if (engine == nullptr)
        return false;
    // Kind 0 maps to the managed pool and 4 to system memory; every other value, such as the font
    // atlas's 1, maps to the default pool.
    const TTexturePool pool = FPoolKind == kPoolKindManaged        ? TTexturePool::Managed
                              : FPoolKind == kPoolKindSystemMemory ? TTexturePool::SystemMemory
                                                                   : TTexturePool::Default;
    TEngineTextureRef tex = engine->TextureCreate(FSize.X, FSize.Y, FFormat, pool);
    if (!tex)
        return false;
    // A handle without a surface is discarded and counts as a failed creation.
    if (tex->GetD3DTexture() == nullptr)
        return false;
    FTexture = std::move(tex);
    // FSize takes the dimensions the engine reports, so GetWidth, GetHeight and the base
    // GetClientRect follow the surface actually made.
    FSize = TPoint {FTexture->GetWidth(), FTexture->GetHeight()};
    return true;
}

void TDXTexture::DoFinalize()
{
    if (FTexture)
        FTexture->Release();
    FTexture.reset();
}

TRect TDXTexture::GetClientRect() const
{
    return TRect {0, 0, FSize.X, FSize.Y};
}
int32_t TDXTexture::GetWidth() const
{
    return FSize.X;
}
int32_t TDXTexture::GetHeight() const
{
    return FSize.Y;
}
void TDXTexture::Lost()
{
    SetState(kTexStateLost);
}
void TDXTexture::Restore()
{
    SetState(kTexStateActive);
}

bool TDXTexture::SetActive(bool active)
{
    SetState(active ? kTexStateActive : kTexStateNone);
    // FActive is refreshed only here, so Lost and Restore leave it as it was.
    FActive = FState == kTexStateActive;
    return FActive;
}

bool TDXTexture::GetActive() const
{
    // Unlike Active(), this reads the current state and checks that the surface still exists.
    return FState == kTexStateActive && FTexture && FTexture->GetD3DTexture() != nullptr;
}

bool TDXTexture::SetState(uint8_t requested)
{
    switch (FState) {
    case kTexStateNone:
        // From none, only an activation request does anything; a failed creation stays at none
        // rather than failed.
        if (requested == kTexStateActive) {
            const bool ok = DoInitialize();
            if (ok)
                FState = kTexStateActive;
            return ok;
        }
        break;
    case kTexStateActive:
        if (requested == kTexStateNone) {
            DoFinalize();
            FState = kTexStateNone;
            return true;
        }
        // Managed textures fall through and stay active on loss; other pools free the surface now
        // and wait for a request for the active state.
        if (requested == kTexStateLost && FPoolKind != kPoolKindManaged) {
            DoFinalize();
            FState = kTexStateLost;
            return true;
        }
        break;
    case kTexStateLost:
    case kTexStateFailed:
        // Nothing is held in these states, so returning to none needs no release.
        if (requested == kTexStateNone) {
            FState = kTexStateNone;
            return true;
        }
        if (requested == kTexStateActive) {
            const bool ok = DoInitialize();
            // A failed recreation is remembered as failed, from which a later activation request
            // tries again.
            FState = ok ? kTexStateActive : kTexStateFailed;
            return ok;
        }
        break;
    default: break;
    }
    // No transition ran: asking an inactive texture to become lost returns false, and asking an
    // active one to become active returns true.
    return FState == kTexStateActive;
}

bool TDXTexture::Lock(uint8_t mode, TLockInfo& info)
{
    if (!FTexture || FTexture->GetD3DTexture() == nullptr)
        return false;
    uint8_t* bits = nullptr;
    int32_t pitch = 0;
    if (!FTexture->LockRect(mode == kLockReadOnly, &bits, &pitch))
        return false;
    info.Bits = bits;
    info.Pitch = pitch;
    info.FormatIndex = FTexture->GetD3DTexture()->FormatIndex;
    return true;
}

bool TDXTexture::Unlock()
{
    if (!FTexture || FTexture->GetD3DTexture() == nullptr)
        return false;
    return FTexture->UnlockRect();
}

uint32_t TDXTexture::GetPixel(int32_t x, int32_t y)
{
    // Bounds follow FSize, not the pattern size.
    if (x < 0 || y < 0 || x >= FSize.X || y >= FSize.Y)
        return 0;
    TLockInfo info;
    // Each call takes and releases its own lock, so reading many pixels means one lock per pixel.
    if (!Lock(kLockReadOnly, info))
        return 0;
    const int32_t bytes = PixelFormatInfo(info.FormatIndex).Bytes;
    const TSurface* s = FTexture->GetD3DTexture();
    uint32_t argb = 0;
    // The allocated surface is never smaller than FSize; the check guards a handle set from outside.
    if (x < s->Width && y < s->Height)
        argb = UnpackPixel(info.Bits + static_cast<size_t>(y) * info.Pitch + x * bytes, info.FormatIndex);
    Unlock();
    return SwapRedBlue(argb);
}

// ---- blits ---------------------------------------------------------------------------------

void TDXTexture::Draw(TDXCanvas& canvas, int32_t x, int32_t y, const TRect& source, TDXTexture* texture,
                      bool transparent)
{
    DrawWithMode(canvas, x, y, source, texture, BlendOf(transparent));
}

void TDXTexture::DrawWithMode(TDXCanvas& canvas, int32_t x, int32_t y, const TRect& source, TDXTexture* texture,
                              int32_t blend)
{
    // Draws the whole source rectangle unclipped at (x, y).
    canvas.Draw(texture, x, y, source, blend, kWhite, false, false);
}

void TDXTexture::DrawClip(TDXCanvas& canvas, int32_t x, int32_t y, const TRect& source, TDXTexture* texture,
                          bool transparent, const TRect& clip)
{
    DrawClipWithMode(canvas, x, y, source, texture, BlendOf(transparent), clip);
}

void TDXTexture::DrawClipWithMode(TDXCanvas& canvas, int32_t x, int32_t y, const TRect& source, TDXTexture* texture,
                                  int32_t blend, const TRect& clip)
{
    // The target corner moves in to the clip's left and top edges, and the source's left and top
    // shift by the same amount.
    const int32_t l = std::max(x, clip.Left);
    const int32_t t = std::max(y, clip.Top);
    // Width and height stop the right and bottom at the clip. For example, x 10, clip 15..40 and
    // source 0..50 give w 30 and part 5..30, drawn 25 wide from 15 to 40.
    const int32_t w = std::min(Sub32(clip.Right, x), source.Width());
    const int32_t h = std::min(Sub32(clip.Bottom, y), source.Height());
    const TRect part {Add32(source.Left, Sub32(l, x)), Add32(source.Top, Sub32(t, y)), Add32(source.Left, w),
                      Add32(source.Top, h)};
    canvas.Draw(texture, l, t, part, blend, kWhite, false, false);
}

void TDXTexture::StretchDrawClip(TDXCanvas& canvas, const TRect& dest, const TRect& source, TDXTexture* texture,
                                 bool transparent, const TRect& clip)
{
    StretchDrawClipWithMode(canvas, dest, source, texture, BlendOf(transparent), clip);
}

void TDXTexture::StretchDrawClipWithMode(TDXCanvas& canvas, const TRect& dest, const TRect& source, TDXTexture* texture,
                                         int32_t blend, const TRect& clip)
{
    // An empty or inverted target is skipped, which also keeps the scale divisions below from
    // dividing by zero.
    if (dest.Right <= dest.Left || dest.Bottom <= dest.Top)
        return;
    // Source pixels per target pixel; e.g. a 100-wide source into a 50-wide target gives sx 2.
    const double sx = double(source.Width()) / double(dest.Width());
    const double sy = double(source.Height()) / double(dest.Height());
    const int32_t l = std::max(dest.Left, clip.Left);
    const int32_t t = std::max(dest.Top, clip.Top);
    const int32_t r = std::min(clip.Right, dest.Right);
    const int32_t b = std::min(clip.Bottom, dest.Bottom);
    TRect src = source;
    // Each clipped target edge trims the source by the clipped amount times the scale. With sx 2,
    // a clip 10 in from the left moves src.Left by 20, and one 10 in from the right moves
    // src.Right back by 20.
    src.Left = Add32(src.Left, RoundEven(double(Sub32(l, dest.Left)) * sx));
    src.Top = Add32(src.Top, RoundEven(double(Sub32(t, dest.Top)) * sy));
    src.Right = Sub32(src.Right, RoundEven(sx * double(Sub32(dest.Right, r))));
    src.Bottom = Sub32(src.Bottom, RoundEven(sy * double(Sub32(dest.Bottom, b))));
    // Nothing is drawn when the clip leaves no area.
    if (t < b && l < r)
        canvas.StretchDraw(texture, l, t, r, b, src, blend, kWhite);
}

void TDXTexture::ZoomDrawClip(TDXCanvas& canvas, const TRect& dest, TDXTexture* texture, double zoom, bool transparent,
                              const TRect& clip)
{
    ZoomDrawClipWithMode(canvas, dest, texture, zoom, BlendOf(transparent), clip);
}

void TDXTexture::ZoomDrawClipWithMode(TDXCanvas& canvas, const TRect& dest, TDXTexture* texture, double zoom,
                                      int32_t blend, const TRect& clip)
{
    if (texture == nullptr)
        return;
    // A zero or non-finite zoom would divide by zero or spread NaN below, so nothing is drawn.
    if (zoom == 0 || !std::isfinite(zoom))
        return;
    const int32_t l = std::max(dest.Left, clip.Left);
    const int32_t t = std::max(dest.Top, clip.Top);
    // dest gives the origin and an unscaled size; the drawn extent is that size times zoom, cut at
    // the clip.
    const int32_t r = std::min(clip.Right, RoundEven(double(dest.Width()) * zoom + dest.Left));
    const int32_t b = std::min(clip.Bottom, RoundEven(zoom * double(dest.Height()) + dest.Top));
    // The source starts as the whole client rect, which is the pattern size for image textures.
    TRect src = texture->GetClientRect();
    src.Left = Add32(src.Left, RoundEven(double(Sub32(l, dest.Left)) / zoom));
    src.Top = Add32(src.Top, RoundEven(double(Sub32(t, dest.Top)) / zoom));
    // Example: zoom 2, dest 0..100 and clip right 150 give r 150, and the source right moves back
    // by round(50 / 2) = 25.
    src.Right = Sub32(src.Right, RoundEven((zoom * dest.Width() + dest.Left - r) / zoom));
    src.Bottom = Sub32(src.Bottom, RoundEven((zoom * dest.Height() + dest.Top - b) / zoom));
    if (t < b && l < r)
        canvas.StretchDraw(texture, l, t, r, b, src, blend, kWhite);
}

// ---- through the owning canvas ---------------------------------------------------------------

void TDXTexture::Draw(int32_t x, int32_t y, const TRect& source, TDXTexture* texture, bool transparent)
{
    if (FCanvas != nullptr)
        Draw(*FCanvas, x, y, source, texture, transparent);
}

void TDXTexture::DrawWithMode(int32_t x, int32_t y, const TRect& source, TDXTexture* texture, int32_t blend)
{
    if (FCanvas != nullptr)
        DrawWithMode(*FCanvas, x, y, source, texture, blend);
}

void TDXTexture::DrawClip(int32_t x, int32_t y, const TRect& source, TDXTexture* texture, bool transparent,
                          const TRect& clip)
{
    if (FCanvas != nullptr)
        DrawClip(*FCanvas, x, y, source, texture, transparent, clip);
}

void TDXTexture::DrawClipWithMode(int32_t x, int32_t y, const TRect& source, TDXTexture* texture, int32_t blend,
                                  const TRect& clip)
{
    if (FCanvas != nullptr)
        DrawClipWithMode(*FCanvas, x, y, source, texture, blend, clip);
}

void TDXTexture::StretchDrawClip(const TRect& dest, const TRect& source, TDXTexture* texture, bool transparent,
                                 const TRect& clip)
{
    if (FCanvas != nullptr)
        StretchDrawClip(*FCanvas, dest, source, texture, transparent, clip);
}

void TDXTexture::StretchDrawClipWithMode(const TRect& dest, const TRect& source, TDXTexture* texture, int32_t blend,
                                         const TRect& clip)
{
    if (FCanvas != nullptr)
        StretchDrawClipWithMode(*FCanvas, dest, source, texture, blend, clip);
}

void TDXTexture::ZoomDrawClip(const TRect& dest, TDXTexture* texture, double zoom, bool transparent, const TRect& clip)
{
    if (FCanvas != nullptr)
        ZoomDrawClip(*FCanvas, dest, texture, zoom, transparent, clip);
}

void TDXTexture::ZoomDrawClipWithMode(const TRect& dest, TDXTexture* texture, double zoom, int32_t blend,
                                      const TRect& clip)
{
    if (FCanvas != nullptr)
        ZoomDrawClipWithMode(*FCanvas, dest, texture, zoom, blend, clip);
}

// ---- image texture -------------------------------------------------------------------------

TDXImageTexture::TDXImageTexture(TTextureUnit& textures, TDXCanvas* canvas) : TDXTexture(textures, canvas)
{
    // Image textures use A1R5G5B5 in the managed pool, so SetState keeps them active across device
    // loss.
    FFormat = D3DFMT_A1R5G5B5;
    FPoolKind = kPoolKindManaged;
}

TDXImageTexture::TDXImageTexture(TDXCanvas* canvas) : TDXTexture(canvas)
{
    FFormat = D3DFMT_A1R5G5B5;
    FPoolKind = kPoolKindManaged;
}

TRect TDXImageTexture::GetClientRect() const
{
    // Reports the size set by SetPatternSize, not the surface size, so ZoomDrawClip samples only
    // the pattern area.
    return TRect {0, 0, FPatternSize.X, FPatternSize.Y};
}
int32_t TDXImageTexture::GetWidth() const
{
    return FPatternSize.X;
}
int32_t TDXImageTexture::GetHeight() const
{
    return FPatternSize.Y;
}

} // namespace uiforge
