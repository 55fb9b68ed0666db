/*
 * Declares the shop screen's controls as a table of rows, then wires behaviour onto the controls
 * built from it. Rows() lists two top-level floating windows. The mall window holds a five-tab
 * page control, a bottom currency bar and a recharge form on the last page; the purchase window
 * stands on its own. TTableScreen builds the controls from that table in the constructor, and
 * AfterBuild then looks controls up by name to press buttons, hide the recharge page, attach paint
 * hooks and show page 0. SelectControl reacts to designer selection: it switches pages and makes
 * the three payment-method buttons behave as a single-choice group.
 */
#include "designer/screens/items_social/shop_window.h"

#include "common/text_codec.h"
#include "designer/screens/items_social/items_presets.h"
#include "designer/screens/items_social/published_setting.h"
#include "designer/widgets/d_button.h"
#include "designer/widgets/d_edit.h"
#include "designer/widgets/d_label.h"
#include "designer/widgets/d_page_control.h"
#include "designer/widgets/outlined_text.h"

#include <array>
#include <charconv>
#include <stdexcept>

namespace uiforge {

namespace {

// Names of the three payment-method buttons built in Rows(). SelectControl uses this list to keep
// exactly one of them pressed, so it must match those rows.
constexpr std::array<std::string_view, 3> kMethods = {"DRCType1_TE", "DRCType2_TE", "DRCType3_TE"};

// Used for the two captions inside the currency-type button: centred text in cyan.
void CentredCyan(TDControl& c)
{
    CentredLabel(c);
    SetColours(c, 0x00FFFF);
}
// Grey caption whose colour is marked fixed, so the label keeps DFColor instead of switching
// colour with its state.
void FixedGrey(TDControl& c)
{
    Set(c, TDControlFields::DFColor, 0xC0C0C0);
    AsLabel(c).SetFixedColor(true);
}
// Sets OverSpread on the control; used for the bottom bar and the goods cell.
void Stretched(TDControl& c)
{
    Set(c, TDControlFields::OverSpread, true);
}

// Runs as the Other hook of the DShopPageCtrl row. It throws logic_error if the row's class ever
// builds something that is not a page control, so a wrong table entry fails at build time rather
// than silently.
void PageControlSettings(TDControl& c)
{
    auto* pc = dynamic_cast<TDPageControl*>(&c);
    if (pc == nullptr)
        throw std::logic_error("DShopPageCtrl is not a page control");
    // The negative panel offsets put the page area to the left of and just above the narrow tab
    // strip (Box 638, 50, 22 wide).
    Set(*pc, TDPageControlFields::PanelX, -613);
    Set(*pc, TDPageControlFields::PanelY, -3);
    Set(*pc, TDPageControlFields::PanelWidth, 607);
    Set(*pc, TDPageControlFields::PanelHeight, 330);
    Set(*pc, TDPageControlFields::LeftTabNameInc, 43);
    Set(*pc, TDPageControlFields::TopTabNameInc, 53);
    // Five tabs, matching the five Page(0..4) rows and the five names below. The rectangle is set
    // before the count and the tab type before the caption offsets, the same order the social
    // window's settings use.
    pc->SetTabCount(5);
    Set(*pc, TDPageControlFields::TabType, TTabType::tpLeft);
    pc->SetTabNameLeft(4);
    pc->SetTabNameTop(8);
    SetTabNames(*pc, {"热销", "补给", "强化", "技能", "充值"});
}

TScreenRow Picture(std::string_view name, std::string_view parent, std::string_view show, int32_t face, int32_t l,
                   int32_t t, int32_t w, int32_t h, TPreset other = nullptr)
{
    return TRow(name, "TDImage", parent, show).Image(TImageLib::Jpk_NewopUI, face).Box(l, t, w, h).Other(other);
}
// index must be 0 to 4: both arrays are indexed without a check. Each page row names the page
// control as parent and uses the indexed page class.
TScreenRow Page(int index, std::string_view show)
{
    static constexpr std::string_view kNames[5] = {"DShopPageCtrl_0", "DShopPageCtrl_1", "DShopPageCtrl_2",
                                                   "DShopPageCtrl_3", "DShopPageCtrl_4"};
    static constexpr std::string_view kClasses[5] = {"TDPageControl.Page0", "TDPageControl.Page1",
                                                     "TDPageControl.Page2", "TDPageControl.Page3",
                                                     "TDPageControl.Page4"};
    return TRow(kNames[index], kClasses[index], "DShopPageCtrl", show);
}
TScreenRow Label(std::string_view name, std::string_view parent, std::string_view show, int32_t l, int32_t t, int32_t w,
                 int32_t h, std::string_view caption, TPreset other = nullptr)
{
    return TRow(name, "TDLabel", parent, show).Box(l, t, w, h).Caption(caption).Other(other);
}
// f, m and d go to Image in that order after the library. This returns a TRow rather than a
// TScreenRow so callers can keep chaining Caption and Other, as the recharge and buy buttons do.
TRow Button(std::string_view name, std::string_view parent, std::string_view show, int32_t f, int32_t m, int32_t d,
            int32_t l, int32_t t, int32_t w, int32_t h)
{
    return TRow(name, "TDButton", parent, show).Image(TImageLib::Jpk_NewopUI, f, m, d).Box(l, t, w, h);
}

// Every parent row is pushed before the rows that name it. For example, DShopBottom_TE comes
// before DShopMoneyNum_TE and DRCGoldType_TE before its two labels.
std::vector<TScreenRow> Rows()
{
    std::vector<TScreenRow> rows;
    const std::string_view w = "DShop_TE";
    // An empty parent makes this a top-level window; Floating is set on it in its Other hook.
    rows.push_back(TRow(w, "TDWindow", "", "商城窗口")
                       .Image(TImageLib::Jpk_NewopUI, 752)
                       .Box(30, 50, 642, 450)
                       .Other([](TDControl& c) { Set(c, TDControlFields::Floating, true); }));
    rows.push_back(Picture("DShopFrameImg_TE", w, "图片", 753, -22, -22, 69, 65));
    rows.push_back(TRow("DShopPageCtrl", "TDPageControl", w, "切换标签")
                       .Image(TImageLib::Jpk_NewopUI, 840)
                       .Box(638, 50, 22, 215)
                       .Other(&PageControlSettings));
    rows.push_back(TRow("DShopBottom_TE", "TDWindow", w, "底部")
                       .Image(TImageLib::Jpk_NewopUI, 831)
                       .Box(25, 380, 608, 62)
                       .Other(&Stretched));
    rows.push_back(TRow("DShopMoneyNum_TE", "TDButton", "DShopBottom_TE", "货币信息")
                       .Box(40, 20, 100, 20)
                       .Other(&ShowButtonCaption));
    rows.push_back(TRow("DShopClose_TE", "TDButton", w, "关闭").Box(608, 20, 25, 25).Preset(&PresetCloseButton));
    rows.push_back(Page(0, "热销"));
    const std::string_view cell = "DShopItemFrame_TE";
    // One goods cell on page 0. Its badges, name and item frame are pushed right after it with it
    // as parent.
    rows.push_back(TRow(cell, "TDWindow", "DShopPageCtrl_0", "商品信息框")
                       .Image(TImageLib::Jpk_NewopUI, 2053)
                       .Box(0, 0, 198, 113)
                       .Other(&Stretched));
    // All six badge pictures share the box 4, 0, 55, 38, so they overlap in one corner of the
    // cell.
    static constexpr struct {
        std::string_view Name, Show;
        int32_t Face;
    } kBadges[6] = {{"DShopItemLabel1", "热卖标签", 857}, {"DShopItemLabel2", "限购标签", 860},
                    {"DShopItemLabel3", "限时标签", 861}, {"DShopItemLabel4", "新品标签", 858},
                    {"DShopItemLabel5", "折扣标签", 862}, {"DShopItemLabel6", "特购标签", 859}};
    for (const auto& b : kBadges)
        rows.push_back(Picture(b.Name, cell, b.Show, b.Face, 4, 0, 55, 38));
    // The name label is 238 wide against the 198-wide cell and is centred by CentredLabel.
    rows.push_back(TRow("DShopItemName_TE", "TDLabel", cell, "商品名").Box(0, 13, 238, 12).Other(&CentredLabel));
    rows.push_back(Picture("DShopItemBkImg_TE", cell, "商品背景框", 845, 14, 42, 55, 56));
    rows.push_back(Page(1, "补给"));
    rows.push_back(Page(2, "强化"));
    rows.push_back(Page(3, "技能"));
    rows.push_back(Page(4, "充值窗口"));
    // Every row up to DRCOK_TE is a child of the recharge page, page 4.
    const std::string_view rc = "DShopPageCtrl_4";
    rows.push_back(Label("DRCSrvName_TE", rc, "本服名称", 15, 22, 60, 15, "本服名称："));
    rows.push_back(Label("DRCSrvNameD_TE", rc, "名称", 85, 22, 60, 15, ""));
    rows.push_back(Label("DRCChrName_TE", rc, "充值角色", 275, 22, 60, 15, "充值角色："));
    rows.push_back(Label("DRCChrNameD_TE", rc, "角色名", 345, 22, 60, 15, ""));
    rows.push_back(Label("DRCGoldName_TE", rc, "货币种类", 15, 67, 60, 15, "货币种类："));
    // This button gets only a down image index, no Image() call. AfterBuild keeps it pressed, so
    // the down image is what shows.
    rows.push_back(TRow("DRCGoldType_TE", "TDButton", rc, "货币信息").Box(85, 53, 113, 46).Other([](TDControl& c) {
        c.SetImageLib(TImageLib::Jpk_NewopUI);
        Set(c, TDControlFields::DownIndex, 894);
    }));
    rows.push_back(Label("DRCGoldTypeN_TE", "DRCGoldType_TE", "名字", 25, 8, 60, 15, "名字", &CentredCyan));
    rows.push_back(Label("DRCGoldTypeR_TE", "DRCGoldType_TE", "比例", 25, 23, 60, 15, "1:100", &CentredCyan));
    // The caption is left-aligned and shifted 70 right by OffSetX, with CaptionShift cleared.
    rows.push_back(Button("DRCNumHit_TE", rc, "输入充值金额", 887, 887, 887, 15, 100, 60, 29)
                       .Caption("充值金额：")
                       .Other([](TDControl& c) {
                           TDButton& b = AsButton(c);
                           Set(b, TDControlFields::OffSetX, 70);
                           SetColours(b, 0xFFFFFF);
                           Set(b, TDButtonFields::ShowCaption, true);
                           Set(b, TDButtonFields::CapAlignment, TAlignment::taLeftJustify);
                           Set(b, TDButtonFields::CaptionShift, 0);
                       }));
    rows.push_back(TRow("DRCNumEdt_TE", "TDEdit", rc, "输入").Box(85, 102, 120, 25));
    rows.push_back(Label("DRCNumEHit_TE", rc, "输入金额", 15, 122, 60, 15, "输入金额", &Colours<0x00FFFF>));
    // This window has no image; HintEndPaint, attached in AfterBuild, draws its four text lines.
    rows.push_back(TRow("DRCHint_TE", "TDWindow", rc, "充值赠送说明").Box(6, 193, 595, 130));
    rows.push_back(Label("DRCTypelb_TE", rc, "充值方式", 15, 150, 60, 15, "充值方式："));
    // These three names must stay the same as kMethods, which SelectControl and AfterBuild rely
    // on.
    rows.push_back(Button("DRCType1_TE", rc, "支付宝", 883, 883, 884, 79, 140, 88, 33));
    rows.push_back(Button("DRCType2_TE", rc, "花呗", 885, 885, 886, 189, 140, 88, 33));
    rows.push_back(Button("DRCType3_TE", rc, "微信", 881, 881, 882, 299, 140, 88, 33));
    rows.push_back(TRow("DRCOK_TE", "TDButton", rc, "确认")
                       .Image(TImageLib::Jpk_NewopUI, 890, 891, 892, 893)
                       .Box(465, 142, 98, 35)
                       .Caption("确认支付")
                       .Other([](TDControl& c) {
                           Set(AsButton(c), TDButtonFields::ShowCaption, true);
                           SetColours(c, 0xFFFFFF);
                       }));
    // The purchase window is a second top-level floating window, placed at left 750 beside the
    // mall window.
    const std::string_view buy = "DBuyItem_TE";
    rows.push_back(TRow(buy, "TDWindow", "", "购买界面")
                       .Image(TImageLib::Jpk_NewopUI, 846)
                       .Box(750, 50, 205, 287)
                       .Other([](TDControl& c) { Set(c, TDControlFields::Floating, true); }));
    rows.push_back(Label("DBuyItemLabel_TE", buy, "道具购买", 0, 20, 205, 12, "道具购买", [](TDControl& c) {
        SetColours(c, 0xC0C0C0);
        CentredLabel(c);
    }));
    rows.push_back(Picture("DBuyItemLine_TE", buy, "图片", 851, 13, 38, 179, 2, &Stretched));
    rows.push_back(Picture("DBuyItemImg_TE", buy, "物品背景框", 845, 20, 50, 55, 56));
    // Only Left and Top are given here; the size comes from whatever TRow leaves as default.
    rows.push_back(
        TRow("DBuyItemName_TE", "TDLabel", buy, "物品名").Left(TCoord::Val(80)).Top(TCoord::Val(70)).Other(&FixedGrey));
    rows.push_back(Label("DBuyItemPrice_TE", buy, "单价", 30, 130, 27, 12, "单价:", &FixedGrey));
    rows.push_back(Label("DBuyItemCount_TE", buy, "数量", 30, 170, 27, 12, "数量:", &FixedGrey));
    // Throws logic_error if the built control is not a TDEdit, then turns off its transparency.
    rows.push_back(TRow("DBuyItemCountEdit_TE", "TDEdit", buy, "输入").Box(99, 170, 50, 16).Other([](TDControl& c) {
        auto* edit = dynamic_cast<TDEdit*>(&c);
        if (edit == nullptr)
            throw std::logic_error("DBuyItemCountEdit_TE is not an edit field");
        edit->SetboTransparent(false);
    }));
    rows.push_back(Button("DBuyItemCountDec_TE", buy, "减", 847, 847, 848, 65, 160, 35, 35));
    rows.push_back(Button("DBuyItemCountInc_TE", buy, "加", 849, 849, 850, 150, 160, 35, 35));
    rows.push_back(Label("DBuyItemPriceT_TE", buy, "总价", 30, 210, 27, 12, "总价:", &FixedGrey));
    rows.push_back(
        Button("DBuyItemOk_TE", buy, "购买", 754, 754, 755, 67, 240, 80, 35).Caption("购买").Other([](TDControl& c) {
            Set(c, TDControlFields::DFColor, 0xFFFFFF);
            Set(c, TDControlFields::DFMoveColor, 0xFFFFFF);
            Set(c, TDControlFields::DFDownColor, 0xC0C0C0);
            Set(AsButton(c), TDButtonFields::ShowCaption, true);
        }));
    rows.push_back(Button("DBuyItemClose_TE", buy, "关闭", 750, 750, 751, 194, 1, 20, 32));
    return rows;
}

// Converts the UTF-8 literal to GBK before PlainTextOut and always draws in white.
void DrawText12(TDXDrawCanvas& canvas, int32_t x, int32_t y, std::string_view utf8)
{
    PlainTextOut(canvas, common::Utf8ToGbk(utf8), x, y, 0xFFFFFF);
}

// Draws the rate text 5 pixels right of the edit box, about centred on its height. For
// DRCNumEdt_TE (Box 85, 102, 120, 25): x = ToScreenX(205) + 5 and y = ToScreenY(102) + 12 - 6.
void RateDirectPaint(TDControl* sender, TDXDrawCanvas& canvas)
{
    if (sender == nullptr)
        return;
    DrawText12(canvas, sender->ToScreenX(sender->Left + sender->Width) + 5,
               sender->ToScreenY(sender->Top) + sender->Height / 2 - 6, "元=X货币  赠品*Y  赠品2*Z");
}

// Draws four fixed lines from the hint window's screen top-left, at vertical offsets 0, 24, 60 and
// 96.
void HintEndPaint(TDControl* sender, TDXDrawCanvas& canvas)
{
    if (sender == nullptr)
        return;
    static constexpr struct {
        int32_t Y;
        std::string_view Text;
    } kLines[4] = {{0, "本服充值赠送说明"},
                   {24, "额外赠送  赠品 1:10 赠品2 1：100"},
                   {60, "赠送比例  20%"},
                   {96, "单笔充值  充100送100  充110送150  充120送200  充130送260"}};
    const int32_t x = sender->ToScreenX(sender->Left), y = sender->ToScreenY(sender->Top);
    for (const auto& line : kLines)
        DrawText12(canvas, x, y + line.Y, line.Text);
}

} // namespace

// Rows() runs once per screen instance, and the base class builds the controls from the returned
// table.
TDShop_TE::TDShop_TE(TDControl* container) : TTableScreen(container, Rows()) {}

// Each lookup is guarded, so a row renamed or removed from Rows() skips its step instead of
// dereferencing null.
void TDShop_TE::AfterBuild(TGuiManager& /*manager*/)
{
    if (TDControl* frame = Control("DShopFrameImg_TE"))
        SetPublished(*frame, "DownOff", 0);
    // The recharge page starts hidden; the ShowPage(0) at the end shows page 0.
    if (TDControl* recharge = Control("DShopPageCtrl_4"))
        recharge->SetVisible(false);
    // The currency type and the first payment method start pressed, matching the single-choice
    // state SelectControl keeps afterwards.
    for (std::string_view name : {"DRCGoldType_TE", "DRCType1_TE"})
        if (auto* b = dynamic_cast<TDButton*>(Control(name)))
            Set(*b, TDButtonFields::StayDown, true);
    if (TDControl* edit = Control("DRCNumEdt_TE"))
        edit->OnDirectPaint = &RateDirectPaint;
    if (TDControl* hint = Control("DRCHint_TE"))
        hint->OnEndDirectPaint = &HintEndPaint;
    if (auto* pc = dynamic_cast<TDPageControl*>(Control("DShopPageCtrl"))) {
        Set(*pc, TDPageControlFields::TabIndex, 0);
        pc->ShowPage(0);
    }
}

// Does nothing if control is null or DShopPageCtrl is missing.
void TDShop_TE::SelectControl(TDControl* control)
{
    auto* pc = dynamic_cast<TDPageControl*>(Control("DShopPageCtrl"));
    if (control == nullptr || pc == nullptr)
        return;
    // Only direct children of the page control count as pages here; controls on a page fall
    // through to the method check.
    if (control->DParent == pc) {
        // The page number follows the first "_" of the Name; anything else is no page.
        const std::string& name = control->Name;
        const size_t bar = name.find('_');
        int n = -1;
        if (bar != std::string::npos) {
            const char* first = name.data() + bar + 1;
            const char* last = name.data() + name.size();
            // Example: "DShopPageCtrl_3" gives n = 3. "DShopPageCtrl_3a" leaves end short of last,
            // and a name with no '_' keeps n = -1. A "-1" suffix parses but fails n >= 0 below.
            if (auto [end, ec] = std::from_chars(first, last, n); ec != std::errc() || end != last)
                n = -1;
        }
        // Out-of-range numbers and the tab already shown are ignored, so reselecting the current
        // page does not call ShowPage again.
        if (n >= 0 && n < pc->TabCount && n != pc->TabIndex) {
            Set(*pc, TDPageControlFields::TabIndex, n);
            pc->ShowPage(n);
        }
        return;
    }
    // The || short-circuits, so lookups stop at the first match.
    bool isMethod = false;
    for (std::string_view m : kMethods)
        isMethod = isMethod || Control(m) == control;
    // Selecting one method presses it and releases the other two. Selecting any other control
    // leaves the method buttons as they were.
    if (isMethod)
        for (std::string_view m : kMethods)
            if (auto* b = dynamic_cast<TDButton*>(Control(m)))
                Set(*b, TDButtonFields::StayDown, b == control);
}

} // namespace uiforge
