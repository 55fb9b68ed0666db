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
bool ReleaseClick(const TMouseEvent& e, TDControl& control, bool& pressed, bool accepted,
                  const TOnClickSound& onClickSound, const TOnClickEx& onClick);

class TDButton : public TDControl {
public:
    explicit TDButton(TComponent* owner);

    static const TPropertyTable& ClassProperties();
    const TPropertyTable& Properties() const override { return ClassProperties(); }
    static const TLayoutBinding kLayoutBinding;
    const TLayoutBinding& LayoutBinding() const override { return kLayoutBinding; }

    bool MouseMove(const TMouseEvent& e) override;
    bool MouseDown(const TMouseEvent& e) override;
    bool MouseUp(const TMouseEvent& e) override;
    void DirectPaint(TDXDrawCanvas& canvas, const TRect& clip) override;

    // GUI3015 reads and writes the negation of the adaptive-width flag.
    bool BoundToBareModel() const { return !AdaptiveWidthFlag; }
    void SetBoundToBareModel(bool value) { AdaptiveWidthFlag = !value; }

    // The button's own click (separate from the base's OnClick, which Click() fires).
    TOnClickEx OnClick;
    TOnClickSound OnClickSound;
    TOnGUIMove OnGUIMove;
    TDragRule DragRule() const override { return TDragRule::Button; }
    bool GUIMove(int32_t& x, int32_t& y, int32_t& spotX, int32_t& spotY) override;

    // ---- fields: read by everyone, written by the class; TDButtonFields lists the stored, inspected
    // and published ones ----
    TFieldValue<bool, TDButton> ShowCaption {false};
    TFieldValue<TAlignment, TDButton> CapAlignment {TAlignment::taCenter};
    TFieldValue<TFontType, TDButton> FontType {TFontType::ftSize9};
    TFieldValue<bool, TDButton> BoGrey {false};
    TFieldValue<int32_t, TDButton> DownOff {0};
    TFieldValue<bool, TDButton> Pressed {false};
    void SetPressed(bool value) { Pressed = std::move(value); }
    TFieldValue<int32_t, TDButton> LastX {0};
    TFieldValue<int32_t, TDButton> LastY {0};
    // published under the screens' name "Pressed"
    TFieldValue<bool, TDButton> StayDown {false};
    TFieldValue<uint8_t, TDButton> CaptionShift {1};
    // adaptive width; GUI3015 reads and writes its negation
    TFieldValue<bool, TDButton> AdaptiveWidthFlag {false};
    TFieldValue<TAlignmentEX, TDButton> ItemTipAlignment {TAlignmentEX::UINo};
    TFieldValue<int32_t, TDButton> CaptionOffsetX {0};

protected:
    void PaintCaption(TDXDrawCanvas& canvas);
};

namespace TDButtonFields {
inline constexpr auto ShowCaption =
    FieldRow(&TDButton::ShowCaption, "ShowCaption").At(LayoutSlots::ShowCaption).Codes(TPropCode::GUI0510).Publish();
inline constexpr auto CapAlignment = FieldRow(&TDButton::CapAlignment, "CapAlignment")
                                         .At(LayoutSlots::ButtonCapAlignment, TAlignment::taCenter)
                                         .Codes(TPropCode::GUI0520)
                                         .Publish();
inline constexpr auto FontType = FieldRow(&TDButton::FontType, "FontType")
                                     .At(LayoutSlots::FontType, TFontType::ftSize9)
                                     .Codes(TPropCode::GUI0530)
                                     .Publish();
inline constexpr auto BoGrey = FieldRow(&TDButton::BoGrey, "BoGrey").Publish();
inline constexpr auto DownOff = FieldRow(&TDButton::DownOff, "DownOff").Publish();
// published under the screens' name "Pressed"
inline constexpr auto StayDown = FieldRow(&TDButton::StayDown, "StayDown").Publish("Pressed");
inline constexpr auto CaptionShift = FieldRow(&TDButton::CaptionShift, "CaptionShift").Publish("CaptionDownShift");
// adaptive width; GUI3015 reads and writes its negation
inline constexpr auto AdaptiveWidthFlag = FieldRow(&TDButton::AdaptiveWidthFlag, "AdaptiveWidthFlag")
                                              .At(LayoutSlots::AdaptiveWidthFlag)
                                              .Codes(TPropCode::GUI3012);
inline constexpr auto ItemTipAlignment = FieldRow(&TDButton::ItemTipAlignment, "ItemTipAlignment")
                                             .At(LayoutSlots::ItemTipAlignment, TAlignmentEX::UINo)
                                             .Codes(TPropCode::GUI3013);
inline constexpr auto CaptionOffsetX =
    FieldRow(&TDButton::CaptionOffsetX, "CaptionOffsetX").At(LayoutSlots::CaptionOffsetX).Codes(TPropCode::GUI0630);
} // namespace TDButtonFields

} // namespace uiforge
