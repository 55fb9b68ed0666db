#pragma once
// TDCheckBox: a two-state box, an image per state with its caption to the right; a click on the
// box or on its caption toggles Checked.

#include <cstdint>

#include "designer/widgets/d_control.h"
#include "designer/widgets/design_mode.h"

namespace uiforge {

class TDCheckBox : public TDControl {
public:
    explicit TDCheckBox(TComponent* owner);

    static const TPropertyTable& ClassProperties();
    const TPropertyTable& Properties() const override { return ClassProperties(); }
    static const TLayoutBinding kLayoutBinding;
    const TLayoutBinding& LayoutBinding() const override { return kLayoutBinding; }

    // The hit rectangle reaches over the caption; there is no pixel test.
    bool HitTest(int32_t x, int32_t y) override;
    bool MouseDown(const TMouseEvent& e) override;
    TDragRule DragRule() const override { return TDragRule::Capped; }
    bool MouseUp(const TMouseEvent& e) override;
    void DirectPaint(TDXDrawCanvas& canvas, const TRect& clip) override;

    // The box's own click event (separate from the base's).
    TOnClickEx OnClick;
    TOnClick OnChange;

    // ---- fields: read by everyone, written by the class; TDCheckBoxFields lists the stored, inspected
    // and published ones ----
    TFieldValue<bool, TDCheckBox> Checked {false};
    // gap between image and caption
    TFieldValue<int32_t, TDCheckBox> FontSpace {3};
    // caption size, measured with the canvas font at the paint after a caption change
    TFieldValue<int32_t, TDCheckBox> CaptionWidth {0};
    TFieldValue<int32_t, TDCheckBox> CaptionHeight {0};
    TFieldValue<int32_t, TDCheckBox> OffsetLeft {0};
    TFieldValue<int32_t, TDCheckBox> OffsetTop {0};
    TFieldValue<TFontType, TDCheckBox> FontType {TFontType::ftSize9};
};

namespace TDCheckBoxFields {
inline constexpr auto Checked =
    FieldRow(&TDCheckBox::Checked, "Checked").At(LayoutSlots::Checked).Codes(TPropCode::GUI0900).Publish();
// gap between image and caption
inline constexpr auto FontSpace = FieldRow(&TDCheckBox::FontSpace, "FontSpace").Publish();
inline constexpr auto OffsetLeft =
    FieldRow(&TDCheckBox::OffsetLeft, "OffsetLeft").At(LayoutSlots::OffsetLeft).Codes(TPropCode::GUI0630).Publish();
inline constexpr auto OffsetTop =
    FieldRow(&TDCheckBox::OffsetTop, "OffsetTop").At(LayoutSlots::OffsetTop).Codes(TPropCode::GUI0631).Publish();
inline constexpr auto FontType = FieldRow(&TDCheckBox::FontType, "FontType").Codes(TPropCode::GUI0530).Publish();
} // namespace TDCheckBoxFields

} // namespace uiforge
