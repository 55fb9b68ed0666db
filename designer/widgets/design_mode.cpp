#include "designer/widgets/design_mode.h"

#include <algorithm>

#include "designer/widgets/control_kinds.h"
#include "designer/widgets/d_control.h"
#include "designer/widgets/d_window.h"
#include "designer/widgets/d_win_manager.h"

namespace uiforge {

void TDesignTool::Hold(TDControl& control, int32_t x, int32_t y)
{
    subject_ = &control;
    spotX_ = x;
    spotY_ = y;
}

bool TDesignTool::Press(TDControl& control, int32_t x, int32_t y)
{
    // A handler of the press freed the control: it takes no capture.
    if (control.FreePending())
        return false;
    if (manager_.Capture() == nullptr && !control.IsBackground) {
        manager_.SetCapture(&control);
        Hold(control, x, y);
        downed_ = true;
        return true;
    }
    if (subject_ != &control)
        return false;
    Hold(control, x, y);
    return downed_;
}

void TDesignTool::PressWindow(TDControl& control, int32_t x, int32_t y)
{
    if (control.FreePending())
        return;
    if (TDControl* capture = manager_.Capture(); !control.IsBackground && (capture == nullptr || capture == &control)) {
        manager_.SetCapture(&control);
        Hold(control, x, y);
        downed_ = true;
    } else if (subject_ == &control) {
        Hold(control, x, y);
    }
}

bool TDesignTool::Move(TDControl& control, TShiftState shift, int32_t x, int32_t y)
{
    // The tool's manager is the control's: its slots are read directly, without the walk to the root.
    if (manager_.Capture() != &control)
        return subject_ == &control && downed_;
    // Captured another way: the drag starts here, without a jump.
    if (subject_ != &control)
        Hold(control, x, y);
    downed_ = control.HitTest(x, y);
    Step(control, shift, x, y);
    return downed_;
}

void TDesignTool::Release(TDControl& control)
{
    if (manager_.Capture() == &control)
        manager_.ReleaseCapture();
    if (subject_ == &control)
        downed_ = false;
}

void TDesignTool::Forget(const TDControl* control)
{
    if (subject_ == control) {
        subject_ = nullptr;
        downed_ = false;
    }
    std::erase_if(watched_, [control](const TWatched& w) { return w.Control == control; });
}

TDesignTool::TWatched TDesignTool::PlaceOf(const TDControl& control)
{
    return TWatched {&control, control.Left, control.Top, control.Width, control.Height};
}

void TDesignTool::Watch(const TDControl& control)
{
    for (const TWatched& w : watched_)
        if (w.Control == &control)
            return;
    watched_.push_back(PlaceOf(control));
}

void TDesignTool::BeginGesture()
{
    watched_.clear();
    if (TDControl* holder = manager_.Capture())
        Captured(*holder);
}

void TDesignTool::Captured(TDControl& control)
{
    Watch(control);
    if (control.DParent != nullptr)
        Watch(*control.DParent);
}

bool TDesignTool::GestureMoved() const
{
    for (const TWatched& w : watched_)
        if (!(PlaceOf(*w.Control) == w))
            return true;
    return false;
}

bool DesignDowned(const TDControl& control)
{
    TDWinManager* m = control.Manager();
    return m != nullptr && m->DesignTool().Downed(control);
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

void TDesignTool::StepWithin(TDControl& control, const TRect& screen, int32_t margin, bool anchored, int32_t x,
                             int32_t y, int32_t dx, int32_t dy)
{
    if (x > margin && x < screen.Right - margin) {
        const int32_t left = Add32(control.Left, dx);
        anchored ? control.SetLeft(left) : Set(control, TDControlFields::Left, left);
        spotX_ = x;
    }
    if (y > margin && y < screen.Bottom - margin) {
        const int32_t top = Add32(control.Top, dy);
        anchored ? control.SetTop(top) : Set(control, TDControlFields::Top, top);
        spotY_ = y;
    }
}

void TDesignTool::Step(TDControl& control, TShiftState shift, int32_t x, int32_t y)
{
    const bool design = manager_.DesignMode() || (manager_.MarkedDesign() && control.DesignMarked);
    if (design && PositionIsComputed(control))
        return;
    const TRect screen = manager_.ScreenRect();
    const bool game = control.Floating && (shift & ssLeft) != 0;
    const TDragRule rule = control.DragRule();
    if (!(design || game) || (x == spotX_ && y == spotY_) || rule == TDragRule::None)
        return;
    const int32_t dx = Sub32(x, spotX_), dy = Sub32(y, spotY_);
    switch (rule) {
    case TDragRule::Button:
        if (design && control.GUIMove(x, y, spotX_, spotY_))
            return;
        if (!design) {
            StepWithin(control, screen, 5, /*anchored=*/false, x, y, dx, dy);
            return;
        }
        [[fallthrough]];
    case TDragRule::Free:
        if (design) {
            Set(control, TDControlFields::Left, Add32(control.Left, dx));
            Set(control, TDControlFields::Top, Add32(control.Top, dy));
            spotX_ = x;
            spotY_ = y;
            return;
        }
        StepWithin(control, screen, 10, /*anchored=*/false, x, y, dx, dy);
        return;
    case TDragRule::Capped:
        Set(control, TDControlFields::Left, std::min(screen.Right - 60, Add32(control.Left, dx)));
        Set(control, TDControlFields::Top, std::min(screen.Bottom - 60, Add32(control.Top, dy)));
        spotX_ = x;
        spotY_ = y;
        return;
    case TDragRule::Page:
        if (game)
            StepWithin(control, screen, 10, /*anchored=*/true, x, y, dx, dy);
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
            spotX_ = x;
        } else if (design) {
            parent->SetLeft(Add32(parent->Left, dx));
        }
        if (top > 0 && Add32(top, control.Height) < parent->Height) {
            control.SetTop(top);
            spotY_ = y;
        } else if (design) {
            parent->SetTop(Add32(parent->Top, dy));
        }
        return;
    }
    case TDragRule::None: return;
    }
}

bool TDesignTool::Nudge(TNudgeKey key)
{
    TDControl* c = manager_.Selected();
    if (c == nullptr || c->Name.find("FGUITEMP") != std::string::npos || c->Name == "DBottom")
        return false;
    // A centred window's place is computed: the arrows leave it, a new size re-centres it.
    if (key != TNudgeKey::SizeToImage && PositionIsComputed(*c))
        return false;
    switch (key) {
    case TNudgeKey::Up: c->SetTop(Sub32(c->Top, 1)); break;
    case TNudgeKey::Left: c->SetLeft(Sub32(c->Left, 1)); break;
    case TNudgeKey::Down: c->SetTop(Add32(c->Top, 1)); break;
    case TNudgeKey::Right: c->SetLeft(Add32(c->Left, 1)); break;
    case TNudgeKey::SizeToImage:
        c->SetFaceImage(c->FaceIndex);
        KeepCentred(*c);
        break;
    }
    return true;
}

} // namespace uiforge
