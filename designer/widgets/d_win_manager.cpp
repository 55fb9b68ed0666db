/*
 * Routes pointer, key and paint events from the surface to a list of top-level windows, and keeps
 * the shared capture, focus, key-down and mouse-entry slots in state_. members_ holds every
 * control adopted here whose manager_ points back; windows_ lists the windows that are tried in
 * order for events and painted in order. While a control holds the capture, pointer events go only
 * to it, in its parent's coordinates, and the design tool sees press, move and release. Otherwise
 * the Deliver methods walk children from the end of the list to the start. A parent whose child
 * took an event still receives it in followed form. Controls queued in pendingFrees_ are deleted
 * when FlushPendingFrees runs.
 */
#include "designer/widgets/d_win_manager.h"

#include <algorithm>

#include "designer/render/dx_canvas.h"
#include "designer/widgets/d_control.h"

namespace uiforge {

namespace {

TDControl* At(const std::vector<TDControl*>& list, size_t i)
{
    // A list shortened by a handler during a walk yields null here instead of a read past its end.
    return i < list.size() ? list[i] : nullptr;
}

// A surface event as a control that is not top-level sees it: in its parent's coordinates.
TMouseEvent InParentOf(const TDControl& control, const TMouseEvent& e)
{
    TMouseEvent out = e;
    out.X = control.FromScreenX(e.X);
    out.Y = control.FromScreenY(e.Y);
    return out;
}

} // namespace

TDWinManager::TDWinManager() = default;

TDWinManager::~TDWinManager()
{
    // Pending controls are deleted first; members are only unlinked, not deleted.
    FlushPendingFrees();
    for (TDControl* c : members_) {
        if (c->manager_ == this)
            c->manager_ = nullptr;
    }
}

// Every slot in state_ that points at the control is cleared, so no later dispatch reaches it; its
// children and pendingFrees_ are left as they are.
void TDWinManager::Forget(TDControl* control)
{
    std::erase(windows_, control);
    if (control->manager_ == this) {
        std::erase(members_, control);
        control->manager_ = nullptr;
    }
    for (TDControl** slot : {&state_.GCaptureControl, &state_.GMouseFocusControl, &state_.GFocusedControl,
                             &state_.GMouseEntryControl, &state_.GKeyDownControl, &state_.GSelectedControl}) {
        if (*slot == control)
            *slot = nullptr;
    }
    designTool_.Forget(control);
}

void TDWinManager::ClearAll()
{
    // The windows still belong here; they only leave the list.
    windows_.clear();
}

void TDWinManager::Adopt(TDControl* root)
{
    // Null or an existing member is a no-op; a control of another manager first leaves it, which
    // also drops it from that manager's windows and slots.
    if (root == nullptr || root->manager_ == this)
        return;
    if (root->manager_ != nullptr)
        root->manager_->Forget(root);
    root->manager_ = this;
    members_.push_back(root);
    // A new member is fitted to the current screen at once.
    root->FollowSurface(ScreenRect());
}

void TDWinManager::AddWindow(TDControl* window, bool visible)
{
    if (window == nullptr)
        return;
    // The qualified call skips any SetVisible override. Only Adopt checks for repeats, so a window
    // added twice appears twice in windows_.
    window->TDControl::SetVisible(visible);
    Adopt(window);
    windows_.push_back(window);
}

void TDWinManager::SetScreenSize(int32_t width, int32_t height)
{
    state_.GScreenWidth = width;
    state_.GScreenHeight = height;
    // Every member follows the new screen, including those ClearAll took out of windows_.
    for (TDControl* root : members_)
        root->FollowSurface(ScreenRect());
}

void TDWinManager::SetCapture(TDControl* control)
{
    if (state_.GMouseCapturePort != nullptr)
        state_.GMouseCapturePort->SetCapture();
    state_.GCaptureControl = control;
    // Taking the capture also makes the control the selected one.
    state_.GSelectedControl = control;
    if (control != nullptr)
        designTool_.Captured(*control);
}

void TDWinManager::ReleaseCapture()
{
    if (state_.GMouseCapturePort != nullptr)
        state_.GMouseCapturePort->ReleaseCapture();
    // The selected control is kept after release.
    state_.GCaptureControl = nullptr;
}

void TDWinManager::TakeMouseFocus(TDControl* control)
{
    state_.GMouseFocusControl = control;
    // The old focus is dropped only if it has LoseFocusOnClick. A clicked control without KeyFocus
    // does not take it.
    if (TDControl* f = state_.GFocusedControl; f != nullptr && f != control && f->LoseFocusOnClick)
        ClearFocus();
    if (control != nullptr && control->KeyFocus)
        Focus(control);
}

void TDWinManager::Focus(TDControl* control)
{
    // Focusing the focused control again runs neither Leave nor Enter.
    if (state_.GFocusedControl == control)
        return;
    ClearFocus();
    if (control != nullptr)
        control->Enter();
    state_.GFocusedControl = control;
}

void TDWinManager::ClearFocus()
{
    // The control no longer holds the key focus while its leave step runs (a notice memo's
    // leave handler reads that).
    if (TDControl* old = std::exchange(state_.GFocusedControl, nullptr))
        old->Leave();
}

void TDWinManager::LeaveMouseEntry()
{
    // One entry control at a time: EnterMouseEntry is ignored until this has cleared the slot.
    TDControl* old = std::exchange(state_.GMouseEntryControl, nullptr);
    if (old == nullptr)
        return;
    old->SetIsMouseOut(true);
    if (old->OnMouseEntry)
        old->OnMouseEntry(old, TMouseEntry::msOut);
}

void TDWinManager::EnterMouseEntry(TDControl& control)
{
    if (state_.GMouseEntryControl != nullptr)
        return;
    state_.GMouseEntryControl = &control;
    control.SetIsMouseOut(false);
    if (control.OnMouseEntry)
        control.OnMouseEntry(&control, TMouseEntry::msIn);
}

void TDWinManager::SetTickSource(TTickSource source)
{
    // An empty source falls back to MonotonicTick.
    state_.Tick = source ? std::move(source) : TTickSource(&MonotonicTick);
}

void TDWinManager::FlushPendingFrees()
{
    // The loop repeats because deleting a control may queue more.
    while (!state_.pendingFrees_.empty()) {
        std::vector<TDControl*> batch;
        batch.swap(state_.pendingFrees_);
        for (TDControl* c : batch)
            delete c;
    }
}

template<class F> bool TDWinManager::FirstWindowTakes(F&& send)
{
    // Handlers may change the list while it is walked.
    for (size_t i = 0; i < windows_.size(); ++i) {
        // The first visible window whose handler returns true ends the walk.
        TDControl* w = At(windows_, i);
        if (w != nullptr && w->Visible && send(*w))
            return true;
    }
    return false;
}

bool TDWinManager::DeliverClick(TDControl& control, int32_t x, int32_t y, bool dblClick)
{
    // A control that decides the pointer itself takes a single click directly, without a hit test
    // or a child walk.
    if (!dblClick && control.DecidesPointer())
        return control.Click(x, y);
    // While another control holds the capture, nothing else takes the click.
    if (state_.GCaptureControl != nullptr && state_.GCaptureControl != &control)
        return false;
    if (state_.GCaptureControl != &control) {
        // Handlers may change the list while it is walked.
        const int32_t cx = Sub32(x, control.Left), cy = Sub32(y, control.Top);
        for (size_t i = control.Children.size(); i-- > 0;) {
            TDControl* child = At(control.Children, i);
            if (child != nullptr && child->Visible && DeliverClick(*child, cx, cy, dblClick))
                return true;
        }
        // A background control never takes a click itself, though its children may.
        if (control.IsBackground || !control.HitTest(x, y))
            return false;
    }
    // The capture holder takes the click without a hit test.
    if (dblClick)
        control.DblClick(x, y);
    else
        control.Click(x, y);
    return true;
}

bool TDWinManager::DeliverMouseMove(TDControl& control, const TMouseEvent& e)
{
    if (control.DecidesPointer())
        return control.MouseMove(e);
    // Handlers may change the list while it is walked.
    const TMouseEvent inside = e.ForChildren(control.Left, control.Top);
    for (size_t i = control.Children.size(); i-- > 0;) {
        TDControl* child = At(control.Children, i);
        if (child == nullptr || !child->Visible)
            continue;
        // A leaf answers for itself: no walk of its own (most controls a move passes are leaves).
        if (child->Children.empty() ? child->MouseMove(inside) : DeliverMouseMove(*child, inside))
            return control.MouseMove(e.Followed());
    }
    return control.MouseMove(e);
}

bool TDWinManager::DeliverMouseDown(TDControl& control, TMouseEvent& e)
{
    // Unlike move and up, a press is never handed whole to a control that decides the pointer; its
    // begin step always runs before the children.
    control.MouseDownBegins(e);
    TMouseEvent inside = e.ForChildren(control.Left, control.Top);
    for (size_t i = control.Children.size(); i-- > 0;) {
        TDControl* child = At(control.Children, i);
        if (child != nullptr && child->Visible && DeliverMouseDown(*child, inside)) {
            const TMouseEvent followed = e.Followed();
            if (control.PressRule() != TPressRule::None)
                designTool_.Press(control, followed);
            return control.MouseDown(followed);
        }
    }
    if (control.PressRule() == TPressRule::None) {
        // With no press rule the tool is skipped and the hit is marked -1, meaning not tested.
        e.Hit = -1;
        return control.MouseDown(e);
    }
    // One hit test serves the tool and the control; a point that misses a control that does not
    // hold the capture is nothing for the tool.
    e.Hit = control.HitTest(e.X, e.Y) ? 1 : 0;
    if (e.Hit != 0 || state_.GCaptureControl == &control)
        designTool_.Press(control, e);
    return control.MouseDown(e);
}

bool TDWinManager::DeliverMouseUp(TDControl& control, const TMouseEvent& e)
{
    if (control.DecidesPointer())
        return control.MouseUp(e);
    control.MouseUpBegins(e);
    const TMouseEvent inside = e.ForChildren(control.Left, control.Top);
    for (size_t i = control.Children.size(); i-- > 0;) {
        TDControl* child = At(control.Children, i);
        if (child != nullptr && child->Visible && DeliverMouseUp(*child, inside))
            return control.MouseUp(e.Followed());
    }
    return control.MouseUp(e);
}

bool TDWinManager::MouseMove(TShiftState shift, int32_t x, int32_t y)
{
    TDispatchScope scope(this);
    const TMouseEvent e {*this, TMouseButton::mbLeft, shift, x, y};
    if (TDControl* c = state_.GCaptureControl) {
        const TMouseEvent held = InParentOf(*c, e);
        designTool_.Move(*c, held);
        // The capture ends when the holder declines a move, unless a handler has already moved it
        // elsewhere.
        if (!DeliverMouseMove(*c, held) && state_.GCaptureControl == c)
            state_.GCaptureControl = nullptr;
        // A captured move is always reported as taken.
        return true;
    }
    return FirstWindowTakes([&](TDControl& w) { return DeliverMouseMove(w, e); });
}

bool TDWinManager::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y)
{
    TDispatchScope scope(this);
    const TMouseEvent e {*this, button, shift, x, y};
    if (TDControl* c = state_.GCaptureControl) {
        TMouseEvent held = InParentOf(*c, e);
        return DeliverMouseDown(*c, held);
    }
    return FirstWindowTakes([&](TDControl& w) {
        // Each window gets a fresh copy because DeliverMouseDown writes Hit into the event.
        TMouseEvent top = e;
        return DeliverMouseDown(w, top);
    });
}

