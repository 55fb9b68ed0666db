#include "designer/widgets/d_win_manager.h"

#include <algorithm>

#include "designer/render/dx_canvas.h"
#include "designer/widgets/d_control.h"

namespace uiforge {

namespace {

// A slot is visible when it is set and its control is; a hidden one is cleared on the way.
TDControl* VisibleSlot(TDControl*& slot)
{
    if (slot != nullptr && !slot->Visible)
        slot = nullptr;
    return slot;
}

int32_t SX(const TDControl* c, int32_t x)
{
    return c->FromScreenX(x);
}
int32_t SY(const TDControl* c, int32_t y)
{
    return c->FromScreenY(y);
}

TDControl* At(const std::vector<TDControl*>& list, size_t i)
{
    return i < list.size() ? list[i] : nullptr;
}

} // namespace

TDWinManager::TDWinManager() = default;

TDWinManager::~TDWinManager()
{
    FlushPendingFrees();
    for (TDControl* c : members_) {
        if (c->manager_ == this)
            c->manager_ = nullptr;
    }
}

void TDWinManager::Forget(TDControl* control)
{
    std::erase(windows_, control);
    if (control->manager_ == this) {
        std::erase(members_, control);
        control->manager_ = nullptr;
    }
    for (TDControl** slot : {&state_.GCaptureControl, &state_.GMouseFocusControl, &state_.GFocusedControl,
                             &state_.GTopWindow, &state_.GPopupControl, &state_.GPopupMenu, &state_.GMouseEntryControl,
                             &state_.GKeyDownControl, &state_.GSelectedControl}) {
        if (*slot == control)
            *slot = nullptr;
    }
    std::erase(state_.GModalWindows, control);
    designTool_.Forget(control);
}

void TDWinManager::ClearAll()
{
    // The windows still belong here; they only leave the list.
    windows_.clear();
}

void TDWinManager::Adopt(TDControl* root)
{
    if (root == nullptr || root->manager_ == this)
        return;
    if (root->manager_ != nullptr)
        root->manager_->Forget(root);
    root->manager_ = this;
    members_.push_back(root);
    root->FollowSurface(ScreenRect());
}

void TDWinManager::AddWindow(TDControl* window, bool visible)
{
    if (window == nullptr)
        return;
    window->TDControl::SetVisible(visible);
    Adopt(window);
    windows_.push_back(window);
}

void TDWinManager::SetScreenSize(int32_t width, int32_t height)
{
    state_.GScreenWidth = width;
    state_.GScreenHeight = height;
    for (TDControl* root : members_)
        root->FollowSurface(ScreenRect());
}

void TDWinManager::SetCapture(TDControl* control)
{
    if (state_.GMouseCapturePort != nullptr)
        state_.GMouseCapturePort->SetCapture();
    state_.GCaptureControl = control;
    state_.GSelectedControl = control;
}

void TDWinManager::ReleaseCapture()
{
    if (state_.GMouseCapturePort != nullptr)
        state_.GMouseCapturePort->ReleaseCapture();
    state_.GCaptureControl = nullptr;
}

void TDWinManager::Focus(TDControl* control)
{
    if (state_.GFocusedControl == control)
        return;
    if (state_.GFocusedControl != nullptr)
        state_.GFocusedControl->Leave();
    if (control != nullptr)
        control->Enter();
    state_.GFocusedControl = control;
}

void TDWinManager::ClearFocus()
{
    if (state_.GFocusedControl != nullptr)
        state_.GFocusedControl->Leave();
    state_.GFocusedControl = nullptr;
}

void TDWinManager::SetTickSource(TTickSource source)
{
    state_.Tick = source ? std::move(source) : TTickSource(&MonotonicTick);
}

void TDWinManager::FlushPendingFrees()
{
    while (!state_.pendingFrees_.empty()) {
        std::vector<TDControl*> batch;
        batch.swap(state_.pendingFrees_);
        for (TDControl* c : batch)
            delete c;
    }
}

TDControl* TDWinManager::TopModal()
{
    std::vector<TDControl*>& modals = state_.GModalWindows;
    while (!modals.empty()) {
        TDControl* w = modals.back();
        if (w->Visible)
            return w;
        modals.pop_back();
    }
    return nullptr;
}

TDWinManager::TSlotTarget TDWinManager::SlotTarget(bool popupMenu, bool popupControl)
{
    if (popupMenu) {
        if (TDControl* m = VisibleSlot(state_.GPopupMenu))
            return {m, TSlot::PopupMenu};
    }
    if (TDControl* w = TopModal())
        return {w, TSlot::Modal};
    if (TDControl* t = VisibleSlot(state_.GTopWindow))
        return {t, TSlot::Top};
    if (popupControl) {
        if (TDControl* p = VisibleSlot(state_.GPopupControl))
            return {p, TSlot::PopupControl};
    }
    return {};
}

template<class F> bool TDWinManager::FirstWindowTakes(F&& send)
{
    // Handlers may change the list while it is walked.
    for (size_t i = 0; i < windows_.size(); ++i) {
        TDControl* w = At(windows_, i);
        if (w != nullptr && w->Visible && send(*w))
            return true;
    }
    return false;
}

bool TDWinManager::DeliverClick(TDControl& control, int32_t x, int32_t y, bool dblClick)
{
    if (!dblClick && control.DecidesPointer())
        return control.Click(x, y);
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
        if (control.IsBackground || !control.HitTest(x, y))
            return false;
    }
    if (dblClick)
        control.DblClick(x, y);
    else
        control.Click(x, y);
    return true;
}

