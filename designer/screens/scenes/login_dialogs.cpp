/*
 * Builds the row tables for the login scene's four dialogs from one TLoginVariant. Each ...Rows
 * function pushes its window row first, then the children that name it as parent. Every name and
 * parent gets the variant's suffix through SuffixedRow, so the 1,024 and 800 copies never collide.
 * The small functions at the top are per-control settings that rows attach as Preset or Other
 * hooks, and they receive the built control. Through As, a hook throws std::logic_error when the
 * row's class is not the widget it configures. The constructors at the end hand each finished
 * table to TTableScreen.
 */
#include "designer/screens/scenes/login_dialogs.h"

#include "designer/screens/scenes/scene_rows.h"
#include "designer/widgets/d_button.h"
#include "designer/widgets/d_edit.h"
#include "designer/widgets/d_window.h"

#include <tuple>

namespace uiforge {

using namespace scenes;

namespace {

// Every dialog window here uses this as its Other hook, on top of the centring formula its Bounds
// already uses; a row that is not a TDWindow makes As throw.
void CentredWindow(TDControl& c)
{
    Set(As<TDWindow>(c), TDWindowFields::IsCenter, true);
}

// Only password rows get this: the login password and both register password edits. The account,
// name and question edits keep plain text.
void PasswordEdit(TDControl& c)
{
    Set(As<TDEdit>(c), TDCustomEditFields::PasswordChar, '*');
}

// Preset of all four login-dialog buttons. Pictures 311, 312 and 313 are the face, move and down
// states, and EnaIndex -1 means no disabled picture. The 94 x 38 size matches what LoginRows'
// Bounds repeats. The caption stays 0xA8D4E8 in every state except pressed, which uses 0x48A4E8.
void LoginButton(TDControl& c)
{
    auto& b = As<TDButton>(c);
    b.SetImageLib(TImageLib::wzl_ui_n);
    Set(b, TDControlFields::FaceIndex, 311);
    Set(b, TDControlFields::MoveIndex, 312);
    Set(b, TDControlFields::DownIndex, 313);
    Set(b, TDControlFields::EnaIndex, -1);
    b.SetWidth(94);
    b.SetHeight(38);
    Set(b, TDButtonFields::ShowCaption, true);
    Set(b, TDButtonFields::FontType, TFontType::ftSize12b);
    Set(b, TDControlFields::DFColor, 0xA8D4E8);
    Set(b, TDControlFields::DFMoveColor, 0xA8D4E8);
    Set(b, TDControlFields::DFEnabledColor, 0xA8D4E8);
    Set(b, TDControlFields::DFDownColor, 0x48A4E8);
}

// The confirm and cancel buttons of the register and change-password dialogs.
void FormButton(TDControl& c, uint32_t moveColor, uint32_t downColor, uint32_t enabledColor)
{
    auto& b = As<TDButton>(c);
    Set(b, TDButtonFields::ShowCaption, true);
    Set(b, TDButtonFields::FontType, TFontType::ftSize9);
    // DFColor is fixed and the caller picks the other three. The register dialog keeps the move
    // and enabled colours equal to this one; the change-password dialog uses 0x848C8C for all
    // three.
    Set(b, TDControlFields::DFColor, 0xADD6EF);
    Set(b, TDControlFields::DFMoveColor, moveColor);
    Set(b, TDControlFields::DFDownColor, downColor);
    Set(b, TDControlFields::DFEnabledColor, enabledColor);
}

std::vector<TScreenRow> LoginRows(const TLoginVariant& v)
{
    std::vector<TScreenRow> rows;
    TScreenRow win = SuffixedRow(v.Suffix, "DLogIn", "TDWindow", "", "登录窗口");
    Image(win, TImageLib::wzl_ui_n, 245);
    // Only the left is computed: inside a background 1,024 wide, (1024 - 218) / 2 = 403. The top
    // is the variant's LoginTop as it stands.
    Bounds(win, TCoord::By(CentreInOwnerX<218>), TCoord::Val(v.LoginTop), TCoord::Val(218), TCoord::Val(124));
    win.Other = CentredWindow;
    rows.push_back(win);

    TScreenRow id = SuffixedRow(v.Suffix, "DLoginEdtID", "TDEdit", "DLogIn", "账号输入");
    Bounds(id, 26, 30, 170, 16);
    rows.push_back(id);
    TScreenRow pw = SuffixedRow(v.Suffix, "DLoginEdtPw", "TDEdit", "DLogIn", "密码输入");
    Bounds(pw, 26, 94, 170, 16);
    pw.Other = PasswordEdit;
    rows.push_back(pw);

    // Left and top are relative to DLogIn, so DLoginRegAcct's -32 puts it to the left of the
    // window's own edge. Every entry gets the same preset and size.
    struct TButtonRow {
        std::string_view name, showName, caption;
        int32_t left, top;
    };
    static constexpr TButtonRow buttons[] = {
        {"DLoginOk", "确认", "登录", 62, 138},
        {"DLoginRegAcct", "新建账号", "注册", -32, 138},
        {"DLoginChgPw", "密码修改", "修改密码", 156, 138},
        {"DLoginClose", "退出", "退出", 62, 182},
    };
    // Each button's name and parent take the suffix, so "DLoginOk" becomes "DLoginOk" followed by
    // v.Suffix under the suffixed DLogIn.
    for (const TButtonRow& b : buttons) {
        TScreenRow row = SuffixedRow(v.Suffix, b.name, "TDButton", "DLogIn", b.showName);
        row.Preset = LoginButton;
        Bounds(row, b.left, b.top, 94, 38);
        row.Caption = b.caption;
        rows.push_back(row);
    }
    return rows;
}

std::vector<TScreenRow> RegAcctRows(const TLoginVariant& v)
{
    std::vector<TScreenRow> rows;
    TScreenRow win = SuffixedRow(v.Suffix, "DRegAcct", "TDWindow", "", "注册账号窗口");
    Image(win, TImageLib::Jpk_NewopUI, 196);
    Bounds(win, TCoord::By(CentreInOwnerX<535>), TCoord::By(CentreInOwnerY<475>), TCoord::Val(535), TCoord::Val(475));
    win.Other = CentredWindow;
    rows.push_back(win);

    // The close button takes the shared PresetClose, so its look comes from scene_rows, not from
    // this table.
    TScreenRow close = SuffixedRow(v.Suffix, "DRegAcctClose", "TDButton", "DRegAcct", "关闭");
    close.Preset = PresetClose;
    Bounds(close, 488, 25, 25, 25);
    rows.push_back(close);

    // The braced list deduces const char* tuple elements. Both buttons share pictures 51 to 53 of
    // wzl_ui_common, sit at top 407 and are 152 pixels apart.
    for (auto [name, showName, left] :
         {std::tuple {"DRegAcctOk", "确定", 153}, std::tuple {"DRegAcctCancel", "取消", 305}}) {
        TScreenRow row = SuffixedRow(v.Suffix, name, "TDButton", "DRegAcct", showName);
        Image(row, TImageLib::wzl_ui_common, 51, 52, 53);
        Bounds(row, left, 407, 80, 35);
        row.Caption = showName;
        // A captureless lambda, so the row copies no state. Only the move and enabled colours
        // match DFColor; the down colour is darker.
        row.Other = [](TDControl& c) { FormButton(c, 0xADD6EF, 0x848C8C, 0xADD6EF); };
        rows.push_back(row);
    }

    struct TEditRow {
        std::string_view name, showName;
        int32_t left, top, width;
        bool password;
    };
    // Password entries get the '*' hook. The question and answer edits start 12 pixels further
    // right and are 9 pixels wider than the account block above them.
    static constexpr TEditRow edits[] = {
        {"DRegAcctEdtAcct", "输入账号", 107, 77, 130, false},    {"DRegAcctEdtPw", "输入密码", 107, 116, 130, true},
        {"DRegAcctEdtPw2", "再次输入密码", 107, 142, 130, true}, {"DRegAcctEdtName", "输入名字", 107, 191, 130, false},
        {"DRegAcctEdtBirth", "输入生日", 107, 216, 130, false},  {"DRegAcctEdtQ1", "输入问题一", 119, 255, 139, false},
        {"DRegAcctEdtA1", "输入回答一", 119, 276, 139, false},   {"DRegAcctEdtQ2", "输入问题二", 119, 297, 139, false},
        {"DRegAcctEdtA2", "输入回答二", 119, 318, 139, false},
    };
    for (const TEditRow& e : edits) {
        TScreenRow row = SuffixedRow(v.Suffix, e.name, "TDEdit", "DRegAcct", e.showName);
        Bounds(row, e.left, e.top, e.width, 15);
        if (e.password)
            row.Other = PasswordEdit;
        rows.push_back(row);
    }

    // An empty child window of DRegAcct with no picture. It only marks a 207 x 285 area inside the
    // dialog.
    TScreenRow tips = SuffixedRow(v.Suffix, "DTips", "TDWindow", "DRegAcct", "提示");
    Bounds(tips, 282, 79, 207, 285);
    rows.push_back(tips);
    return rows;
}

std::vector<TScreenRow> ChgPwRows(const TLoginVariant& v)
{
    std::vector<TScreenRow> rows;
    TScreenRow win = SuffixedRow(v.Suffix, "DChgPw", "TDWindow", "", "修改密码窗口");
    Image(win, TImageLib::Jpk_NewopUI, 195);
    // Both axes are centred. In a 1,024 x 768 background, the left is (1024 - 315) / 2 = 354 and
    // the top is (768 - 325) / 2 = 221; the division truncates the halves.
    Bounds(win, TCoord::By(CentreInOwnerX<315>), TCoord::By(CentreInOwnerY<325>), TCoord::Val(315), TCoord::Val(325));
    win.Other = CentredWindow;
    rows.push_back(win);

    TScreenRow close = SuffixedRow(v.Suffix, "DChgPwClose", "TDButton", "DChgPw", "关闭");
    close.Preset = PresetClose;
    Bounds(close, 263, 33, 25, 25);
    rows.push_back(close);

    for (auto [name, showName, left] :
         {std::tuple {"DChgPwPost", "确定", 64}, std::tuple {"DChgPwCancel", "取消", 177}}) {
        TScreenRow row = SuffixedRow(v.Suffix, name, "TDButton", "DChgPw", showName);
        Image(row, TImageLib::wzl_ui_common, 51, 52, 53);
        Bounds(row, left, 219, 80, 35);
        row.Caption = showName;
        // Move, down and enabled all share 0x848C8C, so only the normal state uses the lighter
        // DFColor.
        row.Other = [](TDControl& c) { FormButton(c, 0x848C8C, 0x848C8C, 0x848C8C); };
        rows.push_back(row);
    }

    struct TEditRow {
        std::string_view name, showName;
        int32_t top;
    };
    static constexpr TEditRow edits[] = {
        {"DChgPwEdtAcct", "输入账号", 88},
        {"DChgPwEdtOldPw", "输入旧密码", 115},
        {"DChgPwEdtNewPw", "输入新密码", 142},
        {"DChgPwEdtNewPw2", "再次输入新密码", 169},
    };
    // All four edits share left 112, width 158 and height 20, and their tops step by 27.
    for (const TEditRow& e : edits) {
        TScreenRow row = SuffixedRow(v.Suffix, e.name, "TDEdit", "DChgPw", e.showName);
        Bounds(row, 112, e.top, 158, 20);
        rows.push_back(row);
    }
    return rows;
}

std::vector<TScreenRow> SelSrvRows(const TLoginVariant& v)
{
    std::vector<TScreenRow> rows;
    TScreenRow win = SuffixedRow(v.Suffix, "DSelSrvDlg", "TDWindow", "", "选择服务器窗口");
    Image(win, TImageLib::wzl_ui_n, 253);
    Bounds(win, TCoord::By(CentreInOwnerX<300>), TCoord::By(CentreInOwnerY<419>), TCoord::Val(300), TCoord::Val(419));
    win.Other = CentredWindow;
    rows.push_back(win);

    TScreenRow close = SuffixedRow(v.Suffix, "DSelSrvClose", "TDButton", "DSelSrvDlg", "关闭");
    close.Preset = PresetClose;
    Bounds(close, 253, 26, 25, 25);
    rows.push_back(close);

    // There is a single server button with a fixed caption. Its hook keeps the text 0x8CEFF7 in
    // every state.
    TScreenRow server = SuffixedRow(v.Suffix, "DSelSrv1", "TDButton", "DSelSrvDlg", "选择服务器1");
    Image(server, TImageLib::wzl_ui_n, 250, 251, 252);
    Bounds(server, 61, 187, 178, 44);
    server.Caption = "测试一区";
    server.Other = [](TDControl& c) {
        auto& b = As<TDButton>(c);
        Set(b, TDButtonFields::ShowCaption, true);
        Set(b, TDButtonFields::FontType, TFontType::ftSize12b);
        Set(b, TDControlFields::DFColor, 0x8CEFF7);
        Set(b, TDControlFields::DFMoveColor, 0x8CEFF7);
        Set(b, TDControlFields::DFDownColor, 0x8CEFF7);
        Set(b, TDControlFields::DFEnabledColor, 0x8CEFF7);
    };
    rows.push_back(server);
    return rows;
}

} // namespace

// Each row table is built from v while the base is being constructed, before any member of the
// derived dialog exists.
TDLoginDlg::TDLoginDlg(TDControl* container, const TLoginVariant& v) : TTableScreen(container, LoginRows(v)) {}
TDRegAcctDlg::TDRegAcctDlg(TDControl* container, const TLoginVariant& v) : TTableScreen(container, RegAcctRows(v)) {}
TDChgPwDlg::TDChgPwDlg(TDControl* container, const TLoginVariant& v) : TTableScreen(container, ChgPwRows(v)) {}
TSelSrvDlg::TSelSrvDlg(TDControl* container, const TLoginVariant& v) : TTableScreen(container, SelSrvRows(v)) {}

} // namespace uiforge
