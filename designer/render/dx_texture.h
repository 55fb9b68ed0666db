#pragma once
// One engine texture with its creation state machine, locking, pixel reads and the counters of
// the image cache; the blits that draw another texture through the canvas this one names.

#include <cstdint>

#include "designer/render/hge_types.h"
#include "designer/render/render_engine.h"

namespace uiforge {

class TDXCanvas;

// The texture unit of one render system: the engine its textures, fonts and image libraries are
// made and drawn with. The render start attaches the engine before the first texture is
// activated; a texture activated while none is attached stays inactive. Each render system owns
// its unit, so several engines can draw side by side.
class TTextureUnit {
public:
    TTextureUnit() = default;
    explicit TTextureUnit(TRenderEngine* engine) : engine_(engine) {}
    TTextureUnit(const TTextureUnit&) = delete;
    TTextureUnit& operator=(const TTextureUnit&) = delete;

    void AttachTextureEngine(TRenderEngine* engine) { engine_ = engine; }
    void DetachTextureEngine() { engine_ = nullptr; }
    TRenderEngine* Engine() const { return engine_; }

private:
    TRenderEngine* engine_ = nullptr;
};

enum : uint8_t { kTexStateNone = 0, kTexStateActive = 1, kTexStateLost = 2, kTexStateFailed = 3 };
enum : uint8_t { kPoolKindManaged = 0, kPoolKindSystemMemory = 4 }; // any other: default pool
constexpr uint8_t kLockReadOnly = 1; // any other lock mode is read-write

struct TLockInfo {
    uint8_t* Bits = nullptr;
    int32_t Pitch = 0;
    uint8_t FormatIndex = 0;
};

class TDXTexture {
public:
    // The unit outlives the texture; `canvas` (may be nil) is where the texture's blits draw.
    explicit TDXTexture(TTextureUnit& textures, TDXCanvas* canvas = nullptr);
    // A texture of the canvas's unit that blits through it; nil makes one that never activates.
    explicit TDXTexture(TDXCanvas* canvas);
    virtual ~TDXTexture();
    TDXTexture(const TDXTexture&) = delete;
    TDXTexture& operator=(const TDXTexture&) = delete;

    virtual bool DoInitialize();
    virtual void DoFinalize();
    virtual TRect GetClientRect() const;
    virtual int32_t GetWidth() const;
    virtual int32_t GetHeight() const;
    virtual void Lost();
    virtual void Restore();

    void SetSize(TPoint size) { FSize = size; }
    void SetPatternSize(TPoint size) { FPatternSize = size; }
    void SetFormat(uint32_t format) { FFormat = format; }
    void SetPoolKind(uint8_t kind) { FPoolKind = kind; }
    // State 1 for true, 0 for false; the result is whether the texture is active afterwards.
    bool SetActive(bool active);
    bool GetActive() const;
    // Moves towards the requested state (0, 1 or 2). Returns the result of the creation or release
    // it ran; when nothing ran, whether the texture is active.
    bool SetState(uint8_t requested);
    bool Lock(uint8_t mode, TLockInfo& info);
    bool Unlock();
    // Canvas colour ($AABBGGRR) of one pixel; 0 outside the surface or when it cannot be read.
    uint32_t GetPixel(int32_t x, int32_t y);

    TEngineTexture* Texture() const { return FTexture.get(); }
    TPoint Size() const { return FSize; }
    TPoint PatternSize() const { return FPatternSize; }
    uint32_t Format() const { return FFormat; }
    uint8_t PoolKind() const { return FPoolKind; }
    bool Active() const { return FActive; }
    uint8_t State() const { return FState; }
    TDXCanvas* Canvas() const { return FCanvas; }
    void SetCanvas(TDXCanvas* canvas) { FCanvas = canvas; }
    TTextureUnit* Textures() const { return textures_; }

    // Blits of another texture onto the surface of `canvas`.
    void Draw(TDXCanvas& canvas, int32_t x, int32_t y, const TRect& source, TDXTexture* texture, bool transparent);
    void DrawWithMode(TDXCanvas& canvas, int32_t x, int32_t y, const TRect& source, TDXTexture* texture, int32_t blend);
    void DrawClip(TDXCanvas& canvas, int32_t x, int32_t y, const TRect& source, TDXTexture* texture, bool transparent,
                  const TRect& clip);
    void DrawClipWithMode(TDXCanvas& canvas, int32_t x, int32_t y, const TRect& source, TDXTexture* texture,
                          int32_t blend, const TRect& clip);
    void StretchDrawClip(TDXCanvas& canvas, const TRect& dest, const TRect& source, TDXTexture* texture,
                         bool transparent, const TRect& clip);
    void StretchDrawClipWithMode(TDXCanvas& canvas, const TRect& dest, const TRect& source, TDXTexture* texture,
                                 int32_t blend, const TRect& clip);
    void ZoomDrawClip(TDXCanvas& canvas, const TRect& dest, TDXTexture* texture, double zoom, bool transparent,
                      const TRect& clip);
    void ZoomDrawClipWithMode(TDXCanvas& canvas, const TRect& dest, TDXTexture* texture, double zoom, int32_t blend,
                              const TRect& clip);

    // The same through the canvas this texture belongs to (nothing when it has none), for callers
    // that hold only the target texture.
    // Blits of another texture through FCanvas (nothing when it is nil).
    void Draw(int32_t x, int32_t y, const TRect& source, TDXTexture* texture, bool transparent);
    void DrawWithMode(int32_t x, int32_t y, const TRect& source, TDXTexture* texture, int32_t blend);
    void DrawClip(int32_t x, int32_t y, const TRect& source, TDXTexture* texture, bool transparent, const TRect& clip);
    void DrawClipWithMode(int32_t x, int32_t y, const TRect& source, TDXTexture* texture, int32_t blend,
                          const TRect& clip);
    void StretchDrawClip(const TRect& dest, const TRect& source, TDXTexture* texture, bool transparent,
                         const TRect& clip);
    void StretchDrawClipWithMode(const TRect& dest, const TRect& source, TDXTexture* texture, int32_t blend,
                                 const TRect& clip);
    void ZoomDrawClip(const TRect& dest, TDXTexture* texture, double zoom, bool transparent, const TRect& clip);
    void ZoomDrawClipWithMode(const TRect& dest, TDXTexture* texture, double zoom, int32_t blend, const TRect& clip);

    int32_t FSweepCount = 0; // draw count remembered by the cache sweep
    int32_t FDrawCount = 0; // grows with every canvas draw of this texture

protected:
    TEngineTextureRef FTexture;
    TPoint FSize;
    TPoint FPatternSize;
    uint32_t FFormat = 21;
    uint8_t FPoolKind = kPoolKindManaged;
    bool FActive = false;
    TDXCanvas* FCanvas = nullptr;
    uint8_t FState = kTexStateNone;

private:
    TTextureUnit* textures_ = nullptr;
};

// The variant the image libraries, the canvas and the widgets fill: its size is the pattern.
class TDXImageTexture : public TDXTexture {
public:
    explicit TDXImageTexture(TTextureUnit& textures, TDXCanvas* canvas = nullptr);
    explicit TDXImageTexture(TDXCanvas* canvas);
    TRect GetClientRect() const override;
    int32_t GetWidth() const override;
    int32_t GetHeight() const override;
};

} // namespace uiforge
