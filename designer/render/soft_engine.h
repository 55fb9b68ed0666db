#pragma once
// The software engine: draws into an ARGB frame buffer (alpha kept at 255) with the batching,
// render states and texture handling the drawing layer relies on.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "designer/render/blend_state.h"
#include "designer/render/render_engine.h"
#include "designer/render/soft_rasterizer.h"

namespace uiforge {

class TSoftEngine : public TRenderEngine {
public:
    static constexpr int32_t kMaxBatchQuads = 1000;
    static constexpr int32_t kMaxTextureSize = 4096;

    TSoftEngine(int32_t width, int32_t height);
    ~TSoftEngine() override;
    TSoftEngine(const TSoftEngine&) = delete;
    TSoftEngine& operator=(const TSoftEngine&) = delete;

    TEngineTextureRef TextureCreate(int32_t width, int32_t height, uint32_t d3dFormat, TTexturePool pool) override;
    int32_t TextureGetWidth(const TEngineTexture* tex, bool original = false) const override;
    int32_t TextureGetHeight(const TEngineTexture* tex, bool original = false) const override;
    bool UpdateTexture(TEngineTexture* source, TEngineTexture* dest) override;

    void RenderQuad(const THGEQuad& quad) override;
    void RenderLine(uint32_t color1, uint32_t color2, float x1, float y1, float x2, float y2, int32_t blend) override;
    void RenderShape(const TPointF points[4], const uint32_t colors[4], bool filled, int32_t blend) override;

    bool CheckDevice() override;
    bool BeginScene(TEngineTexture* target = nullptr) override;
    void Clear(uint32_t color) override;
    void Flush() override;
    void EndScene() override;
    std::string GetErrorMessage() const override { return error_; }

    // Frame buffer, row after row, Stride() pixels apart (rows are padded so that a row never
    // starts a multiple of 4 KiB after the one above it).
    const uint32_t* FrameBuffer() const
    {
        ResolveClear();
        return frame_.data();
    }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    int32_t Stride() const { return stride_; }
    uint32_t PixelAt(int32_t x, int32_t y) const
    {
        ResolveClear();
        return frame_[static_cast<size_t>(y) * stride_ + x];
    }
    // The frame without padding, Width() x Height().
    std::vector<uint32_t> CopyFrame() const;

    // Quad batches drawn so far.
    int64_t BatchCount() const { return batchCount_; }
    int32_t PendingQuads() const { return static_cast<int32_t>(batch_.size()); }
    const TBlendState& State() const { return state_; }
    // Blend value applied last; -1 before the first.
    int32_t CurrentBlend() const { return currentBlend_; }
    const TEngineTexture* BoundTexture() const { return bound_.get(); }

    // Draws every pixel through the scalar reference (tests compare the two).
    void SetReferenceRendering(bool on) { raster_.SetReferenceMode(on); }
    // Caps the vector loops this engine takes (kSse2Loops or kWidestLoops), to compare the tiers.
    void SetVectorLevel(int level) { raster_.SetVectorLevel(level); }

    // Receives the engine's notifications (device lost 258, restored 259).
    void SetMessageHandler(std::function<void(int)> handler) { onMessage_ = std::move(handler); }
    // Receives the finished frame at the end of every scene: pixels, width, height, stride.
    void SetPresentHandler(std::function<void(const uint32_t*, int32_t, int32_t, int32_t)> handler)
    {
        onPresent_ = std::move(handler);
    }

    // Test hooks: losing the device drops every default-pool surface that is still held and
    // refuses scenes until the device is restored.
    void SimulateDeviceLoss();
    void SimulateDeviceRestore();
    bool DeviceLost() const { return lost_; }
    void SetTextureCreationFails(bool fails) { creationFails_ = fails; }

private:
    void ApplyBlend(int32_t blend);
    // A clear is held back until something needs the pixels under it; a first batch that replaces
    // every pixel makes it unnecessary.
    void ResolveClear() const;
    void FlushBatch();
    TRasterTarget Target();
    void ForgetTexture(TEngineTexture* tex);

    int32_t width_;
    int32_t height_;
    int32_t stride_;
    mutable std::vector<uint32_t> frame_;
    mutable bool clearPending_ = false;
    uint32_t clearColor_ = 0;
    TSoftRasterizer raster_;
    TBlendState state_ = InitialBlendState();
    int32_t currentBlend_ = -1;
    TEngineTextureRef bound_;
    std::vector<THGEQuad> batch_;
    int64_t batchCount_ = 0;
    bool inScene_ = false;
    bool lost_ = false;
    bool creationFails_ = false;
    std::string error_;
    std::vector<std::weak_ptr<TEngineTexture>> textures_;
    std::function<void(int)> onMessage_;
    std::function<void(const uint32_t*, int32_t, int32_t, int32_t)> onPresent_;
};

// The engine's creation call: a new engine drawing into a width x height frame, owned by the
// caller; nullptr when `version` is not the interface version this drawing layer is written for.
std::unique_ptr<TSoftEngine> EngineCreate(uint32_t version, int32_t width, int32_t height);

} // namespace uiforge
