#pragma once
// TDImage: one picture of an image library (or a frame animation of consecutive pictures),
// drawn plain, stretched, zoomed, nine-sliced or blended, with the three animation layers.
// Screens also use it as a clickable picture and as the host of item pictures and art text.

#include <cstdint>
#include <memory>
#include <string>

#include "designer/widgets/d_button.h"

namespace uiforge {

// The fields of TDImage, in the columns of UIFORGE_TDCONTROL_FIELDS (d_control.h).
// clang-format off
#define UIFORGE_TDIMAGE_FIELDS(F)                                                                                     \
    /* also published as "boBlend" */                                                                                 \
    F(Blend,         bool,                          false,                Plain, SetBlend,         NoSlot, (), "Blend")       \
    F(DrawMode,      TDrawMode,                     TDrawMode::HGE_fxNone, Plain, SetDrawMode,     NoSlot, (), "DrawMode")    \
    F(DownOff,       int32_t,                       1,                    Plain, SetDownOff,       NoSlot, (), "DownOff")     \
    F(EscExit,       bool,                          false,                Plain, SetEscExit,       NoSlot, (), "EscExit")     \
    F(FontType,      TFontType,                     TFontType::ftSize9,   Plain, SetFontType,      NoSlot, (), "FontType")    \
    F(HaveBGColor,   bool,                          false,                Plain, SetHaveBGColor,   NoSlot, (), "HaveBGColor") \
    F(Pressed,       bool,                          false,                Plain, SetPressed,       NoSlot, (), "")            \
    F(YboAutoImg,    bool,                          false,                Plain, SetYboAutoImg,    NoSlot, (), "YboAutoImg")  \
    /* stored plainly by the item display; SetFrameStart also sizes the image and starts the passes again */         \
    F(FrameStart,    int32_t,                       -1,                   Plain, SetFrameStartField, NoSlot, (), "")          \
    F(FrameIndex,    int32_t,                       0,                    Plain, SetFrameIndex,    NoSlot, (), "")            \
    /* stored plainly by the item display; SetFrameCount also starts the passes again */                            \
    F(FrameCount,    int32_t,                       0,                    Plain, SetFrameCountField, NoSlot, (), "")          \
    /* negative: a step at every paint; SetFrameTime also starts the passes again */                                \
    F(FrameTime,     int32_t,                       0,                    Plain, SetFrameTimeField, NoSlot, (), "")           \
    F(FrameTick,     uint32_t,                      0,                    Plain, SetFrameTick,     NoSlot, (), "")            \
    /* remaining passes, -1 endless, 0 finished; SetLoop also sets LoopCount */                                     \
    F(Loop,          int32_t,                       -1,                   Plain, SetLoopField,     NoSlot, (), "Loop")        \
    F(LoopCount,     int32_t,                       -1,                   Plain, SetLoopCount,     NoSlot, (), "")            \
    F(HideWhenDone,  bool,                          true,                 Plain, SetHideWhenDone,  NoSlot, (), "")            \
    F(IsWindow,      bool,                          false,                Plain, SetIsWindow,      NoSlot, (), "")            \
    F(ZImgFrames,    std::unique_ptr<TImgFrames>,   nullptr,              None,  -,                NoSlot, (), "")            \
    F(FImgItemShow,  std::unique_ptr<TImgItemShow>, nullptr,              None,  -,                NoSlot, (), "")            \
    F(FArtText,      std::unique_ptr<TImgArtText>,  nullptr,              None,  -,                NoSlot, (), "")            \
    F(ItemShowFlags, uint32_t,                      0,                    Plain, SetItemShowFlags, NoSlot, (), "")            \
    /* its setter sizes the image to the text */                                                                     \
    F(ArtText,       std::string,                   std::string(),        Own,   SetArtText,       NoSlot, (), "")            \
    /* 48 - code of the art font's first character */                                                                \
    F(ArtStart,      int32_t,                       0,                    Plain, SetArtStart,      NoSlot, (), "")
// clang-format on

class TDImage : public TDControl {
public:
    explicit TDImage(TComponent* owner);

    static const TPropertyTable& ClassProperties();
    const TPropertyTable& Properties() const override { return ClassProperties(); }
    static const TLayoutBinding kLayoutBinding;
    const TLayoutBinding& LayoutBinding() const override { return kLayoutBinding; }

    bool IsWindowClass() const override { return IsWindow; }
    bool MouseMove(TShiftState shift, int32_t x, int32_t y) override;
    bool ChildMouseMove(TShiftState shift, int32_t x, int32_t y) override;
    bool MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
    bool ChildMouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
    TDragRule DragRule() const override { return TDragRule::Capped; }
    bool MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
    bool ChildMouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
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
    void SetArtStartChar(char value) { SetArtStart(48 - static_cast<unsigned char>(value)); }

    // The image's own click event (separate from the base's).
    TOnClickEx OnClick;
    TOnClickSound OnClickSound;

    using TFieldOwner = TDImage;
    UIFORGE_TDIMAGE_FIELDS(UIFORGE_FIELD_MEMBER)

private:
    // The class's answer once the event was taken (`accepted`) by it or by a child, or refused.
    bool FollowMouseMove(bool accepted, TShiftState shift, int32_t x, int32_t y);
    bool FollowMouseDown(bool accepted, TMouseButton button, TShiftState shift, int32_t x, int32_t y);
    bool FollowMouseUp(bool accepted, TMouseButton button, TShiftState shift, int32_t x, int32_t y);
    void DrawPicture(TDXDrawCanvas& canvas, TDXTexture* texture, int32_t x, int32_t y);
    void StepAnimation();
};

} // namespace uiforge
