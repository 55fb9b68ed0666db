#include "designer/widgets/input_router.h"

#include "designer/widgets/d_win_manager.h"

namespace uiforge {

namespace {

constexpr TShiftState kModifiers = ssShift | ssAlt | ssCtrl;

} // namespace

void TInputRouter::KeyPressed(uint16_t key, TShiftState shift, std::string_view gbkText)
{
    // As the platform reports it: pressing Ctrl holds Ctrl, releasing it does not.
    if (key == VK_CONTROL)
        shift |= ssCtrl;
    shift_ = shift & kModifiers;
    if (OnHotKey && OnHotKey(key, shift))
        return;
    // Text that arrives without a key (an input method's commit) has no key down.
    if (key != 0)
        manager_.KeyDown(key, shift);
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
    const bool inside = x >= 0 && y >= 0 && x < width_ && y < height_;
    if (!inDoubleClick_ && button == TMouseButton::mbLeft && inside)
        manager_.Click(x, y);
    inDoubleClick_ = false;
    manager_.MouseUp(button, shift, x, y);
}

void TInputRouter::MouseMoved(TShiftState shift, int32_t x, int32_t y)
{
    shift_ = shift & kModifiers;
    manager_.MouseMove(shift, x, y);
}

} // namespace uiforge
