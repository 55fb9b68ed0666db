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
    bool MouseMove(TShiftState shift, int32_t x, int32_t y) override;
    bool MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
    bool MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
    void DirectPaint(TDXDrawCanvas& canvas, const TRect& clip) override;

    bool Checked = false;
    int32_t FontSpace = 3; // gap between image and caption
    // The box's own click event (separate from the base's).
    TOnClickEx OnClick;
    // Caption size, measured with the canvas font at the paint after a caption change.
    int32_t CaptionWidth = 0;
    int32_t CaptionHeight = 0;
    int32_t OffsetLeft = 0;
    int32_t OffsetTop = 0;
    TFontType FontType = TFontType::ftSize9;
    TOnClick OnChange;

private:
    TDesignDrag drag_ {TDragRule::Capped};
};

} // namespace uiforge
