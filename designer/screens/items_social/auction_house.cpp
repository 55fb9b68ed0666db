/*
 * Builds the auction house screen as a flat table of rows. The DAuction window holds four tab
 * buttons, paging arrows and three page windows: the world list, my bids and my listings. Four
 * more top-level windows handle bidding, buying out, listing and withdrawing an item. Small preset
 * and row-factory helpers give repeated controls their size, images and colours, and Rows calls
 * the builders in order. The TDPaiMai constructor hands that table to TTableScreen. AfterBuild
 * applies class-specific settings, presses the world tab and selects the first page, and
 * SelectControl keeps tabs, pages and search controls consistent afterwards.
 */
#include "designer/screens/items_social/auction_house.h"

#include "common/text_codec.h"

#include "designer/screens/items_social/items_presets.h"
#include "designer/screens/items_social/published_setting.h"
#include "designer/widgets/d_button.h"
#include "designer/widgets/d_combo_box.h"
#include "designer/widgets/d_up_down.h"
#include "designer/widgets/d_edit.h"

#include <array>
#include <stdexcept>
#include <string>

namespace uiforge {

namespace {

// Index order matters: SelectControl maps tabs to pages by position. Page 0 serves tabs 0 and 1,
// page 1 serves tab 2, and page 2 serves tab 3.
constexpr std::array<std::string_view, 3> kPages = {"DAuctionWold", "DMyMakingBids", "DMyGrounding"};
constexpr std::array<std::string_view, 4> kTabs = {"DWorldAuctionTab", "DGuildAuctionTab", "DMyMakingBidsTab",
                                                   "DMyGroundingTab"};
// These are shown only while the world tab, kTabs[0], is pressed.
constexpr std::array<std::string_view, 3> kSearch = {"DSearchConfirm", "DSearchIcon", "DAuctionSearchEdit"};
// Pages and page borders stay behind their siblings when shown.
constexpr std::array<std::string_view, 5> kBottomStyled = {"DAuctionWold", "DAuctionWoldLine1", "DAuctionWoldLine2",
                                                           "DMyMakingBids", "DMyGrounding"};

void White(TDControl& c)
{
    SetColours(c, 0xFFFFFF);
}
void Grey(TDControl& c)
{
    SetColours(c, 0xC0C0C0);
}
void Stretched(TDControl& c)
{
    Set(c, TDControlFields::OverSpread, true);
}
// TDEdit has its own setter. Any other class, such as the combo boxes here, gets boTransparent set
// to 0 through the published-property path instead.
void Opaque(TDControl& c)
{
    if (auto* edit = dynamic_cast<TDEdit*>(&c))
        edit->SetboTransparent(false);
    else
        SetPublished(c, "boTransparent", 0);
}

// Title rows set only a position, so this preset supplies their 60 by 12 size.
void PresetColumnTitle(TDControl& c)
{
    c.SetWidth(60);
    c.SetHeight(12);
    SetColours(c, 0xC0DCC0);
}
// The size and top here match the Box that WindowControls gives each tab. Either order of preset
// and Box therefore ends at 81 by 31, top 64.
void PresetTab(TDControl& c)
{
    TDButton& b = AsButton(c);
    b.SetImageLib(TImageLib::Jpk_NewopUI);
    Set(b, TDControlFields::FaceIndex, 2035);
    Set(b, TDControlFields::MoveIndex, 2035);
    Set(b, TDControlFields::DownIndex, 2036);
    b.SetWidth(81);
    b.SetHeight(31);
    b.SetTop(64);
    Set(b, TDButtonFields::ShowCaption, true);
    SetColours(b, 0xC0C0C0);
    Set(b, TDControlFields::OverSpread, true);
}
// Line rows already get height 2 from their Box. The preset repeats it and uses one face for all
// three states.
void PresetLine(TDControl& c)
{
    c.SetImageLib(TImageLib::Jpk_NewopUI);
    Set(c, TDControlFields::FaceIndex, 2039);
    Set(c, TDControlFields::MoveIndex, 2039);
    Set(c, TDControlFields::DownIndex, 2039);
    c.SetHeight(2);
}
// ItemFrame rows set only a position, so their 67 by 68 size comes from here.
void PresetItemFrame(TDControl& c)
{
    c.SetImageLib(TImageLib::Jpk_NewopUI);
    Set(c, TDControlFields::FaceIndex, 2044);
    Set(c, TDControlFields::MoveIndex, 2044);
    Set(c, TDControlFields::DownIndex, 2044);
    c.SetWidth(67);
    c.SetHeight(68);
}
// The normal, hover and pressed faces are consecutive; for example, face 2035 gives 2035, 2036 and
// 2037. The caption is white and turns grey while pressed.
void PresetDialogButton(TDControl& c, int32_t face, int32_t w, int32_t h)
{
    TDButton& b = AsButton(c);
    b.SetImageLib(TImageLib::Jpk_NewopUI);
    Set(b, TDControlFields::FaceIndex, face);
    Set(b, TDControlFields::MoveIndex, face + 1);
    Set(b, TDControlFields::DownIndex, face + 2);
    b.SetWidth(w);
    b.SetHeight(h);
    Set(b, TDButtonFields::ShowCaption, true);
    Set(b, TDControlFields::DFColor, 0xFFFFFF);
    Set(b, TDControlFields::DFMoveColor, 0xFFFFFF);
    Set(b, TDControlFields::DFDownColor, 0xC0C0C0);
}
void PresetLargeButton(TDControl& c)
{
    PresetDialogButton(c, 2035, 115, 37);
}
void PresetSmallDialogButton(TDControl& c)
{
    PresetDialogButton(c, 2060, 79, 30);
}
// Edits built with this preset set only Left and Top, so their 110 by 20 size comes from here.
void PresetNumberEdit(TDControl& c)
{
    c.SetWidth(110);
    c.SetHeight(20);
    Set(c, TDControlFields::DFColor, 0xA4A0A0);
    Opaque(c);
}
// The normal, hover and enabled states share one face, and only the pressed state differs.
void PresetAllowBox(TDControl& c)
{
    c.SetImageLib(TImageLib::wzl_ui_common);
    Set(c, TDControlFields::FaceIndex, 28);
    Set(c, TDControlFields::MoveIndex, 28);
    Set(c, TDControlFields::EnaIndex, 28);
    Set(c, TDControlFields::DownIndex, 30);
    c.SetWidth(20);
    c.SetHeight(20);
}

// A label row whose settings run as the row's Other step, after the common fields are set.
TScreenRow Label(std::string_view name, std::string_view parent, std::string_view show, int32_t l, int32_t t, int32_t w,
                 int32_t h, std::string_view caption, TPreset settings)
{
    return TRow(name, "TDLabel", parent, show).Box(l, t, w, h).Caption(caption).Other(settings);
}
// The display name doubles as the caption, and the size comes from PresetColumnTitle.
TScreenRow Title(std::string_view name, std::string_view parent, std::string_view text, int32_t l, int32_t t)
{
    return TRow(name, "TDLabel", parent, text)
        .Left(TCoord::Val(l))
        .Top(TCoord::Val(t))
        .Caption(text)
        .Preset(&PresetColumnTitle);
}
// A fixed 12 by 12 window with no image that marks where a currency icon goes.
TScreenRow Currency(std::string_view name, std::string_view parent, int32_t l, int32_t t)
{
    return TRow(name, "TDLabel", parent, "货币资源位置").Box(l, t, 12, 12);
}
TScreenRow SmallButton(std::string_view name, std::string_view parent, std::string_view text, int32_t l, int32_t t)
{
    return TRow(name, "TDButton", parent, text)
        .Left(TCoord::Val(l))
        .Top(TCoord::Val(t))
        .Caption(text)
        .Preset(&PresetSmallButton);
}
TScreenRow Line(std::string_view name, std::string_view parent, int32_t l, int32_t t, int32_t w, TPreset settings)
{
    return TRow(name, "TDButton", parent, "横线").Box(l, t, w, 2).Preset(&PresetLine).Other(settings);
}
// With csNone no image is set and face is ignored. The three page windows use this to stay
// imageless.
TScreenRow Window(std::string_view name, std::string_view parent, std::string_view show, TImageLib lib, int32_t face,
                  int32_t l, int32_t t, int32_t w, int32_t h)
{
    TRow r(name, "TDWindow", parent, show);
    if (lib != TImageLib::csNone)
        r.Image(lib, face);
    return r.Box(l, t, w, h);
}
// The three indices are the face, move and down images, all taken from Jpk_NewopUI.
TScreenRow Button(std::string_view name, std::string_view parent, std::string_view show, int32_t f, int32_t m,
                  int32_t d, int32_t l, int32_t t, int32_t w, int32_t h)
{
    return TRow(name, "TDButton", parent, show).Image(TImageLib::Jpk_NewopUI, f, m, d).Box(l, t, w, h);
}
TScreenRow ItemFrame(std::string_view name, std::string_view parent, std::string_view show, int32_t l, int32_t t)
{
    return TRow(name, "TDButton", parent, show).Left(TCoord::Val(l)).Top(TCoord::Val(t)).Preset(&PresetItemFrame);
}
// Close buttons are always 25 by 25 and get their images from PresetCloseButton.
TScreenRow Close(std::string_view name, std::string_view parent, int32_t l, int32_t t)
{
    return TRow(name, "TDButton", parent, "关闭").Box(l, t, 25, 25).Preset(&PresetCloseButton);
}

// Category buttons show their caption in white, float, and spread their image over the button.
void TypeButton(TDControl& c)
{
    TDButton& b = AsButton(c);
    Set(b, TDButtonFields::ShowCaption, true);
    SetColours(b, 0xFFFFFF);
    Set(b, TDControlFields::Floating, true);
    Set(b, TDControlFields::OverSpread, true);
}

// The world page is a 610 by 360 window at 30,100 inside DAuction. The other two pages use the
// same rectangle, so only visibility decides which one is seen.
void AuctionListPage(std::vector<TScreenRow>& rows)
{
    const std::string_view pg = "DAuctionWold";
    rows.push_back(Window(pg, "DAuction", "世界拍卖窗口", TImageLib::csNone, -1, 30, 100, 610, 360));
    rows.push_back(TRow("DAuctionWoldLine1", "TDWindow", pg, "边框")
                       .Image(TImageLib::Jpk_NewopUI, 2038)
                       .Box(0, 0, 607, 322)
                       .Other(&Stretched));
    rows.push_back(Window("DAuctionWoldLine2", pg, "横线", TImageLib::Jpk_NewopUI, 2039, 4, 0, 360, 2));
    // Clipping keeps the category buttons within the 105 by 316 column.
    rows.push_back(TRow("DAuctionSampleTab", "TDWindow", pg, "类别窗口").Box(0, 8, 105, 316).Other([](TDControl& c) {
        Set(c, TDControlFields::IsClip, true);
    }));
    rows.push_back(TRow("DAuctionTypeBtn", "TDButton", "DAuctionSampleTab", "装备")
                       .Image(TImageLib::Jpk_NewopUI, 2036, 2036, 2035)
                       .Box(5, 0, 95, 37)
                       .Caption("装备")
                       .Other(&TypeButton));
    rows.push_back(TRow("DAuctionTypeBtnC", "TDButton", "DAuctionSampleTab", "武器")
                       .Image(TImageLib::Jpk_NewopUI, -1, -1, 2047)
                       .Box(5, 40, 95, 30)
                       .Caption("武器")
                       .Other(&TypeButton));
    // The item panel starts at left 108, just right of the 105-wide category column.
    const std::string_view s = "DAuctionSample";
    rows.push_back(Window(s, pg, "物品信息窗口", TImageLib::csNone, -1, 108, 2, 500, 322));
    rows.push_back(Title("DAuctionSamplelbItemName", s, "竞拍道具", 50, 9));
    rows.push_back(Title("DAuctionSamplelbTime", s, "剩余时间", 197, 9));
    rows.push_back(Title("DAuctionSamplelbJoinPrice", s, "竞拍价格", 322, 9));
    rows.push_back(Title("DAuctionSamplelbLastPrice", s, "一口价", 430, 9));
    rows.push_back(Button("DAuctionSampleHaveNo", s, "暂无商品上架", 2040, 2040, 2040, 172, 130, 106, 19));
    static constexpr std::string_view kRows[4][2] = {{"DAuctionSampleBtn1", "世界竞拍1"},
                                                     {"DAuctionSampleBtn2", "世界竞拍2"},
                                                     {"DAuctionSampleBtn3", "世界竞拍3"},
                                                     {"DAuctionSampleBtn4", "世界竞拍4"}};
    // The four row buttons are 70 tall from top 30. The last starts at 240 and ends at 310, inside
    // the 322-high panel.
    for (int i = 0; i < 4; ++i)
        rows.push_back(TRow(kRows[i][0], "TDButton", s, kRows[i][1]).Box(0, 30 + 70 * i, 500, 70));
    // Only the first row gets child controls for name, time, prices and action buttons.
    const std::string_view r1 = "DAuctionSampleBtn1";
    rows.push_back(Button("DAuctionSampleItemBg", r1, "物品背景框", 47, 47, 47, 3, 14, 42, 42));
    rows.push_back(Label("DAuctionSampleItemOwner", r1, "我的拍品", 46, 10, 60, 12, "我的拍品", &Colours<0x39DEF7>));
    rows.push_back(Label("DAuctionSampleItemName", r1, "物品名", 46, 29, 60, 12, "屠龙", &White));
    rows.push_back(Line("DAuctionSampleItemLine", r1, 0, 70, 500, &Stretched));
    // Each state has its own colour: white normally and on hover, one colour when pressed, grey
    // when disabled.
    rows.push_back(Label("DAuctionSampleItemTime", r1, "剩余时间", 180, 29, 60, 12, "01:59:59", [](TDControl& c) {
        Set(c, TDControlFields::DFColor, 0xFFFFFF);
        Set(c, TDControlFields::DFMoveColor, 0xFFFFFF);
        Set(c, TDControlFields::DFDownColor, 0x0000FF);
        Set(c, TDControlFields::DFEnabledColor, 0x808080);
    }));
    rows.push_back(Label("DAuctionSampleItemJoin", r1, "竞拍价", 275, 29, 60, 12, "583", &White));
    rows.push_back(Label("DAuctionSampleItemLast", r1, "一口价", 395, 29, 60, 12, "583", &White));
    rows.push_back(Currency("DAuctionSampleItemJoinC", r1, 260, 29));
    rows.push_back(Currency("DAuctionSampleItemLastC", r1, 380, 29));
    rows.push_back(Label("DAuctionSampleItemJoinH", r1, "竞价提示", 300, 9, 60, 12, "您目前竞价最高", [](TDControl& c) {
        Set(c, TDControlFields::DFColor, 0x008000);
        Set(c, TDControlFields::DFMoveColor, 0x008000);
        Set(c, TDControlFields::DFDownColor, 0x0000FF);
        Set(c, TDControlFields::DFEnabledColor, 0xC0C0C0);
    }));
    rows.push_back(SmallButton("DAuctionSampleBtnJoin", r1, "竞价", 310, 17));
    rows.push_back(SmallButton("DAuctionSampleBtnLast", r1, "购买", 435, 17));
    // Negative tops lift the search controls above the page. With the page at top 100, -36 puts
    // the confirm button at 64 in DAuction, level with the tabs and to the right of the last tab,
    // which ends at 383.
    rows.push_back(SmallButton("DSearchConfirm", pg, "确认", 525, -36));
    rows.push_back(Window("DSearchIcon", pg, "搜索图标", TImageLib::Jpk_NewopUI, 2046, 391, -32, 26, 27));
    rows.push_back(
        TRow("DAuctionSearchEdit", "TDEdit", pg, "请输入物品名").Box(420, -30, 100, 20).Other([](TDControl& c) {
            Opaque(c);
            if (auto* edit = dynamic_cast<TDEdit*>(&c))
                Set(*edit, TDEditFields::FrameColor, 0x7BBDCE);
            Set(c, TDControlFields::DFColor, 0xC0C0C0);
        }));
    // The filter combo boxes sit at top 332, below the 322-high lists. Each starts with a single
    // item, already selected.
    rows.push_back(TRow("cbbAuctionJob", "TDComboBox", pg, "筛选职业").Box(440, 332, 50, 17).Other([](TDControl& c) {
        Opaque(c);
        TDComboBox& combo = AsCombo(c);
        combo.AddItem(common::Utf8ToGbk("全部"), 3);
        combo.SetItemIndex(0);
    }));
    rows.push_back(
        TRow("cbbAuctionMoneyType", "TDComboBox", pg, "筛选货币").Box(500, 332, 50, 17).Other([](TDControl& c) {
            Opaque(c);
            TDComboBox& combo = AsCombo(c);
            // The currency combo's drop-down scroll bar is given width 0.
            if (TDUpDown* bar = combo.UpDown())
                bar->SetWidth(0);
            combo.AddItem(common::Utf8ToGbk("全部"));
            combo.SetItemIndex(0);
        }));
    rows.push_back(
        TRow("chbAuctionPriceSort", "TDCheckBox", pg, "价格排序").Box(565, 332, 16, 17).Other([](TDControl& c) {
            c.SetImageLib(TImageLib::Jpk_NewopUI);
            Set(c, TDControlFields::FaceIndex, 2051);
            Set(c, TDControlFields::MoveIndex, 2051);
            Set(c, TDControlFields::DownIndex, 2052);
        }));
}

// Window-level controls. Tab lefts follow 41 + 87*i, giving 41, 128, 215 and 302. With each tab 81
// wide, this leaves 6 pixels between them.
void WindowControls(std::vector<TScreenRow>& rows)
{
    rows.push_back(
        TRow("DAuctionClose", "TDButton", "DAuction", "关闭").Box(621, 22, 25, 25).Preset(&PresetCloseButton));
    rows.push_back(Button("DAuctionPageLast", "DAuction", "上一页", 400, 401, 402, 270, 436, 27, 13));
    rows.push_back(Button("DAuctionPageNext", "DAuction", "下一页", 403, 404, 405, 381, 436, 27, 13));
    static constexpr std::string_view kTabText[4] = {"世界拍卖", "行会拍卖", "我的竞拍", "我的上架"};
    for (int i = 0; i < 4; ++i)
        rows.push_back(TRow(kTabs[i], "TDButton", "DAuction", kTabText[i])
                           .Box(41 + 87 * i, 64, 81, 31)
                           .Caption(kTabText[i])
                           .Preset(&PresetTab));
    // The page number sits between the previous arrow at 270 and the next arrow at 381.
    rows.push_back(Label("DAuctionPageInfo", "DAuction", "页数", 335, 437, 60, 12, "1", &White));
}

// My bids uses the same 610 by 360 rectangle as the world page.
void MyBidsPage(std::vector<TScreenRow>& rows)
{
    const std::string_view pg = "DMyMakingBids";
    rows.push_back(Window(pg, "DAuction", "我的竞拍窗口", TImageLib::csNone, -1, 30, 100, 610, 360));
    rows.push_back(Title("DMyMakingBidslbItemName", pg, "竞拍道具", 30, 7));
    rows.push_back(Title("DMyMakingBidslbTime", pg, "剩余时间", 190, 7));
    rows.push_back(Title("DMyMakingBidslbJoinPrice", pg, "竞拍价格", 330, 7));
    rows.push_back(Title("DMyMakingBidslbLastPrice", pg, "一口价", 490, 7));
    rows.push_back(Line("DMyMakingBidsLine", pg, 4, 22, 600, nullptr));
    rows.push_back(Button("DMyMakingBidsHaveNo", pg, "暂无商品上架", 2040, 2040, 2040, 250, 130, 106, 19));
    static constexpr std::string_view kRows[4][2] = {{"DMyMakingBidsBtn1", "我的竞拍1"},
                                                     {"DMyMakingBidsBtn2", "我的竞拍2"},
                                                     {"DMyMakingBidsBtn3", "我的竞拍3"},
                                                     {"DMyMakingBidsBtn4", "我的竞拍4"}};
    // Rows here are 75 tall from top 30. The last starts at 255 and ends at 330, inside the
    // 360-high page.
    for (int i = 0; i < 4; ++i)
        rows.push_back(TRow(kRows[i][0], "TDButton", pg, kRows[i][1]).Box(0, 30 + 75 * i, 610, 75));
    const std::string_view r1 = "DMyMakingBidsBtn1";
    rows.push_back(ItemFrame("DMyMakingBidsItemBg", r1, "物品背景框", 16, 0));
    rows.push_back(Label("DMyMakingBidsItemName", r1, "物品名", 90, 30, 60, 12, "屠龙", &White));
    rows.push_back(Line("DMyMakingBidsItemLine", r1, 4, 70, 600, nullptr));
    rows.push_back(Label("DMyMakingBidsItemTime", r1, "剩余时间", 190, 30, 60, 12, "01:59:59", &White));
    rows.push_back(Label("DMyMakingBidsItemJoin", r1, "竞拍价", 330, 30, 60, 12, "583", &White));
    rows.push_back(Label("DMyMakingBidsItemLast", r1, "一口价", 490, 30, 60, 12, "583", &White));
    rows.push_back(Currency("DMyMakingBidsItemJoinC", r1, 315, 30));
    rows.push_back(Currency("DMyMakingBidsItemLastC", r1, 475, 30));
    rows.push_back(Label("DMyMakingBidsItemJoinH", r1, "竞价提示", 330, 10, 60, 12, "您目前竞价最高", [](TDControl& c) {
        Set(c, TDControlFields::DFColor, 0x008000);
        Set(c, TDControlFields::DFMoveColor, 0x008000);
        Set(c, TDControlFields::DFDownColor, 0x0000FF);
    }));
    rows.push_back(Label("DMyMakingBidsItemJoinHS", r1, "竞拍成功", 400, 30, 60, 12, "竞拍成功", &Colours<0x008000>));
    rows.push_back(SmallButton("DMyMakingBidsBtnJoin", r1, "竞价", 390, 22));
    rows.push_back(SmallButton("DMyMakingBidsBtnLast", r1, "购买", 550, 22));
    // The claim button sits between the bid button at 390 and the buy button at 550.
    rows.push_back(SmallButton("DMyMakingBidsBtnRX", r1, "领取", 490, 22));
}

// A vertical line at 400 splits the page. The shelf grid sits left of it, from 6 to 396, and the
// grid of items that can be listed sits right, from 405.
void MyListingsPage(std::vector<TScreenRow>& rows)
{
    const std::string_view pg = "DMyGrounding";
    rows.push_back(Window(pg, "DAuction", "我的上架窗口", TImageLib::csNone, -1, 30, 100, 610, 360));
    rows.push_back(Window("DMyGroundLine1", pg, "横线1", TImageLib::Jpk_NewopUI, 2039, 4, 0, 600, 2));
    rows.push_back(Window("DMyGroundLine2", pg, "横线2", TImageLib::Jpk_NewopUI, 2039, 4, 316, 600, 2));
    rows.push_back(TRow("DMyGroundLine3", "TDWindow", pg, "竖线")
                       .Image(TImageLib::Jpk_NewopUI, 2045)
                       .Box(400, 2, 2, 316)
                       .Other(&Stretched));
    rows.push_back(Label("DMyGroundLbM", pg, "选择寄售道具", 470, 7, 80, 12, "选择寄售道具", &Colours<0x00FFFF>));
    rows.push_back(Label("DMyGroundLbS", pg, "寄售货架", 150, 7, 100, 12, "寄售货架(1/10)", &Colours<0x00FFFF>));
    // The 200 by 245 box equals four cells of 50 across and five of 49 down. The cell window below
    // repeats one cell's size.
    rows.push_back(
        TRow("DAuctionGrid", "TDGrid", pg, "可上架道具").Box(405, 25, 200, 245).Other(&GridCells<4, 50, 5, 49>));
    rows.push_back(TRow("DAuctionGridW", "TDWindow", "DAuctionGrid", "格子背景")
                       .Image(TImageLib::Jpk_NewopUI, 2044)
                       .Box(0, 0, 50, 49)
                       .Other(&Stretched));
    rows.push_back(
        TRow("DMyShelvesGrid", "TDGrid", pg, "已上架道具").Box(6, 25, 390, 290).Other(&GridCells<2, 198, 3, 98>));
    const std::string_view cell = "DMyShelvesGridW";
    // The shelf cell window matches one 198 by 98 cell and carries the background, name, prices
    // and status of a listing.
    rows.push_back(TRow(cell, "TDWindow", "DMyShelvesGrid", "格子背景")
                       .Image(TImageLib::Jpk_NewopUI, 2053)
                       .Box(0, 0, 198, 98)
                       .Other(&Stretched));
    rows.push_back(Window("DMyShelvesGridWBg", cell, "物品背景框位置", TImageLib::Jpk_NewopUI, 2044, 6, 25, 67, 68));
    rows.push_back(
        Window("DMyShelvesGridWEmp", "DMyShelvesGridWBg", "无物品资源", TImageLib::Jpk_NewopUI, 2054, 20, 20, 28, 28));
    rows.push_back(
        Label("DMyShelvesGridWName", cell, "物品名位置", 59, 7, 80, 12, "超级金创药", &CentredColours<0xFFFFFF>));
    rows.push_back(Label("DMyShelvesGridWJoin", cell, "竞价位置", 75, 35, 100, 12, "竞  价:   100", &White));
    // Currency markers are children of their price labels, so their 45,1 offset is relative to the
    // label.
    rows.push_back(Currency("DMyShelvesGridWJoinC", "DMyShelvesGridWJoin", 45, 1));
    rows.push_back(Label("DMyShelvesGridWLast", cell, "一口价位置", 75, 54, 100, 12, "一口价:   583", &White));
    rows.push_back(Currency("DMyShelvesGridWLastC", "DMyShelvesGridWLast", 45, 1));
    rows.push_back(Label("DMyShelvesGridWLbH", cell, "提示位置", 75, 75, 100, 12, "竞拍中 01:59:59", [](TDControl& c) {
        Set(c, TDControlFields::DFColor, 0x008000);
        Set(c, TDControlFields::DFMoveColor, 0x008000);
        Set(c, TDControlFields::DFDownColor, 0x0000FF);
    }));
    rows.push_back(Label("DMyShelvesGridWLbH2", cell, "提示上架", 75, 50, 100, 12, "右侧点击道具上架", &White));
    // These paging arrows serve the listable-items grid and sit under it at top 297.
    rows.push_back(Button("DAuctionGridPageLast", pg, "上一页", 1465, 1466, 1467, 470, 297, 18, 18));
    rows.push_back(Button("DAuctionGridPageNext", pg, "下一页", 1462, 1463, 1464, 520, 297, 18, 18));
}

// The bid and buy-out windows share their rows; the buy-out window has no raise amount.
void PriceWindow(std::vector<TScreenRow>& rows, bool bid)
{
    // Both windows are 418 by 281 at top 487. The bid window is at left 0 and the buy-out window
    // at left 350.
    const std::string_view w = bid ? "DAuctionOfferPrice" : "DAuctionLastPrice";
    rows.push_back(
        Window(w, "", bid ? "竞拍窗口" : "一口价窗口", TImageLib::Jpk_NewopUI, 2048, bid ? 0 : 350, 487, 418, 281));
    // The two titles differ only in their face index.
    const int32_t titleFace = bid ? 2049 : 2050;
    rows.push_back(Button(bid ? "DAuctionOfferTitle" : "DAuctionLastPriceTitle", w, bid ? "竞拍" : "一口价", titleFace,
                          titleFace, titleFace, 71, 29, 276, 30));
    rows.push_back(Label(bid ? "DAuctionOfferItemName" : "DAuctionLastPriceItemName", w, "物品名", 62, 146, 68, 12,
                         "屠龙", &CentredColours<0xFFFFFF>));
    rows.push_back(ItemFrame(bid ? "DAuctionOfferItemBg" : "DAuctionLastPriceItemBg", w, "物品背景框", 62, 71));
    // The bid window shows count, current bid, raise and offer labels plus an edit for the raise.
    // The buy-out window shows count and price only.
    if (bid) {
        rows.push_back(Label("DAuctionOfferlbCount", w, "竞价数量", 182, 76, 180, 12, "竞价数量:    1", &White));
        rows.push_back(Label("DAuctionOfferlbCur", w, "当前竞价", 182, 106, 180, 12, "当前竞价:    100", &White));
        rows.push_back(Label("DAuctionOfferlbInc", w, "加价金额", 182, 136, 60, 12, "加价金额:", &White));
        rows.push_back(Label("DAuctionOfferlbJoin", w, "出价金额", 182, 166, 180, 12, "出价金额:    110", &White));
        rows.push_back(
            TRow("DAuctionPriceMakeUpEdit", "TDEdit", w, "输入加价").Box(262, 136, 100, 17).Other([](TDControl& c) {
                Set(c, TDControlFields::DFColor, 0xA4A0A0);
                Opaque(c);
            }));
    } else {
        rows.push_back(Label("DAuctionLastPricelbCount", w, "购买数量", 182, 96, 180, 12, "购买数量:    1", &White));
        rows.push_back(Label("DAuctionLastPricelbCur", w, "购买价格", 182, 126, 180, 12, "购买价格:    100", &White));
    }
    // Cancel and confirm sit at lefts 82 and 232, each 115 by 37 from PresetLargeButton.
    rows.push_back(TRow(bid ? "DAuctionOfferPriceCancel" : "DAuctionLastPriceCancel", "TDButton", w, "取消")
                       .Box(82, 199, 115, 37)
                       .Caption("取消")
                       .Preset(&PresetLargeButton));
    rows.push_back(
        TRow(bid ? "DAuctionOfferPriceOK" : "DAuctionLastPriceOK", "TDButton", w, bid ? "确认出价" : "确认购买")
            .Box(232, 199, 115, 37)
            .Caption(bid ? "确认出价" : "确认购买")
            .Preset(&PresetLargeButton));
    rows.push_back(Close(bid ? "DAuctionOfferPriceClose" : "DAuctionLastPriceClose", w, 377, 26));
}

void ListingWindow(std::vector<TScreenRow>& rows)
{
    const std::string_view w = "DOnSale";
    // The listing window sits at 754,0. WithdrawWindow places its twin at 754,387, leaving 6
    // pixels below this window's 381-pixel height.
    rows.push_back(Window(w, "", "上架窗口", TImageLib::Jpk_NewopUI, 2055, 754, 0, 270, 381));
    rows.push_back(Label("DOnSaleTitle", w, "上架道具", 112, 29, 60, 12, "上架道具", &Grey));
    rows.push_back(Label("DOnSaleItemName", w, "道具名", 105, 59, 60, 12, "屠龙", &CentredColours<0xFFFFFF>));
    rows.push_back(ItemFrame("DOnSaleItemBg", w, "道具背景框", 104, 74));
    rows.push_back(Label("DOnSalelbMoneyType", w, "出售货币", 38, 152, 60, 12, "出售货币:", &Grey));
    rows.push_back(Label("DOnSalelbGuildDis", w, "行会折扣", 38, 183, 60, 12, "行会折扣:", &Grey));
    rows.push_back(Label("DOnSalelbCount", w, "上架数量", 38, 214, 60, 12, "上架数量:", &Grey));
    rows.push_back(Label("DOnSalelbJoinPrice", w, "竞拍价", 38, 245, 42, 12, "竞拍价:", &Grey));
    rows.push_back(Currency("DOnSalelbJoinPriceC", "DOnSalelbJoinPrice", 43, 1));
    rows.push_back(Label("DOnSalelbLastPrice", w, "一口价", 38, 276, 42, 12, "一口价:", &Grey));
    rows.push_back(Currency("DOnSalelbLastPriceC", "DOnSalelbLastPrice", 43, 1));
    rows.push_back(Close("DOnSaleClose", w, 230, 21));
    rows.push_back(TRow("cbbSaleMoneyType", "TDComboBox", w, "选择货币").Box(108, 149, 110, 20).Other(&Opaque));
    rows.push_back(TRow("cbbGuildPrice", "TDComboBox", w, "选择行会折扣").Box(108, 180, 110, 20).Other(&Opaque));
    // The three number edits sit at left 108 with tops 211, 242 and 273, 31 apart and 3 pixels
    // above their labels. AfterBuild later restricts them to integers.
    rows.push_back(TRow("DOnSaleCountEdit", "TDEdit", w, "输入上架数量")
                       .Left(TCoord::Val(108))
                       .Top(TCoord::Val(211))
                       .Preset(&PresetNumberEdit));
    rows.push_back(TRow("DAuctionPriceEdit", "TDEdit", w, "输入竞拍价格")
                       .Left(TCoord::Val(108))
                       .Top(TCoord::Val(242))
                       .Preset(&PresetNumberEdit));
    rows.push_back(TRow("DBuyPriceEdit", "TDEdit", w, "输入一口价")
                       .Left(TCoord::Val(108))
                       .Top(TCoord::Val(273))
                       .Preset(&PresetNumberEdit));
    // The allow boxes sit at 225, just right of the edits, which end at 108 + 110 = 218.
    rows.push_back(TRow("DOnSaleJoinPriceCK", "TDCheckBox", w, "允许竞拍")
                       .Left(TCoord::Val(225))
                       .Top(TCoord::Val(242))
                       .Preset(&PresetAllowBox));
    rows.push_back(TRow("DOnSaleLastPriceCK", "TDCheckBox", w, "允许一口价")
                       .Left(TCoord::Val(225))
                       .Top(TCoord::Val(273))
                       .Preset(&PresetAllowBox));
    // The bottom buttons sit at lefts 48 and 151, each 79 by 30 from PresetSmallDialogButton.
    rows.push_back(TRow("DOnSaleCancel", "TDButton", w, "取回道具")
                       .Box(48, 309, 79, 30)
                       .Caption("取回道具")
                       .Preset(&PresetSmallDialogButton));
    rows.push_back(TRow("DBOnSale", "TDButton", w, "上架道具")
                       .Box(151, 309, 79, 30)
                       .Caption("上架道具")
                       .Preset(&PresetSmallDialogButton));
}

void WithdrawWindow(std::vector<TScreenRow>& rows)
{
    const std::string_view w = "DCloseSale";
    // The price buttons show the amount as a white caption over their image.
    const auto priceButton = [](TDControl& c) {
        Set(AsButton(c), TDButtonFields::ShowCaption, true);
        SetColours(c, 0xFFFFFF);
    };
    rows.push_back(Window(w, "", "下架窗口", TImageLib::Jpk_NewopUI, 2055, 754, 387, 270, 381));
    rows.push_back(Label("DCloseSaleTitle", w, "下架道具", 112, 29, 60, 12, "下架道具", &Grey));
    rows.push_back(Label("DCloseSaleItemName", w, "道具名", 105, 59, 60, 12, "屠龙", &CentredColours<0xC0C0C0>));
    rows.push_back(ItemFrame("DCloseSaleItemBg", w, "道具背景框", 104, 74));
    rows.push_back(Label("DCloseSaleState", w, "状态", 110, 147, 60, 12, "竞拍中", &Grey));
    rows.push_back(Label("DCloseSaleStateTime", w, "剩余时间", 28, 175, 100, 12, "竞拍中 01:59:59", &White));
    rows.push_back(Label("DCloseSalelbCount", w, "上架数量", 150, 175, 60, 12, "上架数量 1", &Colours<0x008000>));
    rows.push_back(TRow("DCloseSaleJoinPriceBtn", "TDButton", w, "竞拍价格")
                       .Image(TImageLib::Jpk_NewopUI, 2057, 2057, 2057)
                       .Box(80, 202, 156, 31)
                       .Caption("583")
                       .Other(priceButton));
    rows.push_back(TRow("DCloseSaleLastPriceBtn", "TDButton", w, "一口价价格")
                       .Image(TImageLib::Jpk_NewopUI, 2057, 2057, 2057)
                       .Box(80, 252, 156, 31)
                       .Caption("583")
                       .Other(priceButton));
    rows.push_back(Label("DCloseSalelbJoinPrice", w, "竞拍价", 30, 210, 42, 12, "竞拍价:", &Grey));
    // The currency offsets 55,0 are relative to the price labels.
    rows.push_back(Currency("DCloseSalelbJoinPriceC", "DCloseSalelbJoinPrice", 55, 0));
    rows.push_back(Label("DCloseSalelbLastPrice", w, "一口价", 30, 260, 42, 12, "一口价:", &Grey));
    rows.push_back(Currency("DCloseSalelbLastPriceC", "DCloseSalelbLastPrice", 55, 0));
    rows.push_back(TRow("DCloseSaleCancel", "TDButton", w, "取消")
                       .Box(48, 309, 79, 30)
                       .Caption("取消")
                       .Preset(&PresetSmallDialogButton));
    rows.push_back(TRow("DBCloseSale", "TDButton", w, "下架道具")
                       .Box(151, 309, 79, 30)
                       .Caption("下架道具")
                       .Preset(&PresetSmallDialogButton));
    rows.push_back(Close("DCloseSaleClose", w, 230, 21));
}

// DAuction is pushed first, and each builder appends a parent before its children. The four pop-up
// windows have an empty parent.
std::vector<TScreenRow> Rows()
{
    std::vector<TScreenRow> rows;
    rows.push_back(Window("DAuction", "", "拍卖行窗口", TImageLib::Jpk_NewopUI, 2033, 0, 0, 670, 478));
    AuctionListPage(rows);
    WindowControls(rows);
    MyBidsPage(rows);
    MyListingsPage(rows);
    PriceWindow(rows, true);
    PriceWindow(rows, false);
    ListingWindow(rows);
    WithdrawWindow(rows);
    return rows;
}

} // namespace

TDPaiMai::TDPaiMai(TDControl* container) : TTableScreen(container, Rows()) {}

// Settings that depend on the control class, applied to built controls looked up by name. Names
// that are not found are skipped.
void TDPaiMai::AfterBuild(TGuiManager& /*manager*/)
{
    for (std::string_view name : kBottomStyled)
        if (TDControl* c = Control(name))
            Set(*c, TDControlFields::ControlStyle, TDControlStyle::dsBottom);
    // The world tab must be pressed before the SelectControl call below, because that call shows
    // the search controls only while it is down.
    if (auto* world = dynamic_cast<TDButton*>(Control(kTabs[0])))
        Set(*world, TDButtonFields::StayDown, true);
    for (std::string_view name : {"DOnSaleCountEdit", "DAuctionPriceEdit", "DBuyPriceEdit"})
        if (auto* edit = dynamic_cast<TDEdit*>(Control(name)))
            Set(*edit, TDCustomEditFields::EditClass, TDEditClass::deInteger);
    // The discount combo gets its two choices here, after the row built it as an opaque box.
    if (auto* discount = dynamic_cast<TDComboBox*>(Control("cbbGuildPrice"))) {
        discount->AddItem(common::Utf8ToGbk("无"));
        discount->AddItem(common::Utf8ToGbk("1折-9折"));
    }
    // Selecting page 0 shows it, hides the other two pages and, with the world tab down, shows the
    // search controls.
    SelectControl(Control(kPages[0]));
}

// Handles designer selection. A control that is neither a page nor a tab changes nothing.
void TDPaiMai::SelectControl(TDControl* control)
{
    if (control == nullptr)
        return;
    // A tab that is missing or is not a button counts as not pressed.
    const auto pressed = [this](std::string_view tab) {
        auto* b = dynamic_cast<TDButton*>(Control(tab));
        return b != nullptr && b->StayDown;
    };
    const auto show = [this](std::string_view name, bool visible) {
        if (TDControl* c = Control(name))
            c->SetVisible(visible);
    };
    bool isPage = false;
    for (std::string_view page : kPages)
        isPage = isPage || Control(page) == control;
    // Choosing a page directly does not change which tab is pressed. The search controls follow
    // the world tab's current state.
    if (isPage) {
        for (std::string_view page : kPages)
            show(page, Control(page) == control);
        for (std::string_view s : kSearch)
            show(s, pressed(kTabs[0]));
    }
    bool isTab = false;
    for (std::string_view tab : kTabs)
        isTab = isTab || Control(tab) == control;
    // Only the chosen tab stays down. For example, selecting DGuildAuctionTab releases the world
    // tab, shows page 0 (which also serves tab 1) and hides the other pages. It also hides the
    // search controls, because tab 0 is no longer pressed.
    if (isTab) {
        for (std::string_view tab : kTabs)
            if (auto* b = dynamic_cast<TDButton*>(Control(tab)))
                Set(*b, TDButtonFields::StayDown, b == control);
        show(kPages[0], pressed(kTabs[0]) || pressed(kTabs[1]));
        show(kPages[1], pressed(kTabs[2]));
        show(kPages[2], pressed(kTabs[3]));
        for (std::string_view s : kSearch)
            show(s, pressed(kTabs[0]));
    }
}

} // namespace uiforge
