/*
 * Builds the row tables for three dialogs of the character-selection scene: create, recover and
 * switch character. Names are suffixed with the TSelChrVariant's Suffix. TCreateChrDlg keeps the
 * variant, adjusts buttons after the build and makes the job and sex buttons act as radio groups
 * in SelectControl. TRecoverChrDlg fills its list with five random sample characters.
 * TChangeChrDlg starts with no rows of data and can be emptied with ClearCharList.
 */
#include "designer/screens/scenes/sel_chr_dialogs.h"

#include "common/text_codec.h"
#include "designer/screens/scenes/scene_rows.h"
#include "designer/widgets/d_button.h"
#include "designer/widgets/d_edit.h"
#include "designer/widgets/d_label.h"
#include "designer/widgets/d_window.h"

#include <random>
#include <tuple>

namespace uiforge {

using namespace scenes;

namespace {

void Style(TDControl& c, TDControlStyle style)
{
    Set(c, TDControlFields::ControlStyle, style);
}

// White caption in the normal, move and down states, centred, with SetFixedColor switched on.
void ColumnLabel(TDControl& c)
{
    auto& l = As<TDLabel>(c);
    Set(l, TDLabelFields::CapAlignment, TAlignment::taCenter);
    Set(l, TDControlFields::DFColor, 0xFFFFFF);
    Set(l, TDControlFields::DFMoveColor, 0xFFFFFF);
    Set(l, TDControlFields::DFDownColor, 0xFFFFFF);
    l.SetFixedColor(true);
}

// The four column labels of the recover and switch lists; the caption is the tree label.
void AddColumnLabels(std::vector<TScreenRow>& rows, const TSelChrVariant& v, std::string_view prefix,
                     std::string_view parent)
{
    // Each label is named prefix + column suffix, then gets the variant suffix. With prefix
    // "DRcChr", the first label is "DRcChrName" followed by v.Suffix. All four sit at top 75, 48 x
    // 12, at lefts 57, 130, 180 and 228.
    static constexpr std::tuple<std::string_view, std::string_view, int32_t> columns[] = {
        {"Name", "角色", 57}, {"Lv", "等级", 130}, {"Job", "职业", 180}, {"Sex", "性别", 228}};
    for (const auto& [suffix, text, left] : columns) {
        TScreenRow row = SuffixedRow(v.Suffix, std::string(prefix) + std::string(suffix), "TDLabel", parent, text);
        Bounds(row, left, 75, 48, 12);
        row.Caption = text;
        row.Other = ColumnLabel;
        rows.push_back(row);
    }
}

std::vector<TScreenRow> CreateRows(const TSelChrVariant& v)
{
    std::vector<TScreenRow> rows;
    TScreenRow win = SuffixedRow(v.Suffix, "DCreateChr", "TDWindow", "", "创建角色窗口");
    Image(win, TImageLib::wzl_ui_n, 279);
    // The left and top come from the variant's CreateChr; only the 348 x 435 size is fixed.
    Bounds(win, v.CreateChr.L, v.CreateChr.T, 348, 435);
    win.Other = [](TDControl& c) { Style(c, TDControlStyle::dsTop); };
    rows.push_back(win);

    struct TChoice {
        std::string_view name, showName;
        int32_t face, moveDown, left, top;
        bool tagOne; // Tag 1 in the default record
    };
    // The 800 x 600 warrior gets its Tag only after registration.
    const TChoice choices[] = {
        {"DccWarrior", "战士", 55, 56, 58, 187, !v.CreatePressed},
        {"DccWizzard", "法师", 43, 44, 119, 187, false},
        {"DccMonk", "道士", 46, 47, 180, 187, false},
        {"DccCk", "刺客", 40, 40, 242, 187, false},
        {"DccMale", "男", 49, 50, 119, 275, true},
        {"DccFemale", "女", 52, 53, 180, 275, false},
    };
    // The picture order is face, then moveDown twice for the move and down states, then -1 for no
    // disabled picture. Every choice is 48 x 48; the job buttons sit in one row at 187 and the sex
    // buttons at 275.
    for (const TChoice& ch : choices) {
        TScreenRow row = SuffixedRow(v.Suffix, ch.name, "TDButton", "DCreateChr", ch.showName);
        Image(row, TImageLib::wzl_ui_n, ch.face, ch.moveDown, ch.moveDown, -1);
        Bounds(row, ch.left, ch.top, 48, 48);
        // When CreatePressed is false the warrior gets Tag 1 here; when it is true AfterBuild sets
        // it instead. Either way the warrior ends with Tag 1. The male button always gets it here.
        if (ch.tagOne)
            row.Other = [](TDControl& c) { c.Tag = 1; };
        rows.push_back(row);
    }

    TScreenRow ok = SuffixedRow(v.Suffix, "DccOk", "TDButton", "DCreateChr", "确认");
    Image(ok, TImageLib::wzl_ui_n, 273, 274, 275, -1);
    Bounds(ok, 111, 358, 126, 44);
    rows.push_back(ok);

    TScreenRow close = SuffixedRow(v.Suffix, "DccClose", "TDButton", "DCreateChr", "关闭");
    close.Preset = PresetClose;
    Bounds(close, 309, 14, 25, 25);
    rows.push_back(close);

    // An opaque edit with a black frame, holding at most 20 characters.
    TScreenRow name = SuffixedRow(v.Suffix, "DccEdtName", "TDEdit", "DCreateChr", "名称输入框");
    Bounds(name, 91, 124, 165, 16);
    name.Other = [](TDControl& c) {
        auto& e = As<TDEdit>(c);
        e.SetboTransparent(false);
        Set(e, TDEditFields::FrameColor, 0x000000);
        Set(e, TDEditFields::MaxLength, 20);
    };
    rows.push_back(name);
    return rows;
}

std::vector<TScreenRow> RecoverRows(const TSelChrVariant& v)
{
    std::vector<TScreenRow> rows;
    TScreenRow win = SuffixedRow(v.Suffix, "DRcChr", "TDWindow", "", "恢复角色窗口");
    Image(win, TImageLib::wzl_ui_n, 290);
    // Centred in the owner. In an owner 800 x 600, for example, the left is (800 - 300) / 2 = 250
    // and the top is (600 - 421) / 2 = 89.
    Bounds(win, TCoord::By(CentreInOwnerX<300>), TCoord::By(CentreInOwnerY<421>), TCoord::Val(300), TCoord::Val(421));
    win.Other = [](TDControl& c) { Style(c, TDControlStyle::dsTop); };
    rows.push_back(win);

    TScreenRow panel = SuffixedRow(v.Suffix, "DRcChrPanl", "TDWindow", "DRcChr", "被删除角色信息");
    Bounds(panel, 30, 95, 239, 245);
    panel.Other = [](TDControl& c) { Style(c, TDControlStyle::dsBottom); };
    rows.push_back(panel);

    TScreenRow close = SuffixedRow(v.Suffix, "DRcChrClose", "TDButton", "DRcChr", "关闭");
    close.Preset = PresetClose;
    Bounds(close, 254, 25, 25, 25);
    rows.push_back(close);

    TScreenRow ok = SuffixedRow(v.Suffix, "DRcChrOK", "TDButton", "DRcChr", "恢复");
    Image(ok, TImageLib::wzl_ui_n, 311, 312, 313, -1);
    Bounds(ok, 110, 350, 94, 38);
    ok.Caption = "恢复";
    // ShowCaption is switched on, so the caption "恢复" is drawn over pictures 311 to 313.
    ok.Other = [](TDControl& c) { Set(As<TDButton>(c), TDButtonFields::ShowCaption, true); };
    rows.push_back(ok);

    // The prefix and parent are both "DRcChr", so the labels sit in the window itself, not in the
    // panel.
    AddColumnLabels(rows, v, "DRcChr", "DRcChr");
    return rows;
}

std::vector<TScreenRow> ChangeRows(const TSelChrVariant& v)
{
    std::vector<TScreenRow> rows;
    TScreenRow win = SuffixedRow(v.Suffix, "DCgChr", "TDWindow", "", "切换角色窗口");
    Image(win, TImageLib::Jpk_NewopUI, 2503);
    Bounds(win, TCoord::By(CentreInOwnerX<349>), TCoord::By(CentreInOwnerY<419>), TCoord::Val(349), TCoord::Val(419));
    win.Other = [](TDControl& c) { Style(c, TDControlStyle::dsTop); };
    rows.push_back(win);

    TScreenRow panel = SuffixedRow(v.Suffix, "DCgChrPanl", "TDWindow", "DCgChr", "可切换角色信息");
    Bounds(panel, 30, 95, 290, 245);
    panel.Other = [](TDControl& c) {
        Style(c, TDControlStyle::dsBottom);
        // The client lists the characters here; the designer draws nothing of the panel's own.
        c.OnMouseDown = [](TDControl*, TMouseButton, TShiftState, int32_t, int32_t) {};
        c.OnDirectPaint = [](TDControl*, TDXDrawCanvas&) {};
    };
    rows.push_back(panel);

    TScreenRow close = SuffixedRow(v.Suffix, "DCgChrClose", "TDButton", "DCgChr", "关闭");
    close.Preset = PresetClose;
    Bounds(close, 305, 24, 25, 25);
    rows.push_back(close);

    // The two buttons share one hook. They are greyed (0x808080) when disabled and otherwise use
    // the same colours as the login buttons.
    for (auto [name, showName, left, caption] :
         {std::tuple {"DCgChrOK1", "切换1", 54, "角色①出战"}, std::tuple {"DCgChrOK2", "切换2", 200, "角色②出战"}}) {
        TScreenRow row = SuffixedRow(v.Suffix, name, "TDButton", "DCgChr", showName);
        Image(row, TImageLib::wzl_ui_n, 311, 312, 313, -1);
        Bounds(row, left, 353, 94, 38);
        row.Caption = caption;
        row.Other = [](TDControl& c) {
            auto& b = As<TDButton>(c);
            Set(b, TDButtonFields::ShowCaption, true);
            Set(b, TDControlFields::DFDownColor, 0x48A4E8);
            Set(b, TDControlFields::DFColor, 0xA8D4E8);
            Set(b, TDControlFields::DFMoveColor, 0xA8D4E8);
            Set(b, TDControlFields::DFEnabledColor, 0x808080);
        };
        rows.push_back(row);
    }

    // Same columns as the recover list, named "DCgChrName" and so on.
    AddColumnLabels(rows, v, "DCgChr", "DCgChr");
    return rows;
}

} // namespace

TCreateChrDlg::TCreateChrDlg(TDControl* container, const TSelChrVariant& v)
    : TTableScreen(container, CreateRows(v)), variant_(v)
{}

// Looks the window up by its suffixed name on each call.
TDControl* TCreateChrDlg::Window() const
{
    return Control(Suffixed("DCreateChr", variant_.Suffix));
}

void TCreateChrDlg::AfterBuild(TGuiManager& /*manager*/)
{
    // With CreatePressed false nothing changes, and the buttons keep what their rows set. A
    // dynamic_cast that fails, or a lookup that finds nothing, simply skips that button.
    if (!variant_.CreatePressed)
        return;
    // After registration: drawn pressed, and the warrior's Tag stays out of its default record.
    auto* warrior = dynamic_cast<TDButton*>(Control(Suffixed("DccWarrior", variant_.Suffix)));
    auto* male = dynamic_cast<TDButton*>(Control(Suffixed("DccMale", variant_.Suffix)));
    if (warrior != nullptr) {
        Set(*warrior, TDButtonFields::StayDown, true);
        warrior->Tag = 1;
    }
    if (male != nullptr)
        Set(*male, TDButtonFields::StayDown, true);
}

// A click on a grouped button presses it and releases the rest of its group. A click anywhere else
// leaves every button as it is.
void TCreateChrDlg::SelectControl(TDControl* control)
{
    if (control == nullptr)
        return;
    // The || stops the lookups once a match is found. Only for a member does the second loop run,
    // setting StayDown true for the clicked button and false for the others. It returns whether
    // control belonged to names.
    const auto group = [&](std::initializer_list<std::string_view> names) {
        bool member = false;
        for (std::string_view n : names)
            member = member || Control(Suffixed(n, variant_.Suffix)) == control;
        if (!member)
            return false;
        for (std::string_view n : names)
            if (auto* b = dynamic_cast<TDButton*>(Control(Suffixed(n, variant_.Suffix))))
                Set(*b, TDButtonFields::StayDown, b == control);
        return true;
    };
    // The assassin button is no member of the job group and keeps its state.
    if (!group({"DccWarrior", "DccWizzard", "DccMonk"}))
        group({"DccMale", "DccFemale"});
}

TRecoverChrDlg::TRecoverChrDlg(TDControl* container, const TSelChrVariant& v) : TTableScreen(container, RecoverRows(v))
{
    // One engine for the process, seeded once, so each new dialog gets different sample data.
    static std::mt19937 random {std::random_device {}()};
    for (int i = 0; i < 5; ++i) {
        TDelChr c;
        // Index runs 0 to 4. Job is 0 to 2, Sex 0 or 1 and Level 0 to 98, each stored as decimal
        // text.
        c.Index = std::to_string(i);
        // The name text is converted to GBK before the index digit is appended.
        c.Name = common::Utf8ToGbk("角色名") + std::to_string(i);
        c.Job = std::to_string(std::uniform_int_distribution<int>(0, 2)(random));
        c.Sex = std::to_string(std::uniform_int_distribution<int>(0, 1)(random));
        c.Level = std::to_string(std::uniform_int_distribution<int>(0, 98)(random));
        chars_.push_back(std::move(c));
    }
}

TChangeChrDlg::TChangeChrDlg(TDControl* container, const TSelChrVariant& v) : TTableScreen(container, ChangeRows(v)) {}

// Empties the list and both text fields together, so none of them keeps stale content.
void TChangeChrDlg::ClearCharList()
{
    chars_.clear();
    Text1.clear();
    Text2.clear();
}

} // namespace uiforge
