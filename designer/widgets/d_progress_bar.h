#pragma once
// TDProgressBar: a bar image cut to a value that a callback supplies at each paint, filling from
// the left (horizontal) or from the bottom (vertical). Shares the window's kind code and its
// press, Esc and visibility rules; it drags only inside its parent.

#include <cstdint>
#include <functional>

#include "designer/widgets/d_control.h"
#include "designer/widgets/design_mode.h"

namespace uiforge {

// Supplies the value and the maximum to draw; the answer is not used.
using TBackCallProBar = std::function<bool(int64_t& value, int64_t& max)>;

class TDProgressBar : public TDControl {
public:
    explicit TDProgressBar(TComponent* owner);

    static const TPropertyTable& ClassProperties();
    const TPropertyTable& Properties() const override { return ClassProperties(); }
    static const TLayoutBinding kLayoutBinding;
    const TLayoutBinding& LayoutBinding() const override { return kLayoutBinding; }

    bool MouseMove(const TMouseEvent& e) override;
    bool MouseDown(const TMouseEvent& e) override;
    TDragRule DragRule() const override { return TDragRule::InsideParent; }
    bool MouseUp(const TMouseEvent& e) override;
    bool EscClose() override;
    void DirectPaint(TDXDrawCanvas& canvas, const TRect& clip) override;
    void SetVisible(bool value) override;

    // The part of an image of iw x ih that shows `value` of `max`.
    static TRect BarSource(TScrollBarKind kind, int32_t iw, int32_t ih, int64_t value, int64_t max);

    bool Downed() const { return DesignDowned(*this); }
    int32_t LastX() const { return lastX_; }
    int32_t LastY() const { return lastY_; }

    TBackCallProBar BackCallProBar;

    // ---- fields: read by everyone, written by the class; TDProgressBarFields lists the stored, inspected
    // and published ones ----
    TFieldValue<bool, TDProgressBar> EscExit {false};
    TFieldValue<TScrollBarKind, TDProgressBar> Kind {TScrollBarKind::sbHorizontal};
    TFieldValue<int32_t, TDProgressBar> Max {0};
    TFieldValue<int32_t, TDProgressBar> Value {0};

private:
    int32_t lastX_ = 0;
    int32_t lastY_ = 0;
};

namespace TDProgressBarFields {
inline constexpr auto EscExit = FieldRow(&TDProgressBar::EscExit, "EscExit").Publish();
inline constexpr auto Kind = FieldRow(&TDProgressBar::Kind, "Kind").Publish();
inline constexpr auto Max = FieldRow(&TDProgressBar::Max, "Max").Publish();
inline constexpr auto Value = FieldRow(&TDProgressBar::Value, "Value").Publish();
} // namespace TDProgressBarFields

} // namespace uiforge
