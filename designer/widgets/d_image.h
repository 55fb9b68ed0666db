#pragma once
// TDImage: one picture of an image library (or a frame animation of consecutive pictures),
// drawn plain, stretched, zoomed, nine-sliced or blended, with the three animation layers.
// Screens also use it as a clickable picture and as the host of item pictures and art text.

#include <cstdint>
#include <memory>
#include <string>

#include "designer/widgets/d_button.h"

namespace uiforge {

class TDImage : public TDControl {
public:
    explicit TDImage(TComponent* owner);

    static const TPropertyTable& ClassProperties();
    const TPropertyTable& Properties() const override { return ClassProperties(); }
    static const TLayoutBinding kLayoutBinding;
    const TLayoutBinding& LayoutBinding() const override { return kLayoutBinding; }

    bool IsWindowClass() const override { return IsWindow; }
    bool MouseMove(TShiftState shift, int32_t x, int32_t y) override;
    bool MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
    bool MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
    bool EscClose() override;
    void DirectPaint(TDXDrawCanvas& canvas, const TRect& clip) override;
    // Layers start at image 1 here, and follow the pressed shift.
    void DrawAniImage(TDXDrawCanvas& canvas) override;

    // Sets the remaining and the configured passes.
    void SetLoop(int32_t value);
    // First frame: a picture that exists sizes the image (with a resolved library); the passes
    // start again.
    void SetFrameStart(int32_t value);
    void SetFrameCount(int32_t value);
    void SetFrameTime(int32_t value);

    // Item display flags, bits 0 to 4 of ItemShowFlags.
    bool ItemShowFlag(int bit) const { return (ItemShowFlags >> bit) & 1u; }
    void SetItemShowFlag(int bit, bool value);

    // Art text: the character width and height live in the low and high halves of Tag.
    int32_t ArtCharWidth() const { return static_cast<int32_t>(static_cast<uint32_t>(Tag) & 0xFFFFu); }
    int32_t ArtCharHeight() const { return static_cast<int32_t>(static_cast<uint32_t>(Tag) >> 16); }
    void SetArtText(const std::string& value);
    void SetArtCharWidth(int32_t value);
    void SetArtCharHeight(int32_t value);
    char ArtStartChar() const { return static_cast<char>(48 - ArtStart); }
    void SetArtStartChar(char value) { ArtStart = 48 - static_cast<unsigned char>(value); }

    // The image's own click event (separate from the base's).
    TOnClickEx OnClick;
    TOnClickSound OnClickSound;
    bool Blend = false;
    TDrawMode DrawMode = TDrawMode::HGE_fxNone;
    int32_t DownOff = 1;
    bool EscExit = false;
    TFontType FontType = TFontType::ftSize9;
    bool HaveBGColor = false;
    bool Pressed = false;
    bool YboAutoImg = false;
    int32_t FrameStart = -1;
    int32_t FrameIndex = 0;
    int32_t FrameCount = 0;
    int32_t FrameTime = 0; // negative: a step at every paint
    uint32_t FrameTick = 0;
    int32_t Loop = -1; // remaining passes; -1 endless, 0 finished
    int32_t LoopCount = -1;
    bool HideWhenDone = true;
    bool IsWindow = false;
    std::unique_ptr<TImgFrames> ZImgFrames;
    std::unique_ptr<TImgItemShow> FImgItemShow;
    std::unique_ptr<TImgArtText> FArtText;
    uint32_t ItemShowFlags = 0;
    std::string ArtText;
    int32_t ArtStart = 0; // 48 - code of the art font's first character

private:
    void DrawPicture(TDXDrawCanvas& canvas, TDXTexture* texture, int32_t x, int32_t y);
    void StepAnimation();

    TDesignDrag drag_ {TDragRule::Capped};
};

} // namespace uiforge
