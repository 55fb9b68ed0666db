/*
 * Builds the preview's drawing chain on one software engine and draws its frames. The constructor
 * creates the engine or throws. Start attaches the engine to the texture unit, builds the font,
 * canvas and outlined-text drawer, opens the libraries, draws one backdrop-only frame, loads the
 * font, and only then clears busy_ so later frames paint the windows. Stop takes this apart again,
 * and the destructor runs it.
 */
#include "designer/editor/designer_render.h"

#include "common/text_codec.h"
#include "designer/editor/designer_window_controller.h"
#include "designer/editor/image_library_set.h"
#include "designer/render/dx_canvas.h"
#include "designer/render/dx_font.h"
#include "designer/render/dx_texture.h"
#include "designer/render/ei_image_draw.h"
#include "designer/render/soft_engine.h"
#include "designer/widgets/d_button.h"
#include "designer/widgets/d_win_manager.h"

#include <stdexcept>
#include <string>

namespace uiforge {

namespace {

constexpr std::string_view kSongFace = "\xCB\xCE\xCC\xE5"; // the song face, GBK
constexpr int32_t kSongSize = 9;
constexpr int kWatermarkRepeats = 16;
constexpr int32_t kWatermarkStep = 50;

} // namespace

TDesignerRender::TDesignerRender(int32_t width, int32_t height, TTickSource tick)
    : engine_(EngineCreate(kEngineVersion, width, height)), tick_(std::move(tick))
{
    // A null engine throws here, so every other method dereferences engine_ without a check.
    if (!engine_)
        throw std::runtime_error("the engine refused interface version " + std::to_string(kEngineVersion));
}

TDesignerRender::~TDesignerRender()
{
    Stop();
}

std::string TDesignerRender::Start(TImageLibrarySet* libraries)
{
    // A second Start returns success without rebuilding anything; after a failed Start, started_
    // stays false and busy_ stays set, so frames show the backdrop alone.
    if (started_)
        return {};
    textures_.AttachTextureEngine(engine_.get());
    busy_ = true;
    font_ = std::make_unique<TDXFont>(textures_);
    canvas_ = std::make_unique<TDXDrawCanvas>(textures_, font_.get());
    if (font_->InitTexture(true) == -1)
        return "Texture Size Error";
    imageDraw_ = std::make_unique<TEiImageDraw>(textures_, tick_);
    imageDraw_->Initialize();
    canvas_->SetOutlinedText(imageDraw_.get());
    libraries_ = libraries;
    if (libraries_ != nullptr)
        libraries_->InitImageLibraries(textures_);
    // This frame goes out while busy_ is still set and with no windows, so it clears to the
    // backdrop before the font is loaded.
    DrawFrame(nullptr);
    if (!font_->LoadFont(kSongFace, kSongSize))
        return "Font Initialize Error";
    busy_ = false;
    started_ = true;
    return {};
}

void TDesignerRender::Stop()
{
    // busy_ is set before the canvas is dropped, so any frame drawn after Stop skips the windows
    // and never touches a freed canvas.
    started_ = false;
    busy_ = true;
    if (libraries_ != nullptr)
        libraries_->FreeImageLibraries();
    libraries_ = nullptr;
    canvas_.reset();
    imageDraw_.reset();
    font_.reset();
    textures_.DetachTextureEngine();
}

void TDesignerRender::SetPresentHandler(std::function<void(const uint32_t*, int32_t, int32_t, int32_t)> handler)
{
    engine_->SetPresentHandler(std::move(handler));
}

void TDesignerRender::DrawFrame(TDWinManager& windows)
{
    DrawFrame(&windows);
}

void TDesignerRender::DrawFrame(TDWinManager* windows)
{
    if (!engine_->CheckDevice() || !engine_->BeginScene())
        return;
    engine_->Clear(kPreviewBackdrop);
    engine_->Flush();
    // Windows and watermark are drawn only after a finished Start (busy_ clear), with a canvas and
    // a window manager given.
    if (!busy_ && canvas_ && windows != nullptr) {
        windows->DirectPaint(*canvas_, TRect {0, 0, engine_->Width(), engine_->Height()});
        static const std::u16string watermark = GbkToU16(common::Utf8ToGbk(kPreviewWatermark));
        // Sixteen repeats with a step of 50 place the watermark diagonally at (10,10), (60,60) and
        // so on up to (760,760).
        for (int i = 0; i < kWatermarkRepeats; ++i)
            canvas_->TextOutAlpha(10 + kWatermarkStep * i, 10 + kWatermarkStep * i, watermark, kWatermarkColor,
                                  kWatermarkAlpha);
    }
    engine_->EndScene();
}

} // namespace uiforge
