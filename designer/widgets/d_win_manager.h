#pragma once
// TDWinManager: the single entry point through which the render panel feeds mouse and key input
// to the widget tree and through which each frame is painted. It keeps the top-level windows and
// offers pointer input to the capture control before its list. It owns the toolkit state (focus,
// capture, selection, design mode, the screen size): the controls that belong to it reach that
// state through these operations only. The designer opens no popup menu, modal or top window
// through it, so those slots of the game's toolkit are not kept.
// Coordinates are surface coordinates.

#include <cstdint>
#include <utility>
#include <vector>

#include "designer/render/hge_types.h"
#include "designer/widgets/design_mode.h"
#include "designer/widgets/toolkit_state.h"
#include "designer/widgets/widget_types.h"

namespace uiforge {

class TDControl;
class TDXDrawCanvas;
struct TMouseEvent;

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

    // A top-level control that belongs to this manager without being one of its windows (a
    // layout built off-window, a window not shown yet): the controls under it reach this state.
    void Adopt(TDControl* root);
    // A destroyed control leaves the window list and every slot that names it.
    void Forget(TDControl* control);

    // ---- the surface ----
    int32_t ScreenWidth() const { return state_.GScreenWidth; }
    int32_t ScreenHeight() const { return state_.GScreenHeight; }
    TRect ScreenRect() const { return TRect {0, 0, state_.GScreenWidth, state_.GScreenHeight}; }
    void SetScreenSize(int32_t width, int32_t height);

    // ---- design mode and selection ----
    bool DesignMode() const { return state_.GDesignMode; }
    void SetDesignMode(bool value) { state_.GDesignMode = value; }
    // Only the controls marked for design show as in design mode.
    bool MarkedDesign() const { return state_.GMarkedDesign; }
    void SetMarkedDesign(bool value) { state_.GMarkedDesign = value; }
    // A control made with a control owner joins the owner's children.
    bool CreateAsChild() const { return state_.GCreateAsChild; }
    void SetCreateAsChild(bool value) { state_.GCreateAsChild = value; }
    // The control the designer edits: the last one captured by a mouse-down.
    TDControl* Selected() const { return state_.GSelectedControl; }
    void Select(TDControl* control) { state_.GSelectedControl = control; }
    uint32_t SelectedFrameColor() const { return state_.GSelectedFrameColor; }
    uint32_t FrameColor() const { return state_.GFrameColor; }

    // ---- capture and focus ----
    TDControl* Capture() const { return state_.GCaptureControl; }
    // Takes the capture for the control (the platform's capture too) and selects it.
    void SetCapture(TDControl* control);
    void ReleaseCapture();
    TDControl* MouseFocus() const { return state_.GMouseFocusControl; }
    // A press gives the control the mouse focus: a key focus that leaves on clicks elsewhere
    // leaves, and a control that takes the key focus with the mouse focus takes it.
    void TakeMouseFocus(TDControl* control);
    // The mouse focus goes back to `control` (nullptr: to no control) without touching the key focus.
    void ReturnMouseFocus(TDControl* control) { state_.GMouseFocusControl = control; }
    TDControl* Focused() const { return state_.GFocusedControl; }
    // The key focus moves to the control: the old one leaves, the new one enters.
    void Focus(TDControl* control);
    // The key focus leaves its control.
    void ClearFocus();
    // The key-focus control took a key down: its release and characters go to it.
    TDControl* KeyDownControl() const { return state_.GKeyDownControl; }
    void TakeKeyDown(TDControl* control) { state_.GKeyDownControl = control; }
    // The control under the pointer that was told the pointer entered it.
    TDControl* MouseEntry() const { return state_.GMouseEntryControl; }
    // The pointer leaves the mouse-entry control (it is told); then no control is it.
    void LeaveMouseEntry();
    // The pointer enters the control when no control is the mouse-entry control (it is told).
    void EnterMouseEntry(TDControl& control);

    // ---- the platform and the clock ----
    TMouseCapturePort* MouseCapturePort() const { return state_.GMouseCapturePort; }
    void SetMouseCapturePort(TMouseCapturePort* port) { state_.GMouseCapturePort = port; }
    TClipboardPort* ClipboardPort() const { return state_.GClipboardPort; }
    void SetClipboardPort(TClipboardPort* port) { state_.GClipboardPort = port; }
    const TLabelMacroLookup& LabelMacros() const { return state_.GLabelMacros; }
    void SetLabelMacros(TLabelMacroLookup macros) { state_.GLabelMacros = std::move(macros); }
    // The clock of animations, blinking and creation times (empty: the monotonic clock).
    uint32_t Tick() const { return state_.Tick(); }
    void SetTickSource(TTickSource source);

    // Design-mode editing (select, drag, nudge) over this manager's controls. It sees every press,
    // move and release before the controls do.
    TDesignTool& DesignTool() { return designTool_; }
    // The control is held down by the drag: pressed, and the pointer still on it.
    bool Downed(const TDControl& control) const { return designTool_.Downed(control); }

    // An event dispatch of this manager is running: controls freed now wait for its end.
    bool Dispatching() const { return state_.dispatchDepth_ > 0; }

private:
    // Offers an event at surface point (x, y) to the visible windows in list order until one
    // takes it; `send` gets the window and the point.
    template<class F> bool FirstWindowTakes(F&& send);
    // One hit test of a click or double click from `control` down, (x, y) in its parent's
    // coordinates, and the delivery to the control it lands on: the capture holder, else the
    // front-most visible child that takes it, else the control itself where the point hits it
    // (never a background). A control that decides about clicks itself gets them as they come.
    // True when a control took it.
    bool DeliverClick(TDControl& control, int32_t x, int32_t y, bool dblClick);
    // One walk of a move, press or release from `control` down, (x, y) in its parent's coordinates:
    // the visible children, the front one first, until one takes it, then the control itself
    // (its own handler, or its follow-up when a child took it). True when it was taken. A class
    // that decides without its children gets moves and releases as they come. A press reaches the
    // design tool before each handler it is offered to.
    bool DeliverMouseMove(TDControl& control, const TMouseEvent& e);
    // A press carries the control's own hit test (`Hit`), set here on the way: the event is the
    // walk's, shared by the siblings in turn.
    bool DeliverMouseDown(TDControl& control, TMouseEvent& e);
    // Every other control is told of a press or release before its children see it.
    bool DeliverMouseUp(TDControl& control, const TMouseEvent& e);

    friend class TDispatchScope;
    friend class TDControl;
    friend void FreeControl(TDControl* control);
    void FlushPendingFrees();
    void BeginDispatch() { ++state_.dispatchDepth_; }
    void EndDispatch()
    {
        if (--state_.dispatchDepth_ == 0)
            FlushPendingFrees();
    }
    void FreeLater(TDControl* control) { state_.pendingFrees_.push_back(control); }
    int& WheelDepth() { return state_.wheelDepth_; }

    TToolkitState state_;
    TDesignTool designTool_ {*this};
    std::vector<TDControl*> windows_;
    // Every top-level control that belongs here (the windows and the adopted ones).
    std::vector<TDControl*> members_;
};

} // namespace uiforge