bool TDWinManager::DeliverMouseMove(TDControl& control, TShiftState shift, int32_t x, int32_t y)
{
    if (control.DecidesPointer())
        return control.MouseMove(shift, x, y);
    // Handlers may change the list while it is walked.
    const int32_t cx = Sub32(x, control.Left), cy = Sub32(y, control.Top);
    for (size_t i = control.Children.size(); i-- > 0;) {
        TDControl* child = At(control.Children, i);
        if (child == nullptr || !child->Visible)
            continue;
        // A leaf answers for itself: no walk of its own (most controls a move passes are leaves).
        if (child->Children.empty() ? child->MouseMove(shift, cx, cy) : DeliverMouseMove(*child, shift, cx, cy))
            return control.ChildMouseMove(shift, x, y);
    }
    return control.MouseMove(shift, x, y);
}

bool TDWinManager::DeliverMouseDown(TDControl& control, TMouseButton button, TShiftState shift, int32_t x, int32_t y)
{
    control.MouseDownBegins(x, y);
    const int32_t cx = Sub32(x, control.Left), cy = Sub32(y, control.Top);
    for (size_t i = control.Children.size(); i-- > 0;) {
        TDControl* child = At(control.Children, i);
        if (child != nullptr && child->Visible && DeliverMouseDown(*child, button, shift, cx, cy))
            return control.ChildMouseDown(button, shift, x, y);
    }
    return control.MouseDown(button, shift, x, y);
}

bool TDWinManager::DeliverMouseUp(TDControl& control, TMouseButton button, TShiftState shift, int32_t x, int32_t y)
{
    if (control.DecidesPointer())
        return control.MouseUp(button, shift, x, y);
    control.MouseUpBegins();
    const int32_t cx = Sub32(x, control.Left), cy = Sub32(y, control.Top);
    for (size_t i = control.Children.size(); i-- > 0;) {
        TDControl* child = At(control.Children, i);
        if (child != nullptr && child->Visible && DeliverMouseUp(*child, button, shift, cx, cy))
            return control.ChildMouseUp(button, shift, x, y);
    }
    return control.MouseUp(button, shift, x, y);
}

bool TDWinManager::MouseMove(TShiftState shift, int32_t x, int32_t y)
{
    TDispatchScope scope(this);
    if (TDControl* s = SlotTarget(true, false).Control) {
        DeliverMouseMove(*s, shift, SX(s, x), SY(s, y));
        return true;
    }
    if (TDControl* c = state_.GCaptureControl) {
        if (!DeliverMouseMove(*c, shift, SX(c, x), SY(c, y)) && state_.GCaptureControl == c)
            state_.GCaptureControl = nullptr;
        return true;
    }
    return FirstWindowTakes([&](TDControl& w) { return DeliverMouseMove(w, shift, x, y); });
}

bool TDWinManager::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y)
{
    TDispatchScope scope(this);
    if (TDControl* s = SlotTarget(true, true).Control) {
        DeliverMouseDown(*s, button, shift, SX(s, x), SY(s, y));
        return true;
    }
    if (TDControl* c = state_.GCaptureControl)
        return DeliverMouseDown(*c, button, shift, SX(c, x), SY(c, y));
    return FirstWindowTakes([&](TDControl& w) { return DeliverMouseDown(w, button, shift, x, y); });
}

bool TDWinManager::MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y)
{
    TDispatchScope scope(this);
    if (const TSlotTarget s = SlotTarget(true, true); s.Control != nullptr) {
        const bool taken = DeliverMouseUp(*s.Control, button, shift, SX(s.Control, x), SY(s.Control, y));
        // A release outside an open popup closes it.
        if (s.Slot == TSlot::PopupMenu) {
            if (!taken) {
                s.Control->TDControl::SetVisible(false);
                state_.GPopupMenu = nullptr;
            }
            return true;
        }
        if (s.Slot == TSlot::PopupControl) {
            if (!taken) {
                s.Control->SetVisible(false);
                state_.GPopupControl = nullptr;
            }
            return true;
        }
        return taken;
    }
    if (TDControl* c = state_.GCaptureControl)
        return DeliverMouseUp(*c, button, shift, SX(c, x), SY(c, y));
    FirstWindowTakes([&](TDControl& w) { return DeliverMouseUp(w, button, shift, x, y); });
    return true;
}