bool TDWinManager::MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y)
{
    TDispatchScope scope(this);
    const TMouseEvent e {*this, button, shift, x, y};
    if (TDControl* c = state_.GCaptureControl) {
        // The holder still answers as the holder once the tool has ended its capture.
        TMouseEvent held = InParentOf(*c, e);
        held.Holder = c;
        // The tool ends its capture before the holder sees the release.
        designTool_.Release(*c);
        return DeliverMouseUp(*c, held);
    }
    FirstWindowTakes([&](TDControl& w) { return DeliverMouseUp(w, e); });
    // A release is reported as taken even when no window took it.
    return true;
}

bool TDWinManager::DblClick(int32_t x, int32_t y)
{
    TDispatchScope scope(this);
    if (TDControl* c = state_.GCaptureControl)
        return DeliverClick(*c, c->FromScreenX(x), c->FromScreenY(y), true);
    FirstWindowTakes([&](TDControl& w) { return DeliverClick(w, x, y, true); });
    return true;
}

bool TDWinManager::Click(int32_t x, int32_t y)
{
    TDispatchScope scope(this);
    if (TDControl* c = state_.GCaptureControl)
        return DeliverClick(*c, c->FromScreenX(x), c->FromScreenY(y), false);
    FirstWindowTakes([&](TDControl& w) { return DeliverClick(w, x, y, false); });
    return true;
}

