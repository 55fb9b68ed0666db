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

    bool MouseDown(const TMouseEvent& e) override;
    TDragRule DragRule() const override { return TDragRule::Page; }
    bool MouseUp(const TMouseEvent& e) override;
    bool MouseMove(const TMouseEvent& e) override;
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

    // ---- fields: read by everyone, written by the class; TDPageControlFields lists the stored, inspected
    // and published ones ----
    TFieldValue<bool, TDPageControl> EscExit {false};
    TFieldValue<bool, TDPageControl> Downed {false};
    TFieldValue<int32_t, TDPageControl> TabIndex {0};
    // GBK captions, one per tab
    TFieldValue<std::vector<std::string>, TDPageControl> TabName {std::vector<std::string>()};
    void SetTabName(std::vector<std::string> value) { TabName = std::move(value); }
    TFieldValue<TTabType, TDPageControl> TabType {TTabType::tpTop};
    TFieldValue<int32_t, TDPageControl> PanelX {0};
    TFieldValue<int32_t, TDPageControl> PanelY {0};
    TFieldValue<int32_t, TDPageControl> PanelWidth {288};
    TFieldValue<int32_t, TDPageControl> PanelHeight {0};
    TFieldValue<bool, TDPageControl> ShowTabName {true};
    // 1 to 10 makes the pages anew, other values are ignored; written to the layout, never applied from it
    TFieldValue<uint8_t, TDPageControl> TabCount {0};
    TFieldValue<int32_t, TDPageControl> LastX {0};
    TFieldValue<int32_t, TDPageControl> LastY {0};
    // the caption geometry of each tab type; GUI1001-1003 reach the one in use
    TFieldValue<int32_t, TDPageControl> LeftTabNameLeft {6};
    TFieldValue<int32_t, TDPageControl> LeftTabNameTop {6};
    TFieldValue<int32_t, TDPageControl> TopTabNameLeft {6};
    TFieldValue<int32_t, TDPageControl> TopTabNameTop {6};
    TFieldValue<int32_t, TDPageControl> TopTabNameInc {44};
    TFieldValue<int32_t, TDPageControl> LeftTabNameInc {44};

private:
    void CreatePages();
    void FreePages();
    // The tab under a press at (x, y) in the parent's coordinates; -1 for none.
    int32_t TabAt(int32_t x, int32_t y) const;
    void PaintTabNames(TDXDrawCanvas& canvas);

    std::vector<TControlRef> pages_;
};

namespace TDPageControlFields {
inline constexpr auto EscExit = FieldRow(&TDPageControl::EscExit, "EscExit").Publish();
inline constexpr auto TabIndex = FieldRow(&TDPageControl::TabIndex, "TabIndex").At(LayoutSlots::TabIndex).Publish();
inline constexpr auto TabType = FieldRow(&TDPageControl::TabType, "TabType")
                                    .At(LayoutSlots::TabType, TTabType::tpTop)
                                    .Codes(TPropCode::GUI1004)
                                    .Publish();
inline constexpr auto PanelX = FieldRow(&TDPageControl::PanelX, "PanelX").At(LayoutSlots::PanelX).Publish();
inline constexpr auto PanelY = FieldRow(&TDPageControl::PanelY, "PanelY").At(LayoutSlots::PanelY).Publish();
inline constexpr auto PanelWidth =
    FieldRow(&TDPageControl::PanelWidth, "PanelWidth").At(LayoutSlots::PanelWidth).Publish();
inline constexpr auto PanelHeight =
    FieldRow(&TDPageControl::PanelHeight, "PanelHeight").At(LayoutSlots::PanelHeight).Publish();
inline constexpr auto ShowTabName = FieldRow(&TDPageControl::ShowTabName, "ShowTabName")
                                        .At(LayoutSlots::ShowTabName)
                                        .Codes(TPropCode::GUI1000)
                                        .Publish();
// 1 to 10 makes the pages anew, other values are ignored; written to the layout, never applied from it
inline constexpr auto TabCount = FieldRow(&TDPageControl::TabCount, "TabCount")
                                     .At(LayoutSlots::TabCount)
                                     .Publish()
                                     .Through(&TDPageControl::SetTabCount);
// the caption geometry of each tab type; GUI1001-1003 reach the one in use
inline constexpr auto LeftTabNameLeft =
    FieldRow(&TDPageControl::LeftTabNameLeft, "LeftTabNameLeft").At(LayoutSlots::TabNameLeftForLeftTabs);
inline constexpr auto LeftTabNameTop =
    FieldRow(&TDPageControl::LeftTabNameTop, "LeftTabNameTop").At(LayoutSlots::TabNameTopForLeftTabs);
inline constexpr auto TopTabNameLeft =
    FieldRow(&TDPageControl::TopTabNameLeft, "TopTabNameLeft").At(LayoutSlots::TabNameLeftForTopTabs);
inline constexpr auto TopTabNameTop =
    FieldRow(&TDPageControl::TopTabNameTop, "TopTabNameTop").At(LayoutSlots::TabNameTopForTopTabs);
inline constexpr auto TopTabNameInc =
    FieldRow(&TDPageControl::TopTabNameInc, "TopTabNameInc").At(LayoutSlots::TabNameIncForTopTabs);
inline constexpr auto LeftTabNameInc =
    FieldRow(&TDPageControl::LeftTabNameInc, "LeftTabNameInc").At(LayoutSlots::TabNameIncForLeftTabs);
} // namespace TDPageControlFields

} // namespace uiforge
