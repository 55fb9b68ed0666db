/*
 * Registers the item, trade, shop, social and guild screens with the screen registry. Each screen
 * is registered under its class name and a group string, together with a factory that builds the
 * screen for a given container control. Registration is idempotent, so the registry holds at most
 * one entry for each class name however often this runs.
 */
#include "designer/screens/items_social/items_social_screens.h"

#include "designer/editor/gui_manager.h"
#include "designer/screens/items_social/auction_house.h"
#include "designer/screens/items_social/bag_dialog.h"
#include "designer/screens/items_social/deal_window.h"
#include "designer/screens/items_social/friend_window.h"
#include "designer/screens/items_social/group_window.h"
#include "designer/screens/items_social/guild_dialogs.h"
#include "designer/screens/items_social/guild_window.h"
#include "designer/screens/items_social/item_tips.h"
#include "designer/screens/items_social/merchant_dialogs.h"
#include "designer/screens/items_social/private_chat.h"
#include "designer/screens/items_social/rank_window.h"
#include "designer/screens/items_social/shop_window.h"
#include "designer/screens/items_social/social_window.h"
#include "designer/screens/items_social/stall_window.h"
#include "designer/screens/items_social/storage_window.h"
#include "designer/screens/items_social/user_stall.h"

#include <memory>

namespace uiforge {

namespace {

template<class T> void AddScreen(TScreenRegistry& registry, const char* className, const char* group)
{
    for (const TScreenEntry& e : registry.Entries())
        if (e.ClassName == className)
            return; // registered once, however often this runs
    // The factory lambda captures nothing. Each call makes a new screen of type T, owned by the
    // returned unique_ptr, for the container it is handed.
    registry.Add({className, group, [](TDControl* container) { return std::make_unique<T>(container); }});
}

} // namespace

void RegisterItemsSocialScreens(TScreenRegistry& registry)
{
    AddScreen<TDSocial>(registry, "TDSocial", "");
    AddScreen<TDItemTips>(registry, "TDItemTips", "FGUITEMP100");
    AddScreen<TDBagDlg>(registry, "TDBagDlg", "");
    AddScreen<TDGroup>(registry, "TDGroup", "FGUITEMP1");
    AddScreen<TDFriend>(registry, "TDFriend", "FGUITEMP1");
    AddScreen<TDPrivateChat>(registry, "TDPrivateChat", "FGUITEMP1");
    AddScreen<TDRank>(registry, "TDRank", "");
    AddScreen<TDDeal>(registry, "TDDeal", "FGUITEMP3");
    AddScreen<TDStall>(registry, "TDStall", "FGUITEMP3");
    AddScreen<TDUserStall>(registry, "TDUserStall", "FGUITEMP3");
    AddScreen<TDMerchant>(registry, "TDMerchant", "FGUITEMP3");
    AddScreen<TDMerMenu>(registry, "TDMerMenu", "FGUITEMP3");
    AddScreen<TDSell>(registry, "TDSell", "FGUITEMP3");
    AddScreen<TDShop_TE>(registry, "TDShop_TE", "FGUITEMP8");
    AddScreen<TDGuildDlg_TE>(registry, "TDGuildDlg_TE", "FGUITEMP5");
    AddScreen<TDGuildWar_TE>(registry, "TDGuildWar_TE", "FGUITEMP5");
    AddScreen<TDGuildAlliance_TE>(registry, "TDGuildAlliance_TE", "FGUITEMP5");
    AddScreen<TDGuildAllianceApply_TE>(registry, "TDGuildAllianceApply_TE", "FGUITEMP5");
    AddScreen<TDGuildCreate_TE>(registry, "TDGuildCreate_TE", "FGUITEMP6");
    AddScreen<TDGuildSetRank_TE>(registry, "TDGuildSetRank_TE", "FGUITEMP6");
    AddScreen<TDGuildJoin_TE>(registry, "TDGuildJoin_TE", "FGUITEMP6");
    AddScreen<TDStorage>(registry, "TDStorage", "");
    AddScreen<TDPaiMai>(registry, "TDPaiMai", "FGUITEMP7");
}

} // namespace uiforge
