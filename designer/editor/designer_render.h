#pragma once
// The designer window's render system without a window: the software engine at the panel's size,
// the texture unit, the drawing canvas with the glyph-atlas font, the outlined-text faces and the
// image libraries, and one frame of the preview (the windows, then the watermark).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "designer/render/dx_texture.h"
#include "designer/render/tick_source.h"

namespace uiforge {

class TDWinManager;
class TDXDrawCanvas;
class TDXFont;
class TEiImageDraw;
class TImageLibrarySet;
class TSoftEngine;

// The backdrop the frame is cleared to (engine colour).
inline constexpr uint32_t kPreviewBackdrop = 0x00177CB0;

class TDesignerRender {
public:
    // Creates the engine of the panel's size; it draws for this object alone.
    TDesignerRender(int32_t width, int32_t height, TTickSource tick = MonotonicTick);
    ~TDesignerRender();
    TDesignerRender(const TDesignerRender&) = delete;
    TDesignerRender& operator=(const TDesignerRender&) = delete;

    // The render start: the engine attached to the texture unit, canvas, atlas texture, image
    // libraries (when given, opened on this unit), one frame, glyph font. Returns an empty text,
    // or what failed ("Texture Size Error", "Font Initialize Error").
    std::string Start(TImageLibrarySet* libraries);
    // The render end: frees the image libraries, drops the canvas and detaches the engine.
    void Stop();
    bool Started() const { return started_; }

    // One frame: clear, the windows, the watermark; handed to the present handler.
    void DrawFrame(TDWinManager& windows);
    void SetPresentHandler(std::function<void(const uint32_t*, int32_t, int32_t, int32_t)> handler);

    TSoftEngine& Engine() { return *engine_; }
    TTextureUnit& Textures() { return textures_; }
    TDXDrawCanvas* Canvas() { return canvas_.get(); }

private:
    // No windows: the backdrop alone (the start's first frame).
    void DrawFrame(TDWinManager* windows);

    std::unique_ptr<TSoftEngine> engine_;
    TTextureUnit textures_;
    std::unique_ptr<TDXFont> font_;
    std::unique_ptr<TDXDrawCanvas> canvas_;
    std::unique_ptr<TEiImageDraw> imageDraw_;
    TImageLibrarySet* libraries_ = nullptr;
    TTickSource tick_;
    bool busy_ = true; // nothing is drawn until the font is ready
    bool started_ = false;
};

} // namespace uiforge
