/*
 * Implements the design tool, which sees each press, move and release before the controls. A press
 * the control would take captures that control and records an anchor point. Moves of the captured
 * control step it by the pointer's travel from that anchor, under the control's drag rule. A
 * release gives up the capture. At a gesture's start the tool snapshots the captured control and
 * its parent, so GestureMoved can tell whether anything moved; it also nudges the selected control
 * from arrow keys. Centred windows keep a computed position: drags and nudges leave them, and a
 * resize re-centres them.
 */
#include "designer/widgets/design_mode.h"

#include <algorithm>

#include "designer/widgets/control_kinds.h"
#include "designer/widgets/d_bottom_windows.h"
#include "designer/widgets/d_control.h"
#include "designer/widgets/d_window.h"
#include "designer/widgets/d_win_manager.h"

namespace uiforge {

// The anchor (spotX_, spotY_) is the pointer position the next step measures from; each step that
// moves the control along an axis advances it.
void TDesignTool::Hold(TDControl& control, int32_t x, int32_t y)
{
    subject_ = &control;
    spotX_ = x;
    spotY_ = y;
}

namespace {

// The class's press takes the mouse: the base's answer (the capture holder, its parent or nobody
// may take a press; the point must hit unless the control holds the capture), and the class's
// own condition. A follow-up after a child took the press is always the class's to take.
bool PressTakes(TDControl& control, const TMouseEvent& e)
{
    // Most controls a press walk offers it to are not under the pointer: that answer comes first.
    if (!e.ChildTook) {
        const TDControl* capture = e.Manager.Capture();
        if (capture != &control) {
            if (capture != nullptr && capture != control.DParent)
                return false;
            // A non-negative e.Hit is this control's cached hit test (0 a miss, anything else a
            // hit); a negative one means none was set, so the test runs here.
            if (!(e.Hit >= 0 ? e.Hit != 0 : control.HitTest(e.X, e.Y)))
                return false;
        }
    }
    // Backgrounds and controls waiting to be freed never take a press, not even a follow-up. A
    // disabled control takes one only under the edit press rule.
    if (control.IsBackground || control.FreePending())
        return false;
    return control.Enabled || control.PressRule() == TPressRule::Edit;
}

} // namespace

void TDesignTool::Press(TDControl& control, const TMouseEvent& e)
{
    if (!PressTakes(control, e))
        return;
    const TDControl* capture = manager_.Capture();
    const TPressRule rule = control.PressRule();
    // With no capture, the control takes the capture (which also selects it) and becomes the drag
    // subject, anchored at the press. A capture holder is re-anchored the same way unless its rule
    // is Held. Under Held, or while another control holds the capture, only the current subject is
    // re-anchored.
    if (capture == nullptr || (capture == &control && rule != TPressRule::Held)) {
        manager_.SetCapture(&control);
        Hold(control, e.X, e.Y);
        downed_ = true;
    } else if (subject_ == &control) {
        Hold(control, e.X, e.Y);
    }
}

void TDesignTool::Move(TDControl& control, const TMouseEvent& e)
{
    // Only the capture holder moves, and never under the None press rule.
    if (control.PressRule() == TPressRule::None || manager_.Capture() != &control)
        return;
    // Captured another way: the drag starts here, without a jump.
    if (subject_ != &control)
        Hold(control, e.X, e.Y);
    // downed_ records whether the pointer is still over the control during the drag.
    downed_ = control.HitTest(e.X, e.Y);
    Step(control, e.Shift, e.X, e.Y);
}

void TDesignTool::Release(TDControl& control)
{
    if (control.PressRule() == TPressRule::None)
        return;
    // Only the holder releases the capture; the subject keeps its anchor but is no longer held
    // down.
    if (manager_.Capture() == &control)
        manager_.ReleaseCapture();
    if (subject_ == &control)
        downed_ = false;
}

void TDesignTool::Forget(const TDControl* control)
{
    // Clears every reference to a destroyed control, both the subject slot and any watched
    // snapshot, so GestureMoved never reads it.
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
    // A control gets at most one snapshot and the first one stays, so the place compared later is
    // the place at the gesture's start.
    for (const TWatched& w : watched_)
        if (w.Control == &control)
            return;
    watched_.push_back(PlaceOf(control));
}

void TDesignTool::BeginGesture()
{
    // Resets the snapshots, then watches the capture holder and its parent: the two controls a
    // step can move, since the InsideParent rule can move the parent.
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
    // Compares each snapshot with the control's current left, top, width and height, so a resize
    // counts as movement too.
    for (const TWatched& w : watched_)
        if (!(PlaceOf(*w.Control) == w))
            return true;
    return false;
}

bool DesignDowned(const TDControl& control)
{
    const TDWinManager* m = control.Manager();
    return m != nullptr && m->Downed(control);
}

bool PositionIsComputed(const TDControl& control)
{
    // True only for a window-kind control that has a parent, is a TDWindow with IsCenter set, and
    // whose parent's name lacks the grouping marker, the same rule SetCenter uses. The
    // dynamic_cast matters because other classes share the window kind.
    if (control.DParent == nullptr || control.ControlKind != ControlKinds::Window)
        return false;
    const auto* window = dynamic_cast<const TDWindow*>(&control);
    return window != nullptr && window->IsCenter && control.DParent->Name.find("FGUITEMP") == std::string::npos;
}

void KeepCentred(TDControl& control)
{
    if (!PositionIsComputed(control))
        return;
    // Re-centres from the current sizes through the setters: a parent 640 high and a control 200
    // high give Top 220.
    control.SetLeft(Sub32(control.DParent->Width, control.Width) / 2);
    control.SetTop(Sub32(control.DParent->Height, control.Height) / 2);
}

void TDesignTool::StepAnchored(TDControl& control, int32_t x, int32_t y, int32_t dx, int32_t dy)
{
    // Moves through SetLeft and SetTop rather than the raw field store, and always advances both
    // anchors.
    control.SetLeft(Add32(control.Left, dx));
    control.SetTop(Add32(control.Top, dy));
    spotX_ = x;
    spotY_ = y;
}

void TDesignTool::StepChatEdge(TDControl& control, int32_t y, int32_t dy)
{
    auto& chat = static_cast<TDChatBotGrid&>(control);
    // Drags the chat box's top edge while the bottom stays put. A pointer within kBottomZone of
    // the screen's bottom is ignored.
    if (y >= manager_.ScreenHeight() - TDChatBotGrid::kBottomZone)
        return;
    const int32_t top = control.Top, height = control.Height;
    int32_t newHeight = Sub32(height, dy);
    int32_t newTop = Add32(top, dy);
    // An in-range height follows the pointer. Out of range, the height clamps to MinChgH or
    // MaxChgH, and the anchor shifts by the top's clamped travel. Example: height 200, MinChgH 150
    // and dy 80 would give 120, so the height becomes 150 and the top and the anchor both move
    // down by 50. A box already at the limit does not move.
    if (newHeight >= chat.MinChgH && newHeight <= chat.MaxChgH) {
        spotY_ = y;
    } else if (dy > 0 && chat.MinChgH < height) {
        newHeight = chat.MinChgH;
        newTop = Add32(top, Sub32(height, chat.MinChgH));
        spotY_ = Add32(spotY_, Sub32(newTop, top));
    } else if (dy < 0 && chat.MaxChgH > height) {
        newHeight = chat.MaxChgH;
        newTop = Add32(top, Sub32(height, chat.MaxChgH));
        spotY_ = Add32(spotY_, Sub32(newTop, top));
    } else {
        return;
    }
    // grown is how far the top rose, positive when the box grew; the screen hears of it before the
    // top moves.
    const int32_t grown = Sub32(top, newTop);
    control.SetHeight(newHeight);
    if (chat.BackMChgTop)
        chat.BackMChgTop(grown, true);
    control.SetTop(newTop);
}

void TDesignTool::StepWithin(TDControl& control, const TRect& bounds, int32_t margin, bool anchored, int32_t x,
                             int32_t y, int32_t dx, int32_t dy)
{
    // An axis moves only while the pointer stays more than margin inside bounds. A refused axis
    // keeps its anchor, so the travel builds up and applies in full once the pointer is back
    // inside. The 64-bit sums keep bounds plus margin from overflowing.
    if (int64_t(bounds.Left) + margin < x && x < int64_t(bounds.Right) - margin) {
        const int32_t left = Add32(control.Left, dx);
        anchored ? control.SetLeft(left) : Set(control, TDControlFields::Left, left);
        spotX_ = x;
    }
    if (int64_t(bounds.Top) + margin < y && y < int64_t(bounds.Bottom) - margin) {
        const int32_t top = Add32(control.Top, dy);
        anchored ? control.SetTop(top) : Set(control, TDControlFields::Top, top);
        spotY_ = y;
    }
}

void TDesignTool::Step(TDControl& control, TShiftState shift, int32_t x, int32_t y)
{
    // Design applies in design mode, or to a design-marked control when only marked controls are
    // in design mode.
    const bool design = manager_.DesignMode() || (manager_.MarkedDesign() && control.DesignMarked);
    if (design && PositionIsComputed(control))
        return;
    const TRect screen = manager_.ScreenRect();
    const TDragRule rule = control.DragRule();
    // The chat box whose height the player may change follows without the left button.
    const bool game = (control.Floating && (shift & ssLeft) != 0) ||
                      (rule == TDragRule::ChatEdge && static_cast<TDChatBotGrid&>(control).CanMove);
    // With neither a design nor a game drag, with no pointer travel, or under the None rule,
    // nothing moves. Otherwise the rule turns dx and dy, the travel since the anchor, into a step.
    if (!(design || game) || (x == spotX_ && y == spotY_) || rule == TDragRule::None)
        return;
    const int32_t dx = Sub32(x, spotX_), dy = Sub32(y, spotY_);
    switch (rule) {
    case TDragRule::Button:
        // In design, a GUIMove that returns true handles the step itself; any other design drag
        // falls through to the free rule, while a game drag stays 5 pixels inside the screen.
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
        // Moves in both modes with no lower bound, but Left and Top stay at least 60 pixels short
        // of the screen's right and bottom edges.
        Set(control, TDControlFields::Left, std::min(screen.Right - 60, Add32(control.Left, dx)));
        Set(control, TDControlFields::Top, std::min(screen.Bottom - 60, Add32(control.Top, dy)));
        spotX_ = x;
        spotY_ = y;
        return;
    case TDragRule::Page:
        // Moves only when the game condition holds, even in design mode.
        if (game)
            StepWithin(control, screen, 10, /*anchored=*/true, x, y, dx, dy);
        return;
    case TDragRule::InsideParent: {
        TDControl* parent = control.DParent;
        if (parent == nullptr)
            return;
        // The child moves only while it stays strictly inside its parent: left above 0 and right
        // edge below the parent's width, and the same for top and height.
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
    case TDragRule::Anchored:
        // A design drag moves through the setters without limits; a game drag stays 5 pixels
        // inside the control's own drag bounds.
        if (design) {
            StepAnchored(control, x, y, dx, dy);
            return;
        }
        StepWithin(control, control.DragBounds(), 5, /*anchored=*/true, x, y, dx, dy);
        return;
    case TDragRule::Panel:
        if (design)
            StepAnchored(control, x, y, dx, dy);
        else
            StepWithin(control, screen, 10, /*anchored=*/true, x, y, dx, dy);
        return;
    case TDragRule::Bar:
        // The designer never drags the bar; the player's drag works in design mode too.
        if (control.Floating && (shift & ssLeft) != 0)
            StepWithin(control, screen, 10, /*anchored=*/false, x, y, dx, dy);
        return;
    case TDragRule::ChatEdge:
        if (design) {
            // The screen moves the box's contents first.
            auto& chat = static_cast<TDChatBotGrid&>(control);
            if (chat.BackMChgTop)
                chat.BackMChgTop(-dy, false);
            StepAnchored(control, x, y, dx, dy);
            return;
        }
        StepChatEdge(control, y, dy);
        return;
    case TDragRule::None: return;
    }
}

bool TDesignTool::Nudge(TNudgeKey key)
{
    // Acts on the selected control and refuses grouping windows and the control named DBottom.
    // Returns whether the key was used.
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
        // Reapplies the current face image, then re-centres a centred window for its new size.
        c->SetFaceImage(c->FaceIndex);
        KeepCentred(*c);
        break;
    }
    return true;
}

} // namespace uiforge
