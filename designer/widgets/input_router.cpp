/*
 * Forwards the panel's input to the window manager, keeping the modifier keys, the held mouse
 * buttons and the last pointer position so that EndPresses can release whatever is still down
 * where it was last seen. A double-click press sets a flag that keeps the next release from
 * sending Click; every release and EndPresses clear it.
 */
#include "designer/widgets/input_router.h"

#include "designer/widgets/d_win_manager.h"

namespace uiforge {

namespace {

// Only these bits are kept in shift_, so ssDouble never shows in Shift().
constexpr TShiftState kModifiers = ssShift | ssAlt | ssCtrl;

uint8_t Bit(TMouseButton button)
{
    return static_cast<uint8_t>(1u << static_cast<unsigned>(button));
}

} // namespace

void TInputRouter::KeyPressed(uint16_t key, TShiftState shift, std::string_view gbkText)
{
    // As the platform reports it: pressing Ctrl holds Ctrl, releasing it does not.
    if (key == VK_CONTROL)
        shift |= ssCtrl;
    shift_ = shift & kModifiers;
    // A handler that returns true swallows the key: no KeyDown and no characters, though shift_ is
    // already updated.
    if (OnHotKey && OnHotKey(key, shift))
        return;
    // Text that arrives without a key (an input method's commit) has no key down.
    if (key != 0)
        manager_.KeyDown(key, shift);
    // Each byte is a KeyPress of its own, so a two-byte character arrives lead byte first.
    for (char byte : gbkText) {
        char c = byte;
        manager_.KeyPress(c);
    }
}

void TInputRouter::KeyReleased(uint16_t key, TShiftState shift)
{
    if (key == VK_CONTROL)
        shift &= TShiftState(~ssCtrl);
    shift_ = shift & kModifiers;
    if (OnKeyUp)
        OnKeyUp(key, shift);
    manager_.KeyUp(key, shift);
}

void TInputRouter::MousePressed(TMouseButton button, TShiftState shift, int32_t x, int32_t y, bool doubleClick)
{
    shift_ = shift & kModifiers;
    held_ |= Bit(button);
    x_ = x;
    y_ = y;
    if (doubleClick) {
        inDoubleClick_ = true;
        manager_.DblClick(x, y);
        manager_.MouseDown(button, shift | ssDouble, x, y);
        return;
    }
    inDoubleClick_ = false;
    manager_.MouseDown(button, shift, x, y);
}

void TInputRouter::MouseReleased(TMouseButton button, TShiftState shift, int32_t x, int32_t y)
{
    shift_ = shift & kModifiers;
    held_ &= static_cast<uint8_t>(~Bit(button));
    x_ = x;
    y_ = y;
    // A release at x == width_ is already outside; while the size is still 0, nothing is inside
    // and no Click is sent.
    const bool inside = x >= 0 && y >= 0 && x < width_ && y < height_;
    if (!inDoubleClick_ && button == TMouseButton::mbLeft && inside)
        manager_.Click(x, y);
    inDoubleClick_ = false;
    manager_.MouseUp(button, shift, x, y);
}

void TInputRouter::MouseMoved(TShiftState shift, int32_t x, int32_t y)
{
    shift_ = shift & kModifiers;
    x_ = x;
    y_ = y;
    manager_.MouseMove(shift, x, y);
}

bool TInputRouter::EndPresses()
{
    bool ended = false;
    inDoubleClick_ = false;
    // Only these three buttons are released here.
    for (TMouseButton button : {TMouseButton::mbLeft, TMouseButton::mbRight, TMouseButton::mbMiddle}) {
        if ((held_ & Bit(button)) == 0)
            continue;
        held_ &= static_cast<uint8_t>(~Bit(button));
        manager_.MouseUp(button, shift_, x_, y_);
        ended = true;
    }
    // A control that kept the capture through its release lets go too.
    if (manager_.Capture() != nullptr) {
        manager_.ReleaseCapture();
        ended = true;
    }
    return ended;
}

} // namespace uiforge
