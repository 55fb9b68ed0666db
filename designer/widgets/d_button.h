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
bool ReleaseClick(TDControl& control, TDesignDrag& drag, bool& pressed, bool accepted, int32_t x, int32_t y,
                  const TOnClickSound& onClickSound, const TOnClickEx& onClick);

class TDButton : public TDControl {
public:
    explicit TDButton(TComponent* owner);

    static const TPropertyTable& ClassProperties();
    const TPropertyTable& Properties() const override { return ClassProperties(); }
    static const TLayoutBinding kLayoutBinding;
    const TLayoutBinding& LayoutBinding() const override { return kLayoutBinding; }

    bool MouseMove(TShiftState shift, int32_t x, int32_t y) override;
    bool MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
    bool MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
    void DirectPaint(TDXDrawCanvas& canvas, const TRect& clip) override;

    // GUI3015 reads and writes the negation of the adaptive-width flag.
    bool BoundToBareModel() const { return !GUI3012; }
    void SetBoundToBareModel(bool value) { GUI3012 = !value; }

    // The button's own click (separate from the base's OnClick, which Click() fires).
    TOnClickEx OnClick;
    TOnClickSound OnClickSound;
    TOnGUIMove OnGUIMove;
    bool ShowCaption = false;
    TAlignment CapAlignment = TAlignment::taCenter;
    TFontType FontType = TFontType::ftSize9;
    bool BoGrey = false;
    int32_t DownOff = 0;
    bool Pressed = false;
    int32_t LastX = 0;
    int32_t LastY = 0;
    bool StayDown = false;
    uint8_t CaptionShift = 1;
    bool GUI3012 = false;
    TAlignmentEX GUI3013 = TAlignmentEX::UINo;
    int32_t GUI0630 = 0;

protected:
    void PaintCaption(TDXDrawCanvas& canvas);

    // Anchor, drag bounds and the game-mode/design-mode drag step.
    TDesignDrag Drag {TDragRule::Button};
};

} // namespace uiforge
