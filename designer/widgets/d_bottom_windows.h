#pragma once
// The widgets of the game client's main bottom bar: the bar itself (TDBottom, owner of a left and
// a right panel), its panels (TDBotWindow), windows bound to one part of the bar (TDBotBelWindow)
// and the chat-box frame (TDChatBotGrid) whose top edge the player drags to resize it. They hold
// the anchoring settings; the bottom-bar screen turns them into positions.

#include <cstdint>
#include <functional>

#include "designer/widgets/d_control.h"
#include "designer/widgets/design_mode.h"

namespace uiforge {

using TBackCallCenter = std::function<void(TDControl* sender, bool value)>;
using TBackMChgTop = std::function<void(int32_t value, bool inGame)>;

// Press, release, Esc, visibility and hover shared by the window-like widgets of the bar; each
// class names its drag rule.
class TDBarWindowBase : public TDControl {
public:
    explicit TDBarWindowBase(TComponent* owner);

    static const TPropertyTable& ClassProperties();
    const TPropertyTable& Properties() const override { return ClassProperties(); }
    static const TLayoutBinding kLayoutBinding;
    const TLayoutBinding& LayoutBinding() const override { return kLayoutBinding; }

    bool MouseDown(const TMouseEvent& e) override;
    bool MouseUp(const TMouseEvent& e) override;
    bool MouseMove(const TMouseEvent& e) override;
    bool EscClose() override;
    void SetVisible(bool value) override;

    bool Downed() const { return DesignDowned(*this); }

    // GUI3000 and GUI1220: centring and a fixed right distance exclude each other; the screen
    // hears of centring through BackCallCenter.
    virtual void SetCenter(bool value);
    virtual void SetFixBottom(bool value);
    virtual void SetFixRight(bool value);

    TBackCallCenter BackCallCenter;

    // ---- fields: read by everyone, written by the class; TDBarWindowBaseFields lists the stored, inspected
    // and published ones ----
    TFieldValue<bool, TDBarWindowBase> EscExit {false};
    TFieldValue<bool, TDBarWindowBase> IsCenter {false};
    // anchoring of the panels, bound windows and the chat box (the bar has none)
    TFieldValue<bool, TDBarWindowBase> boFixBottom {false};
    TFieldValue<bool, TDBarWindowBase> boFixRight {false};
    TFieldValue<int32_t, TDBarWindowBase> nFixBottom {0};
    TFieldValue<int32_t, TDBarWindowBase> nFixRight {0};
    TFieldValue<int32_t, TDBarWindowBase> FHoverX {0};
    TFieldValue<int32_t, TDBarWindowBase> FHoverY {0};

protected:
    // The face at the drawing position plus the image offset, the animation layers, the children,
    // the end event and the design frame.
    void PaintWindow(TDXDrawCanvas& canvas, const TRect& clip, bool withFace);
};

namespace TDBarWindowBaseFields {
inline constexpr auto EscExit = FieldRow(&TDBarWindowBase::EscExit, "EscExit").Publish();
inline constexpr auto IsCenter =
    FieldRow(&TDBarWindowBase::IsCenter, "IsCenter").At(LayoutSlots::IsCenter).Codes(TPropCode::GUI3000).Publish();
// anchoring of the panels, bound windows and the chat box (the bar has none)
inline constexpr auto boFixBottom = FieldRow(&TDBarWindowBase::boFixBottom, "boFixBottom")
                                        .At(LayoutSlots::boFixBottom)
                                        .Codes(TPropCode::GUI1210)
                                        .Publish();
inline constexpr auto boFixRight = FieldRow(&TDBarWindowBase::boFixRight, "boFixRight")
                                       .At(LayoutSlots::boFixRight)
                                       .Codes(TPropCode::GUI1220)
                                       .Publish();
inline constexpr auto nFixBottom =
    FieldRow(&TDBarWindowBase::nFixBottom, "nFixBottom").At(LayoutSlots::nFixBottom).Publish();
inline constexpr auto nFixRight =
    FieldRow(&TDBarWindowBase::nFixRight, "nFixRight").At(LayoutSlots::nFixRight).Publish();
} // namespace TDBarWindowBaseFields

class TDBotWindow : public TDBarWindowBase {
public:
    explicit TDBotWindow(TComponent* owner);

