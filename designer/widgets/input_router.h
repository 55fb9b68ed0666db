#pragma once
// Turns the render panel's raw input into the window manager's events in the order the controls
// expect: key down, then the character's bytes (GBK, lead byte first), then key up; on a click,
// Click before MouseUp; on a double click, DblClick, MouseDown with the double flag, MouseUp and
// no Click.

#include <cstdint>
#include <functional>
#include <string_view>

#include "designer/widgets/widget_types.h"

namespace uiforge {

class TDWinManager;

class TInputRouter {
public:
    explicit TInputRouter(TDWinManager& manager) : manager_(manager) {}

    // The panel's size: a release outside it is no click.
    void SetPanelSize(int32_t width, int32_t height)
    {
        width_ = width;
        height_ = height;
    }

    // `gbkText` is what the key types, already in GBK (empty for keys that type nothing).
    void KeyPressed(uint16_t key, TShiftState shift, std::string_view gbkText);
    void KeyReleased(uint16_t key, TShiftState shift);
    void MousePressed(TMouseButton button, TShiftState shift, int32_t x, int32_t y, bool doubleClick);
    void MouseReleased(TMouseButton button, TShiftState shift, int32_t x, int32_t y);
    void MouseMoved(TShiftState shift, int32_t x, int32_t y);
    // The presses end without their releases reaching the panel (a menu or a dialog took them,
    // the panel lost the focus or was hidden): each button still held is released where the
    // pointer was last, with no click, and no control keeps the capture. True when something
    // ended.
    bool EndPresses();
    // A button pressed on the panel has not been released yet.
    bool Pressing() const { return held_ != 0; }

    // Keys the program takes before the widgets (the designer's hot keys); true: taken.
    std::function<bool(uint16_t key, TShiftState shift)> OnHotKey;
    // Told of every key release before the widgets.
    std::function<void(uint16_t key, TShiftState shift)> OnKeyUp;

    // The modifier keys as the last event had them (a Ctrl key press or release counts at once).
    TShiftState Shift() const { return shift_; }

private:
    TDWinManager& manager_;
    int32_t width_ = 0;
    int32_t height_ = 0;
    bool inDoubleClick_ = false;
    TShiftState shift_ = 0;
    // The buttons pressed and not yet released, one bit per TMouseButton.
    uint8_t held_ = 0;
    // Where the pointer was last.
    int32_t x_ = 0;
    int32_t y_ = 0;
};

} // namespace uiforge
