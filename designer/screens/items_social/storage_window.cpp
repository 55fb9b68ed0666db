/*
 * Builds the storage window: an item grid, a hint label, five page buttons in a row, and a close
 * button. After the build, AfterBuild presses page 1. From then on, SelectControl makes the page
 * buttons act as a radio group, so selecting one page button presses it and releases the other
 * four.
 */
#include "designer/screens/items_social/storage_window.h"

#include "designer/screens/items_social/items_presets.h"
#include "designer/widgets/d_button.h"

namespace uiforge {

namespace {

// Each entry holds a page button's control name and its shown text. AfterBuild and SelectControl
// look the buttons up by these names.
constexpr std::string_view kPages[5][2] = {{"DBStoragePage1", "第一页"},
                                           {"DBStoragePage2", "第二页"},
                                           {"DBStoragePage3", "第三页"},
                                           {"DBStoragePage4", "第四页"},
                                           {"DBStoragePage5", "第五页"}};

std::vector<TScreenRow> Rows()
{
    std::vector<TScreenRow> rows = {
        TRow("DStorage", "TDWindow", "", "仓库窗口")
            .Image(TImageLib::Jpk_NewopUI, 350)
            .Box(0, 176, 395, 335)
            .Other([](TDControl& c) { Set(c, TDControlFields::Floating, true); }),
        TRow("DStoragelb", "TDLabel", "DStorage", "提示")
            .Box(24, 302, 200, 12)
            .Caption("鼠标右键物品可以快速存取")
            .Other(&Colours<0x00FF00>),
        TRow("DSaveItemGrid", "TDGrid", "DStorage", "物品格子").Box(30, 46, 336, 240).Other(&GridCells<8, 42, 6, 40>),
    };
    // The five page buttons are generated, each taking two image indices further along. For n = 1
    // they are 360, 360, 361, and for n = 5 they are 368, 368, 369. The buttons are 39 wide and
    // start 40 apart (22, 62, … 182), which leaves a one-pixel gap.
    for (int n = 1; n <= 5; ++n)
        rows.push_back(TRow(kPages[n - 1][0], "TDButton", "DStorage", kPages[n - 1][1])
                           .Image(TImageLib::Jpk_NewopUI, 358 + 2 * n, 358 + 2 * n, 359 + 2 * n)
                           .Box(22 + 40 * (n - 1), 16, 39, 22));
    // The close button is appended after the page buttons, so it comes last in the table.
    rows.push_back(TRow("DStorageClose", "TDButton", "DStorage", "关闭")
                       .Image(TImageLib::wzl_Prguse2, 148, 148, 149)
                       .Box(373, 3, 16, 23));
    return rows;
}

} // namespace

TDStorage::TDStorage(TDControl* container) : TTableScreen(container, Rows()) {}

void TDStorage::AfterBuild(TGuiManager& /*manager*/)
{
    if (auto* first = dynamic_cast<TDButton*>(Control(kPages[0][0])))
        Set(*first, TDButtonFields::StayDown, true);
}

void TDStorage::SelectControl(TDControl* control)
{
    // A null control, or any control that is not one of the five page buttons, returns before any
    // button changes.
    bool isPage = false;
    for (const auto& page : kPages)
        isPage = isPage || (control != nullptr && Control(page[0]) == control);
    if (!isPage)
        return;
    // Each page button gets StayDown set to whether it is the selected control. Selecting page 3
    // presses it and releases pages 1, 2, 4 and 5.
    for (const auto& page : kPages)
        if (auto* b = dynamic_cast<TDButton*>(Control(page[0])))
            Set(*b, TDButtonFields::StayDown, b == control);
}

} // namespace uiforge
