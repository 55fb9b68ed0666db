#pragma once
// TToolkitState: everything the widget toolkit remembers between events (focus, capture, design
// mode, selection, the preview's size) and the bookkeeping of event dispatch.
// It is the private record of one window manager (TDWinManager): controls and controllers reach
// it only through the operations of the manager they belong to.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "designer/render/hge_types.h"
#include "designer/render/tick_source.h"

namespace uiforge {

class TDControl;
class TMouseCapturePort;
class TClipboardPort;

// The game client's text macros: the replacement of a macro name (upper case) and argument;
// nothing for a name the table does not know. The designer sets none, so macros vanish.
using TLabelMacroLookup = std::function<std::optional<std::string>(std::string_view name, std::string_view arg)>;

// The surface of a layout that no window manager has set.
constexpr int32_t kDefaultScreenWidth = 800;
constexpr int32_t kDefaultScreenHeight = 600;

class TToolkitState {
    friend class TDWinManager;

    TToolkitState() = default;
    TToolkitState(const TToolkitState&) = delete;
    TToolkitState& operator=(const TToolkitState&) = delete;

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
    // The capture window (empty in the designer: only the toolkit's own capture applies).
    TMouseCapturePort* GMouseCapturePort = nullptr;
    TClipboardPort* GClipboardPort = nullptr;
    TLabelMacroLookup GLabelMacros;
    // The clock of animations, blinking and creation times.
    TTickSource Tick = &MonotonicTick;
    // The surface the interface is laid out on: 800 x 600 until the designer sets its preview's.
    int32_t GScreenWidth = kDefaultScreenWidth;
    int32_t GScreenHeight = kDefaultScreenHeight;
    // Event dispatches running now; controls freed inside them wait in pendingFrees_.
    int dispatchDepth_ = 0;
    std::vector<TDControl*> pendingFrees_;
    // Wheel events handed on through WheelDControl; a chain that comes back is cut.
    int wheelDepth_ = 0;
};

} // namespace uiforge