bool TDWinManager::DblClick(int32_t x, int32_t y)
{
    TDispatchScope scope(this);
    if (TDControl* s = SlotTarget(false, false).Control)
        return DeliverClick(*s, SX(s, x), SY(s, y), true);
    if (TDControl* c = state_.GCaptureControl)
        return DeliverClick(*c, SX(c, x), SY(c, y), true);
    FirstWindowTakes([&](TDControl& w) { return DeliverClick(w, x, y, true); });
    return true;
}

bool TDWinManager::Click(int32_t x, int32_t y)
{
    TDispatchScope scope(this);
    bool result = true;
    std::vector<TDControl*>& modals = state_.GModalWindows;
    for (size_t i = modals.size(); i-- > 0;) {
        if (i >= modals.size())
            continue;
        TDControl* w = modals[i];
        if (!w->Visible) {
            modals.erase(modals.begin() + std::ptrdiff_t(i));
            continue;
        }
        if (DeliverClick(*w, SX(w, x), SY(w, y), false))
            return true;
        result = false;
    }
    if (TDControl* t = VisibleSlot(state_.GTopWindow)) {
        if (DeliverClick(*t, SX(t, x), SY(t, y), false))
            return true;
        result = false;
    }
    if (TDControl* p = VisibleSlot(state_.GPopupControl)) {
        DeliverClick(*p, SX(p, x), SY(p, y), false);
        return result;
    }
    if (TDControl* c = state_.GCaptureControl)
        return DeliverClick(*c, SX(c, x), SY(c, y), false);
    return FirstWindowTakes([&](TDControl& w) { return DeliverClick(w, x, y, false); }) || result;
}

bool TDWinManager::KeyPress(char& key)
{
    TDispatchScope scope(this);
    if (key == VK_TAB && state_.GFocusedControl != nullptr) {
        if (state_.GFocusedControl->UsableForKeys())
            state_.GFocusedControl->FocusNext();
        else
            ClearFocus();
    }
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
        if (f->UsableForKeys())
            result = f->KeyDown(key, shift);
        else
            ClearFocus();
    }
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
    state_.GKeyDownControl = nullptr;
    return result;
}

bool TDWinManager::EscClose()
{
    TDispatchScope scope(this);
    if (TDControl* m = VisibleSlot(state_.GPopupMenu)) {
        m->TDControl::SetVisible(false);
        state_.GPopupMenu = nullptr;
        return true;
    }
    if (TDControl* w = TopModal()) {
        w->SetVisible(false);
        std::erase(state_.GModalWindows, w);
        return true;
    }
    if (TDControl* t = VisibleSlot(state_.GTopWindow)) {
        t->SetVisible(false);
        state_.GTopWindow = nullptr;
        return true;
    }
    if (TDControl* p = VisibleSlot(state_.GPopupControl)) {
        p->SetVisible(false);
        state_.GPopupControl = nullptr;
        return true;
    }
    if (TDControl* c = state_.GCaptureControl)
        return c->EscClose();
    return FirstWindowTakes([](TDControl& w) { return w.EscClose(); });
}

void TDWinManager::DirectPaint(TDXDrawCanvas& canvas, const TRect& clip)
{
    TDispatchScope scope(this);
    TCanvasSave save(canvas);
    canvas.ClipTo(clip);
    TDControl* top = state_.GTopWindow;
    const bool topVisible = top != nullptr && top->Visible;
    TDControl* menu = state_.GPopupMenu != top ? state_.GPopupMenu : nullptr;
    const bool menuVisible = menu != nullptr && menu->Visible;
    if (menuVisible)
        menu->TDControl::SetVisible(false);
    for (size_t i = 0; i < windows_.size(); ++i) {
        TDControl* w = At(windows_, i);
        if (w != nullptr && w != top && w->Visible)
            w->DirectPaint(canvas, clip);
    }
    // Handlers may have freed the slot controls while the list painted.
    if (topVisible && state_.GTopWindow == top) {
        top->TDControl::SetVisible(true);
        top->DirectPaint(canvas, clip);
    }
    const std::vector<TDControl*> modals = state_.GModalWindows;
    for (TDControl* w : modals) {
        if (std::find(state_.GModalWindows.begin(), state_.GModalWindows.end(), w) != state_.GModalWindows.end() &&
            w->Visible)
            w->DirectPaint(canvas, clip);
    }
    if (menuVisible && state_.GPopupMenu == menu) {
        menu->TDControl::SetVisible(true);
        menu->DirectPaint(canvas, clip);
    }
}

} // namespace uiforge
