/*
 * Lays out the two trade windows as rows for TTableScreen. Rows calls AddDealWindow first for the
 * own player's window and then for the remote one, so both share one layout that differs in names,
 * tree texts, top offset and a few buttons. After the controls are built, AfterBuild looks the two
 * lock images up by name and clears the published DownOff value on each.
 */
#include "designer/screens/items_social/deal_window.h"

#include "designer/screens/items_social/items_presets.h"
#include "designer/screens/items_social/published_setting.h"
#include "designer/widgets/d_label.h"

namespace uiforge {

namespace {

// Used as the Other step of the remote gold button, which keeps its box but has GameVisible turned
// off.
void HiddenInGame(TDControl& c)
{
    Set(c, TDControlFields::GameVisible, false);
}

// One trade window; the remote one has no OK and no close button and hides its gold button.
void AddDealWindow(std::vector<TScreenRow>& rows, bool remote)
{
    // The window name is the parent of every other row added in this call, so each window gets its
    // own set of children.
    const std::string_view win = remote ? "DDealRemoteDlg" : "DDealDlg";
    // Both windows are 236 x 198 at left 688. The remote one sits at top 0 and the own one at top
    // 198, directly below it.
    rows.push_back(TRow(win, "TDWindow", "", remote ? "交易窗口(网络玩家)" : "交易窗口(主玩家)")
                       .Image(TImageLib::wzl_ui_n, 870)
                       .Box(688, remote ? 0 : 198, 236, 198));
    rows.push_back(
        TRow(remote ? "DDRGrid" : "DDGrid", "TDGrid", win, remote ? "交易格子(网络玩家)" : "交易格子(主玩家)")
            .Box(26, 66, 185, 74)
            .Other(&GridCells<5, 37, 2, 37>));
    // The lock image covers the whole window box, from 0, 0 to 236 x 198.
    rows.push_back(TRow(remote ? "DDRLock" : "DDealLock", "TDImage", win, remote ? "锁定(网络玩家)" : "锁定(主玩家)")
                       .Image(TImageLib::Jpk_NewopUI, 871)
                       .Box(0, 0, 236, 198));
    TRow gold =
        TRow(remote ? "DDRGold" : "DDGold", "TDButton", win, remote ? "金币资源(网络玩家)" : "金币按钮(主玩家)");
    gold.Box(25, 152, 36, 24);
    // Only the remote gold button is hidden in game; the own one keeps GameVisible as built.
    if (remote)
        gold.Other(&HiddenInGame);
    rows.push_back(gold);
    // The OK button, and the close button added at the end, exist only on the own player's window.
    if (!remote)
        rows.push_back(TRow("DDealOk", "TDButton", win, "交易按钮(主玩家)")
                           .Image(TImageLib::wzl_ui_common, 48, 49, 50)
                           .Box(156, 144, 58, 35)
                           .Caption("OK")
                           .Other(&ShowButtonCaption));
    rows.push_back(
        TRow(remote ? "DDRChrName" : "DDChrName", "TDLabel", win, remote ? "角色名(网络玩家)" : "角色名(主玩家)")
            .Box(60, 14, 120, 16)
            .Caption(remote ? "角色名(网络玩家)" : "角色名(主玩家)")
            .Other(&CentredColours<0xFFFFFF>));
    rows.push_back(
        TRow(remote ? "DDRGoldNum" : "DDGoldNum", "TDLabel", win, remote ? "金币数量(网络玩家)" : "金币数量(主玩家)")
            .Left(TCoord::Val(67))
            .Top(TCoord::Val(150))
            .Caption("1,000,000")
            .Other(&Colours<0xFFFFFF>));
    if (!remote)
        rows.push_back(TRow("DDealClose", "TDButton", win, "关闭").Box(206, 16, 25, 25).Preset(&PresetCloseButton));
}

std::vector<TScreenRow> Rows()
{
    std::vector<TScreenRow> rows;
    AddDealWindow(rows, false);
    AddDealWindow(rows, true);
    return rows;
}

} // namespace

TDDeal::TDDeal(TDControl* container) : TTableScreen(container, Rows()) {}

void TDDeal::AfterBuild(TGuiManager& /*manager*/)
{
    // Each lock is looked up after the build. A name with no control is skipped, so a missing lock
    // leaves the other lock untouched.
    for (const char* lock : {"DDealLock", "DDRLock"})
        if (TDControl* c = Control(lock))
            SetPublished(*c, "DownOff", 0);
}

} // namespace uiforge
