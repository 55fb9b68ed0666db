#pragma once
// TDWinManager: the single entry point through which the render panel feeds mouse and key input
// to the widget tree and through which each frame is painted. It keeps the top-level windows and
// consults the toolkit's slots (popup menu, modal windows, top window, popup control, capture,
// focus) in a fixed order before its list. It owns the toolkit state that the controls under it
// reach through their root. Coordinates are surface coordinates.

#include <cstdint>
#include <vector>

#include "designer/render/hge_types.h"
#include "designer/widgets/toolkit_state.h"
#include "designer/widgets/widget_types.h"

namespace uiforge {

class TDControl;
class TDXDrawCanvas;

class TDWinManager {
public:
    TDWinManager();
    ~TDWinManager();
    TDWinManager(const TDWinManager&) = delete;
    TDWinManager& operator=(const TDWinManager&) = delete;

    void ClearAll();
    void AddWindow(TDControl* window, bool visible);
    const std::vector<TDControl*>& Windows() const { return windows_; }

    bool MouseMove(TShiftState shift, int32_t x, int32_t y);
    bool MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y);
    bool MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y);
    bool DblClick(int32_t x, int32_t y);
    bool Click(int32_t x, int32_t y);
    bool KeyPress(char& key);
    bool KeyDown(uint16_t& key, TShiftState shift);
    bool KeyUp(uint16_t& key, TShiftState shift);
    bool EscClose();
    // Paints everything onto the canvas, cut to `clip`.
    void DirectPaint(TDXDrawCanvas& canvas, const TRect& clip);

    TToolkitState& State() { return state_; }
    const TToolkitState& State() const { return state_; }
    // A destroyed control leaves the window list.
    void Forget(TDControl* control);

private:
    // The slot control a pointer event goes to before the window list, in the toolkit's order;
    // `popupMenu` and `popupControl` tell whether the event consults those slots.
    enum class TSlot { None, PopupMenu, Modal, Top, PopupControl };
    struct TSlotTarget {
        TDControl* Control = nullptr;
        TSlot Slot = TSlot::None;
    };
    TSlotTarget SlotTarget(bool popupMenu, bool popupControl);
    // The topmost visible modal window; hidden ones met on the way leave the list.
    TDControl* TopModal();
    // Offers an event at surface point (x, y) to the visible windows in list order until one
    // takes it; `send` gets the window and the point.
    template<class F> bool FirstWindowTakes(F&& send);

    TToolkitState state_;
    std::vector<TDControl*> windows_;
};

} // namespace uiforge
