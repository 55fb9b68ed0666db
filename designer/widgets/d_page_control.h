#pragma once
// TDPageControl: a tab strip image that follows the selected tab, optional tab captions along the
// top or down the left side, and one page per tab, all pages at the same place. A press on the
// strip selects a tab and shows its page; the screens build their controls onto the pages.

#include <cstdint>
#include <string>
#include <vector>

#include "designer/widgets/d_control.h"
#include "designer/widgets/d_window.h"
#include "designer/widgets/design_mode.h"

namespace uiforge {

// The fields of TDPageControl, in the columns of UIFORGE_TDCONTROL_FIELDS (d_control.h).
// clang-format off
#define UIFORGE_TDPAGECONTROL_FIELDS(F)                                                                               \
    F(EscExit,         bool,                     false,                     Plain, SetEscExit,         NoSlot,                       (),        "EscExit")     \
    F(Downed,          bool,                     false,                     Plain, SetDowned,          NoSlot,                       (),        "")            \
    F(TabIndex,        int32_t,                  0,                         Plain, SetTabIndex,        Kind(TabIndex),               (),        "TabIndex")    \
    /* GBK captions, one per tab */                                                                                   \
    F(TabName,         std::vector<std::string>, std::vector<std::string>(), Plain, SetTabName,        NoSlot,                       (),        "")            \
    F(TabType,         TTabType,                 TTabType::tpTop,           Plain, SetTabType,         Kind(TabType),                (GUI1004), "TabType")     \
    F(PanelX,          int32_t,                  0,                         Plain, SetPanelX,          Kind(PanelX),                 (),        "PanelX")      \
    F(PanelY,          int32_t,                  0,                         Plain, SetPanelY,          Kind(PanelY),                 (),        "PanelY")      \
    F(PanelWidth,      int32_t,                  288,                       Plain, SetPanelWidth,      Kind(PanelWidth),             (),        "PanelWidth")  \
    F(PanelHeight,     int32_t,                  0,                         Plain, SetPanelHeight,     Kind(PanelHeight),            (),        "PanelHeight") \
    F(ShowTabName,     bool,                     true,                      Plain, SetShowTabName,     Kind(ShowTabName),            (GUI1000), "ShowTabName") \
    /* 1 to 10 makes the pages anew, other values are ignored; written to the layout, never applied from it */      \
    F(TabCount,        uint8_t,                  0,                         Own,   SetTabCount,        Kind(TabCount),               (),        "TabCount")    \
    F(LastX,           int32_t,                  0,                         Plain, SetLastX,           NoSlot,                       (),        "")            \
    F(LastY,           int32_t,                  0,                         Plain, SetLastY,           NoSlot,                       (),        "")            \
    /* the caption geometry of each tab type; GUI1001-1003 reach the one in use */                                 \
    F(LeftTabNameLeft, int32_t,                  6,                         Plain, SetLeftTabNameLeft, Kind(TabNameLeftForLeftTabs), (),        "")            \
    F(LeftTabNameTop,  int32_t,                  6,                         Plain, SetLeftTabNameTop,  Kind(TabNameTopForLeftTabs),  (),        "")            \
    F(TopTabNameLeft,  int32_t,                  6,                         Plain, SetTopTabNameLeft,  Kind(TabNameLeftForTopTabs),  (),        "")            \
    F(TopTabNameTop,   int32_t,                  6,                         Plain, SetTopTabNameTop,   Kind(TabNameTopForTopTabs),   (),        "")            \
    F(TopTabNameInc,   int32_t,                  44,                        Plain, SetTopTabNameInc,   Kind(TabNameIncForTopTabs),   (),        "")            \
    F(LeftTabNameInc,  int32_t,                  44,                        Plain, SetLeftTabNameInc,  Kind(TabNameIncForLeftTabs),  (),        "")
// clang-format on

class TDPageControl : public TDControl {
public:
    static constexpr uint8_t kMaxTabCount = 10;
    // Caption colours of the selected and the other tabs ($BBGGRR).
    static constexpr uint32_t kActiveTabColor = 0xA8D4E8;
    static constexpr uint32_t kTabColor = 0x708CA0;

    explicit TDPageControl(TComponent* owner);
    ~TDPageControl() override;

    static const TPropertyTable& ClassProperties();
    const TPropertyTable& Properties() const override { return ClassProperties(); }
    static const TLayoutBinding kLayoutBinding;
    const TLayoutBinding& LayoutBinding() const override { return kLayoutBinding; }

    bool MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
    bool ChildMouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
    TDragRule DragRule() const override { return TDragRule::Page; }
    bool MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
    bool ChildMouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
    bool MouseMove(TShiftState shift, int32_t x, int32_t y) override;
    bool ChildMouseMove(TShiftState shift, int32_t x, int32_t y) override;
    bool EscClose() override;
    void SetVisible(bool value) override;
    void DirectPaint(TDXDrawCanvas& canvas, const TRect& clip) override;

    // Ignored when equal to the current count, 0 or above 10; otherwise the pages are made anew.
    void SetTabCount(uint8_t value);
    // The page of a tab; nullptr outside 0 .. TabCount - 1.
    TDWindow* GetPage(int32_t index) const;
    // Hides every page and shows the one of `index` (ignored outside the tabs); TabIndex stays.
    void ShowPage(int32_t index);
    // Selects a tab and shows its page, as a press on its tab does (the layout manager ends every
    // apply on tab 0 this way).
    void SwitchToTab(int32_t index);

    // The caption geometry of the tab type in use (left tabs and top tabs keep separate values).
    int32_t GetTabNameLeft() const;
    void SetTabNameLeft(int32_t value);
    int32_t GetTabNameTop() const;
    void SetTabNameTop(int32_t value);
    int32_t GetTabNameInc() const;
    void SetTabNameInc(int32_t value);

    // The captions as one text, one line per tab (CR LF between them).
    std::string TabNameText() const;
    void SetTabNameText(const std::string& text);

    using TFieldOwner = TDPageControl;
    UIFORGE_TDPAGECONTROL_FIELDS(UIFORGE_FIELD_MEMBER)

private:
    // The class's answer once the event was taken (`accepted`) by it or by a child, or refused.
    bool FollowMouseDown(bool accepted, TMouseButton button, TShiftState shift, int32_t x, int32_t y);
    bool FollowMouseUp(bool accepted, TMouseButton button, TShiftState shift, int32_t x, int32_t y);
    bool FollowMouseMove(bool accepted, TShiftState shift, int32_t x, int32_t y);
    void CreatePages();
    void FreePages();
    // The tab under a press at (x, y) in the parent's coordinates; -1 for none.
    int32_t TabAt(int32_t x, int32_t y) const;
    void PaintTabNames(TDXDrawCanvas& canvas);

    std::vector<TControlRef> pages_;
};

} // namespace uiforge
