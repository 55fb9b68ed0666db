#pragma once
// What the drawing layer needs of the two-dimensional engine: textures, batched quads, lines,
// four-point shapes, scenes. The software engine implements it; tests may record through it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "designer/render/hge_types.h"

namespace uiforge {

enum class TTexturePool : uint8_t { Default, Managed, SystemMemory };

// The pixels of one texture level: the stand-in for a Direct3D texture.
struct TSurface {
    int32_t Width = 0;
    int32_t Height = 0;
    uint32_t Format = 0; // Direct3D format number
    uint8_t FormatIndex = 0; // index of the pixel-format table
    int32_t Pitch = 0; // bytes per row
    std::vector<uint8_t> Bits;
    bool Locked = false;
    bool LockedReadOnly = false;
    uint64_t Version = 0; // grows whenever a read-write lock ends
};

// Engine texture handle. Its surface goes away on release; the handle itself stays valid.
class TEngineTexture : public std::enable_shared_from_this<TEngineTexture> {
public:
    TEngineTexture(int32_t requestedWidth, int32_t requestedHeight, TTexturePool pool,
                   std::unique_ptr<TSurface> surface);
    ~TEngineTexture();

    // The Direct3D texture: nullptr once released.
    TSurface* GetD3DTexture() const { return surface_.get(); }
    void Release();
    // Allocated size of level 0 (0 once released).
    int32_t GetWidth() const { return surface_ ? surface_->Width : 0; }
    int32_t GetHeight() const { return surface_ ? surface_->Height : 0; }
    int32_t RequestedWidth() const { return requestedWidth_; }
    int32_t RequestedHeight() const { return requestedHeight_; }
    TTexturePool Pool() const { return pool_; }

    // Level 0 of the whole surface; false without a surface or when it is locked already.
    bool LockRect(bool readOnly, uint8_t** bits, int32_t* pitch);
    bool UnlockRect();

    // Called by the engine that made the texture when the surface goes away.
    std::function<void(TEngineTexture*)> OnRelease;

private:
    int32_t requestedWidth_;
    int32_t requestedHeight_;
    TTexturePool pool_;
    std::unique_ptr<TSurface> surface_;
};

using TEngineTextureRef = std::shared_ptr<TEngineTexture>;

// Application notifications of the engine.
constexpr int kEngineMsgDeviceLost = 258;
constexpr int kEngineMsgDeviceRestored = 259;

class TRenderEngine {
public:
    virtual ~TRenderEngine() = default;

    // nullptr on failure (the engine logs "Can't create texture").
    virtual TEngineTextureRef TextureCreate(int32_t width, int32_t height, uint32_t d3dFormat, TTexturePool pool) = 0;
    // Allocated size, or with original = true the size asked for at creation; 0 for nullptr.
    virtual int32_t TextureGetWidth(const TEngineTexture* tex, bool original = false) const = 0;
    virtual int32_t TextureGetHeight(const TEngineTexture* tex, bool original = false) const = 0;
    // The device's texture update: copies level 0 of a system-memory texture into another texture.
    virtual bool UpdateTexture(TEngineTexture* source, TEngineTexture* dest) = 0;

    virtual void RenderQuad(const THGEQuad& quad) = 0;
    virtual void RenderLine(uint32_t color1, uint32_t color2, float x1, float y1, float x2, float y2,
                            int32_t blend) = 0;
    // Corners top-left, top-right, bottom-right, bottom-left with their colours.
    virtual void RenderShape(const TPointF points[4], const uint32_t colors[4], bool filled, int32_t blend) = 0;

    virtual bool CheckDevice() = 0;
    // target nullptr: the window's back buffer.
    virtual bool BeginScene(TEngineTexture* target = nullptr) = 0;
    virtual void Clear(uint32_t color) = 0;
    virtual void Flush() = 0;
    virtual void EndScene() = 0;

    virtual std::string GetErrorMessage() const = 0;
};

// Interface version of the engine's creation call.
constexpr uint32_t kEngineVersion = 0x160;

} // namespace uiforge
