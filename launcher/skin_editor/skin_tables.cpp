/*
 * Holds the built-in component rows: the layout of a default skin, and the rows that ShowJSkin
 * adds to skins lacking them. Row fills only the kind, name, place, size and visibility, so every
 * other field keeps its TCompInfo default. Each table is a function-local static vector built on
 * the first call, and the returned span points into it for the rest of the program.
 */
#include "launcher/skin_editor/skin_tables.h"

#include <vector>

namespace launchsmith {
namespace {

TCompInfo Row(std::uint8_t kind, const char* name, std::int32_t left, std::int32_t top, std::int32_t width,
              std::int32_t height, bool visible)
{
    TCompInfo rec;
    rec.ComType = kind;
    rec.sName = name;
    rec.Left = left;
    rec.Top = top;
    rec.Width = width;
    rec.Height = height;
    rec.Visible = visible;
    return rec;
}

} // namespace

std::span<const TCompInfo> DefaultSkinComps()
{
    // The background comes first at 946x662, and every control lies inside it. For example, the
    // close button ends at 913+26=939, and the minimise button ends at 912, one pixel before the
    // close button starts.
    static const std::vector<TCompInfo> rows {
        Row(lcBack, "背景", 0, 0, 946, 662, true),
        Row(lcButMin, "最小化按钮", 886, 4, 26, 27, true),
        Row(lcButClose, "关闭按钮", 913, 4, 26, 27, true),
        Row(lcButLogin, "登录按钮", 723, 510, 193, 132, true),
        Row(lcButAccount, "注册按钮", 654, 510, 70, 132, true),
        Row(lcButPassWord, "修改密码按钮", 585, 510, 70, 132, true),
        Row(lcButSption, "修改密保按钮", 518, 510, 70, 132, true),
        Row(lcButService, "客户服务按钮", 446, 510, 70, 132, true),
        Row(lcButHome, "官方网站按钮", 377, 510, 70, 132, true),
        Row(lcCheckBox, "窗口模式", 177, 519, 17, 17, true),
        Row(lcProBarMin, "当前进度条", 104, 584, 216, 17, true),
        Row(lcProBarMax, "总进度条", 104, 617, 216, 17, true),
        Row(lcLabelState, "提示信息框", 103, 551, 260, 18, true),
        Row(lcComBox, "分辨率选择框", 38, 517, 116, 20, true),
        Row(lcGameList, "游戏列表框", 38, 28, 325, 471, true),
        Row(lcWebNotic, "游戏公告框", 442, 172, 426, 298, true),
    };
    return rows;
}

std::span<const TCompInfo> NewerCompTable()
{
    // All of these rows are hidden. A row with width and height 0 gets its size from its face when
    // it is ticked in the editor, and ShowJSkin gives the buttons among them the placeholder
    // picture in every state.
    static const std::vector<TCompInfo> rows {
        Row(lcButtonRegPassport, "注册通行证按钮", 100, 100, 0, 0, false),
        Row(lcButtonLoginPassport, "登录通行证按钮", 100, 150, 0, 0, false),
        Row(lcButtonLogoutPassport, "注销通行证按钮", 100, 200, 0, 0, false),
        Row(lcGameListBox, "下拉式游戏列表框", 100, 400, 300, 30, false),
        Row(lcRadioClassic, "经典模式", 100, 500, 22, 22, false),
        Row(lcRadioSmooth, "平滑模式", 100, 550, 22, 22, false),
        Row(lcSelectGameBox_1, "多版本选择1", 200, 100, 0, 0, false),
        Row(lcSelectGameBox_2, "多版本选择2", 200, 150, 0, 0, false),
        Row(lcSelectGameBox_3, "多版本选择3", 200, 200, 0, 0, false),
        Row(lcSelectGameBox_4, "多版本选择4", 200, 250, 0, 0, false),
        Row(lcSelectGameBox_5, "多版本选择5", 200, 300, 0, 0, false),
    };
    return rows;
}

} // namespace launchsmith
