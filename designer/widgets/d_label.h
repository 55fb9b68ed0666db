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

// The fields of TDLabel, in the columns of UIFORGE_TDCONTROL_FIELDS (d_control.h).
// clang-format off
#define UIFORGE_TDLABEL_FIELDS(F)                                                                                     \
    /* GUI0520 writes it through SetCodeAlignment */                                                                  \
    F(CapAlignment, TAlignment, TAlignment::taLeftJustify, Plain, SetCapAlignment, Kind(LabelCapAlignment), (GUI0520), "CapAlignment") \
    F(FontType,     TFontType,  TFontType::ftSize9,        Plain, SetFontType,     Kind(FontType),          (GUI0530), "FontType")     \
    F(DrawBackRct,  bool,       false,                     Plain, SetDrawBackRct,  Kind(DrawBackRct),       (GUI0610), "DrawBackRct")  \
    F(BackAlpha,    uint8_t,    255,                       Plain, SetBackAlpha,    Kind(BackAlpha),         (GUI0620), "BackAlpha")    \
    F(MaxLength,    int32_t,    0,                         Plain, SetMaxLength,    NoSlot,                  (),        "MaxLength")    \
    F(Pressed,      bool,       false,                     Plain, SetPressed,      NoSlot,                  (),        "")             \
    F(FixedColor,   bool,       false,                     Plain, SetFixedColor,   NoSlot,                  (),        "")
// clang-format on

class TDLabel : public TDControl {
public:
    explicit TDLabel(TComponent* owner);

    static const TPropertyTable& ClassProperties();
    const TPropertyTable& Properties() const override { return ClassProperties(); }
    static const TLayoutBinding kLayoutBinding;
    const TLayoutBinding& LayoutBinding() const override { return kLayoutBinding; }

    bool MouseMove(TShiftState shift, int32_t x, int32_t y) override;
    bool ChildMouseMove(TShiftState shift, int32_t x, int32_t y) override;
    bool MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
    bool ChildMouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
    TDragRule DragRule() const override { return TDragRule::Capped; }
    bool MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
    bool ChildMouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
    void DirectPaint(TDXDrawCanvas& canvas, const TRect& clip) override;

    TRect GetScreenRect() const;
    std::string GetDisplayText() const;
    // GUI0520: a label tagged 10520 keeps its alignment.
    void SetCodeAlignment(TAlignment value);

    // The label's own click event (separate from the base's).
    TOnClickEx OnClick;
    TOnClickSound OnClickSound;

    using TFieldOwner = TDLabel;
    UIFORGE_TDLABEL_FIELDS(UIFORGE_FIELD_MEMBER)

private:
private:
    // The class's answer once the event was taken (`accepted`) by it or by a child, or refused.
    bool FollowMouseMove(bool accepted, TShiftState shift, int32_t x, int32_t y);
    bool FollowMouseDown(bool accepted, TMouseButton button, TShiftState shift, int32_t x, int32_t y);
    bool FollowMouseUp(bool accepted, TMouseButton button, TShiftState shift, int32_t x, int32_t y);
};

} // namespace uiforge
