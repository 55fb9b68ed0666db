#pragma once
// Design-mode editing as one tool over the controls of a window manager: a press on a widget
// selects it (mouse capture), dragging moves it by the drag rule of its class (TDControl::DragRule),
// mouse-up ends the capture; the designer's shortcuts nudge the selection and size it to its face
// image. The same tool drags floating widgets in game mode. The window manager hands it every
// press, move and release before any control sees the event; a class only says how a press takes
// the mouse (TPressRule) and how it is dragged (TDragRule). One drag runs at a time, the capture
// holder's.

#include <cstdint>
#include <functional>
#include <vector>

#include "designer/widgets/widget_types.h"

namespace uiforge {

class TDControl;
class TDWinManager;
struct TMouseEvent;

enum class TDragRule : uint8_t {
    Free, // windows, character preview cells, nine-slice windows
    Button, // buttons and up-downs
    Capped, // labels, check boxes, images, edits
    Page, // page controls
    InsideParent, // progress bars
    Anchored, // blood cells and bars: through the position setters, in the game within their drag bounds
    Panel, // bottom-bar panels and bound windows: through the position setters
    Bar, // the bottom bar: only the player drags it
    ChatEdge, // the chat box: moved in design mode, its top edge dragged in the game
    None, // grids, popup menus
};

// How a press takes the mouse for the drag. The classes that capture for their own reasons (a
// grid's cell, a memo's text selection) keep None.
enum class TPressRule : uint8_t {
    None,
    Held, // an enabled control takes the capture when nobody holds it
    Window, // as Held; a press on the holder takes it again (and selects it again)
    Edit, // as Window, enabled or not
};

// Replaces a button's design-mode drag: it must move the control and update the spot itself.
using TOnGUIMove = std::function<void(TDControl* sender, int32_t& x, int32_t& y, int32_t& spotX, int32_t& spotY)>;

// The designer's shortcuts on the selection.
enum class TNudgeKey { Up, Left, Down, Right, SizeToImage };

class TDesignTool {
public:
    explicit TDesignTool(TDWinManager& manager) : manager_(manager) {}
    TDesignTool(const TDesignTool&) = delete;
    TDesignTool& operator=(const TDesignTool&) = delete;

    // A press on its way to the control (its own answer, or its follow-up after a child took the
    // press), before the control sees it: when the class's press would take it, the control takes
    // the capture by its press rule (which selects it) and the drag is anchored at the pointer.
    void Press(TDControl& control, const TMouseEvent& e);
    // A move on its way to the capture holder: whether the pointer is on it, and one drag step.
    void Move(TDControl& control, const TMouseEvent& e);
    // A release on its way to the capture holder: the capture ends (the selection stays).
    void Release(TDControl& control);

    // Ctrl+arrows move the selection by one pixel, F2 sizes it to its face image; never the
    // grouping windows ("FGUITEMP...") nor "DBottom", and a computed place stays. True when the
    // selection changed.
    bool Nudge(TNudgeKey key);

    // The control is held down by the drag (pressed, and the pointer still on it).
    bool Downed(const TDControl& control) const { return subject_ == &control && downed_; }

    // A destroyed control is no longer dragged.
    void Forget(const TDControl* control);

    // A press-to-release gesture on the preview: the controls that take the capture during it are
    // watched (with the parent a progress bar may drag), so the release can tell whether the drag
    // moved or sized one of them. Starting a gesture forgets the last one; the control that holds
    // the capture now is watched from here.
    void BeginGesture();
    bool GestureMoved() const;
    // The manager's capture went to the control.
    void Captured(TDControl& control);

private:
    // Makes the control the one being dragged, anchored at (x, y).
    void Hold(TDControl& control, int32_t x, int32_t y);
    void Step(TDControl& control, TShiftState shift, int32_t x, int32_t y);
    // Both axes by the delta through the position setters (which keep the anchor point).
    void StepAnchored(TDControl& control, int32_t x, int32_t y, int32_t dx, int32_t dy);
    // The chat box in the game: its bottom edge stays, its top edge follows the pointer.
    void StepChatEdge(TDControl& control, int32_t y, int32_t dy);
    // A player's drag step: each axis follows the pointer only while it stays `margin` inside
    // `bounds`; `anchored` moves through the anchor-keeping setters.
    void StepWithin(TDControl& control, const TRect& bounds, int32_t margin, bool anchored, int32_t x, int32_t y,
                    int32_t dx, int32_t dy);

    // Where a watched control stood when the gesture met it.
    struct TWatched {
        const TDControl* Control;
        int32_t Left, Top, Width, Height;
        bool operator==(const TWatched&) const = default;
    };
    static TWatched PlaceOf(const TDControl& control);
    void Watch(const TDControl& control);

    TDWinManager& manager_;
    std::vector<TWatched> watched_;
    TDControl* subject_ = nullptr;
    int32_t spotX_ = 0;
    int32_t spotY_ = 0;
    bool downed_ = false;
};

// The control is held down by its manager's design tool (false for a control of no manager).
bool DesignDowned(const TDControl& control);

// A centred window (not inside a grouping window) is placed in the middle of its parent whenever
// its layout is applied, so its own position is computed: no drag, nudge or typed value can last.
bool PositionIsComputed(const TDControl& control);
// Puts such a window back in the middle of its parent (after its size changed); others stay.
void KeepCentred(TDControl& control);

} // namespace uiforge
