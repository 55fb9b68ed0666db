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

    bool MouseMove(TShiftState shift, int32_t x, int32_t y) override;
    bool MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
    bool MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
    void DirectPaint(TDXDrawCanvas& canvas, const TRect& clip) override;

    TRect GetScreenRect() const;
    std::string GetDisplayText() const;
    // GUI0520: a label tagged 10520 keeps its alignment.
    void SetCodeAlignment(TAlignment value);

    // The label's own click event (separate from the base's).
    TOnClickEx OnClick;
    TOnClickSound OnClickSound;
    TAlignment CapAlignment = TAlignment::taLeftJustify;
    TFontType FontType = TFontType::ftSize9;
    bool DrawBackRct = false;
    uint8_t BackAlpha = 255;
    int32_t MaxLength = 0;
    bool Pressed = false;
    bool FixedColor = false;

private:
    TDesignDrag drag_ {TDragRule::Capped};
};

} // namespace uiforge
