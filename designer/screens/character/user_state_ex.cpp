/*
 * Builds the window that shows another player's equipment as a table of rows. It holds a floating
 * window, a three-tab page control whose pages carry the equipment slots, their fashion twins and
 * the title buttons, and two trinket boxes. UserRows produces every row, and the constructor hands
 * them to TTableScreen together with the box container. AfterBuild then resolves controls by name
 * into references, opens tab 0 and wires the paint and arrow handlers. PrevPage, NextPage,
 * SelectControl, SyncGuildLabel and GetModelWindow all read those references, so they depend on
 * AfterBuild having run first.
 */
#include "designer/screens/character/user_state_ex.h"

#include "designer/screens/character/character_common.h"
#include "designer/screens/character/widget_ops.h"
#include "designer/screens/character/row_builder.h"
#include "designer/widgets/d_button.h"

namespace uiforge {

using namespace character;

namespace {

// One equipment slot: the button name, an optional fashion twin, the display caption, its
// rectangle inside the page and the Tag preset for the button. The fashion twin reuses the same
// rectangle and Tag.
struct TSlot {
    const char* Name;
    const char* FashionName; // empty: no fashion twin
    const char* ShowName;
    int32_t L, T, W, H;
    int Tag;
};

// All seventeen slots feed the equipment page. The fourteen with a non-empty FashionName also feed
// the fashion page.
constexpr TSlot kSlots[] = {
    {"DWeaponUS1", "DFWeaponUS1", "武器", 67, 82, 50, 85, 1},
    {"DDressUS1", "DFDressUS1", "衣服", 126, 117, 47, 116, 0},
    {"DHelmetUS1", "DFHelmetUS1", "头盔", 135, 94, 25, 22, 4},
    {"DFaceUS1", "", "面巾", 136, 107, 25, 22, 55},
    {"DDunPaiUS1", "DFDunPaiUS1", "盾牌", 174, 124, 40, 70, 16},
    {"DNecklaceUS1", "DFNecklaceUS1", "项链", 248, 133, 35, 35, 3},
    {"DLightUS1", "DFLightUS1", "蜡烛", 6, 133, 35, 35, 2},
    {"DArmRingRUS1", "DFArmRingRUS1", "右手镯", 6, 178, 35, 35, 6},
    {"DArmRingLUS1", "DFArmRingLUS1", "左手镯", 248, 178, 35, 35, 5},
    {"DRingRUS1", "DFRingRUS1", "右戒指", 6, 223, 35, 35, 8},
    {"DRingLUS1", "DFRingLUS1", "左戒指", 248, 223, 35, 35, 7},
    {"DBujukUS1", "DFBujukUS1", "护身符", 6, 268, 35, 35, 9},
    {"DBeltUS1", "DFBeltUS1", "腰带", 55, 268, 35, 35, 10},
    {"DBootsUS1", "DFBootsUS1", "靴子", 103, 268, 35, 35, 11},
    {"DCharmUS1", "DFCharmUS1", "宝石", 151, 268, 35, 35, 12},
    {"DDrumUS1", "", "军鼓", 199, 268, 35, 35, 14},
    {"DHorseUS1", "", "马牌", 248, 268, 35, 35, 15},
};

// The panel rectangle 31,0,288,311 is the same Box given to each of the three page rows below, so
// the pages the tab count creates line up with those rows.
void SetupUserPages(TDControl& c)
{
    SetupLeftTabs(c, {31, 0, 288, 311, 43, 43, 3, 6, {"装备", "时装", "称号"}});
}

// The 366 is the window's width from Size below. For example, an owner 1024 wide gives 1024 - 732
// = 292, which is two window widths in from its right edge.
int32_t UserLeft(const TDControl& owner)
{
    return owner.ScreenWidth() - 366 - 366;
}

// Passed both to the main window row and to AddTrinketBoxes. SetEscExit only affects controls that
// are TDWindow.
void FloatingEscExit(TDControl& c)
{
    Set(c, TDControlFields::Floating, true);
    SetEscExit(c);
}

std::vector<TScreenRow> UserRows()
{
    std::vector<TScreenRow> rows;
    auto add = [&](const TRow& r) { rows.push_back(r); };

    TRow win("DUserState1", "TDWindow", "DBackground", "查看装备窗口");
    win.Image(TImageLib::wzl_ui_n, 890).Size(366, 430).Other(FloatingEscExit);
    // Left is computed from the owner when the row is built rather than fixed, so the window
    // follows the owner's width.
    win.Left(TCoord::By(UserLeft));
    win.Top(TCoord::Val(0));
    add(win);
    add(TRow("UserControl", "TDPageControl", "DUserState1", "切换状态栏")
            .Image(TImageLib::wzl_ui_n, 930)
            .Box(25, 104, 26, 313)
            .Other(SetupUserPages));
    add(TRow("DUserState1TitleSmall", "TDLabel", "DUserState1", "称号")
            .Box(170, 31, 24, 16)
            .Caption("称号[文本偏移X调整称号图标与名字的间隔]")
            .Other(TitleSmall));
    add(TRow("DUserState1ChrName", "TDLabel", "DUserState1", "角色名称")
            .Box(92, 56, 180, 16)
            .Caption("角色名")
            .Other(CentredNameLabel));
    add(TRow("DLGuildRank2", "TDLabel", "DUserState1", "行会信息")
            .Box(115, 115, 180, 16)
            .Caption("天下第一(霜隼堡)")
            .Preset(PresetNameLabel));
    add(TRow("DPrevPageUS1", "TDButton", "DUserState1", "上一页")
            .Image(TImageLib::wzl_Prguse, 373, 373, 373, -1)
            .Box(7, 128, 24, 23)
            .Other(HiddenArrow));
    add(TRow("DNextPageUS1", "TDButton", "DUserState1", "下一页")
            .Image(TImageLib::wzl_Prguse, 372, 372, 372, -1)
            .Box(7, 187, 24, 23)
            .Other(HiddenArrow));
    add(TRow("DCloseUS1", "TDButton", "DUserState1", "关闭")
            .Image(TImageLib::wzl_ui_common, 3, 4, 5, -1)
            .Box(317, 26, 25, 25));

    add(TRow("UserControl_0", "TDPageControl.Page0", "UserControl", "装备面板")
            .Image(TImageLib::wzl_ui_n, 891)
            .Box(31, 0, 288, 311));
    AddCustomButtons(rows, "US1Hum_DButton_%d", "UserControl_0");
    add(TRow("DNoDressUS1", "TDWindow", "UserControl_0", "装备裸模")
            .Image(TImageLib::Jpk_NewopUI, 2490)
            .Box(103, 98, 80, 145));
    // Each slot becomes a button on page 0 with no image of its own. Only its rectangle and Tag
    // preset are set.
    for (const TSlot& s : kSlots)
        add(TRow(s.Name, "TDButton", "UserControl_0", s.ShowName).Box(s.L, s.T, s.W, s.H).Other(TagPreset(s.Tag)));
    // The two box buttons share one image set and stack at left 248, the zodiac box at top 88 and
    // the jewellery box at top 50.
    add(TRow("BSWBrxaUS1", "TDButton", "UserControl_0", "生肖盒")
            .Image(TImageLib::Jpk_NewopUI, 221, 221, 222, 223)
            .Box(248, 88, 35, 30));
    add(TRow("BSWBrxaUS1Ex", "TDButton", "UserControl_0", "首饰盒")
            .Image(TImageLib::Jpk_NewopUI, 221, 221, 222, 223)
            .Box(248, 50, 35, 30));

    add(TRow("UserControl_1", "TDPageControl.Page1", "UserControl", "时装面板")
            .Image(TImageLib::wzl_ui_n, 891)
            .Box(31, 0, 288, 311));
    add(TRow("DFNoDressUS1", "TDWindow", "UserControl_1", "时装裸模")
            .Image(TImageLib::Jpk_NewopUI, 2490)
            .Box(103, 98, 80, 145));
    // Slots whose FashionName is empty are skipped, so DFaceUS1, DDrumUS1 and DHorseUS1 have no
    // counterpart on this page.
    for (const TSlot& s : kSlots)
        if (*s.FashionName != '\0')
            add(TRow(s.FashionName, "TDButton", "UserControl_1", s.ShowName)
                    .Box(s.L, s.T, s.W, s.H)
                    .Other(TagPreset(s.Tag)));

    add(TRow("UserControl_2", "TDPageControl.Page2", "UserControl", "称号面板")
            .Image(TImageLib::wzl_ui_n, 896)
            .Box(31, 0, 288, 311));
    add(TRow("DTitlePageUpUS1", "TDButton", "UserControl_2", "上一页")
            .Image(TImageLib::wzl_ui_n, 923, 923, 924, -1)
            .Box(121, 127, 22, 37));
    add(TRow("DTitlePageDownUS1", "TDButton", "UserControl_2", "下一页")
            .Image(TImageLib::wzl_ui_n, 925, 925, 926, -1)
            .Box(121, 171, 22, 37));
    add(TRow("DMyTitleUS1", "TDButton", "UserControl_2", "激活称号").Box(68, 16, 32, 32).Other(TagPreset(6)));
    // Title buttons stack 45 apart from top 83: k=1 sits at 83 and k=6 at 83 + 225 = 308. Buttons
    // 1 to 5 take Tag k-1 (0 to 4). Button 6 sets Tag 5 itself and is hidden in game.
    for (int k = 1; k <= 6; ++k)
        add(TRow(Format("DTitle%dUS1", k), "TDButton", "UserControl_2", Format("称号%d", k))
                .Box(22, 83 + 45 * (k - 1), 32, 32)
                .Other(k == 6 ? [](TDControl& c) {
                    c.Tag = 5;
                    Set(c, TDControlFields::GameVisible, false);
                }
                            : TagPreset(k - 1)));
    add(TRow("DTitleUS1Desc", "TDWindow", "UserControl_2", "称号描述位置").Box(150, 90, 10, 10));

    AddTrinketBoxes(rows, "FGUITEMP2",
                    {"DSWBrxaUS1", "生肖盒(网络玩家)", 557, 96, "DSWBrxaUS1Name", "角色名(网络玩家)", "DSWBrxaUS1Close",
                     "DBGodBless%dUS1"},
                    {"DSWBrxaUS1Ex", "首饰盒(网络玩家)", 640, 470, "DSWBrxaUS1NameEx", "角色名", "DSWBrxaUS1CloseEx",
                     "DBGodBless%dUS1Ex"},
                    FloatingEscExit);
    return rows;
}

} // namespace

TDUserStateEx::TDUserStateEx(TDControl* boxContainer) : TTableScreen(boxContainer, UserRows()) {}

// The references are taken first because ShowTab, the handlers and every other method read them.
// ShowTab does nothing if the page control cannot be found.
void TDUserStateEx::AfterBuild(TGuiManager&)
{
    pages_ = Control("UserControl");
    guildLabel_ = Control("DLGuildRank2");
    model_ = Control("DNoDressUS1");
    fashionModel_ = Control("DFNoDressUS1");
    ShowTab(pages_.Get(), 0);
    // The window re-syncs after every paint. This keeps the guild label in step with page changes
    // from PrevPage and NextPage, which do not sync it themselves.
    if (TDControl* w = Control("DUserState1"))
        w->OnEndDirectPaint = [this](TDControl*, TDXDrawCanvas&) { SyncGuildLabel(); };
    // The button's own click: the base click stays the designer's selection hook.
    if (auto* b = dynamic_cast<TDButton*>(Control("DPrevPageUS1")))
        b->OnClick = [this](TDControl*, int32_t, int32_t) { PrevPage(); };
    if (auto* b = dynamic_cast<TDButton*>(Control("DNextPageUS1")))
        b->OnClick = [this](TDControl*, int32_t, int32_t) { NextPage(); };
    InstallModelPainter(model_.Get());
    InstallModelPainter(fashionModel_.Get());
}

// Reacts only when the designer selects one of the page control's own pages. The page number taken
// from its name must be a valid tab other than the current one. That tab is then shown and the
// guild label updated at once, not at the next paint.
void TDUserStateEx::SelectControl(TDControl* control)
{
    TDControl* pc = pages_.Get();
    if (control == nullptr || pc == nullptr || control->DParent != pc)
        return;
    const int n = PageNumberOfName(control->Name);
    if (n >= 0 && n < TabCountOf(pc) && n != TabIndexOf(pc)) {
        ShowTab(pc, n);
        SyncGuildLabel();
    }
}

void TDUserStateEx::PrevPage()
{
    ShowPrevTab(pages_.Get());
}

void TDUserStateEx::NextPage()
{
    ShowNextTab(pages_.Get());
}

// If there is no page 0 or no label, nothing changes. Otherwise the label is visible exactly while
// the equipment page is visible.
void TDUserStateEx::SyncGuildLabel()
{
    TDControl* page0 = PageAt(pages_.Get(), 0);
    if (page0 != nullptr && guildLabel_)
        guildLabel_.Get()->SetVisible(page0->Visible);
}

// Returns the equipment model for tabs 0 and 2. It also returns it for -1, which TabIndexOf gives
// when pages_ is not a page control.
TDControl* TDUserStateEx::GetModelWindow() const
{
    return TabIndexOf(pages_.Get()) == 1 ? fashionModel_.Get() : model_.Get();
}

} // namespace uiforge
