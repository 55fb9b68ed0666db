#include "designer/widgets/d_win_manager.h"

#include <algorithm>

#include "designer/render/dx_canvas.h"
#include "designer/widgets/d_control.h"

namespace uiforge {

namespace {

std::vector<TDWinManager*> gManagers;

// A slot is visible when it is set and its control is; a hidden one is cleared on the way.
TDControl* VisibleSlot(TDControl*& slot)
{
    if (slot != nullptr && !slot->Visible)
        slot = nullptr;
    return slot;
}

// The topmost visible modal window; hidden ones met on the way leave the list.
TDControl* TopModal()
{
    while (!GModalWindows.empty()) {
        TDControl* w = GModalWindows.back();
        if (w->Visible)
            return w;
        GModalWindows.pop_back();
    }
    return nullptr;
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

TDWinManager::TDWinManager()
{
    GCaptureControl = nullptr;
    GMouseFocusControl = nullptr;
    GFocusedControl = nullptr;
    GMouseEntryControl = nullptr;
    GTopWindow = nullptr;
    gManagers.push_back(this);
}

TDWinManager::~TDWinManager()
{
    std::erase(gManagers, this);
}

void TDWinManager::ForgetControl(TDControl* control)
{
    for (TDWinManager* m : gManagers)
        std::erase(m->windows_, control);
}

void TDWinManager::ClearAll()
{
    windows_.clear();
}

void TDWinManager::AddWindow(TDControl* window, bool visible)
{
    if (window == nullptr)
        return;
    window->TDControl::SetVisible(visible);
    windows_.push_back(window);
}

bool TDWinManager::MouseMove(TShiftState shift, int32_t x, int32_t y)
{
    TDispatchScope scope;
    if (TDControl* m = VisibleSlot(GPopupMenu)) {
        m->MouseMove(shift, SX(m, x), SY(m, y));
        return true;
    }
    if (TDControl* w = TopModal()) {
        w->MouseMove(shift, SX(w, x), SY(w, y));
        return true;
    }
    if (TDControl* t = VisibleSlot(GTopWindow)) {
        t->MouseMove(shift, SX(t, x), SY(t, y));
        return true;
    }
    if (TDControl* c = GCaptureControl) {
        if (!c->MouseMove(shift, SX(c, x), SY(c, y)) && GCaptureControl == c)
            GCaptureControl = nullptr;
        return true;
    }
    for (size_t i = 0; i < windows_.size(); ++i) {
        TDControl* w = At(windows_, i);
        if (w != nullptr && w->Visible && w->MouseMove(shift, x, y))
            return true;
    }
    return false;
}

bool TDWinManager::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y)
{
    TDispatchScope scope;
    if (TDControl* m = VisibleSlot(GPopupMenu)) {
        m->MouseDown(button, shift, SX(m, x), SY(m, y));
        return true;
    }
    if (TDControl* w = TopModal()) {
        w->MouseDown(button, shift, SX(w, x), SY(w, y));
        return true;
    }
    if (TDControl* t = VisibleSlot(GTopWindow)) {
        t->MouseDown(button, shift, SX(t, x), SY(t, y));
        return true;
    }
    if (TDControl* p = VisibleSlot(GPopupControl)) {
        p->MouseDown(button, shift, SX(p, x), SY(p, y));
        return true;
    }
    if (TDControl* c = GCaptureControl)
        return c->MouseDown(button, shift, SX(c, x), SY(c, y));
    for (size_t i = 0; i < windows_.size(); ++i) {
        TDControl* w = At(windows_, i);
        if (w != nullptr && w->Visible && w->MouseDown(button, shift, x, y))
            return true;
    }
    return false;
}

bool TDWinManager::MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y)
{
    TDispatchScope scope;
    if (TDControl* m = VisibleSlot(GPopupMenu)) {
        if (!m->MouseUp(button, shift, SX(m, x), SY(m, y))) {
            m->TDControl::SetVisible(false);
            GPopupMenu = nullptr;
        }
        return true;
    }
    if (TDControl* w = TopModal())
        return w->MouseUp(button, shift, SX(w, x), SY(w, y));
    if (TDControl* t = VisibleSlot(GTopWindow))
        return t->MouseUp(button, shift, SX(t, x), SY(t, y));
    if (TDControl* p = VisibleSlot(GPopupControl)) {
        if (!p->MouseUp(button, shift, SX(p, x), SY(p, y))) {
            p->SetVisible(false);
            GPopupControl = nullptr;
        }
        return true;
    }
    if (TDControl* c = GCaptureControl)
        return c->MouseUp(button, shift, SX(c, x), SY(c, y));
    for (size_t i = 0; i < windows_.size(); ++i) {
        TDControl* w = At(windows_, i);
        if (w != nullptr && w->Visible && w->MouseUp(button, shift, x, y))
            break;
    }
    return true;
}

bool TDWinManager::DblClick(int32_t x, int32_t y)
{
    TDispatchScope scope;
    if (TDControl* w = TopModal())
        return w->DblClick(SX(w, x), SY(w, y));
    if (TDControl* t = VisibleSlot(GTopWindow))
        return t->DblClick(SX(t, x), SY(t, y));
    if (TDControl* c = GCaptureControl)
        return c->DblClick(SX(c, x), SY(c, y));
    for (size_t i = 0; i < windows_.size(); ++i) {
        TDControl* w = At(windows_, i);
        if (w != nullptr && w->Visible && w->DblClick(x, y))
            break;
    }
    return true;
}

bool TDWinManager::Click(int32_t x, int32_t y)
{
    TDispatchScope scope;
    bool result = true;
    for (size_t i = GModalWindows.size(); i-- > 0;) {
        if (i >= GModalWindows.size())
            continue;
        TDControl* w = GModalWindows[i];
        if (!w->Visible) {
            GModalWindows.erase(GModalWindows.begin() + std::ptrdiff_t(i));
            continue;
        }
        if (w->Click(SX(w, x), SY(w, y)))
            return true;
        result = false;
    }
    if (TDControl* t = VisibleSlot(GTopWindow)) {
        if (t->Click(SX(t, x), SY(t, y)))
            return true;
        result = false;
    }
    if (TDControl* p = VisibleSlot(GPopupControl)) {
        p->Click(SX(p, x), SY(p, y));
        return result;
    }
    if (TDControl* c = GCaptureControl)
        return c->Click(SX(c, x), SY(c, y));
    for (size_t i = 0; i < windows_.size(); ++i) {
        TDControl* w = At(windows_, i);
        if (w != nullptr && w->Visible && w->Click(x, y))
            return true;
    }
    return result;
}

bool TDWinManager::KeyPress(char& key)
{
    TDispatchScope scope;
    if (key == VK_TAB && GFocusedControl != nullptr) {
        if (GFocusedControl->UsableForKeys())
            GFocusedControl->FocusNext();
        else
            TDControl::ClearFocus();
    }
    if (TDControl* k = GKeyDownControl) {
        if (k->UsableForKeys())
            k->KeyPress(key);
        return true;
    }
    if (TDControl* f = GFocusedControl) {
        if (f->UsableForKeys())
            return f->KeyPress(key);
        TDControl::ClearFocus();
    }
    return false;
}

bool TDWinManager::KeyDown(uint16_t& key, TShiftState shift)
{
    TDispatchScope scope;
    bool result = false;
    if (TDControl* f = GFocusedControl) {
        if (f->UsableForKeys())
            result = f->KeyDown(key, shift);
        else
            TDControl::ClearFocus();
    }
    if (key == VK_ESCAPE)
        return EscClose();
    return result;
}

bool TDWinManager::KeyUp(uint16_t& key, TShiftState shift)
{
    TDispatchScope scope;
    bool result = false;
    if (TDControl* k = GKeyDownControl) {
        if (k->UsableForKeys())
            k->KeyUp(key, shift);
        result = true;
    } else if (TDControl* f = GFocusedControl) {
        if (f->UsableForKeys()) {
            result = f->KeyUp(key, shift);
        } else {
            TDControl::ClearFocus();
        }
    }
    GKeyDownControl = nullptr;
    return result;
}

bool TDWinManager::EscClose()
{
    TDispatchScope scope;
    if (TDControl* m = VisibleSlot(GPopupMenu)) {
        m->TDControl::SetVisible(false);
        GPopupMenu = nullptr;
        return true;
    }
    if (TDControl* w = TopModal()) {
        w->SetVisible(false);
        std::erase(GModalWindows, w);
        return true;
    }
    if (TDControl* t = VisibleSlot(GTopWindow)) {
        t->SetVisible(false);
        GTopWindow = nullptr;
        return true;
    }
    if (TDControl* p = VisibleSlot(GPopupControl)) {
        p->SetVisible(false);
        GPopupControl = nullptr;
        return true;
    }
    if (TDControl* c = GCaptureControl)
        return c->EscClose();
    for (size_t i = 0; i < windows_.size(); ++i) {
        TDControl* w = At(windows_, i);
        if (w != nullptr && w->Visible && w->EscClose())
            return true;
    }
    return false;
}

void TDWinManager::DirectPaint(TDXDrawCanvas& canvas, const TRect& clip)
{
    TDispatchScope scope;
    TCanvasSave save(canvas);
    canvas.ClipTo(clip);
    TDControl* top = GTopWindow;
    const bool topVisible = top != nullptr && top->Visible;
    TDControl* menu = GPopupMenu != top ? GPopupMenu : nullptr;
    const bool menuVisible = menu != nullptr && menu->Visible;
    if (menuVisible)
        menu->TDControl::SetVisible(false);
    for (size_t i = 0; i < windows_.size(); ++i) {
        TDControl* w = At(windows_, i);
        if (w != nullptr && w != top && w->Visible)
            w->DirectPaint(canvas, clip);
    }
    // Handlers may have freed the slot controls while the list painted.
    if (topVisible && GTopWindow == top) {
        top->TDControl::SetVisible(true);
        top->DirectPaint(canvas, clip);
    }
    const std::vector<TDControl*> modals = GModalWindows;
    for (TDControl* w : modals) {
        if (std::find(GModalWindows.begin(), GModalWindows.end(), w) != GModalWindows.end() && w->Visible)
            w->DirectPaint(canvas, clip);
    }
    if (menuVisible && GPopupMenu == menu) {
        menu->TDControl::SetVisible(true);
        menu->DirectPaint(canvas, clip);
    }
}

} // namespace uiforge