    static const TPropertyTable& ClassProperties();
    const TPropertyTable& Properties() const override { return ClassProperties(); }
    static const TLayoutBinding kLayoutBinding;
    const TLayoutBinding& LayoutBinding() const override { return kLayoutBinding; }
    void DirectPaint(TDXDrawCanvas& canvas, const TRect& clip) override;
    TDragRule DragRule() const override { return TDragRule::Panel; }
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

    // ---- fields: read by everyone, written by the class; TDBotBelWindowFields lists the stored, inspected
    // and published ones ----
    TFieldValue<bool, TDBotBelWindow> boFlowChatBot {true};
    TFieldValue<TDParentControl, TDBotBelWindow> DParentType {TDParentControl::dpChatBotGrid};

    TDragRule DragRule() const override { return TDragRule::Panel; }
};

namespace TDBotBelWindowFields {
inline constexpr auto boFlowChatBot = FieldRow(&TDBotBelWindow::boFlowChatBot, "boFlowChatBot")
                                          .At(LayoutSlots::boFlowChatBot)
                                          .Codes(TPropCode::GUI1240)
                                          .Publish();
inline constexpr auto DParentType = FieldRow(&TDBotBelWindow::DParentType, "DParentType")
                                        .At(LayoutSlots::DParentType, TDParentControl::dpChatBotGrid)
                                        .Codes(TPropCode::GUI1230)
                                        .Publish()
                                        .Through(&TDBotBelWindow::SetDParentType);
} // namespace TDBotBelWindowFields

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
    TDragRule DragRule() const override { return TDragRule::Bar; }

private:
    TControlRef left_;
    TControlRef right_;
};

class TDChatBotGrid : public TDBarWindowBase {
public:
    static constexpr int32_t kDefaultMinChgH = 164;
    static constexpr int32_t kDefaultMaxChgH = 549;
    // The box does not follow a pointer this close to the surface's bottom edge.
    static constexpr int32_t kBottomZone = 100;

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

    // ---- fields: read by everyone, written by the class; TDChatBotGridFields lists the stored, inspected
    // and published ones ----
    TFieldValue<bool, TDChatBotGrid> CanMove {false};
    TFieldValue<TWidthType, TDChatBotGrid> WidthType {TWidthType::wfill};
    TFieldValue<int32_t, TDChatBotGrid> AdaptiveWidth {0};
    // plain stores; their published names check the range through SetMinChgH and SetMaxChgH
    TFieldValue<int32_t, TDChatBotGrid> MinChgH {0};
    TFieldValue<int32_t, TDChatBotGrid> MaxChgH {0};
    // where the layout put the box; the designer's preview returns it there
    TFieldValue<int32_t, TDChatBotGrid> HomeLeft {0};
    void SetHomeLeft(int32_t value) { HomeLeft = std::move(value); }
    TFieldValue<int32_t, TDChatBotGrid> HomeTop {0};
    void SetHomeTop(int32_t value) { HomeTop = std::move(value); }

    TDragRule DragRule() const override { return TDragRule::ChatEdge; }

private:
    void PaintFrame(TDXDrawCanvas& canvas);
};

namespace TDChatBotGridFields {
inline constexpr auto CanMove =
    FieldRow(&TDChatBotGrid::CanMove, "CanMove").At(LayoutSlots::CanMove).Codes(TPropCode::GUI1201).Publish();
inline constexpr auto WidthType = FieldRow(&TDChatBotGrid::WidthType, "WidthType")
                                      .At(LayoutSlots::WidthType, TWidthType::wfill)
                                      .Codes(TPropCode::GUI1200)
                                      .Publish();
inline constexpr auto AdaptiveWidth =
    FieldRow(&TDChatBotGrid::AdaptiveWidth, "AdaptiveWidth").At(LayoutSlots::AdaptiveWidth).Publish();
// plain stores; their published names check the range through SetMinChgH and SetMaxChgH
inline constexpr auto MinChgH = FieldRow(&TDChatBotGrid::MinChgH, "MinChgH").Publish();
inline constexpr auto MaxChgH = FieldRow(&TDChatBotGrid::MaxChgH, "MaxChgH").Publish();
} // namespace TDChatBotGridFields

} // namespace uiforge
