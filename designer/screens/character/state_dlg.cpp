/*
 * Builds the player's character dialog and a skill hot-key dialog from one table. The table holds
 * a centred window with a six-page control (equipment, fashion, values, attributes, titles,
 * skills), trinket boxes, and sixteen hot-key buttons. After the build, TDStateDlg keeps
 * references to the page control, the guild-rank label and the hot keys. It paints the window
 * itself and wires the arrow buttons to step through tabs. In the designer, selecting a hot key
 * presses it alone, and selecting a page switches to its tab.
 */
#include "designer/screens/character/state_dlg.h"

#include "designer/screens/character/character_common.h"
#include "designer/screens/character/widget_ops.h"
#include "designer/screens/character/row_builder.h"
#include "designer/widgets/d_button.h"
#include "designer/widgets/d_label.h"

namespace uiforge {

using namespace character;

namespace {

// One equipment slot with its box and the Tag it gets. A Tag of 0 means no Tag preset is attached
// at all.
struct TSlot {
    const char* Key;
    const char* ShowName;
    int32_t L, T, W, H;
    int Tag;
};

// The equipment slots of page 0; the fashion page repeats those marked as having a twin.
constexpr TSlot kSlots[] = {
    {"Weapon", "武器", 67, 82, 50, 85, 0},       {"Dress", "衣服", 126, 117, 47, 116, 0},
    {"Helmet", "头盔", 135, 94, 25, 22, 0},      {"Face", "面巾", 136, 107, 25, 22, 55},
    {"Necklace", "项链", 248, 133, 35, 35, 3},   {"DunPai", "盾牌", 174, 124, 40, 70, 0},
    {"Light", "蜡烛", 6, 133, 35, 35, 2},        {"ArmRingR", "右手镯", 6, 178, 35, 35, 5},
    {"ArmRingL", "左手镯", 248, 178, 35, 35, 6}, {"RingR", "右戒指", 6, 223, 35, 35, 7},
    {"RingL", "左戒指", 248, 223, 35, 35, 8},    {"Bujuk", "护身符", 6, 268, 35, 35, 9},
    {"Belt", "腰带", 55, 268, 35, 35, 10},       {"Boots", "靴子", 103, 268, 35, 35, 11},
    {"Charm", "宝石", 151, 268, 35, 35, 12},     {"Drum", "军鼓", 199, 268, 35, 35, 14},
    {"Horse", "马牌", 248, 268, 35, 35, 15},
};
// The fourteen slots the fashion page repeats, looked up by key in kSlots. Face, Drum and Horse
// have no fashion twin.
constexpr const char* kFashionKeys[] = {"Weapon",   "Dress", "Helmet", "Necklace", "DunPai", "Light", "ArmRingR",
                                        "ArmRingL", "RingR", "RingL",  "Bujuk",    "Belt",   "Boots", "Charm"};

struct TValuePair {
    const char* Key;
    const char* Word;
    const char* Sample;
};
// Eleven value rows on page 2, stepping 16 pixels from top 52, so the last lands at 52 + 16 × 10 =
// 212.
constexpr TValuePair kValues[] = {
    {"Job", "职业", "战士"},      {"Lv", "等级", "50"},      {"Gold15", "声望", "100"}, {"NowExp", "当前经验", "10"},
    {"UpExp", "升级经验", "100"}, {"HP", "体力值", "1000"},  {"MP", "魔法值", "1000"},  {"Gold5", "金刚石", "200"},
    {"Gold7", "灵符", "20"},      {"Gold2", "元宝", "3000"}, {"Gold9", "荣耀值", "60"},
};

// Linear search by key. A key missing from kSlots throws logic_error while StateRows runs.
const TSlot& SlotOf(std::string_view key)
{
    for (const TSlot& s : kSlots)
        if (key == s.Key)
            return s;
    throw std::logic_error("no equipment slot " + std::string(key));
}

// Six captions. The page rows in StateRows repeat this call's first four values, 31, 0, 288, 311,
// as their boxes.
void SetupStatePages(TDControl& c)
{
    SetupLeftTabs(c, {31, 0, 288, 311, 43, 43, 6, 6, {"装备", "时装", "状态", "属性", "称号", "技能"}});
}

// Centres the 366 × 430 window: on an 800-wide screen the left is (800 − 366) / 2 = 217. These
// sizes must match the Size call in StateRows.
int32_t CentreStateLeft(const TDControl& owner)
{
    return (owner.ScreenWidth() - 366) / 2;
}
int32_t CentreStateTop(const TDControl& owner)
{
    return (owner.ScreenHeight() - 430) / 2;
}
// The same for the 432 × 202 hot-key dialog. A screen narrower than the dialog gives a negative
// left.
int32_t CentreKeyLeft(const TDControl& owner)
{
    return (owner.ScreenWidth() - 432) / 2;
}
int32_t CentreKeyTop(const TDControl& owner)
{
    return (owner.ScreenHeight() - 202) / 2;
}

// The skill page counter: one colour for all three DF states, and unlike the hero screen's version
// it stays visible in game.
void SkillPageInfo(TDControl& c)
{
    Set(c, TDControlFields::DFColor, 0xA8D4E8);
    Set(c, TDControlFields::DFMoveColor, 0xA8D4E8);
    Set(c, TDControlFields::DFDownColor, 0xA8D4E8);
}

void ShowCaption(TDControl& c)
{
    if (auto* b = dynamic_cast<TDButton*>(&c))
        Set(*b, TDButtonFields::ShowCaption, true);
}

// The gold caption preset, then the caption forced on for buttons.
void GoldCaptionShown(TDControl& c)
{
    PresetGoldCaption(c);
    ShowCaption(c);
}

// Build order: the state window and its frame controls, pages 0 to 5, the trinket boxes, then the
// hot-key dialog. Like the state window, the dialog's parent is DBackground.
std::vector<TScreenRow> StateRows()
{
    std::vector<TScreenRow> rows;
    auto add = [&](const TRow& r) { rows.push_back(r); };

    // Left and top are given as functions of the owner's screen size rather than fixed numbers.
    TRow win("DStateWin", "TDWindow", "DBackground", "人物面板");
    win.Image(TImageLib::wzl_ui_n, 890);
    win.Left(TCoord::By(CentreStateLeft));
    win.Top(TCoord::By(CentreStateTop));
    add(win.Size(366, 430));
    add(TRow("StatePageControl", "TDPageControl", "DStateWin", "切换状态栏")
            .Image(TImageLib::wzl_ui_n, 930)
            .Box(25, 104, 26, 313)
            .Other(SetupStatePages));
    add(TRow("DStateTitleSmall", "TDLabel", "DStateWin", "称号")
            .Box(170, 31, 24, 16)
            .Caption("称号[文本偏移X调整称号图标与名字的间隔]")
            .Other(TitleSmall));
    add(TRow("DStateChrName", "TDLabel", "DStateWin", "角色名")
            .Box(92, 56, 180, 16)
            .Caption("角色名")
            .Other(CentredNameLabel));
    // The guild-rank label hangs on the window, not on page 0. PaintStateWindow shows it only
    // while page 0 is visible.
    add(TRow("DLGuildRank1", "TDLabel", "DStateWin", "行会职位")
            .Box(115, 115, 180, 16)
            .Caption("天下第一(霜隼堡)")
            .Preset(PresetNameLabel));
    add(TRow("DPrevPage", "TDButton", "DStateWin", "上一页")
            .Image(TImageLib::wzl_Prguse, 373, 373, 373, -1)
            .Box(7, 128, 24, 23)
            .Other(HiddenArrow));
    add(TRow("DNextPage", "TDButton", "DStateWin", "下一页")
            .Image(TImageLib::wzl_Prguse, 372, 372, 372, -1)
            .Box(7, 187, 24, 23)
            .Other(HiddenArrow));
    add(TRow("DCloseState", "TDButton", "DStateWin", "关闭")
            .Image(TImageLib::wzl_ui_common, 3, 4, 5, -1)
            .Box(317, 26, 25, 25));

    // Page 0: equipment.
    add(TRow("StatePageControl_0", "TDPageControl.Page0", "StatePageControl", "装备面板")
            .Image(TImageLib::wzl_ui_n, 891)
            .Box(31, 0, 288, 311));
    // Custom buttons from the Hum_DButton_%d pattern go on page 0, ahead of the model and the
    // slots.
    AddCustomButtons(rows, "Hum_DButton_%d", "StatePageControl_0");
    add(TRow("DSNoDress", "TDWindow", "StatePageControl_0", "装备裸模")
            .Image(TImageLib::Jpk_NewopUI, 2490)
            .Box(103, 98, 80, 145));
    // Slot Names are DSW plus the key. For example, DSWFace gets TagPreset(55).
    for (const TSlot& s : kSlots)
        add(TRow(Keep(std::string("DSW") + s.Key), "TDButton", "StatePageControl_0", s.ShowName)
                .Box(s.L, s.T, s.W, s.H)
                .Other(s.Tag != 0 ? TagPreset(s.Tag) : nullptr));
    add(TRow("BSWBrxa", "TDButton", "StatePageControl_0", "生肖盒")
            .Image(TImageLib::Jpk_NewopUI, 221, 221, 222, 223)
            .Box(248, 88, 35, 30));
    add(TRow("BSWBrxaEx", "TDButton", "StatePageControl_0", "首饰盒")
            .Image(TImageLib::Jpk_NewopUI, 221, 221, 222, 223)
            .Box(248, 50, 35, 30));

    // Page 1: fashion.
    add(TRow("StatePageControl_1", "TDPageControl.Page1", "StatePageControl", "时装面板")
            .Image(TImageLib::wzl_ui_n, 891)
            .Box(31, 0, 288, 311));
    add(TRow("chbShowShiZhuang", "TDCheckBox", "StatePageControl_1", "时装外显")
            .Image(TImageLib::Jpk_NewopUI, 228, 228, 229)
            .Box(214, 18, 18, 18)
            .Caption("显示时装"));
    add(TRow("DFSNoDress", "TDWindow", "StatePageControl_1", "时装裸模")
            .Image(TImageLib::Jpk_NewopUI, 2490)
            .Box(103, 98, 80, 145));
    // Fashion slots reuse the equipment boxes and Tags under DFSW Names.
    for (const char* key : kFashionKeys) {
        const TSlot& s = SlotOf(key);
        add(TRow(Keep(std::string("DFSW") + s.Key), "TDButton", "StatePageControl_1", s.ShowName)
                .Box(s.L, s.T, s.W, s.H)
                .Other(s.Tag != 0 ? TagPreset(s.Tag) : nullptr));
    }

    // Page 2: state values, each value inside its name.
    add(TRow("StatePageControl_2", "TDPageControl.Page2", "StatePageControl", "状态面板").Box(31, 0, 288, 311));
    for (int k = 0; k < int(std::size(kValues)); ++k) {
        const TValuePair& v = kValues[k];
        // nameN is held so the value label below can name its button as parent.
        std::string_view nameN = Keep(std::string("PG2_") + v.Key + "N");
        add(TRow(nameN, "TDButton", "StatePageControl_2", Keep(std::string(v.Word) + "[描述]"))
                .Box(68, 52 + 16 * k, 60, 16)
                .Caption(v.Word)
                .Preset(PresetValueName));
        // The value label's parent is the name button. Its left of 85 lies past the name's width
        // of 60.
        add(TRow(Keep(std::string("PG2_") + v.Key + "V"), "TDLabel", nameN, Keep(std::string(v.Word) + "[值]"))
                .Box(85, 0, 60, 16)
                .Caption(v.Sample)
                .Preset(PresetValue));
    }

    // Page 3: attributes.
    add(TRow("StatePageControl_3", "TDPageControl.Page3", "StatePageControl", "属性面板").Box(31, 0, 288, 311));
    add(TRow("AttNameControlInfo", "TDLabel", "StatePageControl_3", "属性[描述]")
            .Box(54, 10, 36, 12)
            .Caption("属性[描述]")
            .Other(SetWhiteCaption));
    add(TRow("AttValControlInfo", "TDLabel", "StatePageControl_3", "属性[值]")
            .Box(154, 10, 36, 12)
            .Caption("属性[值]")
            .Other(SetWhiteCaption));

    // Page 4: titles.
    add(TRow("StatePageControl_4", "TDPageControl.Page4", "StatePageControl", "称号面板")
            .Image(TImageLib::wzl_ui_n, 896)
            .Box(31, 0, 288, 311));
    add(TRow("DTitlePageUp", "TDButton", "StatePageControl_4", "上一页")
            .Image(TImageLib::wzl_ui_n, 923, 923, 924, -1)
            .Box(121, 127, 22, 37));
    add(TRow("DTitlePageDown", "TDButton", "StatePageControl_4", "下一页")
            .Image(TImageLib::wzl_ui_n, 925, 925, 926, -1)
            .Box(121, 171, 22, 37));
    // The active title takes Tag 6, after the list's 0 to 5.
    add(TRow("DMyTitle", "TDButton", "StatePageControl_4", "激活称号").Box(68, 16, 32, 32).Other(TagPreset(6)));
    // Six title buttons 45 pixels apart from top 83. The first five get Tags 0 to 4 through
    // TagPreset(k − 1). The sixth gets Tag 5 directly and is hidden in game.
    for (int k = 1; k <= 6; ++k)
        add(TRow(Format("DTitle%d", k), "TDButton", "StatePageControl_4", Format("称号%d", k))
                .Box(22, 83 + 45 * (k - 1), 32, 32)
                .Other(k == 6 ? [](TDControl& c) {
                    c.Tag = 5;
                    Set(c, TDControlFields::GameVisible, false);
                }
                            : TagPreset(k - 1)));
    add(TRow("DTitleDesc", "TDWindow", "StatePageControl_4", "称号描述位置").Box(150, 90, 10, 10));

    // Page 5: skills.
    add(TRow("StatePageControl_5", "TDPageControl.Page5", "StatePageControl", "技能面板")
            .Image(TImageLib::wzl_ui_n, 897)
            .Box(31, 0, 288, 311));
    // Skill buttons DStMag1 to DStMag6, 44 apart from top 20, with Tags 0 to 5. Each Name is also
    // its display text.
    for (int k = 1; k <= 6; ++k) {
        std::string_view name = Format("DStMag%d", k);
        add(TRow(name, "TDButton", "StatePageControl_5", name)
                .Box(20, 20 + 44 * (k - 1), 32, 32)
                .Other(TagPreset(k - 1)));
    }
    add(TRow("DStPageUp", "TDButton", "StatePageControl_5", "上一页")
            .Image(TImageLib::wzl_ui_n, 916, 916, 917, -1)
            .Box(85, 277, 40, 23));
    add(TRow("DStPageDown", "TDButton", "StatePageControl_5", "下一页")
            .Image(TImageLib::wzl_ui_n, 919, 919, 918, -1)
            .Box(157, 277, 40, 23));
    add(TRow("DStPageInfo", "TDLabel", "StatePageControl_5", "技能页")
            .Box(130, 280, 20, 16)
            .Caption("1/1")
            .Other(SkillPageInfo));

    // The player's two trinket boxes, passed FGUITEMP2 where the hero screens pass an empty text.
    AddTrinketBoxes(
        rows, "FGUITEMP2",
        {"DSWBrxa", "生肖盒(主玩家)", 118, 96, "DBGodBlessName", "角色名(主玩家)", "DSWBrxaClose", "DBGodBless%d"},
        {"DSWBrxaEx", "首饰盒(主玩家)", 177, 470, "DBGodBlessNameEx", "角色名", "DSWBrxaCloseEx", "DBGodBless%dEx"},
        nullptr);

    // The skill hot-key dialog.
    TRow keys("DKeySelDlg", "TDWindow", "DBackground", "技能快捷键窗口");
    keys.Image(TImageLib::wzl_ui_n, 790);
    keys.Left(TCoord::By(CentreKeyLeft));
    keys.Top(TCoord::By(CentreKeyTop));
    add(keys.Size(432, 202));
    // F1 to F8 sit in a row of 38-wide cells from left 37: F8 starts at 303 and ends at 341,
    // before NONE at 345. Image index 822 + k gives 823 to 830.
    for (int k = 1; k <= 8; ++k)
        add(TRow(Format("DKsF%d", k), "TDButton", "DKeySelDlg", Format("F%d", k))
                .Image(TImageLib::wzl_ui_n, -1, -1, 822 + k, -1)
                .Box(37 + 38 * (k - 1), 94, 38, 38));
    // The Ctrl row repeats the columns 40 pixels lower, its images continuing at 831 to 838.
    for (int k = 1; k <= 8; ++k)
        add(TRow(Format("DKsConF%d", k), "TDButton", "DKeySelDlg", Format("CtrlF%d", k))
                .Image(TImageLib::wzl_ui_n, -1, -1, 830 + k, -1)
                .Box(37 + 38 * (k - 1), 134, 38, 38));
    add(TRow("DKsMagIcon", "TDButton", "DKeySelDlg", "技能图标位置").Box(100, 53, 38, 38));
    add(TRow("DKsKeyLabel", "TDLabel", "DKeySelDlg", "快捷键提示").Box(245, 48, 120, 21).Caption("雷电术快捷键"));
    add(TRow("DKsNone", "TDButton", "DKeySelDlg", "NONE")
            .Image(TImageLib::wzl_ui_common, 48, 49, 50, -1)
            .Box(345, 97, 58, 35)
            .Caption("NONE")
            .Other(GoldCaptionShown));
    add(TRow("DKsOk", "TDButton", "DKeySelDlg", "OK")
            .Image(TImageLib::wzl_ui_common, 48, 49, 50, -1)
            .Box(345, 137, 58, 35)
            .Caption("OK")
            .Other(GoldCaptionShown));
    return rows;
}

} // namespace

TDStateDlg::TDStateDlg(TDControl* boxContainer) : TTableScreen(boxContainer, StateRows()) {}

void TDStateDlg::AfterBuild(TGuiManager&)
{
    pages_ = Control("StatePageControl");
    guildRank_ = Control("DLGuildRank1");
    ShowTab(pages_.Get(), 0);
    // hotKeys_ holds F1 to F8 at 0 to 7 and Ctrl F1 to F8 at 8 to 15. The Names come from the same
    // patterns as in StateRows.
    for (int k = 0; k < 8; ++k) {
        hotKeys_[k] = Control(Format("DKsF%d", k + 1));
        hotKeys_[8 + k] = Control(Format("DKsConF%d", k + 1));
    }
    // The window paints through PaintStateWindow, which also keeps the guild-rank label in step
    // with page 0.
    if (TDControl* w = Control("DStateWin"))
        w->OnDirectPaint = [this](TDControl* sender, TDXDrawCanvas& canvas) { PaintStateWindow(sender, canvas); };
    // The button's own click: the base click stays the designer's selection hook.
    if (auto* b = dynamic_cast<TDButton*>(Control("DPrevPage")))
        b->OnClick = [this](TDControl*, int32_t, int32_t) { PrevPage(); };
    if (auto* b = dynamic_cast<TDButton*>(Control("DNextPage")))
        b->OnClick = [this](TDControl*, int32_t, int32_t) { NextPage(); };
    InstallModelPainter(Control("DSNoDress"));
    InstallModelPainter(Control("DFSNoDress"));
    // F1 starts pressed, so one hot key shows as chosen when the preview opens.
    if (auto* f1 = dynamic_cast<TDButton*>(hotKeys_[0].Get()))
        Set(*f1, TDButtonFields::StayDown, true);
}

// Hot keys are handled first; any other control can only switch pages.
void TDStateDlg::SelectControl(TDControl* control)
{
    if (control == nullptr)
        return;
    bool hotKey = false;
    // Checks all sixteen entries before changing any, so the pressed states change only when a hot
    // key is selected.
    for (const TControlRef& k : hotKeys_)
        hotKey = hotKey || k.Get() == control;
    // StayDown ends up true on the selected button and false on the other fifteen.
    if (hotKey) {
        for (const TControlRef& k : hotKeys_)
            if (auto* b = dynamic_cast<TDButton*>(k.Get()))
                Set(*b, TDButtonFields::StayDown, b == control);
        return;
    }
    TDControl* pc = pages_.Get();
    if (pc == nullptr || control->DParent != pc)
        return;
    // Unlike the hero screens, page numbers are used as tab indexes without remapping.
    const int n = PageNumberOfName(control->Name);
    if (n >= 0 && n < TabCountOf(pc) && n != TabIndexOf(pc))
        ShowTab(pc, n);
}

void TDStateDlg::PrevPage()
{
    ShowPrevTab(pages_.Get());
}

void TDStateDlg::NextPage()
{
    ShowNextTab(pages_.Get());
}

// Draws the window's face, then sets the guild-rank label's visibility from page 0 on every paint.
// A tab switch therefore takes effect on the label at the next repaint.
void TDStateDlg::PaintStateWindow(TDControl* sender, TDXDrawCanvas& canvas)
{
    if (sender != nullptr)
        DrawFace(*sender, canvas, sender->FaceIndex, 0);
    TDControl* page0 = PageAt(pages_.Get(), 0);
    if (page0 != nullptr && guildRank_)
        guildRank_.Get()->SetVisible(page0->Visible);
}

} // namespace uiforge
