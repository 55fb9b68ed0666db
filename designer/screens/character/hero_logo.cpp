/*
 * Builds two hero screens from control tables: a portrait panel whose HP, MP and experience bars
 * animate in the preview, and a floating item bag. Each constructor hands its row list to
 * TTableScreen. After the build, the portrait screen finds its bars by Name and points their value
 * callbacks at AnimateBar, which steps the member state on every call.
 */
#include "designer/screens/character/hero_logo.h"

#include "designer/screens/character/row_builder.h"
#include "designer/screens/character/widget_ops.h"
#include "designer/widgets/d_label.h"

namespace uiforge {

using namespace character;

namespace {

// Row preset for the portrait's texts. The centred caption applies only when the control really is
// a TDLabel, while the three DF colours are set on any control.
void HeroLabel(TDControl& c)
{
    if (auto* l = dynamic_cast<TDLabel*>(&c))
        Set(*l, TDLabelFields::CapAlignment, TAlignment::taCenter);
    Set(c, TDControlFields::DFColor, 0xC0C0C0);
    Set(c, TDControlFields::DFMoveColor, 0xFFFFFF);
    Set(c, TDControlFields::DFDownColor, 0x0000FF);
}

std::vector<TScreenRow> LogoRows()
{
    return {
        TRow("DLogoBg", "TDWindow", "", "状态信息").Image(TImageLib::wzl_Prguse, 1204).Box(10, 5, 176, 82),
        TRow("DHeroName", "TDLabel", "DLogoBg", "英雄名").Box(77, 6, 92, 14).Caption("英雄名").Preset(HeroLabel),
        TRow("DHeroLv", "TDLabel", "DLogoBg", "英雄等级").Box(1, 70, 23, 14).Caption("999").Preset(HeroLabel),
        TRow("DHeroZC", "TDLabel", "DLogoBg", "忠诚").Box(98, 61, 45, 14).Caption("999").Preset(HeroLabel),
        TRow("DHeroLogo", "TDWindow", "DLogoBg", "头像").Image(TImageLib::wzl_Prguse3, 635).Box(17, 18, 56, 54),
        TRow("DHBarHPBG", "TDWindow", "DLogoBg", "HP背景").Box(75, 25, 96, 6),
        TRow("DHBarHP", "TDProgressBar", "DHBarHPBG", "HP").Image(TImageLib::wzl_Prguse3, 386).Box(0, 0, 96, 6),
        TRow("DHBarMPBG", "TDWindow", "DLogoBg", "MP背景").Box(81, 37, 92, 6),
        TRow("DHBarMP", "TDProgressBar", "DHBarMPBG", "MP").Image(TImageLib::wzl_Prguse3, 387).Box(0, 0, 92, 6),
        TRow("DHBarExpBG", "TDWindow", "DLogoBg", "经验背景").Box(80, 50, 92, 6),
        TRow("DHBarExp", "TDProgressBar", "DHBarExpBG", "经验").Image(TImageLib::wzl_Prguse3, 388).Box(0, 0, 92, 6),
    };
}

// The cell numbers multiply out to the grid's box in BagRows: 5 × 36 = 180 wide and 2 × 32 = 64
// high.
void HeroGrid(TDControl& c)
{
    SetGridCells(c, 5, 2, 36, 32);
}

std::vector<TScreenRow> BagRows()
{
    return {
        TRow("DHeroItemBag", "TDWindow", "", "背包")
            .Image(TImageLib::wzl_Prguse3, 375)
            .Box(700, 100, 228, 158)
            .Other([](TDControl& c) { Set(c, TDControlFields::Floating, true); }),
        TRow("DHeroItemGrid", "TDGrid", "DHeroItemBag", "物品格子").Box(15, 15, 180, 64).Other(HeroGrid),
        TRow("HeroBagClose", "TDButton", "DHeroItemBag", "关闭")
            .Image(TImageLib::wzl_Prguse3, 233, 233, 234)
            .Box(207, 0, 16, 23),
    };
}

} // namespace

TDHeroLogo::TDHeroLogo(TDControl* container) : TTableScreen(container, LogoRows()) {}

void TDHeroLogo::AfterBuild(TGuiManager&)
{
    // Skips any bar the lookup does not return. All three share this one callback and the one
    // value_, so they always show the same fill.
    for (const char* bar : {"DHBarHP", "DHBarMP", "DHBarExp"})
        if (TDControl* c = Control(bar))
            SetProgressCallback(*c, [this](int64_t& value, int64_t& max) { return AnimateBar(value, max); });
}

bool TDHeroLogo::AnimateBar(int64_t& value, int64_t& max)
{
    // With max_ 300 the value climbs from 0 to 300. It flips on the call that finds it full,
    // without moving that call, then falls back to 0. At 0 the flip and the first step up happen
    // in the same call.
    if (emptying_) {
        if (value_ > 0)
            --value_;
        else
            emptying_ = false;
    }
    if (!emptying_) {
        if (value_ < max_)
            ++value_;
        else
            emptying_ = true;
    }
    // Both out parameters are overwritten, so whatever the bar passed in is ignored.
    value = value_;
    max = max_;
    return true;
}

TDHBagDlg::TDHBagDlg(TDControl* container) : TTableScreen(container, BagRows()) {}

} // namespace uiforge
