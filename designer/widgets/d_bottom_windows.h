#pragma once
// The widgets of the game client's main bottom bar: the bar itself (TDBottom, owner of a left and
// a right panel), its panels (TDBotWindow), windows bound to one part of the bar (TDBotBelWindow)
// and the chat-box frame (TDChatBotGrid) whose top edge the player drags to resize it. They hold
// the anchoring settings; the bottom-bar screen turns them into positions.

#include <cstdint>
#include <functional>

#include "designer/widgets/d_control.h"

namespace uiforge {

using TBackCallCenter = std::function<void(TDControl* sender, bool value)>;
using TBackMChgTop = std::function<void(int32_t value, bool inGame)>;

// The fields of the bar windows, in the columns of UIFORGE_TDCONTROL_FIELDS (d_control.h). The
// anchoring flags are plain stores; GUI3000, GUI1210 and GUI1220 and the layout apply go through the
// classes' SetCenter, SetFixBottom and SetFixRight.
// clang-format off
#define UIFORGE_TDBARWINDOWBASE_FIELDS(F)                                                                             \
    F(EscExit,     bool,    false, Plain, SetEscExit,     NoSlot,            (),        "EscExit")     \
    F(FDownX,      int32_t, 0,     Plain, SetFDownX,      NoSlot,            (),        "")            \
    F(FDownY,      int32_t, 0,     Plain, SetFDownY,      NoSlot,            (),        "")            \
    F(IsCenter,    bool,    false, Plain, SetIsCenter,    Kind(IsCenter),    (GUI3000), "IsCenter")    \
    /* anchoring of the panels, bound windows and the chat box (the bar has none) */                                 \
    F(boFixBottom, bool,    false, Plain, SetboFixBottom, Kind(boFixBottom), (GUI1210), "boFixBottom") \
    F(boFixRight,  bool,    false, Plain, SetboFixRight,  Kind(boFixRight),  (GUI1220), "boFixRight")  \
    F(nFixBottom,  int32_t, 0,     Plain, SetnFixBottom,  Kind(nFixBottom),  (),        "nFixBottom")  \
    F(nFixRight,   int32_t, 0,     Plain, SetnFixRight,   Kind(nFixRight),   (),        "nFixRight")   \
    F(FHoverX,     int32_t, 0,     Plain, SetFHoverX,     NoSlot,            (),        "")            \
    F(FHoverY,     int32_t, 0,     Plain, SetFHoverY,     NoSlot,            (),        "")

#define UIFORGE_TDBOTBELWINDOW_FIELDS(F)                                                                              \
    F(boFlowChatBot, bool,            true,                           Plain, SetboFlowChatBot, Kind(boFlowChatBot), (GUI1240), "boFlowChatBot") \
    F(DParentType,   TDParentControl, TDParentControl::dpChatBotGrid, Own,   SetDParentType,   Kind(DParentType),   (GUI1230), "DParentType")

#define UIFORGE_TDCHATBOTGRID_FIELDS(F)                                                                               \
    F(CanMove,       bool,       false,              Plain, SetCanMove,       Kind(CanMove),       (GUI1201), "CanMove")       \
    F(WidthType,     TWidthType, TWidthType::wfill,  Plain, SetWidthType,     Kind(WidthType),     (GUI1200), "WidthType")     \
    F(AdaptiveWidth, int32_t,    0,                  Plain, SetAdaptiveWidth, Kind(AdaptiveWidth), (),        "AdaptiveWidth") \
    /* plain stores; their published names check the range through SetMinChgH and SetMaxChgH */                     \
    F(MinChgH,       int32_t,    0,                  Plain, SetMinChgHField,  NoSlot,              (),        "MinChgH")       \
    F(MaxChgH,       int32_t,    0,                  Plain, SetMaxChgHField,  NoSlot,              (),        "MaxChgH")       \
    /* where the layout put the box; the designer's preview returns it there */                                     \
    F(HomeLeft,      int32_t,    0,                  Plain, SetHomeLeft,      NoSlot,              (),        "")              \
    F(HomeTop,       int32_t,    0,                  Plain, SetHomeTop,       NoSlot,              (),        "")
// clang-format on

// Press, release, Esc, visibility and hover shared by the window-like widgets of the bar; each
// class supplies its own drag step.
class TDBarWindowBase : public TDControl {
public:
    explicit TDBarWindowBase(TComponent* owner);

    static const TPropertyTable& ClassProperties();
    const TPropertyTable& Properties() const override { return ClassProperties(); }
    static const TLayoutBinding kLayoutBinding;
    const TLayoutBinding& LayoutBinding() const override { return kLayoutBinding; }

    bool MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
    bool ChildMouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
    bool MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
    bool ChildMouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
    bool MouseMove(TShiftState shift, int32_t x, int32_t y) override;
    bool ChildMouseMove(TShiftState shift, int32_t x, int32_t y) override;
    bool EscClose() override;
    void SetVisible(bool value) override;

    bool Downed() const { return downed_; }

