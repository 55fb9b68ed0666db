#pragma once
// TDButton: a push button with a face image per state (normal, hover, pressed, disabled), an
// optional caption over it, click and click-sound events, and the button drag rule.

#include <cstdint>
#include <functional>
#include <string>

#include "designer/widgets/d_control.h"
#include "designer/widgets/design_mode.h"

namespace uiforge {

using TOnClickSound = std::function<void(TDControl* sender, TClickSound sound)>;

// Canvas text is UTF-16; captions are GBK.
std::u16string GbkToU16(std::string_view gbk);

// A GBK caption in the canvas font (size 9) or in the outlined face of its font type.
struct TCaptionFace {
    TCaptionFace(std::string_view text, TFontType font);
    int32_t Width(TDXDrawCanvas& canvas) const;
    int32_t Height(TDXDrawCanvas& canvas) const;
    void Draw(TDXDrawCanvas& canvas, int32_t x, int32_t y, uint32_t color, const TRect& clip) const;

    std::string_view Text;
    bool Small;
    int32_t Type;
    std::u16string Wide; // the canvas font's text; empty for the outlined face
};

// Mouse-up of the clickable widgets (buttons, labels, images): ends the drag; a release over the
// pressed control plays the click sound and fires the click. False when the base refused the
// release (`accepted`) or the control is disabled.
bool ReleaseClick(TDControl& control, bool& pressed, bool accepted, int32_t x, int32_t y,
                  const TOnClickSound& onClickSound, const TOnClickEx& onClick);

// The fields of TDButton, in the columns of UIFORGE_TDCONTROL_FIELDS (d_control.h).
// clang-format off
#define UIFORGE_TDBUTTON_FIELDS(F)                                                                                    \
    F(ShowCaption,  bool,         false,                  Plain, SetShowCaption,  Kind(ShowCaption),        (GUI0510), "ShowCaption")      \
    F(CapAlignment, TAlignment,   TAlignment::taCenter,   Plain, SetCapAlignment, Kind(ButtonCapAlignment), (GUI0520), "CapAlignment")     \
    F(FontType,     TFontType,    TFontType::ftSize9,     Plain, SetFontType,     Kind(FontType),           (GUI0530), "FontType")         \
    F(BoGrey,       bool,         false,                  Plain, SetBoGrey,       NoSlot,                   (),        "BoGrey")           \
    F(DownOff,      int32_t,      0,                      Plain, SetDownOff,      NoSlot,                   (),        "DownOff")          \
    F(Pressed,      bool,         false,                  Plain, SetPressed,      NoSlot,                   (),        "")                 \
    F(LastX,        int32_t,      0,                      Plain, SetLastX,        NoSlot,                   (),        "")                 \
    F(LastY,        int32_t,      0,                      Plain, SetLastY,        NoSlot,                   (),        "")                 \
    /* published under the screens' name "Pressed" */                                                                \
    F(StayDown,     bool,         false,                  Plain, SetStayDown,     NoSlot,                   (),        "Pressed")          \
    F(CaptionShift, uint8_t,      1,                      Plain, SetCaptionShift, NoSlot,                   (),        "CaptionDownShift") \
    /* adaptive width; GUI3015 reads and writes its negation */                                                      \
    F(GUI3012,      bool,         false,                  Plain, SetGUI3012,      Kind(AdaptiveWidthFlag),  (GUI3012), "GUI3012")          \
    F(GUI3013,      TAlignmentEX, TAlignmentEX::UINo,     Plain, SetGUI3013,      Kind(ItemTipAlignment),   (GUI3013), "GUI3013")          \
    F(GUI0630,      int32_t,      0,                      Plain, SetGUI0630,      Kind(CaptionOffsetX),     (GUI0630), "GUI0630")
// clang-format on

class TDButton : public TDControl {
public:
    explicit TDButton(TComponent* owner);

    static const TPropertyTable& ClassProperties();
    const TPropertyTable& Properties() const override { return ClassProperties(); }
    static const TLayoutBinding kLayoutBinding;
    const TLayoutBinding& LayoutBinding() const override { return kLayoutBinding; }

    bool MouseMove(TShiftState shift, int32_t x, int32_t y) override;
    bool ChildMouseMove(TShiftState shift, int32_t x, int32_t y) override;
    bool MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
    bool ChildMouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
    bool MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
    bool ChildMouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
    void DirectPaint(TDXDrawCanvas& canvas, const TRect& clip) override;

    // GUI3015 reads and writes the negation of the adaptive-width flag.
    bool BoundToBareModel() const { return !GUI3012; }
    void SetBoundToBareModel(bool value) { SetGUI3012(!value); }

    // The button's own click (separate from the base's OnClick, which Click() fires).
    TOnClickEx OnClick;
    TOnClickSound OnClickSound;
    TOnGUIMove OnGUIMove;
    TDragRule DragRule() const override { return TDragRule::Button; }
    bool GUIMove(int32_t& x, int32_t& y, int32_t& spotX, int32_t& spotY) override;

    using TFieldOwner = TDButton;
    UIFORGE_TDBUTTON_FIELDS(UIFORGE_FIELD_MEMBER)

protected:
    void PaintCaption(TDXDrawCanvas& canvas);

private:
    // The class's answer once the event was taken (`accepted`) by it or by a child, or refused.
    bool FollowMouseMove(bool accepted, TShiftState shift, int32_t x, int32_t y);
    bool FollowMouseDown(bool accepted, TMouseButton button, TShiftState shift, int32_t x, int32_t y);
    bool FollowMouseUp(bool accepted, TMouseButton button, TShiftState shift, int32_t x, int32_t y);
};

} // namespace uiforge
