#include "designer/screens/character/hero_logo.h"

#include "designer/screens/character/row_builder.h"
#include "designer/screens/character/widget_ops.h"
#include "designer/widgets/d_label.h"

namespace uiforge {

using namespace character;

namespace {

void HeroLabel(TDControl& c)
{
    if (auto* l = dynamic_cast<TDLabel*>(&c))
        l->CapAlignment = TAlignment::taCenter;
    c.DFColor = 0xC0C0C0;
    c.DFMoveColor = 0xFFFFFF;
    c.DFDownColor = 0x0000FF;
}

std::vector<TScreenRow> LogoRows()
{
    return {
        R("DLogoBg", "TDWindow", "", "状态信息").Img(TImageLib::wzl_Prguse, 1204).At(10, 5, 176, 82),
        R("DHeroName", "TDLabel", "DLogoBg", "英雄名").At(77, 6, 92, 14).Cap("英雄名").Pre(HeroLabel),
        R("DHeroLv", "TDLabel", "DLogoBg", "英雄等级").At(1, 70, 23, 14).Cap("999").Pre(HeroLabel),
        R("DHeroZC", "TDLabel", "DLogoBg", "忠诚").At(98, 61, 45, 14).Cap("999").Pre(HeroLabel),
        R("DHeroLogo", "TDWindow", "DLogoBg", "头像").Img(TImageLib::wzl_Prguse3, 635).At(17, 18, 56, 54),
        R("DHBarHPBG", "TDWindow", "DLogoBg", "HP背景").At(75, 25, 96, 6),
        R("DHBarHP", "TDProgressBar", "DHBarHPBG", "HP").Img(TImageLib::wzl_Prguse3, 386).At(0, 0, 96, 6),
        R("DHBarMPBG", "TDWindow", "DLogoBg", "MP背景").At(81, 37, 92, 6),
        R("DHBarMP", "TDProgressBar", "DHBarMPBG", "MP").Img(TImageLib::wzl_Prguse3, 387).At(0, 0, 92, 6),
        R("DHBarExpBG", "TDWindow", "DLogoBg", "经验背景").At(80, 50, 92, 6),
        R("DHBarExp", "TDProgressBar", "DHBarExpBG", "经验").Img(TImageLib::wzl_Prguse3, 388).At(0, 0, 92, 6),
    };
}

void HeroGrid(TDControl& c)
{
    SetGridCells(c, 5, 2, 36, 32);
}

std::vector<TScreenRow> BagRows()
{
    return {
        R("DHeroItemBag", "TDWindow", "", "背包")
            .Img(TImageLib::wzl_Prguse3, 375)
            .At(700, 100, 228, 158)
            .Set([](TDControl& c) { c.Floating = true; }),
        R("DHeroItemGrid", "TDGrid", "DHeroItemBag", "物品格子").At(15, 15, 180, 64).Set(HeroGrid),
        R("HeroBagClose", "TDButton", "DHeroItemBag", "关闭")
            .Img(TImageLib::wzl_Prguse3, 233, 233, 234)
            .At(207, 0, 16, 23),
    };
}

} // namespace

TDHeroLogo::TDHeroLogo(TDControl* container) : TTableScreen(container, LogoRows()) {}

void TDHeroLogo::AfterBuild(TGuiManager&)
{
    for (const char* bar : {"DHBarHP", "DHBarMP", "DHBarExp"})
        if (TDControl* c = Control(bar))
            SetProgressCallback(*c, [this](int64_t& value, int64_t& max) { return AnimateBar(value, max); });
}

bool TDHeroLogo::AnimateBar(int64_t& value, int64_t& max)
{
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
    value = value_;
    max = max_;
    return true;
}

TDHBagDlg::TDHBagDlg(TDControl* container) : TTableScreen(container, BagRows()) {}

} // namespace uiforge
