#include "designer/screens/character/widget_ops.h"

#include "designer/app/screen_table.h"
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
    pc->PanelX = s.PanelX;
    pc->PanelY = s.PanelY;
    pc->PanelWidth = s.PanelWidth;
    pc->PanelHeight = s.PanelHeight;
    pc->LeftTabNameInc = s.LeftStep;
    pc->TopTabNameInc = s.TopStep;
    pc->SetTabCount(uint8_t(s.TabCount));
    pc->TabType = TTabType::tpLeft;
    pc->SetTabNameLeft(pc->Width / 4);
    pc->SetTabNameTop(s.TabNameTop);
    pc->TabName.clear();
    for (std::string_view name : s.TabNames)
        pc->TabName.push_back(common::Utf8ToGbk(name));
}

TDControl* PageAt(TDControl* control, int index)
{
    auto* pc = dynamic_cast<TDPageControl*>(control);
    return pc != nullptr ? pc->GetPage(index) : nullptr;
}

int TabIndexOf(TDControl* control)
{
    auto* pc = dynamic_cast<TDPageControl*>(control);
    return pc != nullptr ? pc->TabIndex : -1;
}

int TabCountOf(TDControl* control)
{
    auto* pc = dynamic_cast<TDPageControl*>(control);
    return pc != nullptr ? pc->TabCount : 0;
}

void ShowTab(TDControl* control, int index)
{
    auto* pc = dynamic_cast<TDPageControl*>(control);
    if (pc == nullptr)
        return;
    pc->TabIndex = index;
    pc->ShowPage(index);
}

void SetEscExit(TDControl& c)
{
    if (auto* w = dynamic_cast<TDWindow*>(&c))
        w->EscExit = true;
}

void SetDropDownScrollWidth(TDControl& c, int32_t width)
{
    if (auto* b = dynamic_cast<TDComboBox*>(&c))
        if (TDUpDown* bar = b->UpDown())
            bar->SetWidth(width);
}

void SetMemoTransparent(TDControl& c, bool value)
{
    if (auto* m = dynamic_cast<TDMemo*>(&c))
        m->boTransparent = value;
}

void SetMemoFrameColor(TDControl& c, uint32_t color)
{
    if (auto* m = dynamic_cast<TDMemo*>(&c))
        m->FrameColor = color;
}

void SetProgressCallback(TDControl& c, std::function<bool(int64_t&, int64_t&)> callback)
{
    if (auto* p = dynamic_cast<TDProgressBar*>(&c))
        p->BackCallProBar = std::move(callback);
}

void SetGridCells(TDControl& c, int32_t colCount, int32_t rowCount, int32_t colWidth, int32_t rowHeight)
{
    if (auto* g = dynamic_cast<TDGrid*>(&c)) {
        g->ColCount = colCount;
        g->RowCount = rowCount;
        g->ColWidth = colWidth;
        g->RowHeight = rowHeight;
    }
}

namespace {
template<class T> void AddClass(TWidgetClasses& classes, const char* name)
{
    if (classes.Find(name) == nullptr)
        classes.Add(name, [](TComponent* owner) -> TDControl* { return CreateControl<T>(owner); });
}
TDControl* UpDownPart(TComponent* owner, int part)
{
    auto* bar = dynamic_cast<TDUpDown*>(owner);
    if (bar == nullptr)
        return nullptr;
    return part == 0 ? bar->MoveButton() : part == 1 ? bar->UpButton() : bar->DownButton();
}
} // namespace

void AddCharacterWidgetClasses()
{
    // Classes the shared table may not hold yet; a class it holds is left as it is.
    TWidgetClasses& classes = TWidgetClasses::Instance();
    AddClass<TDButton>(classes, "TDButton");
    AddClass<TDLabel>(classes, "TDLabel");
    AddClass<TDEdit>(classes, "TDEdit");
    AddClass<TDUpDown>(classes, "TDUpDown");
    // The parts a scroll bar makes itself, registered after it: slider, up and down button.
    classes.Add("TDUpDown.Move", [](TComponent* owner) { return UpDownPart(owner, 0); });
    classes.Add("TDUpDown.Up", [](TComponent* owner) { return UpDownPart(owner, 1); });
    classes.Add("TDUpDown.Down", [](TComponent* owner) { return UpDownPart(owner, 2); });
    // The pages a page control makes when its tab count is set.
    classes.Add("TDPageControl.Page0", FetchPage<0>);
    classes.Add("TDPageControl.Page1", FetchPage<1>);
    classes.Add("TDPageControl.Page2", FetchPage<2>);
    classes.Add("TDPageControl.Page3", FetchPage<3>);
    classes.Add("TDPageControl.Page4", FetchPage<4>);
    classes.Add("TDPageControl.Page5", FetchPage<5>);
    AddClass<TDComboBox>(classes, "TDComboBox");
    AddClass<TDMemo>(classes, "TDMemo");
}

} // namespace uiforge::character
