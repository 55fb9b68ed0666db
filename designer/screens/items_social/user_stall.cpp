/*
 * Lays out the stall window shown for another player. It holds a green stall-name label, the item
 * grid, a buy button, centred item name and price labels with sample captions, and a close button.
 * The rows are handed to TTableScreen at construction.
 */
#include "designer/screens/items_social/user_stall.h"

#include "designer/screens/items_social/items_presets.h"
#include "designer/screens/items_social/published_setting.h"

namespace uiforge {

namespace {

std::vector<TScreenRow> Rows()
{
    // The grid box and the name and price label boxes repeat those of DStall, so both stall
    // windows lay out their items the same way. The window has its own position.
    return {
        TRow("DUserStall", "TDWindow", "", "摆摊窗口(网络玩家)")
            .Image(TImageLib::Jpk_NewopUI, 181)
            .Box(43, 476, 208, 262),
        TRow("DUserStallName", "TDLabel", "DUserStall", "摊位名")
            .Box(15, 9, 100, 16)
            .Caption("热心摊主 的个人商店")
            .Other(&Colours<0x00FF00>),
        TRow("DUserStallGrid", "TDGrid", "DUserStall", "物品格子")
            .Box(13, 35, 180, 128)
            .Other(&GridCells<5, 36, 4, 32>),
        TRow("DUserStallBuy", "TDButton", "DUserStall", "购买")
            .Image(TImageLib::Jpk_NewopUI, 184, 184, 185)
            .Box(84, 235, 52, 19),
        TRow("DUserStalllbName", "TDLabel", "DUserStall", "物品名称")
            .Box(87, 177, 96, 12)
            .Caption("木剑")
            .Other(&CentredCaption),
        TRow("DUserStalllbPrice", "TDLabel", "DUserStall", "物品价格")
            .Box(87, 207, 96, 12)
            .Caption("1000金币")
            .Other(&CentredCaption),
        TRow("DUserStallClose", "TDButton", "DUserStall", "关闭")
            .Image(TImageLib::wzl_Prguse, -1, -1, 64)
            .Box(190, 3, 16, 23),
    };
}

} // namespace

// There is no AfterBuild here. Everything is set through the rows alone.
TDUserStall::TDUserStall(TDControl* container) : TTableScreen(container, Rows()) {}

} // namespace uiforge
