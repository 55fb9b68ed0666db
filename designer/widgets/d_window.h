#pragma once
// TDWindow: the container of the toolkit. Every dialog, panel and grouping frame of a screen is a
// window: a face image (plain, stretched, zoomed or nine-sliced) or a translucent colour, the
// animation layers, and its children. A window comes to the front when shown or pressed, may be
// centred in its parent, may close on Esc and is dragged freely.

#include <cstdint>

#include "designer/widgets/d_control.h"
#include "designer/widgets/design_mode.h"

namespace uiforge {

class TDWindow : public TDControl {
public:
    explicit TDWindow(TComponent* owner);

    static const TPropertyTable& ClassProperties();
    const TPropertyTable& Properties() const override { return ClassProperties(); }
    static const TLayoutBinding kLayoutBinding;
    const TLayoutBinding& LayoutBinding() const override { return kLayoutBinding; }
    bool IsWindowClass() const override { return true; }

    bool MouseMove(const TMouseEvent& e) override;
    bool MouseDown(const TMouseEvent& e) override;
    TDragRule DragRule() const override { return TDragRule::Free; }
    bool MouseUp(const TMouseEvent& e) override;
    bool EscClose() override;
    void DirectPaint(TDXDrawCanvas& canvas, const TRect& clip) override;

    // Showing brings the window to the front of its siblings (also when it was visible already);
    // hiding an auto-free window takes it out of its parent and frees it.
    void SetVisible(bool value) override;
    // GUI3000: centres the window in its parent, except inside the designer's grouping windows
    // (IsCenter itself is a plain field).
    void SetCenter(bool value);

    bool Downed() const { return DesignDowned(*this); }
    int32_t LastX() const { return lastX_; }
    int32_t LastY() const { return lastY_; }

    // ---- fields: read by everyone, written by the class; TDWindowFields lists the stored, inspected
    // and published ones ----
    TFieldValue<bool, TDWindow> EscExit {false};
    // a plain store; GUI3000 centres through SetCenter
    TFieldValue<bool, TDWindow> IsCenter {false};
    TFieldValue<bool, TDWindow> HideMain {false};
    TFieldValue<bool, TDWindow> HideLast {false};
    TFieldValue<bool, TDWindow> HaveBGColor {false};
    TFieldValue<uint8_t, TDWindow> HBackAlpha {255};

protected:
    // The face image at (x, y) by the control's draw mode, clipped to ClipRect.
    void PaintFace(TDXDrawCanvas& canvas);

private:
    int32_t lastX_ = 0;
    int32_t lastY_ = 0;
};

namespace TDWindowFields {
inline constexpr auto EscExit = FieldRow(&TDWindow::EscExit, "EscExit").Publish();
// a plain store; GUI3000 centres through SetCenter
inline constexpr auto IsCenter =
    FieldRow(&TDWindow::IsCenter, "IsCenter").At(LayoutSlots::IsCenter).Codes(TPropCode::GUI3000).Publish();
inline constexpr auto HideMain = FieldRow(&TDWindow::HideMain, "HideMain").Publish();
inline constexpr auto HideLast = FieldRow(&TDWindow::HideLast, "HideLast").Publish();
inline constexpr auto HaveBGColor = FieldRow(&TDWindow::HaveBGColor, "HaveBGColor").Publish();
inline constexpr auto HBackAlpha = FieldRow(&TDWindow::HBackAlpha, "HBackAlpha").Publish();
} // namespace TDWindowFields

// The visibility setter shared by the window-like widgets: the change is told to the children,
// the mouse focus follows, the value is stored.
void SetWindowVisible(TDControl& control, bool value);
// Esc on the window-like widgets: when no child closed, an EscExit control runs its handler and
// hides itself.
bool EscCloseWindow(TDControl& control, bool escExit);

} // namespace uiforge
