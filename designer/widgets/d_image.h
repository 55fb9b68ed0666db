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
    bool MouseMove(const TMouseEvent& e) override;
    bool MouseDown(const TMouseEvent& e) override;
    TDragRule DragRule() const override { return TDragRule::Capped; }
    bool MouseUp(const TMouseEvent& e) override;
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

    // ---- fields: read by everyone, written by the class; TDImageFields lists the stored, inspected
    // and published ones ----
    // also published as "boBlend"
    TFieldValue<bool, TDImage> Blend {false};
    TFieldValue<TDrawMode, TDImage> DrawMode {TDrawMode::HGE_fxNone};
    TFieldValue<int32_t, TDImage> DownOff {1};
    TFieldValue<bool, TDImage> EscExit {false};
    TFieldValue<TFontType, TDImage> FontType {TFontType::ftSize9};
    TFieldValue<bool, TDImage> HaveBGColor {false};
    TFieldValue<bool, TDImage> Pressed {false};
    void SetPressed(bool value) { Pressed = std::move(value); }
    TFieldValue<bool, TDImage> YboAutoImg {false};
    // stored plainly by the item display; SetFrameStart also sizes the image and starts the passes again
    TFieldValue<int32_t, TDImage> FrameStart {-1};
    TFieldValue<int32_t, TDImage> FrameIndex {0};
    // stored plainly by the item display; SetFrameCount also starts the passes again
    TFieldValue<int32_t, TDImage> FrameCount {0};
    // negative: a step at every paint; SetFrameTime also starts the passes again
    TFieldValue<int32_t, TDImage> FrameTime {0};
    // remaining passes, -1 endless, 0 finished; SetLoop also sets LoopCount
    TFieldValue<int32_t, TDImage> Loop {-1};
    TFieldValue<int32_t, TDImage> LoopCount {-1};
    TFieldValue<bool, TDImage> HideWhenDone {true};
    TFieldValue<bool, TDImage> IsWindow {false};
    void SetIsWindow(bool value) { IsWindow = std::move(value); }
    TFieldValue<std::unique_ptr<TImgFrames>, TDImage> ZImgFrames {nullptr};
    TFieldValue<std::unique_ptr<TImgItemShow>, TDImage> FImgItemShow {nullptr};
    TFieldValue<std::unique_ptr<TImgArtText>, TDImage> FArtText {nullptr};
    TFieldValue<uint32_t, TDImage> ItemShowFlags {0};
    void SetItemShowFlags(uint32_t value) { ItemShowFlags = std::move(value); }
    // its setter sizes the image to the text
    TFieldValue<std::string, TDImage> ArtText {std::string()};
    // 48 - code of the art font's first character
    TFieldValue<int32_t, TDImage> ArtStart {0};

private:
    TFieldValue<uint32_t, TDImage> FrameTick {0};

private:
    void DrawPicture(TDXDrawCanvas& canvas, TDXTexture* texture, int32_t x, int32_t y);
    void StepAnimation();
};

namespace TDImageFields {
// also published as "boBlend"
inline constexpr auto Blend = FieldRow(&TDImage::Blend, "Blend").Publish();
inline constexpr auto DrawMode = FieldRow(&TDImage::DrawMode, "DrawMode").Publish();
inline constexpr auto DownOff = FieldRow(&TDImage::DownOff, "DownOff").Publish();
inline constexpr auto EscExit = FieldRow(&TDImage::EscExit, "EscExit").Publish();
inline constexpr auto FontType = FieldRow(&TDImage::FontType, "FontType").Publish();
inline constexpr auto HaveBGColor = FieldRow(&TDImage::HaveBGColor, "HaveBGColor").Publish();
inline constexpr auto YboAutoImg = FieldRow(&TDImage::YboAutoImg, "YboAutoImg").Publish();
// remaining passes, -1 endless, 0 finished; SetLoop also sets LoopCount
inline constexpr auto Loop = FieldRow(&TDImage::Loop, "Loop").Publish();
// inspected through the image's value objects (val_unit.cpp)
inline constexpr auto FrameStart = FieldRow(&TDImage::FrameStart, "FrameStart");
inline constexpr auto FrameCount = FieldRow(&TDImage::FrameCount, "FrameCount");
inline constexpr auto FrameTime = FieldRow(&TDImage::FrameTime, "FrameTime");
inline constexpr auto LoopCount = FieldRow(&TDImage::LoopCount, "LoopCount");
inline constexpr auto HideWhenDone = FieldRow(&TDImage::HideWhenDone, "HideWhenDone");
inline constexpr auto ArtText = FieldRow(&TDImage::ArtText, "ArtText").Through(&TDImage::SetArtText);
} // namespace TDImageFields

} // namespace uiforge
