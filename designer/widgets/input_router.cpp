#include "designer/widgets/input_router.h"

#include "designer/widgets/d_win_manager.h"

namespace uiforge {

void TInputRouter::KeyPressed(uint16_t key, TShiftState shift, std::string_view gbkText)
{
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
    manager_.KeyUp(key, shift);
}

void TInputRouter::MousePressed(TMouseButton button, TShiftState shift, int32_t x, int32_t y, bool doubleClick)
{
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
    const bool inside = x >= 0 && y >= 0 && x < width_ && y < height_;
    if (!inDoubleClick_ && button == TMouseButton::mbLeft && inside)
        manager_.Click(x, y);
    inDoubleClick_ = false;
    manager_.MouseUp(button, shift, x, y);
}

void TInputRouter::MouseMoved(TShiftState shift, int32_t x, int32_t y)
{
    manager_.MouseMove(shift, x, y);
}

} // namespace uiforge
