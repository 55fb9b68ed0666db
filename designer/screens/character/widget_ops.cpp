/*
 * Thin setters for the widget classes used by the character screens. Each casts the given control
 * to the class it configures and returns without effect on a mismatch, so callers can pass any
 * control. The page-control helpers together provide tab navigation: TabIndexOf and TabCountOf
 * read state, ShowTab writes it, and ShowPrevTab and ShowNextTab compute a wrapped index from the
 * two readers before calling ShowTab.
 */
#include "designer/screens/character/widget_ops.h"

#include "designer/editor/screen_table.h"
#include "designer/widgets/d_button.h"
#include "designer/widgets/d_edit.h"
#include "designer/widgets/d_label.h"
#include "designer/widgets/d_up_down.h"

#include <stdexcept>
#include <string>

#include "designer/widgets/d_window.h"
#include "designer/widgets/d_page_control.h"
#include "designer/widgets/d_check_box.h"
#include "designer/widgets/d_combo_box.h"
#include "designer/widgets/d_memo.h"
#include "designer/widgets/d_progress_bar.h"
#include "designer/widgets/d_grid.h"

namespace uiforge::character {

void SetupLeftTabs(TDControl& control, const TPageSetup& s)
{
    auto* pc = dynamic_cast<TDPageControl*>(&control);
    if (pc == nullptr)
        return;
    Set(*pc, TDPageControlFields::PanelX, s.PanelX);
    Set(*pc, TDPageControlFields::PanelY, s.PanelY);
    Set(*pc, TDPageControlFields::PanelWidth, s.PanelWidth);
    Set(*pc, TDPageControlFields::PanelHeight, s.PanelHeight);
    Set(*pc, TDPageControlFields::LeftTabNameInc, s.LeftStep);
    Set(*pc, TDPageControlFields::TopTabNameInc, s.TopStep);
    // The count is narrowed to uint8_t, so it has to stay within 0 to 255.
    pc->SetTabCount(uint8_t(s.TabCount));
    Set(*pc, TDPageControlFields::TabType, TTabType::tpLeft);
    // TabNameLeft comes from the control's Width at the moment of the call. A width of 26, for
    // example, gives 26 / 4 = 6.
    pc->SetTabNameLeft(pc->Width / 4);
    pc->SetTabNameTop(s.TabNameTop);
    // Tab captions arrive as UTF-8 and are stored converted to GBK.
    std::vector<std::string> names;
    for (std::string_view name : s.TabNames)
        names.push_back(common::Utf8ToGbk(name));
    pc->SetTabName(std::move(names));
}

// Returns nullptr for a control that is not a page control.
TDControl* PageAt(TDControl* control, int index)
{
    auto* pc = dynamic_cast<TDPageControl*>(control);
    return pc != nullptr ? pc->GetPage(index) : nullptr;
}

// Returns -1 for a non-page control, and TabCountOf returns 0 for one. The wrapping helpers below
// rely on these values.
int TabIndexOf(TDControl* control)
{
    auto* pc = dynamic_cast<TDPageControl*>(control);
    return pc != nullptr ? pc->TabIndex.Get() : -1;
}

int TabCountOf(TDControl* control)
{
    auto* pc = dynamic_cast<TDPageControl*>(control);
    return pc != nullptr ? pc->TabCount.Get() : 0;
}

void ShowTab(TDControl* control, int index)
{
    auto* pc = dynamic_cast<TDPageControl*>(control);
    if (pc == nullptr)
        return;
    // The index is stored before the page is shown.
    Set(*pc, TDPageControlFields::TabIndex, index);
    pc->ShowPage(index);
}

void ShowPrevTab(TDControl* pc)
{
    // Example with three tabs: index 0 gives -1, which wraps to 2. On a non-page control, index -1
    // and count 0 still reach ShowTab, which ignores the call.
    int i = TabIndexOf(pc) - 1;
    if (i < 0)
        i = TabCountOf(pc) - 1;
    ShowTab(pc, i);
}

void ShowNextTab(TDControl* pc)
{
    // Example with three tabs: index 2 gives 3, which is past the last index 2, so it wraps to 0.
    int i = TabIndexOf(pc) + 1;
    if (i > TabCountOf(pc) - 1)
        i = 0;
    ShowTab(pc, i);
}

void SetEscExit(TDControl& c)
{
    if (auto* w = dynamic_cast<TDWindow*>(&c))
        Set(*w, TDWindowFields::EscExit, true);
}

void SetDropDownScrollWidth(TDControl& c, int32_t width)
{
    // Nothing happens when the combo box has no up-down bar.
    if (auto* b = dynamic_cast<TDComboBox*>(&c))
        if (TDUpDown* bar = b->UpDown())
            bar->SetWidth(width);
}

void SetMemoTransparent(TDControl& c, bool value)
{
    if (auto* m = dynamic_cast<TDMemo*>(&c))
        Set(*m, TDMemoFields::boTransparent, value);
}

void SetMemoFrameColor(TDControl& c, uint32_t color)
{
    if (auto* m = dynamic_cast<TDMemo*>(&c))
        Set(*m, TDMemoFields::FrameColor, color);
}

void SetProgressCallback(TDControl& c, std::function<bool(int64_t&, int64_t&)> callback)
{
    // The callback is moved into the bar, replacing any earlier one.
    if (auto* p = dynamic_cast<TDProgressBar*>(&c))
        p->BackCallProBar = std::move(callback);
}

void SetGridCells(TDControl& c, int32_t colCount, int32_t rowCount, int32_t colWidth, int32_t rowHeight)
{
    if (auto* g = dynamic_cast<TDGrid*>(&c)) {
        Set(*g, TDGridFields::ColCount, colCount);
        Set(*g, TDGridFields::RowCount, rowCount);
        Set(*g, TDGridFields::ColWidth, colWidth);
        Set(*g, TDGridFields::RowHeight, rowHeight);
    }
}

} // namespace uiforge::character
