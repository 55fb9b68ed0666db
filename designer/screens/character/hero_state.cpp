/*
 * Builds the hero character window from one row generator used twice. HeroRows emits either the
 * own hero's five pages or, with View set, just the equipment and fashion pages under U-prefixed
 * Names, plus the frame, close button and two trinket boxes. THeroStateBase finds the page control
 * by its stored Name after the build, fits the model painters and opens tab 0. When a page is
 * selected in the designer, its number becomes a tab, remapped for the own hero.
 */
#include "designer/screens/character/hero_state.h"

#include "designer/screens/character/character_common.h"
#include "designer/screens/character/row_builder.h"
#include "designer/screens/character/widget_ops.h"
#include "designer/widgets/d_button.h"

namespace uiforge {

using namespace character;

namespace {

// One equipment slot: Key is appended to a Name prefix, ShowName is the row's display text, and L,
// T, W, H give its box.
struct TSlot {
    const char* Key;
    const char* ShowName;
    int32_t L, T, W, H;
};
// The equipment and fashion pages both lay out all seventeen slots at these same boxes, once per
// prefix.
constexpr TSlot kSlots[] = {
    {"Dress", "衣服", 62, 64, 44, 124},       {"Weapon", "武器", 15, 11, 39, 108},
    {"Helmet", "头盔", 74, 37, 23, 18},       {"Face", "面巾", 74, 50, 25, 22},
    {"Necklace", "项链", 131, 36, 33, 30},    {"DunPai", "盾牌", 107, 93, 22, 81},
    {"Light", "蜡烛", 131, 74, 33, 30},       {"ArmRingR", "右手镯", 5, 125, 33, 30},
    {"ArmRingL", "左手镯", 130, 125, 33, 30}, {"RingR", "右戒指", 5, 164, 33, 30},
    {"RingL", "左戒指", 130, 164, 33, 30},    {"Bujuk", "护身符", 5, 203, 33, 30},
    {"Belt", "腰带", 47, 203, 33, 30},        {"Boots", "靴子", 89, 203, 33, 30},
    {"Charm", "宝石", 130, 203, 33, 30},      {"Drum", "军鼓", 199, 268, 35, 35},
    {"Horse", "马牌", 248, 268, 35, 35},
};

// A state value as two rows: the NameN button captioned Word, and the NameV label captioned
// Sample, whose parent is that button.
struct TValue {
    const char* NameN;
    const char* NameV;
    const char* Word;
    const char* Sample;
};
// The left column steps 20 pixels from top 45, so the seventh entry sits at 45 + 20 × 6 = 165.
constexpr TValue kLeftValues[] = {
    {"HPG1_ACN", "HPG1_ACV", "防御", "d-d"},    {"HPG1_MACN", "HPG1_MACV", "魔防", "d-d"},
    {"HPG1_DCN", "HPG1_DCV", "攻击", "d-d"},    {"HPG1_MCN", "HPG1_MCV", "魔法", "d-d"},
    {"HPG1_SCN", "HPG1_SCV", "道术", "d-d"},    {"HPG1_HPN", "HPG1_HPV", "体力值", "1000"},
    {"HPG1_MPN", "HPG1_MPV", "魔法值", "1000"},
};
// The right column steps 16 pixels from top −2, so the fifteenth entry lands at −2 + 16 × 14 =
// 222.
constexpr TValue kRightValues[] = {
    {"HPG1_JobN", "HPG1_JobV", "职业", "战士"},           {"HPG1_LvN", "HPG1_lVV", "等级", "50"},
    {"HPG1_NowExpN", "HPG1_NowExpV", "当前经验", "50"},   {"HPG1_UpExpN", "HPG1_UpExpV", "升级经验", "1000"},
    {"HPG1_BagWN", "HPG1_BagWV", "背包重量", "d/d"},      {"HPG1_WearWN", "HPG1_WearWV", "穿戴重量", "d/d"},
    {"HPG1_HandWN", "HPG1_HandWV", "腕力", "d/d"},        {"HPG1_AntiMN", "HPG1_AntiMV", "魔法躲避", "d%"},
    {"HPG1_AntiPN", "HPG1_AntiPV", "毒物躲避", "d%"},     {"HPG1_HealthRN", "HPG1_HealthRV", "体力恢复", "d%"},
    {"HPG1_SpellRN", "HPG1_SpellRV", "魔法恢复", "d%"},   {"HPG1_HitSpeedN", "HPG1_HitSpeedV", "攻击速度", "d"},
    {"HPG1_HitPointN", "HPG1_HitPointV", "精确度", "d"},  {"HPG1_SpeedPointN", "HPG1_SpeedPointV", "敏捷度", "d"},
    {"HPG1_PoisonRN", "HPG1_PoisonRV", "中毒恢复", "d%"},
};

// Five captions for the own hero; the view passes two. In every SetupLeftTabs call the seventh
// value equals the caption count.
void SetupHeroPages(TDControl& c)
{
    SetupLeftTabs(c, {36, -11, 168, 234, 45, 31, 5, 16, {"装备", "时装", "状态", "属性", "技能"}});
}
void SetupViewPages(TDControl& c)
{
    SetupLeftTabs(c, {36, -11, 168, 234, 45, 31, 2, 16, {"装备", "时装"}});
}

// Left-column names: the shared value-name preset first, then the caption turned off if the
// control is a TDButton.
void HiddenValueName(TDControl& c)
{
    PresetValueName(c);
    if (auto* b = dynamic_cast<TDButton*>(&c))
        Set(*b, TDButtonFields::ShowCaption, false);
}
void ShownValueName(TDControl& c)
{
    PresetValueName(c);
    Set(c, TDControlFields::GameVisible, false);
}
void SkillPageInfo(TDControl& c)
{
    Set(c, TDControlFields::DFColor, 0xA8D4E8);
    Set(c, TDControlFields::DFMoveColor, 0xA8D4E8);
    Set(c, TDControlFields::DFDownColor, 0xA8D4E8);
    Set(c, TDControlFields::GameVisible, false);
}

// The names that differ between the own hero's window and the view of another's.
struct THeroNames {
    bool View;
    const char* Prefix; // "" or "U"
    const char* SlotPrefix; // "DHSW" or "DUHSW"
    const char* FashionSlotPrefix; // "DFHSW" or "DFUHSW"
};

// Builds the whole table for one variant. Every own/view difference goes through name() or a test
// of n.View, and tabs 2 to 4 are emitted only when View is false.
std::vector<TScreenRow> HeroRows(const THeroNames& n)
{
    std::vector<TScreenRow> rows;
    auto add = [&](const TRow& r) { rows.push_back(r); };
    // Yields the second text for the view and the first for the own hero.
    auto name = [&](const char* own, const char* view) -> std::string_view { return n.View ? view : own; };
    const std::string_view pc = name("HeroStatePageControl", "UHeroStatePageControl");
    const std::string_view page0 = name("HeroStatePageControl_0", "UHeroStatePageControl_0");
    // The own hero's fashion page is Named _4 although it is the second tab (type Page1).
    // SelectControl maps that number back to tab 1.
    const std::string_view page1 = name("HeroStatePageControl_4", "UHeroStatePageControl_1");
    const std::string_view win = name("DHeroState", "DUHeroState");

    // The view's frame takes image 800 and left 400; the own hero's takes 806 and left 100. Both
    // are set Floating.
    add(TRow(win, "TDWindow", "", name("自身面板", "查看面板"))
            .Image(TImageLib::wzl_Prguse, n.View ? 800 : 806)
            .Box(n.View ? 400 : 100, 100, 232, 362)
            .Other([](TDControl& c) { Set(c, TDControlFields::Floating, true); }));
    add(TRow(name("DHeroChrName", "DUHeroChrName"), "TDLabel", win, "英雄名")
            .Box(89, 21, 67, 16)
            .Caption("英雄名")
            .Other(CentredNameLabel));
    // The view's tab strip is 203 high against 240, and it gets the two-tab setup.
    add(TRow(pc, "TDPageControl", win, "切换状态栏")
            .Image(TImageLib::wzl_Prguse, n.View ? 818 : 792)
            .Box(3, 64, 36, n.View ? 203 : 240)
            .Other(n.View ? SetupViewPages : SetupHeroPages));

    // Tab 0: equipment.
    add(TRow(page0, "TDPageControl.Page0", pc, "装备面板").Image(TImageLib::wzl_Prguse3, 380).Box(36, -11, 168, 234));
    add(TRow(name("DHSNoDress", "DUHSNoDress"), "TDWindow", page0, "装备裸模")
            .Image(TImageLib::Jpk_NewopUI, 2490)
            .Box(40, 46, 80, 145));
    add(TRow(name("DMasterName", "DUMasterName"), "TDLabel", page0, "主人名")
            .Box(2, 2, 168, 16)
            .Caption("主人名")
            .Other(CentredNameLabel));
    // A slot Name is the prefix plus the key, e.g. DHSW + Weapon gives DHSWWeapon, and the view
    // gives DUHSWWeapon.
    for (const TSlot& s : kSlots)
        add(TRow(Keep(std::string(n.SlotPrefix) + s.Key), "TDButton", page0, s.ShowName).Box(s.L, s.T, s.W, s.H));
    add(TRow(name("DHSWBrxa", "DUHSWBrxa"), "TDButton", page0, "生肖盒")
            .Image(TImageLib::Jpk_NewopUI, 221, 221, 222, 223)
            .Box(130, 2, 35, 30));
    add(TRow(name("DHSWBrxaEx", "DUHSWBrxaEx"), "TDButton", page0, "首饰盒")
            .Image(TImageLib::Jpk_NewopUI, 221, 221, 222, 223)
            .Box(248, 50, 35, 30));

    // Tab 1: fashion.
    add(TRow(page1, "TDPageControl.Page1", pc, "时装面板").Image(TImageLib::wzl_Prguse3, 380).Box(36, -11, 168, 234));
    // The fashion display check box exists only in the own hero's window, under a fixed Name.
    if (!n.View)
        add(TRow("HShowSZ", "TDCheckBox", page1, "时装外显")
                .Image(TImageLib::Jpk_NewopUI, 228, 228, 229)
                .Box(93, 7, 18, 18)
                .Caption("显示时装"));
    add(TRow(name("DFHSNoDress", "DFUHSNoDress"), "TDWindow", page1, "时装裸模")
            .Image(TImageLib::Jpk_NewopUI, 2490)
            .Box(40, 46, 80, 145));
    for (const TSlot& s : kSlots)
        add(TRow(Keep(std::string(n.FashionSlotPrefix) + s.Key), "TDButton", page1, s.ShowName)
                .Box(s.L, s.T, s.W, s.H));

    if (!n.View) {
        // Tab 2: state values, each value inside its name.
        add(TRow("HeroStatePageControl_1", "TDPageControl.Page2", pc, "状态面板").Box(36, -11, 168, 234));
        // Each value label's parent is its name button and its box has top 0, so it shares the
        // button's row.
        for (int k = 0; k < int(std::size(kLeftValues)); ++k) {
            const TValue& v = kLeftValues[k];
            add(TRow(v.NameN, "TDButton", "HeroStatePageControl_1", Keep(std::string(v.Word) + "[描述]"))
                    .Box(35, 45 + 20 * k, 36, 16)
                    .Caption(v.Word)
                    .Preset(HiddenValueName));
            add(TRow(v.NameV, "TDLabel", v.NameN, Keep(std::string(v.Word) + "[值]"))
                    .Box(35, 0, 36, 16)
                    .Caption(v.Sample)
                    .Preset(PresetValue));
        }
        // Here the value label's left of 85 equals the 85-wide name button, where the left column
        // uses 35 for both.
        for (int k = 0; k < int(std::size(kRightValues)); ++k) {
            const TValue& v = kRightValues[k];
            add(TRow(v.NameN, "TDButton", "HeroStatePageControl_1", Keep(std::string(v.Word) + "[描述]"))
                    .Box(200, -2 + 16 * k, 85, 16)
                    .Caption(v.Word)
                    .Preset(ShownValueName));
            add(TRow(v.NameV, "TDLabel", v.NameN, Keep(std::string(v.Word) + "[值]"))
                    .Box(85, 0, 36, 16)
                    .Caption(v.Sample)
                    .Preset(PresetValue));
        }

        // Tab 3: attributes.
        add(TRow("HeroStatePageControl_2", "TDPageControl.Page3", pc, "属性面板")
                .Image(TImageLib::wzl_Prguse3, 32)
                .Box(36, -11, 168, 234));
        add(TRow("HAttNameControlInfo", "TDLabel", "HeroStatePageControl_2", "属性[描述]")
                .Box(10, 2, 85, 12)
                .Caption("属性[描述]")
                .Other(SetWhiteCaption));
        add(TRow("HAttValControlInfo", "TDLabel", "HeroStatePageControl_2", "属性[值]")
                .Box(85, 2, 36, 12)
                .Caption("属性[值]")
                .Other(SetWhiteCaption));

        // Tab 4: skills.
        add(TRow("HeroStatePageControl_3", "TDPageControl.Page4", pc, "技能面板")
                .Image(TImageLib::wzl_Prguse3, 33)
                .Box(36, -11, 168, 234));
        // The skill buttons take explicit tops rather than a fixed step. Only the sixth is hidden
        // in game.
        constexpr int32_t kMagTops[] = {6, 43, 80, 118, 155, 192};
        for (int k = 1; k <= 6; ++k)
            add(TRow(Format("DHStMag%d", k), "TDButton", "HeroStatePageControl_3", Format("技能%d", k))
                    .Box(7, kMagTops[k - 1], 32, 32)
                    .Other(k == 6 ? SetHiddenInGame : nullptr));
        add(TRow("DHStPageUp", "TDButton", "HeroStatePageControl_3", "上一页")
                .Image(TImageLib::wzl_Prguse, 398, 398, 399, -1)
                .Box(174, 65, 12, 21));
        add(TRow("DHStPageDown", "TDButton", "HeroStatePageControl_3", "下一页")
                .Image(TImageLib::wzl_Prguse, 396, 396, 397, -1)
                .Box(174, 89, 12, 21));
        add(TRow("DHStPageInfo", "TDLabel", "HeroStatePageControl_3", "技能页")
                .Box(130, 280, 20, 16)
                .Caption("1/1")
                .Other(SkillPageInfo));
    }

    add(TRow(name("HeroStateClose", "UHeroStateClose"), "TDButton", win, "关闭")
            .Image(TImageLib::wzl_Prguse3, 233, 233, 234)
            .Box(8, 39, 16, 23));

    // Both trinket boxes for this variant. The view passes 530 and 800 where the own hero passes
    // 30 and 300, with 500 in both. Per-item Names follow a %d pattern carrying the variant's
    // prefix.
    AddTrinketBoxes(rows, "",
                    {name("DHSWBrxaWin", "DUHSWBrxaWin"), name("生肖盒(英雄)", "生肖盒(网络英雄)"), n.View ? 530 : 30,
                     500, name("DHSGodBlessName", "DUHSGodBlessName"), "角色名",
                     name("DHSWBrxaClose", "DUHSWBrxaClose"), n.View ? "DUHSGodBless%d" : "DHSGodBless%d"},
                    {name("DHSWBrxaWinEx", "DUHSWBrxaWinEx"), name("首饰盒(英雄)", "首饰盒(网络英雄)"),
                     n.View ? 800 : 300, 500, name("DBGodBlessNameEx", "DUBGodBlessNameEx"), "角色名",
                     name("DHSWBrxaCloseEx", "DUHSWBrxaCloseEx"), n.View ? "DUHSGodBless%dEx" : "DHSGodBless%dEx"},
                    nullptr);
    return rows;
}

} // namespace

// Stores the page control's Name for AfterBuild to look up, and whether page numbers need the own
// hero's remapping.
THeroStateBase::THeroStateBase(TDControl* container, std::vector<TScreenRow> rows, std::string_view pageControl,
                               bool mapPages)
    : TTableScreen(container, std::move(rows)), pageControlName_(pageControl), mapPages_(mapPages)
{}

void THeroStateBase::AfterBuild(TGuiManager&)
{
    pages_ = Control(pageControlName_);
    // The four names cover both variants, so one method serves both screens; each table holds just
    // two of them.
    for (const char* model : {"DHSNoDress", "DFHSNoDress", "DUHSNoDress", "DFUHSNoDress"})
        InstallModelPainter(Control(model));
    ShowTab(pages_.Get(), 0);
}

void THeroStateBase::SelectControl(TDControl* control)
{
    TDControl* pc = pages_.Get();
    // Only a direct child of the page control can switch tabs. A slot or label inside a page has
    // the page as parent, so it is ignored.
    if (control == nullptr || pc == nullptr || control->DParent != pc)
        return;
    int n = PageNumberOfName(control->Name);
    // The own hero's pages carry Names whose numbers are not their tabs.
    if (mapPages_) {
        // Indexed by page number, giving the tab. Number 4 (the fashion page _4) opens tab 1, and
        // 1, 2, 3 open tabs 2, 3, 4, matching the PageN types in HeroRows. Numbers 0 and those
        // outside 1 to 4 pass through unchanged.
        constexpr int kTabOfNumber[] = {0, 2, 3, 4, 1};
        if (n >= 1 && n <= 4)
            n = kTabOfNumber[n];
    }
    // Ignores numbers outside the tab count, and a reselection of the tab already shown.
    if (n >= 0 && n < TabCountOf(pc) && n != TabIndexOf(pc))
        ShowTab(pc, n);
}

// The own hero: DHSW and DFHSW slot Names, five pages, and remapped page numbers.
TDHeroState::TDHeroState(TDControl* container)
    : THeroStateBase(container, HeroRows({false, "", "DHSW", "DFHSW"}), "HeroStatePageControl", true)
{}

// Another player's hero: U-prefixed Names and two pages whose numbers already match their tabs.
TDUHeroState::TDUHeroState(TDControl* container)
    : THeroStateBase(container, HeroRows({true, "U", "DUHSW", "DFUHSW"}), "UHeroStatePageControl", false)
{}

} // namespace uiforge
