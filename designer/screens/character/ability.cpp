/*
 * Builds the row table for the attribute-point allocation window and hands it to TTableScreen
 * through the TDAbility constructor. AbilityRows adds the floating window row first, then every
 * other row names "DAdjustAbility" as its parent. The other rows are the close and OK buttons, a
 * plus and minus button for each of the nine attributes, four hint labels, and three label groups
 * for values, points left and per-attribute points.
 */
#include "designer/screens/character/ability.h"

#include "designer/screens/character/row_builder.h"
#include "designer/widgets/d_label.h"

namespace uiforge {

using namespace character;

namespace {

// Per attribute: the fragment joined into button names, the caption prefix of its buttons, and the
// show names of its value and points labels.
struct TAttribute {
    const char* Word;
    const char* ButtonWord;
    const char* ValueShowName;
    const char* PointsShowName;
};
constexpr TAttribute kAttributes[] = {
    {"DC", "物攻", "物攻属性", "物攻点"},     {"MC", "魔攻", "魔攻属性", "魔攻点"},
    {"SC", "道术", "道术属性", "道术点"},     {"AC", "物防", "物防属性", "物防点"},
    {"MAC", "魔防", "魔防属性", "魔防点"},    {"HP", "生命值", "生命值属性", "生命点"},
    {"MP", "魔法值", "魔法值属性", "魔法点"}, {"Hit", "命中", "命中属性", "命中点"},
    {"Speed", "躲避", "躲避属性", "躲避点"},
};

// The same cyan is set for the normal, hover and pressed colours, so the points-left label never
// changes colour.
void PointsLeft(TDControl& c)
{
    Set(c, TDControlFields::DFColor, 0x00FFFF);
    Set(c, TDControlFields::DFMoveColor, 0x00FFFF);
    Set(c, TDControlFields::DFDownColor, 0x00FFFF);
}

void PointsLabel(TDControl& c)
{
    Set(c, TDControlFields::DFEnabledColor, 0xC0C0C0);
    Set(c, TDControlFields::DFBackColor, 0x608490);
    // Only a TDLabel also gets a drawn background rectangle; any other control keeps just the two
    // colours.
    if (auto* l = dynamic_cast<TDLabel*>(&c))
        Set(*l, TDLabelFields::DrawBackRct, true);
}

std::vector<TScreenRow> AbilityRows()
{
    std::vector<TScreenRow> rows;
    auto add = [&](const TRow& r) { rows.push_back(r); };
    add(TRow("DAdjustAbility", "TDWindow", "", "属性点分配")
            .Image(TImageLib::Jpk_NewopUI, 194)
            .Box(0, 0, 332, 346)
            .Other([](TDControl& c) { Set(c, TDControlFields::Floating, true); }));
    add(TRow("DAdjustAbilClose", "TDButton", "DAdjustAbility", "关闭")
            .Image(TImageLib::wzl_Prguse, -1, -1, 64)
            .Box(316, 1, 16, 23));
    add(TRow("DAdjustAbilOk", "TDButton", "DAdjustAbility", "确定")
            .Image(TImageLib::wzl_Prguse, 224, 224, 225)
            .Box(220, 298, 76, 32));
    // Rows are 20 pixels apart from y 100, so AC (i = 3) sits at y 160, with plus at x 270 and
    // minus at x 287.
    for (int i = 0; i < 9; ++i) {
        const TAttribute& a = kAttributes[i];
        add(TRow(Keep(std::string("DPlus") + a.Word), "TDButton", "DAdjustAbility",
                 Keep(std::string(a.ButtonWord) + "[+]"))
                .Image(TImageLib::wzl_Prguse, 212, 212, 213)
                .Box(270, 100 + 20 * i, 16, 16));
        add(TRow(Keep(std::string("DMinus") + a.Word), "TDButton", "DAdjustAbility",
                 Keep(std::string(a.ButtonWord) + "[-]"))
                .Image(TImageLib::wzl_Prguse, 214, 214, 215)
                .Box(287, 100 + 20 * i, 16, 16));
    }
    constexpr const char* kHints[] = {"你当前还有剩余部分属性点未分配", "请根据自己的意向，调整自己的属性值。",
                                      "已分配的属性点数，不可以重新分配。", "分配时要小心选择。"};
    for (int h = 0; h < 4; ++h)
        add(TRow(Format("DAdjustlbH%d", h + 1), "TDLabel", "DAdjustAbility", Format("提示%d", h + 1))
                .Box(30, 22 + 14 * h, 200, 12)
                .Caption(kHints[h]));
    for (int i = 0; i < 9; ++i)
        add(TRow(Format("DAdjustlb%d", i + 1), "TDLabel", "DAdjustAbility", kAttributes[i].ValueShowName)
                .Box(88, 101 + 20 * i, 80, 12)
                .Caption(i <= 4 ? "1-10" : "100"));
    // Takes the slot after the nine value labels: 101 + 20 * 9 = 281.
    add(TRow("DAdjustlb10", "TDLabel", "DAdjustAbility", "可分配点数")
            .Box(88, 281, 80, 12)
            .Caption("100")
            .Other(PointsLeft));
    // Numbered 11 to 19 so these names do not collide with DAdjustlb1 to DAdjustlb10.
    for (int i = 0; i < 9; ++i)
        add(TRow(Format("DAdjustlb%d", 11 + i), "TDLabel", "DAdjustAbility", kAttributes[i].PointsShowName)
                .Box(179, 101 + 20 * i, 80, 15)
                .Caption("1/1")
                .Other(PointsLabel));
    return rows;
}

} // namespace

TDAbility::TDAbility(TDControl* container) : TTableScreen(container, AbilityRows()) {}

} // namespace uiforge
