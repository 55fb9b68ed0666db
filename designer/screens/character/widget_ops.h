#pragma once
// The settings of widget classes the character screens make through one place: page controls,
// windows, check boxes, combo boxes, memos, progress bars and grids. Each acts only on a control
// of its class and ignores any other.
#include "designer/widgets/d_control.h"

#include <functional>
#include <initializer_list>
#include <string_view>

namespace uiforge::character {

struct TPageSetup {
    int32_t PanelX, PanelY, PanelWidth, PanelHeight;
    int32_t LeftStep, TopStep; // distance between tabs, for left-side and for top tabs
    int32_t TabCount;
    int32_t TabNameTop; // TabNameLeft is the control's Width div 4
    std::initializer_list<std::string_view> TabNames; // UTF-8
};

// Page rectangle and steps first: setting the count creates the pages at that rectangle. The
// tab type comes before the tab text position, which is stored per tab type.
void SetupLeftTabs(TDControl& pageControl, const TPageSetup& setup);
TDControl* PageAt(TDControl* pageControl, int index);
int TabIndexOf(TDControl* pageControl);
int TabCountOf(TDControl* pageControl);
// TabIndex := index and the page shown, when the index names a page.
void ShowTab(TDControl* pageControl, int index);
// The page before or after the current one, wrapping round at the ends.
void ShowPrevTab(TDControl* pageControl);
void ShowNextTab(TDControl* pageControl);

// Window settings.
void SetEscExit(TDControl& window);
// Combo box: the drop-down list's scroll bar Width.
void SetDropDownScrollWidth(TDControl& comboBox, int32_t width);
void SetMemoTransparent(TDControl& memo, bool value);
void SetMemoFrameColor(TDControl& memo, uint32_t color);
// Progress bar: the value callback asked at every paint.
void SetProgressCallback(TDControl& bar, std::function<bool(int64_t& value, int64_t& max)> callback);
// Grid cells.
void SetGridCells(TDControl& grid, int32_t colCount, int32_t rowCount, int32_t colWidth, int32_t rowHeight);

} // namespace uiforge::character
