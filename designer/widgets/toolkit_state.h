#pragma once
// TToolkitState: everything the widget toolkit remembers between events (focus, capture, popup and
// modal slots, design mode, selection, the preview's size) and the bookkeeping of event dispatch.
// A window manager owns one; a control reaches it through its root (TDControl::Toolkit). The
// newest living state is the active one: it serves controls not (yet) under a window manager,
// code outside the controls and the dispatch scopes.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "designer/render/hge_types.h"
#include "designer/render/tick_source.h"
#include "designer/widgets/widget_log.h"

namespace uiforge {

class TDControl;
class TMouseCapturePort;
class TClipboardPort;

// The game client's text macros: the replacement of a macro name (upper case) and argument;
// nothing for a name the table does not know. The designer sets none, so macros vanish.
using TLabelMacroLookup = std::function<std::optional<std::string>(std::string_view name, std::string_view arg)>;

class TToolkitState {
public:
    TToolkitState();
    ~TToolkitState();
    TToolkitState(const TToolkitState&) = delete;
    TToolkitState& operator=(const TToolkitState&) = delete;

    // The newest living state; a program-wide one while none lives (tools that build layouts
    // without a window).
    static TToolkitState& Current();

    bool GDesignMode = false;
    bool GMarkedDesign = false;
    // A control made with a control owner joins the owner's children.
    bool GCreateAsChild = false;
    // The control last captured by a mouse-down: the one the designer edits.
    TDControl* GSelectedControl = nullptr;
    uint32_t GSelectedFrameColor = 0x00FF00;
    uint32_t GFrameColor = 0x0000FF;
    TDControl* GCaptureControl = nullptr;
    TDControl* GMouseFocusControl = nullptr;
    TDControl* GFocusedControl = nullptr;
    TDControl* GKeyDownControl = nullptr;
    TDControl* GMouseEntryControl = nullptr;
    TDControl* GPopupMenu = nullptr;
    TDControl* GPopupControl = nullptr;
    TDControl* GTopWindow = nullptr;
    // Modal windows, the topmost last.
    std::vector<TDControl*> GModalWindows;
    // The capture window (empty in the designer: only the toolkit's own capture applies).
    TMouseCapturePort* GMouseCapturePort = nullptr;
    TClipboardPort* GClipboardPort = nullptr;
    TLabelMacroLookup GLabelMacros;
    // The clock of animations, blinking and creation times (ToolkitTick).
    TTickSource Tick = &MonotonicTick;
    // Where corrections are logged (empty: standard error) and caught platform errors go (empty:
    // the log); see widget_log.h.
    TWidgetLogSink LogSink;
    TExceptionHandler ExceptionHandler;

    // The surface the interface is laid out on: 800 x 600 until the designer sets its preview's.
    int32_t ScreenWidth() const { return GScreenWidth; }
    int32_t ScreenHeight() const { return GScreenHeight; }
    TRect ScreenRect() const { return TRect {0, 0, GScreenWidth, GScreenHeight}; }
    void SetScreenSize(int32_t width, int32_t height);

    // Clears every slot that names the control.
    void Forget(TDControl* control);

private:
    friend class TDispatchScope;
    friend void FreeControl(TDControl* control);
    friend class TDControl;
    struct TFallback {};
    explicit TToolkitState(TFallback);
    void FlushPendingFrees();

    int32_t GScreenWidth = 800;
    int32_t GScreenHeight = 600;
    // Event dispatches running now; controls freed inside them wait in PendingFrees.
    int dispatchDepth_ = 0;
    std::vector<TDControl*> pendingFrees_;
    // Wheel events handed on through WheelDControl; a chain that comes back is cut.
    int wheelDepth_ = 0;
    bool registered_ = true;
};

// The active state, for code outside a control; inside one, TDControl::Toolkit.
inline TToolkitState& Toolkit()
{
    return TToolkitState::Current();
}

} // namespace uiforge
