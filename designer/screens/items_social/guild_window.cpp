/*
 * Builds the main guild window's table: a window holding a three-page tab control, followed by the
 * rows of each page, whose parents are the page rows. PageControlSettings configures the tab
 * control at build time, in an order its setters depend on. AfterBuild then returns the control to
 * page 0, and SelectControl switches pages when a page is picked in the designer's tree. Small
 * presets and the Window, Header and Command helpers reduce each repeated row to one call.
 */
#include "designer/screens/items_social/guild_window.h"

#include "common/text_codec.h"
#include "designer/screens/items_social/guild_dialogs.h"
#include "designer/screens/items_social/items_presets.h"
#include "designer/screens/items_social/published_setting.h"
#include "designer/widgets/d_button.h"
#include "designer/widgets/d_combo_box.h"
#include "designer/widgets/d_memo_notice.h"
#include "designer/widgets/d_edit.h"
#include "designer/widgets/d_page_control.h"

#include <stdexcept>

namespace uiforge {

namespace {

// Throws if the row's control is not a TDPageControl, because every setter below needs the page
// control type.
void PageControlSettings(TDControl& c)
{
    auto* pc = dynamic_cast<TDPageControl*>(&c);
    if (pc == nullptr)
        throw std::logic_error("DGuildPage_TE is not a page control");
    // The page rectangle before the count: the pages are made at it.
    Set(*pc, TDPageControlFields::PanelX, -614);
    Set(*pc, TDPageControlFields::PanelY, -2);
    Set(*pc, TDPageControlFields::PanelWidth, 610);
    Set(*pc, TDPageControlFields::PanelHeight, 400);
    Set(*pc, TDPageControlFields::TopTabNameInc, 53);
    Set(*pc, TDPageControlFields::LeftTabNameInc, 43);
    // Three tabs, matching the three Page0 to Page2 rows and the three names set below.
    pc->SetTabCount(3);
    // The type first: the caption setters store into the pair of the current type.
    Set(*pc, TDPageControlFields::TabType, TTabType::tpLeft);
    pc->SetTabNameLeft(4);
    pc->SetTabNameTop(8);
    SetTabNames(*pc, {"行会", "成员", "列表"});
    // Starts on the first tab; AfterBuild sets it again once the whole table is built.
    Set(*pc, TDPageControlFields::TabIndex, 0);
}

// A header filter: one entry, shown.
void FilterBox(TDControl& c, int32_t textOffset, std::string_view entryUtf8)
{
    TDComboBox& combo = AsCombo(c);
    Set(combo, TDControlFields::DFColor, 0xFFFFFF);
    // Callers pass 50 for the 130-wide job box and 30 for the 90-wide rank box.
    Set(combo, TDControlFields::OffSetX, textOffset);
    // The UTF-8 literal is converted to GBK before AddItem. Index 0 then selects this single entry
    // so the header shows it.
    combo.AddItem(common::Utf8ToGbk(entryUtf8));
    combo.SetItemIndex(0);
}

void Stretched(TDControl& c)
{
    Set(c, TDControlFields::OverSpread, true);
}
void BottomStyle(TDControl& c)
{
    Set(c, TDControlFields::ControlStyle, TDControlStyle::dsBottom);
}
void RowOffset(TDControl& c)
{
    Set(c, TDControlFields::OffSetY, 48);
}
// Unlike OpaqueField in the guild dialogs, which falls back to the published setting, this throws
// for any control that is not a TDEdit and names the control in the message.
void OpaqueEdit(TDControl& c)
{
    auto* edit = dynamic_cast<TDEdit*>(&c);
    if (edit == nullptr)
        throw std::logic_error("control " + c.Name + " is not an edit field");
    edit->SetboTransparent(false);
}
void ListButton(TDControl& c)
{
    PresetCommandButton<0xB0CCDC>(c);
    Set(c, TDControlFields::DFEnabledColor, 0xFFFFFF);
}
// ListButton must run first because its command-button preset sets ftSize12b; setting the 9b font
// afterwards is what makes it stick. OverSpread is then added for the 40 x 20 war and alliance
// buttons.
void SmallListButton(TDControl& c)
{
    ListButton(c);
    Set(AsButton(c), TDButtonFields::FontType, TFontType::ftSize9b);
    Set(c, TDControlFields::OverSpread, true);
}

// Makes a Jpk_NewopUI window row; other is passed on as the row's Other step.
TScreenRow Window(std::string_view name, std::string_view parent, std::string_view show, int32_t face, int32_t l,
                  int32_t t, int32_t w, int32_t h, TPreset other = nullptr)
{
    return TRow(name, "TDWindow", parent, show).Image(TImageLib::Jpk_NewopUI, face).Box(l, t, w, h).Other(other);
}
// Header labels are always 20 high and use the white centred preset. They serve both the title
// strips and the row values.
TScreenRow Header(std::string_view name, std::string_view parent, std::string_view show, int32_t l, int32_t t,
                  int32_t w, std::string_view caption)
{
    return TRow(name, "TDLabel", parent, show).Box(l, t, w, 20).Caption(caption).Other(&PresetHeaderLabel);
}
// Command buttons are 79 x 30, and their caption is the same as the tree text.
TScreenRow Command(std::string_view name, std::string_view parent, std::string_view text, int32_t l, int32_t t,
                   TPreset preset)
{
    return TRow(name, "TDButton", parent, text).Box(l, t, 79, 30).Caption(text).Preset(preset);
}

std::vector<TScreenRow> Rows()
{
    std::vector<TScreenRow> rows;
    const std::string_view dlg = "DGuildDlg_TE";
    // The root window has no parent and is 642 x 450; every other row descends from it.
    rows.push_back(Window(dlg, "", "行会界面", 752, 10, 10, 642, 450));
    // The tab strip stands at x 638, 22 wide, at the right edge of the 642-wide window. Its page
    // panel is placed by PageControlSettings.
    rows.push_back(TRow("DGuildPage_TE", "TDPageControl", dlg, "切换标签")
                       .Image(TImageLib::Jpk_NewopUI, 800)
                       .Box(638, 50, 22, 167)
                       .Other(&PageControlSettings));
    // The close button shares the tab strip's left of 638 and gets top 0 from the preset, above
    // the strip's top of 50.
    rows.push_back(TRow("DGuildClose_TE", "TDButton", dlg, "关闭").Left(TCoord::Val(638)).Preset(&PresetGuildClose));

    // Page 0: the guild.
    const std::string_view p0 = "DGuildPg0_TE";
    // Page rows use the type TDPageControl.Page0 to Page2 and take the page control as parent.
    // Only page 0 also gets an image and OverSpread.
    rows.push_back(TRow(p0, "TDPageControl.Page0", "DGuildPage_TE", "行会标签")
                       .Image(TImageLib::Jpk_NewopUI, 829)
                       .Other(&Stretched));
    rows.push_back(Window("DGuildR1_TE", p0, "行会图标", 810, 114, 86, 143, 239));
    rows.push_back(Window("DGuildR2_TE", p0, "会长背景", 809, 350, 17, 230, 88, &BottomStyle));
    rows.push_back(Window("DGuildR3_TE", p0, "会长资源", 819, 445, 20, 42, 22));
    // The notice background is both bottom-styled and stretched, so it combines BottomStyle and
    // Stretched inline.
    rows.push_back(Window("DGuildR4_TE", p0, "公告背景", 805, 300, 132, 300, 200, [](TDControl& c) {
        Set(c, TDControlFields::ControlStyle, TDControlStyle::dsBottom);
        Set(c, TDControlFields::OverSpread, true);
    }));
    rows.push_back(Window("DGuildR5_TE", p0, "公告资源", 817, 424, 134, 81, 24));
    rows.push_back(Header("DGuildName_TE", p0, "行会名", 140, 40, 100, "行会名"));
    rows.push_back(TRow("DGuildMName_TE", "TDLabel", p0, "会长名")
                       .Box(415, 56, 100, 20)
                       .Caption("会长名")
                       .Other(&CentredColours<0xAECADA>));
    rows.push_back(
        TRow("DGuildNotice_TE", "TDMemoNotice", p0, "编辑公告").Box(370, 167, 220, 140).Other([](TDControl& c) {
            // Throws if the row did not produce a TDMemoNotice, because the memo setters below
            // need that type.
            auto* memo = dynamic_cast<TDMemoNotice*>(&c);
            if (memo == nullptr)
                throw std::logic_error("DGuildNotice_TE is not a notice memo");
            memo->SetColor(0xF0FBFF);
            Set(*memo, TDControlFields::DFColor, 0xC0C0C0);
            // MaxLine is the number of whole 14-pixel lines; for example, a height of 140 gives
            // (140 - 1) / 14 = 9.
            Set(*memo, TDMemoNoticeFields::MaxLine,
                static_cast<uint16_t>((memo->Height - 1) / 14)); // 14-pixel lines in the default height
            Set(*memo, TDMemoFields::MaxLength, 100);
        }));

    // Page 1: the members.
    const std::string_view p1 = "DGuildPg1_TE";
    rows.push_back(TRow(p1, "TDPageControl.Page1", "DGuildPage_TE", "成员标签"));
    const std::string_view top = "DGuildMemberRTop_TE";
    // The title strip and the template member row share x 5 and width 600. Their column lefts (0,
    // 130, 270, 410, 520) put each title over its value.
    rows.push_back(Window(top, p1, "顶部窗口", 769, 5, 0, 600, 40));
    rows.push_back(Header("DGuildMemberNameT_TE", top, "玩家名字[标题]", 0, 10, 130, "玩家名字"));
    // The level title is a check box rather than a label. It is drawn with wzl_ui_common faces,
    // and its text is placed by both OffSetX/OffSetY and the published OffsetLeft/OffsetTop.
    rows.push_back(
        TRow("DGuildMemberLevelT_TE", "TDCheckBox", top, "等级[标题]").Box(130, 10, 130, 20).Other([](TDControl& c) {
            c.SetImageLib(TImageLib::wzl_ui_common);
            Set(c, TDControlFields::FaceIndex, 68);
            Set(c, TDControlFields::MoveIndex, 68);
            Set(c, TDControlFields::DownIndex, 65);
            StoreCaption(c, "等级");
            SetColours(c, 0xFFFFFF);
            Set(c, TDControlFields::OffSetX, 100);
            Set(c, TDControlFields::OffSetY, 5);
            SetPublished(c, "OffsetLeft", 35);
            SetPublished(c, "OffsetTop", 5);
        }));
    rows.push_back(
        TRow("DGuildMemberJobT_TE", "TDComboBox", top, "职业[标题]").Box(270, 10, 130, 20).Other([](TDControl& c) {
            FilterBox(c, 50, "职业");
        }));
    rows.push_back(
        TRow("DGuildMemberRankT_TE", "TDComboBox", top, "职务[标题]").Box(410, 10, 90, 20).Other([](TDControl& c) {
            FilterBox(c, 30, "职务");
        }));
    rows.push_back(Header("DGuildMemberOnLineT_TE", top, "状态[标题]", 520, 10, 90, "状态"));
    const std::string_view member = "DGuildMemberM_TE";
    // RowOffset gives the template member row an OffSetY of 48, two less than its 50-pixel height.
    // The list row on page 2 and the request rows in the dialogs use the same value.
    rows.push_back(Window(member, p1, "成员", 774, 5, 40, 600, 50, &RowOffset));
    rows.push_back(Header("DGuildMemberName_TE", member, "名字", 0, 15, 130, "名字"));
    rows.push_back(Header("DGuildMemberLv_TE", member, "等级", 130, 15, 130, "等级"));
    rows.push_back(Header("DGuildMemberJob_TE", member, "职业", 270, 15, 130, "职业"));
    rows.push_back(Header("DGuildMemberRank_TE", member, "职务", 410, 15, 100, "职务"));
    rows.push_back(Header("DGuildMemberOnline_TE", member, "状态", 520, 15, 90, "状态"));
    const std::string_view bottom = "DGuildMemberRBot_TE";
    // The bottom bar at y 335 is 60 high, so it ends at 395, inside the 400-high page panel.
    rows.push_back(Window(bottom, p1, "底部窗口", 831, 3, 335, 608, 60, &Stretched));
    rows.push_back(Header("DGuildMemberH_TE", bottom, "在线人数", 20, 20, 130, "在线人数:1/1"));
    rows.push_back(
        TRow("DGuildMemberSerach_TE", "TDEdit", bottom, "搜索栏").Box(150, 20, 80, 20).Other([](TDControl& c) {
            Set(c, TDControlFields::DFColor, 0xFFFFFF);
            OpaqueEdit(c);
        }));
    rows.push_back(TRow("DGuildMemberSerachBtn_TE", "TDButton", bottom, "搜索")
                       .Box(233, 13, 58, 35)
                       .Caption("搜索")
                       .Preset(&PresetSmallButton));
    // Three command buttons sit at 90-pixel steps from x 320; the exit button uses the same box as
    // the disband button, at 500, 15.
    rows.push_back(Command("DGuildMemberRankClick_TE", bottom, "编辑封号", 320, 15, &PresetCommandButton<0xC3E3F5>));
    rows.push_back(Command("DGuildMemberJoinClick_TE", bottom, "申请列表", 410, 15, &PresetCommandButton<0xC3E3F5>));
    rows.push_back(Command("DGuildMemberFree_TE", bottom, "解散行会", 500, 15, &PresetCommandButton<0xC3E3F5>));
    rows.push_back(Command("DGuildMemberExit_TE", bottom, "退出行会", 500, 15, &PresetCommandButton<0xC3E3F5>));

    // Page 2: the guild list.
    const std::string_view p2 = "DGuildPg2_TE";
    rows.push_back(TRow(p2, "TDPageControl.Page2", "DGuildPage_TE", "列表标签"));
    const std::string_view ltop = "DGuildListRTop_TE";
    rows.push_back(Window(ltop, p2, "顶部窗口", 769, 7, 0, 600, 40));
    rows.push_back(Header("DGuildListNameT_TE", ltop, "行会名[标题]", 0, 10, 130, "行会名字"));
    rows.push_back(Header("DGuildListMasterT_TE", ltop, "会长[标题]", 130, 10, 130, "会长"));
    rows.push_back(Header("DGuildListNumT_TE", ltop, "人数[标题]", 260, 10, 130, "人数"));
    rows.push_back(Header("DGuildListRequestT_TE", ltop, "加入条件[标题]", 390, 10, 100, "加入条件"));
    rows.push_back(Header("DGuildListOperateT_TE", ltop, "操作[标题]", 520, 10, 90, "操作"));
    const std::string_view row = "DGuildListtM_TE";
    rows.push_back(Window(row, p2, "行会", 774, 7, 40, 600, 50, &RowOffset));
    rows.push_back(Header("DGuildListName_TE", row, "行会名", 0, 15, 130, "行会名"));
    rows.push_back(Header("DGuildListMaster_TE", row, "会长名", 130, 15, 130, "会长名"));
    rows.push_back(Header("DGuildListNum_TE", row, "人数", 260, 15, 130, "人数"));
    rows.push_back(Header("DGuildListRequest_TE", row, "条件", 390, 15, 100, "条件"));
    // The apply button gets the full command-button look through ListButton. The war and alliance
    // buttons use the smaller variant in 40 x 20 boxes at 500 and 550.
    rows.push_back(TRow("DGuildListApply_TE", "TDButton", row, "申请")
                       .Box(511, 9, 79, 30)
                       .Caption("申请")
                       .Preset(&ListButton)
                       .Other([](TDControl& c) { Set(c, TDControlFields::EnaIndex, -1); }));
    rows.push_back(TRow("DGuildListWar_TE", "TDButton", row, "宣战")
                       .Box(500, 15, 40, 20)
                       .Caption("宣战")
                       .Preset(&SmallListButton));
    rows.push_back(TRow("DGuildListAlliance_TE", "TDButton", row, "结盟")
                       .Box(550, 15, 40, 20)
                       .Caption("结盟")
                       .Preset(&SmallListButton));
    // The cancel-alliance button has only its image and box, with no caption or preset, and all
    // three of its image indexes are the same.
    rows.push_back(TRow("DGuildListCancel_TE", "TDButton", row, "取消结盟")
                       .Image(TImageLib::Jpk_NewopUI, 806, 806, 806)
                       .Box(578, 12, 23, 22));
    const std::string_view lbottom = "DGuildListRBot_TE";
    rows.push_back(Window(lbottom, p2, "底部窗口", 831, 4, 335, 608, 60, &Stretched));
    rows.push_back(TRow("DSearchGuild", "TDButton", lbottom, "搜索")
                       .Box(148, 15, 58, 35)
                       .Caption("搜索")
                       .Preset(&PresetSmallButton));
    rows.push_back(
        TRow("DSearchGuildEdit", "TDEdit", lbottom, "请输入行会名").Box(40, 22, 100, 20).Other([](TDControl& c) {
            OpaqueEdit(c);
            // The reference dynamic_cast runs only after OpaqueEdit has checked the type, so it
            // does not throw here.
            Set(dynamic_cast<TDEdit&>(c), TDEditFields::FrameColor, 0x7BBDCE);
            Set(c, TDControlFields::DFColor, 0xC0C0C0);
        }));
    rows.push_back(Command("DGuildListCreate_TE", lbottom, "创建行会", 511, 17, &PresetCommandButton<0xB0CCDC>));
    return rows;
}

} // namespace

TDGuildDlg_TE::TDGuildDlg_TE(TDControl* container) : TTableScreen(container, Rows()) {}

void TDGuildDlg_TE::AfterBuild(TGuiManager& /*manager*/)
{
    // After the build, the tab index is reset to 0 and page 0 is shown, so the window opens on the
    // guild page. If there is no page control, nothing happens.
    if (auto* pc = dynamic_cast<TDPageControl*>(Control("DGuildPage_TE"))) {
        Set(*pc, TDPageControlFields::TabIndex, 0);
        pc->ShowPage(0);
    }
}

void TDGuildDlg_TE::SelectControl(TDControl* control)
{
    auto* pc = dynamic_cast<TDPageControl*>(Control("DGuildPage_TE"));
    // Only a direct child of the page control, meaning a page itself, switches tabs. A control
    // inside a page, or any other control, returns without change.
    if (control == nullptr || pc == nullptr || control->DParent != pc)
        return;
    // Pages are matched by pointer across TabCount entries. The first match sets the index and
    // shows that page; if nothing matches, the state stays as it is.
    for (int32_t i = 0; i < pc->TabCount; ++i)
        if (pc->GetPage(i) == control) {
            Set(*pc, TDPageControlFields::TabIndex, i);
            pc->ShowPage(i);
            return;
        }
}

} // namespace uiforge
