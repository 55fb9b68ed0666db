/*
 * Builds one fixed table for two boxes that carry no resolution suffix. The system box holds a
 * text marker, four buttons and an input edit; the notice box holds a marker and one button.
 * DialogButton gives every button the same preset and 80 x 34 size. The edit's width comes from
 * its owner's width when the layout is resolved.
 */
#include "designer/screens/scenes/msg_dlg.h"

#include "designer/screens/scenes/scene_rows.h"
#include "designer/widgets/d_edit.h"
#include "designer/widgets/d_window.h"

namespace uiforge {

using namespace scenes;

namespace {

// Width rule for the input edit. With an owner 432 wide, as DMsgDlg1 is, the edit is 362 wide;
// starting at 35, it leaves 35 pixels on each side.
int32_t OwnerWidthLess70(const TDControl& owner)
{
    return owner.Width - 70;
}

TScreenRow DialogButton(std::string_view name, std::string_view parent, std::string_view showName, int32_t left,
                        int32_t top, std::string_view caption)
{
    // TRow takes the names as given, with no suffix, unlike the scene dialogs.
    TScreenRow row = TRow(name, "TDButton", parent, showName);
    row.Preset = PresetDialogButton;
    Bounds(row, left, top, 80, 34);
    row.Caption = caption;
    return row;
}

std::vector<TScreenRow> Rows()
{
    std::vector<TScreenRow> rows;
    TScreenRow box = TRow("DMsgDlg1", "TDWindow", "", "系统弹窗窗口");
    Image(box, TImageLib::wzl_ui_n, 130);
    Bounds(box, 467, 300, 432, 202);
    rows.push_back(box);

    // A 10 x 10 window with no picture. Only its position inside the box matters.
    TScreenRow marker = TRow("DMsgLb", "TDWindow", "DMsgDlg1", "控制文本位置");
    Bounds(marker, 40, 50, 10, 10);
    rows.push_back(marker);

    // One row of four: script yes/no, then system OK/cancel, 90 pixels apart.
    rows.push_back(DialogButton("DMsgDlgYes1", "DMsgDlg1", "是-脚本", 40, 126, "确定"));
    // The buttons are 80 wide and step by 90, leaving a 10-pixel gap. The last one ends at 390
    // inside the 432-wide box.
    rows.push_back(DialogButton("DMsgDlgNo1", "DMsgDlg1", "否-脚本", 130, 126, "取消"));
    rows.push_back(DialogButton("DMsgDlgOk1", "DMsgDlg1", "确定-系统", 220, 126, "确定"));
    rows.push_back(DialogButton("DMsgDlgCancel1", "DMsgDlg1", "取消-系统", 310, 126, "取消"));

    TScreenRow edit = TRow("EdDlgEdit1", "TDEdit", "DMsgDlg1", "输入栏");
    Bounds(edit, TCoord::Val(35), TCoord::Val(100), TCoord::By(OwnerWidthLess70), TCoord::Val(16));
    // Unlike the other edits here, this one is drawn opaque on a white background, with a black
    // frame and caret and input capped at 30. The font is copied, recoloured, resized and written
    // back through SetFont.
    edit.Other = [](TDControl& c) {
        auto& e = As<TDEdit>(c);
        Set(e, TDControlFields::DFBackColor, 0xFFFFFF);
        e.SetboTransparent(false);
        Set(e, TDEditFields::MaxLength, 30);
        Set(e, TDEditFields::FrameColor, 0x000000);
        Set(e, TDEditFields::CaretColor, 0x000000);
        Set(e, TDControlFields::DFColor, 0x000000);
        TControlFont font = e.Font;
        font.Color = 0xF0FBFF;
        font.Size = 10;
        e.SetFont(font);
    };
    rows.push_back(edit);

    TScreenRow notice = TRow("DMsgDlg2", "TDWindow", "", "游戏公告");
    Image(notice, TImageLib::wzl_ui_n, 980);
    Bounds(notice, 100, 190, 300, 389);
    rows.push_back(notice);

    TScreenRow marker2 = TRow("DMsg2", "TDWindow", "DMsgDlg2", "控制文本位置");
    Bounds(marker2, 42, 50, 10, 10);
    rows.push_back(marker2);

    // The notice box's only button, centred under a 300-wide box: 110 + 80 + 110 = 300.
    rows.push_back(DialogButton("DMsgDlgOk2", "DMsgDlg2", "同意按钮", 110, 310, "确定"));
    return rows;
}

} // namespace

TDMsgDlg::TDMsgDlg(TDControl* container) : TTableScreen(container, Rows()) {}

} // namespace uiforge