    // GUI3000 and GUI1220: centring and a fixed right distance exclude each other; the screen
    // hears of centring through BackCallCenter.
    virtual void SetCenter(bool value);
    virtual void SetFixBottom(bool value);
    virtual void SetFixRight(bool value);

    TBackCallCenter BackCallCenter;

    using TFieldOwner = TDBarWindowBase;
    UIFORGE_TDBARWINDOWBASE_FIELDS(UIFORGE_FIELD_MEMBER)

protected:
    // One drag step while the widget holds the capture and the pointer moved since FDownX, FDownY.
    virtual void DragStep(TShiftState shift, int32_t x, int32_t y) = 0;
    // The steps of the panels and bound windows: through the setters, free in design mode, within
    // 10 pixels of the surface's edges in the game.
    void PanelDragStep(TShiftState shift, int32_t x, int32_t y);
    // The face at the drawing position plus the image offset, the animation layers, the children,
    // the end event and the design frame.
    void PaintWindow(TDXDrawCanvas& canvas, const TRect& clip, bool withFace);

    bool downed_ = false;

private:
    // The class's answer once the event was taken (`accepted`) by it or by a child, or refused.
    bool FollowMouseDown(bool accepted, TMouseButton button, TShiftState shift, int32_t x, int32_t y);
    bool FollowMouseUp(bool accepted, TMouseButton button, TShiftState shift, int32_t x, int32_t y);
    bool FollowMouseMove(bool accepted, TShiftState shift, int32_t x, int32_t y);
};

class TDBotWindow : public TDBarWindowBase {
public:
    explicit TDBotWindow(TComponent* owner);

    static const TPropertyTable& ClassProperties();
    const TPropertyTable& Properties() const override { return ClassProperties(); }
    static const TLayoutBinding kLayoutBinding;
    const TLayoutBinding& LayoutBinding() const override { return kLayoutBinding; }
    void DirectPaint(TDXDrawCanvas& canvas, const TRect& clip) override;

protected:
    void DragStep(TShiftState shift, int32_t x, int32_t y) override;
};

class TDBotBelWindow : public TDBarWindowBase {
public:
    explicit TDBotBelWindow(TComponent* owner);

    static const TPropertyTable& ClassProperties();
    const TPropertyTable& Properties() const override { return ClassProperties(); }
    static const TLayoutBinding kLayoutBinding;
    const TLayoutBinding& LayoutBinding() const override { return kLayoutBinding; }
    void DirectPaint(TDXDrawCanvas& canvas, const TRect& clip) override;

    // The fixed distances apply only to a window bound to the main bar.
    void SetCenter(bool value) override;
    void SetFixBottom(bool value) override;
    void SetFixRight(bool value) override;
    void SetDParentType(TDParentControl value);

    using TFieldOwner = TDBotBelWindow;
    UIFORGE_TDBOTBELWINDOW_FIELDS(UIFORGE_FIELD_MEMBER)

protected:
    void DragStep(TShiftState shift, int32_t x, int32_t y) override;
};

class TDBottom : public TDBarWindowBase {
public:
    static constexpr std::string_view kLeftPanelName = "DBottom_LPan";
    static constexpr std::string_view kRightPanelName = "DBottom_RPan";

    explicit TDBottom(TComponent* owner);

    static const TPropertyTable& ClassProperties();
    const TPropertyTable& Properties() const override { return ClassProperties(); }
    // Makes the two panels once the bar is whole, so they join it as children.
    void AfterConstruction() override;
    void DirectPaint(TDXDrawCanvas& canvas, const TRect& clip) override;

    TDBotWindow* LeftPanel() const { return static_cast<TDBotWindow*>(left_.Get()); }
    TDBotWindow* RightPanel() const { return static_cast<TDBotWindow*>(right_.Get()); }

protected:
    void DragStep(TShiftState shift, int32_t x, int32_t y) override;

private:
    TControlRef left_;
    TControlRef right_;
};

class TDChatBotGrid : public TDBarWindowBase {
public:
    static constexpr int32_t kDefaultMinChgH = 164;
    static constexpr int32_t kDefaultMaxChgH = 549;

    explicit TDChatBotGrid(TComponent* owner);

    static const TPropertyTable& ClassProperties();
    const TPropertyTable& Properties() const override { return ClassProperties(); }
    static const TLayoutBinding kLayoutBinding;
    const TLayoutBinding& LayoutBinding() const override { return kLayoutBinding; }
    void DirectPaint(TDXDrawCanvas& canvas, const TRect& clip) override;

    // Out-of-range limits fall back to the defaults; the minimum also resets the maximum to 100
    // pixels above the box's bottom edge on the surface.
    void SetMinChgH(int32_t value);
    void SetMaxChgH(int32_t value);

    TBackMChgTop BackMChgTop;

    using TFieldOwner = TDChatBotGrid;
    UIFORGE_TDCHATBOTGRID_FIELDS(UIFORGE_FIELD_MEMBER)

protected:
    void DragStep(TShiftState shift, int32_t x, int32_t y) override;

private:
    void PaintFrame(TDXDrawCanvas& canvas);
};

} // namespace uiforge
