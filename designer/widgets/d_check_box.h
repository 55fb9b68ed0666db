#pragma once
// TDCheckBox: a two-state box, an image per state with its caption to the right; a click on the
// box or on its caption toggles Checked.

#include <cstdint>

#include "designer/widgets/d_control.h"
#include "designer/widgets/design_mode.h"

namespace uiforge {

// The fields of TDCheckBox, in the columns of UIFORGE_TDCONTROL_FIELDS (d_control.h).
// clang-format off
#define UIFORGE_TDCHECKBOX_FIELDS(F)                                                                                  \
    F(Checked,       bool,      false,              Plain, SetChecked,       Kind(Checked),    (GUI0900), "Checked")    \
    /* gap between image and caption */                                                                              \
    F(FontSpace,     int32_t,   3,                  Plain, SetFontSpace,     NoSlot,           (),        "FontSpace")  \
    /* caption size, measured with the canvas font at the paint after a caption change */                            \
    F(CaptionWidth,  int32_t,   0,                  Plain, SetCaptionWidth,  NoSlot,           (),        "")           \
    F(CaptionHeight, int32_t,   0,                  Plain, SetCaptionHeight, NoSlot,           (),        "")           \
    F(OffsetLeft,    int32_t,   0,                  Plain, SetOffsetLeft,    Kind(OffsetLeft), (GUI0630), "OffsetLeft") \
    F(OffsetTop,     int32_t,   0,                  Plain, SetOffsetTop,     Kind(OffsetTop),  (GUI0631), "OffsetTop")  \
    F(FontType,      TFontType, TFontType::ftSize9, Plain, SetFontType,      NoSlot,           (GUI0530), "FontType")
// clang-format on

class TDCheckBox : public TDControl {
public:
    explicit TDCheckBox(TComponent* owner);

    static const TPropertyTable& ClassProperties();
    const TPropertyTable& Properties() const override { return ClassProperties(); }
    static const TLayoutBinding kLayoutBinding;
    const TLayoutBinding& LayoutBinding() const override { return kLayoutBinding; }

    // The hit rectangle reaches over the caption; there is no pixel test.
    bool HitTest(int32_t x, int32_t y) override;
    bool MouseMove(TShiftState shift, int32_t x, int32_t y) override;
    bool ChildMouseMove(TShiftState shift, int32_t x, int32_t y) override;
    bool MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
    bool ChildMouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
    TDragRule DragRule() const override { return TDragRule::Capped; }
    bool MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
    bool ChildMouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
    void DirectPaint(TDXDrawCanvas& canvas, const TRect& clip) override;

    // The box's own click event (separate from the base's).
    TOnClickEx OnClick;
    TOnClick OnChange;

    using TFieldOwner = TDCheckBox;
    UIFORGE_TDCHECKBOX_FIELDS(UIFORGE_FIELD_MEMBER)

private:
private:
    // The class's answer once the event was taken (`accepted`) by it or by a child, or refused.
    bool FollowMouseMove(bool accepted, TShiftState shift, int32_t x, int32_t y);
    bool FollowMouseDown(bool accepted, TMouseButton button, TShiftState shift, int32_t x, int32_t y);
    bool FollowMouseUp(bool accepted, TMouseButton button, TShiftState shift, int32_t x, int32_t y);
};

} // namespace uiforge
