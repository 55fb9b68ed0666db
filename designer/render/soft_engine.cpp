/*
 * A software engine that draws quads, lines and shapes into its own ARGB frame buffer. Quads that
 * share a texture and blend value are gathered and drawn together by FlushBatch, and any call that
 * changes the texture, the blend, the target's pixels or the device state flushes first. Clear
 * only records a colour; the fill waits until pixels are read or drawn over, and is skipped when
 * the next batch opaquely covers the whole frame. Textures are tracked by weak references, so the
 * engine can flush when a bound surface is released and can drop default-pool surfaces on a
 * simulated restore.
 */
#include "designer/render/soft_engine.h"

#include <algorithm>

#include "designer/render/hge_utils.h"
#include "designer/render/span_kernels.h"

namespace uiforge {

namespace {

// Example: 3 gives 4, 4 stays 4, 100 gives 128; 1 or less gives 1.
int32_t RoundUpToPowerOfTwo(int32_t v)
{
    int32_t p = 1;
    while (p < v)
        p <<= 1;
    return p;
}

bool Supported(uint32_t format)
{
    return FormatToIndex(format) != kUnknownFormatIndex;
}

} // namespace

TSoftEngine::TSoftEngine(int32_t width, int32_t height)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      stride_(width_ % 256 == 0 ? width_ + 16 : width_),
      frame_(static_cast<size_t>(stride_) * height_, 0xFF000000u)
{
    batch_.reserve(kMaxBatchQuads);
}

std::unique_ptr<TSoftEngine> EngineCreate(uint32_t version, int32_t width, int32_t height)
{
    if (version != kEngineVersion)
        return nullptr;
    return std::make_unique<TSoftEngine>(width, height);
}

TSoftEngine::~TSoftEngine()
{
    // The OnRelease lambdas capture this engine; clearing them keeps a texture released later from
    // calling into a destroyed engine.
    for (auto& weak : textures_) {
        if (auto tex = weak.lock())
            tex->OnRelease = nullptr;
    }
}

TEngineTextureRef TSoftEngine::TextureCreate(int32_t width, int32_t height, uint32_t d3dFormat, TTexturePool pool)
{
    // Surfaces are allocated in powers of two, as texture hardware of this kind wants them.
    if (creationFails_ || width <= 0 || height <= 0 || width > kMaxTextureSize || height > kMaxTextureSize ||
        !Supported(d3dFormat)) {
        error_ = "Can't create texture";
        return nullptr;
    }
    auto surface = std::make_unique<TSurface>();
    // Example: a 100 x 60 request gets a 128 x 64 surface with Pitch = 128 x bytes per pixel,
    // while the handle still reports 100 x 60 as its requested size.
    surface->Width = RoundUpToPowerOfTwo(width);
    surface->Height = RoundUpToPowerOfTwo(height);
    surface->Format = d3dFormat;
    surface->FormatIndex = FormatToIndex(d3dFormat);
    surface->Pitch = surface->Width * PixelFormatInfo(surface->FormatIndex).Bytes;
    surface->Bits.assign(static_cast<size_t>(surface->Pitch) * surface->Height + kSurfaceSlack, 0);
    auto tex = std::make_shared<TEngineTexture>(width, height, pool, std::move(surface));
    tex->OnRelease = [this](TEngineTexture* t) { ForgetTexture(t); };
    // Expired entries are pruned on every creation, so the list does not keep growing with dead
    // handles.
    std::erase_if(textures_, [](const std::weak_ptr<TEngineTexture>& w) { return w.expired(); });
    textures_.push_back(tex);
    return tex;
}

void TSoftEngine::ForgetTexture(TEngineTexture* tex)
{
    // Quads already handed over still draw with the surface they were given.
    if (bound_.get() == tex)
        FlushBatch();
}

int32_t TSoftEngine::TextureGetWidth(const TEngineTexture* tex, bool original) const
{
    if (tex == nullptr)
        return 0;
    return original ? tex->RequestedWidth() : tex->GetWidth();
}

int32_t TSoftEngine::TextureGetHeight(const TEngineTexture* tex, bool original) const
{
    if (tex == nullptr)
        return 0;
    return original ? tex->RequestedHeight() : tex->GetHeight();
}

bool TSoftEngine::UpdateTexture(TEngineTexture* source, TEngineTexture* dest)
{
    if (source == nullptr || dest == nullptr || lost_)
        return false;
    const TSurface* s = source->GetD3DTexture();
    TSurface* d = dest->GetD3DTexture();
    // Only a system-memory source into a non-system-memory destination of the same format and
    // allocated size, with neither side locked.
    if (s == nullptr || d == nullptr || source->Pool() != TTexturePool::SystemMemory ||
        dest->Pool() == TTexturePool::SystemMemory || s->Format != d->Format || s->Width != d->Width ||
        s->Height != d->Height || s->Locked || d->Locked) {
        return false;
    }
    // Pending quads drawn from dest must use its old pixels before they are overwritten.
    if (bound_.get() == dest)
        FlushBatch();
    d->Bits = s->Bits;
    // Raised as a read-write unlock would, so readers see the new contents.
    ++d->Version;
    return true;
}

TRasterTarget TSoftEngine::Target()
{
    return TRasterTarget {frame_.data(), width_, height_, stride_};
}

std::vector<uint32_t> TSoftEngine::CopyFrame() const
{
    // frame_ and clearPending_ are mutable so const readers can apply a pending clear first.
    ResolveClear();
    std::vector<uint32_t> out(static_cast<size_t>(width_) * height_);
    for (int32_t y = 0; y < height_; ++y) {
        std::copy_n(frame_.begin() + static_cast<ptrdiff_t>(y) * stride_, width_,
                    out.begin() + static_cast<ptrdiff_t>(y) * width_);
    }
    return out;
}

void TSoftEngine::ApplyBlend(int32_t blend)
{
    ApplyBlendValue(state_, blend);
    currentBlend_ = blend;
}

void TSoftEngine::ResolveClear() const
{
    if (!clearPending_)
        return;
    clearPending_ = false;
    std::fill(frame_.begin(), frame_.end(), clearColor_);
}

void TSoftEngine::FlushBatch()
{
    if (batch_.empty())
        return;
    const TSurface* surface = bound_ ? bound_->GetD3DTexture() : nullptr;
    // An opaque copy over the whole frame does not read what lies under it.
    const bool replacesAll = state_.SrcBlend == TBlendFactor::One && state_.DestBlend == TBlendFactor::Zero &&
                             !DiscardsZeroAlpha(state_) && (bound_ == nullptr || surface != nullptr) &&
                             CoversTarget(batch_.front(), width_, height_);
    // Every pixel is overwritten, so the pending clear colour is dropped without being written.
    if (replacesAll) {
        clearPending_ = false;
    } else {
        ResolveClear();
    }
    const TRasterTarget target = Target();
    // A batch bound to a texture whose surface was released draws nothing, yet still counts as a
    // batch.
    if (bound_ == nullptr || surface != nullptr) {
        for (const THGEQuad& q : batch_)
            raster_.DrawQuad(target, state_, surface, q);
    }
    batch_.clear();
    ++batchCount_;
}

void TSoftEngine::RenderQuad(const THGEQuad& quad)
{
    // A batch must already hold a quad to fit, so the first quad after a flush always checks
    // state. currentBlend_ starts at -1, so the very first quad applies its blend.
    const bool fits = !batch_.empty() && static_cast<int32_t>(batch_.size()) < kMaxBatchQuads &&
                      bound_.get() == quad.tex && currentBlend_ == quad.blend;
    if (!fits) {
        FlushBatch();
        if (quad.blend != currentBlend_)
            ApplyBlend(quad.blend);
        if (bound_.get() != quad.tex)
            bound_ = quad.tex ? quad.tex->shared_from_this() : nullptr;
    }
    batch_.push_back(quad);
}

void TSoftEngine::RenderLine(uint32_t color1, uint32_t color2, float x1, float y1, float x2, float y2, int32_t blend)
{
    // Lines are not batched. The flush draws earlier quads beneath the line, and the explicit
    // ResolveClear is needed because FlushBatch returns before resolving when the batch is empty.
    FlushBatch();
    ResolveClear();
    ApplyBlend(blend);
    // Unbinding makes the next textured quad rebind and start a fresh batch.
    bound_.reset();
    raster_.DrawLine(Target(), state_, color1, color2, x1, y1, x2, y2);
}

void TSoftEngine::RenderShape(const TPointF points[4], const uint32_t colors[4], bool filled, int32_t blend)
{
    FlushBatch();
    ResolveClear();
    ApplyBlend(blend);
    bound_.reset();
    const TRasterTarget target = Target();
    if (filled) {
        THGEQuad q;
        for (int i = 0; i < 4; ++i) {
            q.v[i].x = points[i].X;
            q.v[i].y = points[i].Y;
            q.v[i].col = colors[i];
        }
        q.blend = blend;
        // A filled shape is drawn at once as one untextured quad, with the corners in the order
        // given.
        raster_.DrawQuad(target, state_, nullptr, q);
        return;
    }
    for (int i = 0; i < 4; ++i) {
        // j wraps 3 to 0, so the fourth edge joins bottom-left back to top-left.
        const int j = (i + 1) % 4;
        raster_.DrawLine(target, state_, colors[i], colors[j], points[i].X, points[i].Y, points[j].X, points[j].Y);
    }
}

bool TSoftEngine::CheckDevice()
{
    return !lost_;
}

bool TSoftEngine::BeginScene(TEngineTexture* target)
{
    if (target != nullptr) {
        // Only the back buffer can be a target; any texture target is refused.
        error_ = "Gfx_BeginScene: Can't set render target";
        return false;
    }
    if (inScene_) {
        error_ = "Gfx_BeginScene: Scene is already being rendered";
        return false;
    }
    // A lost device refuses the scene without setting an error message.
    if (lost_)
        return false;
    inScene_ = true;
    return true;
}

void TSoftEngine::Clear(uint32_t color)
{
    FlushBatch();
    clearPending_ = true;
    // Alpha is forced to 255 to keep the frame opaque; a later Clear before any drawing simply
    // replaces the colour.
    clearColor_ = color | 0xFF000000u;
}

void TSoftEngine::Flush()
{
    FlushBatch();
}

void TSoftEngine::EndScene()
{
    FlushBatch();
    ResolveClear();
    // Flushing and resolving happen even outside a scene, but the frame is presented only when a
    // scene was open.
    if (!inScene_)
        return;
    inScene_ = false;
    if (onPresent_)
        onPresent_(frame_.data(), width_, height_, stride_);
}

void TSoftEngine::SimulateDeviceLoss()
{
    if (lost_)
        return;
    // Quads still queued are drawn into the frame before the device counts as lost.
    FlushBatch();
    lost_ = true;
    if (onMessage_)
        onMessage_(kEngineMsgDeviceLost);
}

void TSoftEngine::SimulateDeviceRestore()
{
    if (!lost_)
        return;
    // A reset drops whatever default-pool surface the application did not release itself.
    for (auto& weak : textures_) {
        auto tex = weak.lock();
        if (tex && tex->Pool() == TTexturePool::Default)
            tex->Release();
    }
    // lost_ is cleared before the restored message goes out, so a handler can begin a scene at
    // once.
    lost_ = false;
    if (onMessage_)
        onMessage_(kEngineMsgDeviceRestored);
}

} // namespace uiforge