bool TDWinManager::KeyPress(char& key)
{
    TDispatchScope scope(this);
    // Tab moves or drops focus first; the key is still delivered below.
    if (key == VK_TAB && state_.GFocusedControl != nullptr) {
        if (state_.GFocusedControl->UsableForKeys())
            state_.GFocusedControl->FocusNext();
        else
            ClearFocus();
    }
    // A control that took a key-down gets every press until the next key-up, and the press counts
    // as taken even if the control cannot use it.
    if (TDControl* k = state_.GKeyDownControl) {
        if (k->UsableForKeys())
            k->KeyPress(key);
        return true;
    }
    if (TDControl* f = state_.GFocusedControl) {
        if (f->UsableForKeys())
            return f->KeyPress(key);
        ClearFocus();
    }
    return false;
}

bool TDWinManager::KeyDown(uint16_t& key, TShiftState shift)
{
    TDispatchScope scope(this);
    bool result = false;
    if (TDControl* f = state_.GFocusedControl) {
        if (f->UsableForKeys()) {
            if (f->TakesKeyDown())
                state_.GKeyDownControl = f;
            result = f->KeyDown(key, shift);
        } else
            ClearFocus();
    }
    // Escape runs EscClose after the focused control's KeyDown, and EscClose's answer replaces
    // that control's.
    if (key == VK_ESCAPE)
        return EscClose();
    return result;
}

