/*
 * Builds three screens from row tables: the NPC dialog window with close and help buttons; the
 * sell confirmation box with OK, close, a spot button and a centred action label; and the shop
 * menu with previous and next paging, an OK button and close. Each constructor hands its table to
 * TTableScreen, which creates the controls. In each table, every child row names that table's
 * window row as its parent.
 */
#include "designer/screens/items_social/merchant_dialogs.h"

#include "designer/screens/items_social/items_presets.h"
#include "designer/screens/items_social/published_setting.h"

namespace uiforge {

namespace {

std::vector<TScreenRow> MerchantRows()
{
    return {
        TRow("DMerchantDlg", "TDWindow", "", "NPC窗口").Image(TImageLib::wzl_ui_n, 130).Box(18, 18, 432, 202),
        TRow("DMerchantDlgClose", "TDButton", "DMerchantDlg", "关闭").Box(395, 16, 25, 25).Preset(&PresetCloseButton),
        TRow("DMerchantDlgHelp", "TDButton", "DMerchantDlg", "帮助")
            .Image(TImageLib::wzl_Prguse2, 492, 493, 495)
            .Box(399, 168, 28, 26),
    };
}

std::vector<TScreenRow> SellRows()
{
    return {
        TRow("DSellDlg", "TDWindow", "", "系统OK框窗口").Image(TImageLib::wzl_ui_n, 342).Box(457, 282, 154, 179),
        TRow("DSellDlgOk", "TDButton", "DSellDlg", "确定")
            .Image(TImageLib::wzl_ui_n, 340, 340, 341)
            .Box(97, 141, 34, 33),
        TRow("DSellDlgClose", "TDButton", "DSellDlg", "关闭").Box(142, 7, 25, 25).Preset(&PresetCloseButton),
        TRow("DSellDlgSpot", "TDButton", "DSellDlg", "系统OK框").Box(46, 70, 61, 52),
        TRow("DSellAction", "TDLabel", "DSellDlg", "操作标签")
            .Box(13, 15, 120, 16)
            .Caption("出售")
            .Other(&CentredCaption),
    };
}

std::vector<TScreenRow> MerMenuRows()
{
    return {
        TRow("DMerMenuDlg", "TDWindow", "", "NPC商店").Image(TImageLib::wzl_ui_n, 1170).Box(19, 238, 336, 219),
        TRow("DMerMenuPrev", "TDButton", "DMerMenuDlg", "上一页")
            .Image(TImageLib::wzl_ui_common, 82, 83, 84)
            .Box(49, 181, 18, 18),
        TRow("DMerMenuNext", "TDButton", "DMerMenuDlg", "下一页")
            .Image(TImageLib::wzl_ui_common, 79, 80, 81)
            .Box(79, 181, 18, 18),
        TRow("DMerMenuBuy", "TDButton", "DMerMenuDlg", "OK")
            .Image(TImageLib::wzl_ui_common, 32, 33, 34)
            .Box(223, 174, 58, 35)
            .Caption("OK")
            .Preset(&PresetGoldCaption),
        TRow("DMerMenuClose", "TDButton", "DMerMenuDlg", "关闭").Box(292, 2, 25, 25).Preset(&PresetCloseButton),
    };
}

} // namespace

// Each constructor calls its row function again, so every screen instance gets its own freshly
// built table.
TDMerchant::TDMerchant(TDControl* container) : TTableScreen(container, MerchantRows()) {}
TDSell::TDSell(TDControl* container) : TTableScreen(container, SellRows()) {}
TDMerMenu::TDMerMenu(TDControl* container) : TTableScreen(container, MerMenuRows()) {}

} // namespace uiforge
