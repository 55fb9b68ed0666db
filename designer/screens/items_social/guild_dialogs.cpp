/*
 * Builds the row tables for six guild dialogs, and each constructor hands its own table to
 * TTableScreen. The close-button, header-label and command-button presets sit outside the
 * anonymous namespace because the guild window uses them too. The command button is a template on
 * the caption colour, with its instantiations listed here. The war and alliance dialogs come from
 * one PactRows builder fed by a TPactTexts record, and two small functions supply computed left
 * edges through TCoord::By.
 */
#include "designer/screens/items_social/guild_dialogs.h"

#include "designer/screens/items_social/items_presets.h"
#include "designer/screens/items_social/published_setting.h"
#include "designer/widgets/d_button.h"
#include "designer/widgets/d_edit.h"
#include "designer/widgets/d_label.h"

#include <stdexcept>

namespace uiforge {

// Sets the image, the size and the top but not the left. Every caller adds Left itself, so the
// button can be placed at the right edge of its own dialog.
void PresetGuildClose(TDControl& c)
{
    c.SetImageLib(TImageLib::Jpk_NewopUI);
    Set(c, TDControlFields::FaceIndex, 750);
    Set(c, TDControlFields::MoveIndex, 750);
    Set(c, TDControlFields::DownIndex, 751);
    c.SetWidth(20);
    c.SetHeight(32);
    c.SetTop(0);
}

// Gives the white centred colour step a name that the header declares, so other screens can pass
// it as an Other step.
void PresetHeaderLabel(TDControl& c)
{
    CentredColours<0xFFFFFF>(c);
}

// Turns a button into a captioned command button on the shared 754/755 images, with the ftSize12b
// font and the given caption colour. AsButton comes first because the caption and font fields are
// button fields.
template<uint32_t Colour> void PresetCommandButton(TDControl& c)
{
    TDButton& b = AsButton(c);
    b.SetImageLib(TImageLib::Jpk_NewopUI);
    Set(b, TDControlFields::FaceIndex, 754);
    Set(b, TDControlFields::MoveIndex, 754);
    Set(b, TDControlFields::DownIndex, 755);
    Set(b, TDButtonFields::ShowCaption, true);
    Set(b, TDButtonFields::FontType, TFontType::ftSize12b);
    SetColours(b, Colour);
}
// The template body exists only in this file, so other files can use only the colours instantiated
// here; guild_window.cpp relies on the first two.
template void PresetCommandButton<0xC3E3F5>(TDControl&);
template void PresetCommandButton<0xB0CCDC>(TDControl&);
template void PresetCommandButton<0xBCDBEC>(TDControl&);

namespace {

// An edit or combo box with an opaque field (the setter clears the frame's transparency too).
void OpaqueField(TDControl& c)
{
    // An edit uses its own setter. Any other control, such as the combo boxes in the pact dialogs,
    // has its published boTransparent value cleared instead.
    if (auto* edit = dynamic_cast<TDEdit*>(&c))
        edit->SetboTransparent(false);
    else
        SetPublished(c, "boTransparent", 0);
}

// The owner is ignored and the value is fixed for the 540-wide create dialog: (540 - 86) / 2 =
// 227, which centres the 86-wide resource window.
int32_t CentredInCreateDialog(const TDControl& /*owner*/)
{
    return (540 - 86) / 2;
}

// The value is also fixed: 590 - 79 = 511, so the 79-wide agree button ends at x 590 inside the
// 600-wide request row.
int32_t RightAlignedInJoinRow(const TDControl& /*owner*/)
{
    return 590 - 79;
}

// The left comes from the caller. Callers pass the dialog's width or two less (540 of 540, 398 of
// 400, 618 of 618, 450 of 452, 680 of 680), so the 20-wide button starts at or just inside the
// right edge.
TScreenRow Close(std::string_view name, std::string_view parent, int32_t left)
{
    return TRow(name, "TDButton", parent, "关闭").Left(TCoord::Val(left)).Preset(&PresetGuildClose);
}

std::vector<TScreenRow> CreateRows()
{
    const std::string_view p = "DGuildBuildDlg_TE";
    // The five labels share a 48 x 16 box; only the name, tree text, position and caption vary.
    const auto label = [p](std::string_view name, std::string_view show, int32_t l, int32_t t, std::string_view cap) {
        return TRow(name, "TDLabel", p, show).Box(l, t, 48, 16).Caption(cap);
    };
    return {
        TRow(p, "TDWindow", "", "创建行会")
            .Image(TImageLib::Jpk_NewopUI, 838)
            .Box(10, 10, 540, 320)
            .Other([](TDControl& c) { Set(c, TDControlFields::OverSpread, true); }),
        TRow("DGuildBuildR_TE", "TDWindow", p, "资源")
            .Image(TImageLib::Jpk_NewopUI, 826)
            .Box(0, 50, 86, 25)
            .Left(TCoord::By(&CentredInCreateDialog)),
        TRow("DGuildBuildItem_TE", "TDWindow", p, "物品框").Image(TImageLib::Jpk_NewopUI, 839).Box(240, 135, 60, 60),
        label("DGuildBuildH1_TE", "行会名字", 165, 100, "行会名字"),
        label("DGuildBuildH2_TE", "创建需要1", 200, 210, "创建需要1:"),
        label("DGuildBuildH3_TE", "创建需要2", 200, 230, "创建需要2:"),
        label("DGuildBuildH4_TE", "需要物品", 260, 210, "需要物品"),
        label("DGuildBuildH5_TE", "需要金币", 260, 230, "需要金币"),
        TRow("DGuildBuildEdt_TE", "TDEdit", p, "输入行会名").Box(227, 100, 180, 20).Other(&OpaqueField),
        TRow("DGuildBuildBtn_TE", "TDButton", p, "创建")
            .Box(230, 260, 79, 30)
            .Caption("创建行会")
            .Preset(&PresetCommandButton<0xC3E3F5>),
        Close("DGuildBuildCloase_TE", p, 540),
    };
}

std::vector<TScreenRow> SetRankRows()
{
    const std::string_view p = "DGuildRankDlg_TE";
    // Pairs of label name and caption for the five title rows; the caption also serves as the tree
    // text.
    static constexpr std::string_view kLabels[5][2] = {{"DGuildRankH1_TE", "封号1:"},
                                                       {"DGuildRankH2_TE", "封号2:"},
                                                       {"DGuildRankH3_TE", "封号3:"},
                                                       {"DGuildRankH4_TE", "封号4:"},
                                                       {"DGuildRankH5_TE", "封号5:"}};
    // The fifth edit carries the fourth's tree label.
    static constexpr std::string_view kEdits[5][2] = {{"DGuildRankE1_TE", "编辑1"},
                                                      {"DGuildRankE2_TE", "编辑2"},
                                                      {"DGuildRankE3_TE", "编辑3"},
                                                      {"DGuildRankE4_TE", "编辑4"},
                                                      {"DGuildRankE5_TE", "编辑4"}};
    std::vector<TScreenRow> rows = {TRow(p, "TDWindow", "", "编辑行会封号")
                                        .Image(TImageLib::Jpk_NewopUI, 752)
                                        .Box(600, 10, 400, 290)
                                        .Other([](TDControl& c) { Set(c, TDControlFields::OverSpread, true); })};
    // Label i sits at y 60 + 30 * i, so the rows run from 60 to 180 in 30-pixel steps, and each
    // 20-high label leaves a 10-pixel gap.
    for (int i = 0; i < 5; ++i)
        rows.push_back(
            TRow(kLabels[i][0], "TDLabel", p, kLabels[i][1]).Box(100, 60 + 30 * i, 40, 20).Caption(kLabels[i][1]));
    // The edits use the same y formula. They start at x 140, exactly where the 40-wide labels at x
    // 100 end, so each edit lines up with its label.
    for (int i = 0; i < 5; ++i)
        rows.push_back(
            TRow(kEdits[i][0], "TDEdit", p, kEdits[i][1]).Box(140, 60 + 30 * i, 100, 20).Other(&OpaqueField));
    // Applies the command-button preset and then OverSpread. OK and Cancel both use it, and their
    // 105 x 40 boxes are larger than the usual 79 x 30.
    const auto wide = [](TDControl& c) {
        PresetCommandButton<0xC3E3F5>(c);
        Set(c, TDControlFields::OverSpread, true);
    };
    // Both buttons sit at y 220, below the last row, which ends at 180 + 20 = 200; Cancel is to
    // the left of OK.
    rows.push_back(TRow("DGuildRankOK_TE", "TDButton", p, "确定").Box(200, 220, 105, 40).Caption("确定").Preset(wide));
    rows.push_back(
        TRow("DGuildRankCancel_TE", "TDButton", p, "取消").Box(70, 220, 105, 40).Caption("取消").Preset(wide));
    rows.push_back(Close("DGuildRankClose_TE", p, 398));
    return rows;
}

std::vector<TScreenRow> JoinRows()
{
    const std::string_view p = "DGuildJoinDlg_TE";
    // The header labels and the request row's columns share the left edges 0, 130 and 260 with
    // width 130, so each value sits under its title. The operate header spans 390 to 600, over
    // both answer buttons at 400 and 511.
    return {
        TRow(p, "TDWindow", "", "行会申请列表")
            .Image(TImageLib::Jpk_NewopUI, 779)
            .Box(10, 440, 618, 330)
            .Other([](TDControl& c) { Set(c, TDControlFields::OverSpread, true); }),
        TRow("DGuildJoinRTop_TE", "TDWindow", p, "顶部窗口").Image(TImageLib::Jpk_NewopUI, 799).Box(9, 10, 600, 30),
        TRow("DGuildJoinNameT_TE", "TDLabel", "DGuildJoinRTop_TE", "名字[标题]")
            .Box(0, 3, 130, 20)
            .Caption("玩家名字")
            .Other(&PresetHeaderLabel),
        TRow("DGuildJoinLevelT_TE", "TDLabel", "DGuildJoinRTop_TE", "等级[标题]")
            .Box(130, 3, 130, 20)
            .Caption("等级")
            .Other(&PresetHeaderLabel),
        TRow("DGuildJoinJobT_TE", "TDLabel", "DGuildJoinRTop_TE", "职业[标题]")
            .Box(260, 3, 130, 20)
            .Caption("职业")
            .Other(&PresetHeaderLabel),
        TRow("DGuildJoinOperateT_TE", "TDLabel", "DGuildJoinRTop_TE", "操作[标题]")
            .Box(390, 3, 210, 20)
            .Caption("操作")
            .Other(&PresetHeaderLabel),
        TRow("DGuildJoinM_TE", "TDWindow", p, "申请人")
            .Image(TImageLib::Jpk_NewopUI, 774)
            .Box(9, 40, 600, 50)
            .Other([](TDControl& c) { Set(c, TDControlFields::OffSetY, 48); }),
        TRow("DGuildJoinName_TE", "TDLabel", "DGuildJoinM_TE", "名字")
            .Box(0, 15, 130, 20)
            .Caption("名字")
            .Other(&CentredCaption),
        TRow("DGuildJoinLevel_TE", "TDLabel", "DGuildJoinM_TE", "等级")
            .Box(130, 15, 130, 20)
            .Caption("等级")
            .Other(&CentredCaption),
        TRow("DGuildJoinJob_TE", "TDLabel", "DGuildJoinM_TE", "职业")
            .Box(260, 15, 130, 20)
            .Caption("职业")
            .Other(&CentredCaption),
        TRow("DGuildJoinOK_TE", "TDButton", "DGuildJoinM_TE", "同意")
            .Box(0, 10, 79, 30)
            .Left(TCoord::By(&RightAlignedInJoinRow))
            .Caption("同意")
            .Preset(&PresetCommandButton<0xB0CCDC>),
        TRow("DGuildJoinCancel_TE", "TDButton", "DGuildJoinM_TE", "拒绝")
            .Box(400, 10, 79, 30)
            .Caption("拒绝")
            .Preset(&PresetCommandButton<0xB0CCDC>),
        TRow("DGuildJoinRBot_TE", "TDWindow", p, "底部窗口")
            .Image(TImageLib::Jpk_NewopUI, 831)
            .Box(9, 262, 600, 60)
            .Other([](TDControl& c) { Set(c, TDControlFields::OverSpread, true); }),
        TRow("DGuildJoinAuto_TE", "TDCheckBox", "DGuildJoinRBot_TE", "自动同意勾选")
            .Box(16, 16, 29, 28)
            .Other([](TDControl& c) {
                // The check box takes its faces from Jpk_NewopUI, and its down image differs from
                // the face and hover images.
                c.SetImageLib(TImageLib::Jpk_NewopUI);
                Set(c, TDControlFields::FaceIndex, 780);
                Set(c, TDControlFields::MoveIndex, 780);
                Set(c, TDControlFields::DownIndex, 781);
                StoreCaption(c, "自动同意入会申请");
            }),
        TRow("DGuildJoinLevelE_TE", "TDEdit", "DGuildJoinRBot_TE", "编辑等级")
            .Box(170, 22, 40, 20)
            .Other([](TDControl& c) {
                SetPublished(c, "MaxNum", 70000);
                OpaqueField(c);
            }),
        TRow("DGuildJoinLevelH_TE", "TDLabel", "DGuildJoinRBot_TE", "提示").Box(215, 22, 40, 20).Caption("级以上"),
        TRow("DGuildJoinAll_TE", "TDButton", "DGuildJoinRBot_TE", "一键通过")
            .Image(TImageLib::Jpk_NewopUI, 756, 756, 757)
            .Box(475, 12, 115, 37)
            .Caption("一键通过")
            .Other([](TDControl& c) {
                // This button keeps the image indexes given on its row. Instead of the
                // command-button preset, which would replace them with 754/755, it repeats only
                // the caption, font and colour steps.
                TDButton& b = AsButton(c);
                Set(b, TDButtonFields::ShowCaption, true);
                Set(b, TDButtonFields::FontType, TFontType::ftSize12b);
                SetColours(b, 0xB0CCDC);
            }),
        Close("DGuildJoinClose_TE", p, 618),
    };
}

// The war and the alliance dialogs: the same rows under their own names and texts.
struct TPactTexts {
    // Control names by slot: 0 is the window, 1 to 4 are the labels, 5 is the duration combo box,
    // 6 is cancel, 7 is confirm and 8 is close.
    std::string_view Names[9];
    // The tree text of the window row.
    std::string_view Title;
    // The dialog's top. War uses 10 and alliance uses 220, so the two 179-high dialogs do not
    // overlap.
    int32_t Top;
    // Captions for labels 1 to 3; label 4 always shows the same fixed text.
    std::string_view Captions[3];
};

// Builds one pact dialog. Every name and text comes from the record, while positions, images and
// presets are the same for war and alliance.
std::vector<TScreenRow> PactRows(const TPactTexts& t)
{
    const std::string_view p = t.Names[0];
    const auto white = [](TDControl& c) { SetColours(c, 0xFFFFFF); };
    return {
        TRow(p, "TDWindow", "", t.Title).Image(TImageLib::Jpk_NewopUI, 834).Box(690, t.Top, 452, 179),
        TRow(t.Names[1], "TDLabel", p, "提示1").Box(151, 20, 150, 20).Caption(t.Captions[0]).Other(&PresetHeaderLabel),
        TRow(t.Names[2], "TDLabel", p, "提示2").Box(120, 60, 60, 20).Caption(t.Captions[1]).Other(white),
        TRow(t.Names[3], "TDLabel", p, "提示3").Box(120, 90, 60, 20).Caption(t.Captions[2]).Other(white),
        TRow(t.Names[4], "TDLabel", p, "提示4").Box(190, 90, 80, 20).Caption("所需数量").Other(white),
        TRow(t.Names[5], "TDComboBox", p, "选择时长").Box(190, 60, 80, 20).Other(&OpaqueField),
        TRow(t.Names[6], "TDButton", p, "取消")
            .Box(120, 120, 79, 30)
            .Caption("取消")
            .Preset(&PresetCommandButton<0xB0CCDC>),
        TRow(t.Names[7], "TDButton", p, "确定")
            .Box(240, 120, 79, 30)
            .Caption("确定")
            .Preset(&PresetCommandButton<0xB0CCDC>),
        Close(t.Names[8], p, 450),
    };
}

// The slot order must match the indexes PactRows reads. A name in the wrong slot would give that
// control another slot's type and box.
const TPactTexts kWar = {{"DGuildWar_TE", "DGuildWarH1_TE", "DGuildWarH2_TE", "DGuildWarH3_TE", "DGuildWarH4_TE",
                          "DGuildWarSel_TE", "DGuildWarNo_TE", "DGuildWarYes_TE", "DGuildWarClose_TE"},
                         "宣战窗口",
                         10,
                         {"是否对 行会发起宣战?", "宣战时长:", "宣战将花费:"}};
// Uses the same slot order as kWar; only the names, title, top and captions differ.
const TPactTexts kAlliance = {{"DGuildAlliance_TE", "DGuildAllianceH1_TE", "DGuildAllianceH2_TE", "DGuildAllianceH3_TE",
                               "DGuildAllianceH4_TE", "DGuildAllianceSel_TE", "DGuildAllianceNo_TE",
                               "DGuildAllianceYes_TE", "DGuildAllianceClose_TE"},
                              "结盟窗口",
                              220,
                              {"是否对 行会发起结盟?", "结盟时长:", "结盟将花费:"}};

// Laid out like the join dialog: a header strip over one request row, whose label columns are
// guild name, description and duration, with the two answer buttons to the right.
std::vector<TScreenRow> AllianceApplyRows()
{
    const std::string_view p = "DGuildAllianceApply_TE";
    const std::string_view top = "DGuildAllianceApplyRTop_TE";
    const std::string_view row = "DGuildAllianceApplyM_TE";
    const auto white = [](TDControl& c) { SetColours(c, 0xFFFFFF); };
    return {
        TRow(p, "TDWindow", "", "结盟申请").Image(TImageLib::Jpk_NewopUI, 779).Box(10, 470, 680, 400),
        TRow(top, "TDWindow", p, "顶部窗口").Image(TImageLib::Jpk_NewopUI, 832).Box(8, 9, 664, 40),
        TRow("DGuildAllianceApplyRH1_TE", "TDLabel", top, "申请详情")
            .Box(200, 10, 100, 20)
            .Caption("申请详情")
            .Other(white),
        TRow("DGuildAllianceApplyRH2_TE", "TDLabel", top, "操作").Box(520, 10, 50, 20).Caption("操作").Other(white),
        TRow(row, "TDWindow", p, "申请行会")
            .Image(TImageLib::Jpk_NewopUI, 833)
            .Box(8, 49, 664, 50)
            .Other([](TDControl& c) { Set(c, TDControlFields::OffSetY, 48); }),
        TRow("DGuildAllianceApplyMH1_TE", "TDLabel", row, "行会名")
            .Box(60, 15, 50, 20)
            .Caption("行会名")
            .Other([](TDControl& c) {
                // The guild name is right-justified, so it ends against the description label,
                // which starts at 115, just after this 60 to 110 box.
                SetColours(c, 0x00FF00);
                SetPublished(c, "CapAlignment", static_cast<int64_t>(TAlignment::taRightJustify));
            }),
        TRow("DGuildAllianceApplyMH2_TE", "TDLabel", row, "描述")
            .Box(115, 15, 140, 20)
            .Caption("向您发起结盟申请，持续")
            .Other(white),
        TRow("DGuildAllianceApplyMH3_TE", "TDLabel", row, "时间")
            .Box(255, 15, 60, 20)
            .Caption("持续时间")
            .Other(&Colours<0x00FF00>),
        TRow("DGuildAllianceApplyYes_TE", "TDButton", row, "同意")
            .Box(550, 10, 79, 30)
            .Caption("同意")
            .Preset(&PresetCommandButton<0xBCDBEC>),
        TRow("DGuildAllianceApplyNo_TE", "TDButton", row, "拒绝")
            .Box(450, 10, 79, 30)
            .Caption("拒绝")
            .Preset(&PresetCommandButton<0xBCDBEC>),
        Close("DGuildAllianceApplyClose_TE", p, 680),
    };
}

} // namespace

// Each dialog class differs only in the table it passes; war and alliance share PactRows.
TDGuildCreate_TE::TDGuildCreate_TE(TDControl* container) : TTableScreen(container, CreateRows()) {}
TDGuildSetRank_TE::TDGuildSetRank_TE(TDControl* container) : TTableScreen(container, SetRankRows()) {}
TDGuildJoin_TE::TDGuildJoin_TE(TDControl* container) : TTableScreen(container, JoinRows()) {}
TDGuildWar_TE::TDGuildWar_TE(TDControl* container) : TTableScreen(container, PactRows(kWar)) {}
TDGuildAlliance_TE::TDGuildAlliance_TE(TDControl* container) : TTableScreen(container, PactRows(kAlliance)) {}
TDGuildAllianceApply_TE::TDGuildAllianceApply_TE(TDControl* container) : TTableScreen(container, AllianceApplyRows()) {}

} // namespace uiforge