bool TDWinManager::KeyUp(uint16_t& key, TShiftState shift)
{
    TDispatchScope scope(this);
    bool result = false;
    if (TDControl* k = state_.GKeyDownControl) {
        if (k->UsableForKeys())
            k->KeyUp(key, shift);
        result = true;
    } else if (TDControl* f = state_.GFocusedControl) {
        if (f->UsableForKeys()) {
            result = f->KeyUp(key, shift);
        } else {
            ClearFocus();
        }
    }
    // Any key-up ends the key-down hold.
    state_.GKeyDownControl = nullptr;
    return result;
}

bool TDWinManager::EscClose()
{
    TDispatchScope scope(this);
    // The capture holder alone decides Escape.
    if (TDControl* c = state_.GCaptureControl)
        return c->EscClose();
    return FirstWindowTakes([](TDControl& w) { return w.EscClose(); });
}

void TDWinManager::DirectPaint(TDXDrawCanvas& canvas, const TRect& clip)
{
    TDispatchScope scope(this);
    // The canvas state returns when save leaves scope; windows are painted in list order, so later
    // ones cover earlier ones.
    TCanvasSave save(canvas);
    canvas.ClipTo(clip);
    for (size_t i = 0; i < windows_.size(); ++i) {
        TDControl* w = At(windows_, i);
        if (w != nullptr && w->Visible)
            w->DirectPaint(canvas, clip);
    }
}

} // namespace uiforge
