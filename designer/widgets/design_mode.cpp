#include "designer/widgets/design_mode.h"

#include <algorithm>

#include "designer/widgets/control_kinds.h"
#include "designer/widgets/d_control.h"
#include "designer/widgets/d_window.h"
#include "designer/widgets/property_codes.h"

namespace uiforge {

void TDesignDrag::Press(TDControl& control, int32_t x, int32_t y)
{
    // A handler of the press freed the control: it takes no capture.
    if (control.FreePending())
        return;
    if (control.CaptureFree() && !control.IsBackground) {
        control.CaptureMouse();
        Downed = true;
    }
    SpotX = x;
    SpotY = y;
}

void TDesignDrag::Move(TDControl& control, TShiftState shift, int32_t x, int32_t y)
{
    if (!control.HoldsCapture())
        return;
    Downed = control.HitTest(x, y);
    Step(control, shift, x, y);
}

void TDesignDrag::Release(TDControl& control)
{
    if (control.HoldsCapture())
        control.ReleaseMouse();
    Downed = false;
}

bool PositionIsComputed(const TDControl& control)
{
    if (control.DParent == nullptr || control.ControlKind != ControlKinds::Window)
        return false;
    const auto* window = dynamic_cast<const TDWindow*>(&control);
    return window != nullptr && window->IsCenter && control.DParent->Name.find("FGUITEMP") == std::string::npos;
}

void KeepCentred(TDControl& control)
{
    if (!PositionIsComputed(control))
        return;
    control.SetLeft(Sub32(control.DParent->Width, control.Width) / 2);
    control.SetTop(Sub32(control.DParent->Height, control.Height) / 2);
}

void TDesignDrag::Step(TDControl& control, TShiftState shift, int32_t x, int32_t y)
{
    const bool design = control.InDesignMode();
    if (design && PositionIsComputed(control))
        return;
    const TRect screen = control.ScreenRect();
    const bool game = control.Floating && (shift & ssLeft) != 0;
    if (!(design || game) || (x == SpotX && y == SpotY) || rule_ == TDragRule::None)
        return;
    const int32_t dx = Sub32(x, SpotX), dy = Sub32(y, SpotY);
    switch (rule_) {
    case TDragRule::Button:
        if (design && OnGUIMove) {
            OnGUIMove(&control, x, y, SpotX, SpotY);
            return;
        }
        if (!design) {
            if (x > 5 && x < CreatedWidth - 5) {
                control.SetDrawLeft(Add32(control.Left, dx));
                SpotX = x;
            }
            if (y > 5 && y < CreatedHeight - 5) {
                control.SetDrawTop(Add32(control.Top, dy));
                SpotY = y;
            }
            return;
        }
        [[fallthrough]];
    case TDragRule::Free:
        if (design) {
            control.SetDrawLeft(Add32(control.Left, dx));
            control.SetDrawTop(Add32(control.Top, dy));
            SpotX = x;
            SpotY = y;
            return;
        }
        if (x > 10 && x < screen.Right - 10) {
            control.SetDrawLeft(Add32(control.Left, dx));
            SpotX = x;
        }
        if (y > 10 && y < screen.Bottom - 10) {
            control.SetDrawTop(Add32(control.Top, dy));
            SpotY = y;
        }
        return;
    case TDragRule::Capped:
        control.SetDrawLeft(std::min(screen.Right - 60, Add32(control.Left, dx)));
        control.SetDrawTop(std::min(screen.Bottom - 60, Add32(control.Top, dy)));
        SpotX = x;
        SpotY = y;
        return;
    case TDragRule::Page:
        if (!game)
            return;
        if (x > 10 && x < screen.Right - 10) {
            control.SetLeft(Add32(control.Left, dx));
            SpotX = x;
        }
        if (y > 10 && y < screen.Bottom - 10) {
            control.SetTop(Add32(control.Top, dy));
            SpotY = y;
        }
        return;
    case TDragRule::InsideParent: {
        TDControl* parent = control.DParent;
        if (parent == nullptr)
            return;
        const int32_t left = Add32(control.Left, dx), top = Add32(control.Top, dy);
        // A step that would leave the parent moves the parent in design mode; the anchor stays,
        // since the pointer keeps its place relative to the moved parent.
        if (left > 0 && Add32(left, control.Width) < parent->Width) {
            control.SetLeft(left);
            SpotX = x;
        } else if (design) {
            parent->SetLeft(Add32(parent->Left, dx));
        }
        if (top > 0 && Add32(top, control.Height) < parent->Height) {
            control.SetTop(top);
            SpotY = y;
        } else if (design) {
            parent->SetTop(Add32(parent->Top, dy));
        }
        return;
    }
    case TDragRule::None: return;
    }
}

bool DesignHotKey(TDWinManager& manager, uint16_t key, TShiftState shift)
{
    TDControl* c = manager.Selected();
    if (c == nullptr || c->Name.find("FGUITEMP") != std::string::npos || c->Name == "DBottom")
        return false;
    if (key == VK_F2) {
        CodeProperty(TPropCode::GUI0410).Set(*c, TPropValue {int64_t(c->FaceIndex)});
        KeepCentred(*c);
        return true;
    }
    if ((shift & ssCtrl) == 0 || PositionIsComputed(*c))
        return false;
    switch (key) {
    case VK_UP: c->SetTop(Sub32(c->Top, 1)); return true;
    case VK_LEFT: c->SetLeft(Sub32(c->Left, 1)); return true;
    case VK_DOWN: c->SetTop(Add32(c->Top, 1)); return true;
    case VK_RIGHT: c->SetLeft(Add32(c->Left, 1)); return true;
    default: return false;
    }
}

} // namespace uiforge
