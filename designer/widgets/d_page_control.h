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

    bool MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
    bool MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
    bool MouseMove(TShiftState shift, int32_t x, int32_t y) override;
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

    bool EscExit = false;
    bool Downed = false;
    int32_t TabIndex = 0;
    std::vector<std::string> TabName; // GBK
    TTabType TabType = TTabType::tpTop;
    int32_t PanelX = 0;
    int32_t PanelY = 0;
    int32_t PanelWidth = 288;
    int32_t PanelHeight = 0;
    bool ShowTabName = true;
    uint8_t TabCount = 0;
    int32_t LastX = 0;
    int32_t LastY = 0;
    int32_t LeftTabNameLeft = 6;
    int32_t LeftTabNameTop = 6;
    int32_t TopTabNameLeft = 6;
    int32_t TopTabNameTop = 6;
    int32_t TopTabNameInc = 44;
    int32_t LeftTabNameInc = 44;

private:
    void CreatePages();
    void FreePages();
    // The tab under a press at (x, y) in the parent's coordinates; -1 for none.
    int32_t TabAt(int32_t x, int32_t y) const;
    void PaintTabNames(TDXDrawCanvas& canvas);

    std::vector<TControlRef> pages_;
    TDesignDrag drag_ {TDragRule::Page};
};

} // namespace uiforge
