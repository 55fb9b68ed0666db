#pragma once
// Design-mode editing: a press on a widget selects it (mouse capture), dragging moves it by one
// of the drag rules, mouse-up ends the capture; the designer's hot keys nudge the selection and
// size it to its face image. Widget classes hold a TDesignDrag and call it from their mouse
// operations with the rule their class uses.

#include <cstdint>
#include <functional>

#include "designer/widgets/widget_types.h"

namespace uiforge {

class TDControl;
class TDWinManager;

enum class TDragRule : uint8_t {
    Free, // windows, character preview cells, bottom-bar windows
    Button, // buttons and up-downs
    Capped, // labels, check boxes, images
    Page, // page controls
    InsideParent, // progress bars
    None, // grids, popup menus
};

// Replaces a button's design-mode drag: it must move the control and update the spot itself.
using TOnGUIMove = std::function<void(TDControl* sender, int32_t& x, int32_t& y, int32_t& spotX, int32_t& spotY)>;

class TDesignDrag {
public:
    explicit TDesignDrag(TDragRule rule) : rule_(rule) {}

    // After the class's MouseDown answered true: takes the capture when nobody holds it and the
    // control is not a background, and sets the anchor to the pointer.
    void Press(TDControl& control, int32_t x, int32_t y);
    // After the base MouseMove answered true while the control holds the capture: updates the
    // pressed flag from HitTest and takes one drag step.
    void Move(TDControl& control, TShiftState shift, int32_t x, int32_t y);
    // Mouse-up: ends the capture and clears the pressed flag (the selection stays).
    void Release(TDControl& control);

    TDragRule Rule() const { return rule_; }
    int32_t SpotX = 0;
    int32_t SpotY = 0;
    bool Downed = false;
    // Button rule: the surface size when the button was created.
    int32_t CreatedWidth = 0;
    int32_t CreatedHeight = 0;
    TOnGUIMove OnGUIMove;

private:
    void Step(TDControl& control, TShiftState shift, int32_t x, int32_t y);

    TDragRule rule_;
};

// A centred window (not inside a grouping window) is placed in the middle of its parent whenever
// its layout is applied, so its own position is computed: no drag, nudge or typed value can last.
bool PositionIsComputed(const TDControl& control);
// Puts such a window back in the middle of its parent (after its size changed); others stay.
void KeepCentred(TDControl& control);

// The designer's hot keys on the manager's selection (not on the grouping windows "FGUITEMP..." nor on
// "DBottom"): Ctrl+arrows move it by one pixel, F2 sizes it to its face image. True when the
// selection was changed (the inspector shows it again).
bool DesignHotKey(TDWinManager& manager, uint16_t key, TShiftState shift);

} // namespace uiforge
