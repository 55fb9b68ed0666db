#pragma once
// TDLabel: a caption of one or more lines cut at a byte length, aligned in the control's
// rectangle, in a colour that follows the control's state, optionally over a translucent
// background; "$STM(...)" text macros in the caption are filled from the macro table.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "designer/widgets/d_button.h"

namespace uiforge {

// A caption cut into lines of at most `maxLength` bytes without splitting a double-byte
// character; 0 or less keeps one line. Every line holds at least one whole character.
std::vector<std::string_view> SplitLabelLines(std::string_view text, int32_t maxLength);

class TDLabel : public TDControl {
public:
    explicit TDLabel(TComponent* owner);

    static const TPropertyTable& ClassProperties();
    const TPropertyTable& Properties() const override { return ClassProperties(); }
    static const TLayoutBinding kLayoutBinding;
    const TLayoutBinding& LayoutBinding() const override { return kLayoutBinding; }

    bool MouseMove(const TMouseEvent& e) override;
    bool MouseDown(const TMouseEvent& e) override;
    TDragRule DragRule() const override { return TDragRule::Capped; }
    bool MouseUp(const TMouseEvent& e) override;
    void DirectPaint(TDXDrawCanvas& canvas, const TRect& clip) override;

    TRect GetScreenRect() const;
    std::string GetDisplayText() const;
    // GUI0520: a label tagged 10520 keeps its alignment.
    void SetCodeAlignment(TAlignment value);

    // The label's own click event (separate from the base's).
    TOnClickEx OnClick;
    TOnClickSound OnClickSound;

    // ---- fields: read by everyone, written by the class; TDLabelFields lists the stored, inspected
    // and published ones ----
    // GUI0520 writes it through SetCodeAlignment
    TFieldValue<TAlignment, TDLabel> CapAlignment {TAlignment::taLeftJustify};
    TFieldValue<TFontType, TDLabel> FontType {TFontType::ftSize9};
    TFieldValue<bool, TDLabel> DrawBackRct {false};
    TFieldValue<uint8_t, TDLabel> BackAlpha {255};
    TFieldValue<int32_t, TDLabel> MaxLength {0};
    TFieldValue<bool, TDLabel> Pressed {false};
    void SetPressed(bool value) { Pressed = std::move(value); }
    TFieldValue<bool, TDLabel> FixedColor {false};
    void SetFixedColor(bool value) { FixedColor = std::move(value); }
};

namespace TDLabelFields {
// GUI0520 writes it through SetCodeAlignment
inline constexpr auto CapAlignment = FieldRow(&TDLabel::CapAlignment, "CapAlignment")
                                         .At(LayoutSlots::LabelCapAlignment, TAlignment::taLeftJustify)
                                         .Codes(TPropCode::GUI0520)
                                         .Publish();
inline constexpr auto FontType = FieldRow(&TDLabel::FontType, "FontType")
                                     .At(LayoutSlots::FontType, TFontType::ftSize9)
                                     .Codes(TPropCode::GUI0530)
                                     .Publish();
inline constexpr auto DrawBackRct =
    FieldRow(&TDLabel::DrawBackRct, "DrawBackRct").At(LayoutSlots::DrawBackRct).Codes(TPropCode::GUI0610).Publish();
inline constexpr auto BackAlpha =
    FieldRow(&TDLabel::BackAlpha, "BackAlpha").At(LayoutSlots::BackAlpha).Codes(TPropCode::GUI0620).Publish();
inline constexpr auto MaxLength = FieldRow(&TDLabel::MaxLength, "MaxLength").Publish();
} // namespace TDLabelFields

} // namespace uiforge
