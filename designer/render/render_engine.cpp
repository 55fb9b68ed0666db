/*
 * Implements a texture handle's release and its whole-surface lock. A handle keeps its requested
 * size and pool after its surface is gone, and UnlockRect must end one lock before another can
 * begin.
 */
#include "designer/render/render_engine.h"

namespace uiforge {

TEngineTexture::TEngineTexture(int32_t requestedWidth, int32_t requestedHeight, TTexturePool pool,
                               std::unique_ptr<TSurface> surface)
    : requestedWidth_(requestedWidth), requestedHeight_(requestedHeight), pool_(pool), surface_(std::move(surface))
{}

TEngineTexture::~TEngineTexture() = default;

void TEngineTexture::Release()
{
    if (!surface_)
        return;
    // The callback runs while the surface still exists, and only on the first release; later calls
    // return early.
    if (OnRelease)
        OnRelease(this);
    surface_.reset();
}

bool TEngineTexture::LockRect(bool readOnly, uint8_t** bits, int32_t* pitch)
{
    if (!surface_ || surface_->Locked)
        return false;
    surface_->Locked = true;
    surface_->LockedReadOnly = readOnly;
    *bits = surface_->Bits.data();
    *pitch = surface_->Pitch;
    return true;
}

bool TEngineTexture::UnlockRect()
{
    if (!surface_ || !surface_->Locked)
        return false;
    surface_->Locked = false;
    // Only a read-write lock raises Version, so read-only access does not mark the contents as
    // changed.
    if (!surface_->LockedReadOnly)
        ++surface_->Version;
    return true;
}

} // namespace uiforge
