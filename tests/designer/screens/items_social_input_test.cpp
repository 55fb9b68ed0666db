// The item, trade and social screens as the user works them in the designer: clicks on the
// preview and on the tree, through the host's input path (see host_harness.h).
#include "designer/screens/items_social/item_tips.h"
#include "designer/widgets/d_page_control.h"
#include "tests/designer/screens/host_harness.h"

namespace uiforge::test {
namespace {

using ItemsSocialInput = HostHarness;

TEST_F(ItemsSocialInput, TabAndRadioGroupsKeepOneMemberDown)
{
    struct TGroup {
        const char* window;
        std::vector<std::string> members;
        std::vector<std::string> pages; // shown one at a time by the members, when they have pages
    };
    const TGroup groups[] = {
        {"DFriend", {"DBFriend", "DBTarget", "DBBlack"}, {}},
        {"DRank", {"DPlayerRankTab", "DHeroRankTab"}, {}},
        {"DStorage", {"DBStoragePage1", "DBStoragePage2", "DBStoragePage3", "DBStoragePage4", "DBStoragePage5"}, {}},
        {"DShopPageCtrl_4", {"DRCType1_TE", "DRCType2_TE", "DRCType3_TE"}, {}},
    };
    for (const TGroup& g : groups) {
        SCOPED_TRACE(g.window);
        ExpectRadioGroup(*this, g.window, g.members);
    }
}

TEST_F(ItemsSocialInput, AuctionTabsShowTheirPagesAndTheSearchBox)
{
    const std::vector<std::string> tabs = {"DWorldAuctionTab", "DGuildAuctionTab", "DMyMakingBidsTab",
                                           "DMyGroundingTab"};
    // Tab -> shown page (the world and guild tabs share the list) and the search box.
    const char* page[] = {"DAuctionWold", "DAuctionWold", "DMyMakingBids", "DMyGrounding"};
    ExpectRadioGroup(*this, "DAuction", tabs, [&](std::size_t i) {
        for (const char* p : {"DAuctionWold", "DMyMakingBids", "DMyGrounding"})
            EXPECT_EQ(C(p)->Visible, std::string_view(p) == page[i]) << p;
        for (const char* s : {"DSearchConfirm", "DSearchIcon", "DAuctionSearchEdit"})
            EXPECT_EQ(C(s)->Visible, i == 0) << s;
    });

    // The guild tab, then the world tab, then the list page chosen in the tree: the world tab is
    // down, so the search box shows.
    Select("DAuction");
    ClickOn(C("DGuildAuctionTab"));
    ClickOn(C("DWorldAuctionTab"));
    Select("DAuctionWold");
    EXPECT_TRUE(B("DWorldAuctionTab")->StayDown);
    for (const char* s : {"DSearchConfirm", "DSearchIcon", "DAuctionSearchEdit"})
        EXPECT_TRUE(C(s)->Visible) << s;
}

// Pages chosen in the tree come up in their page controls: the guild window's and the mall's.
TEST_F(ItemsSocialInput, TreeSelectionOfAPageShowsIt)
{
    const struct {
        const char* page;
        const char* pages;
        int32_t index;
    } cases[] = {
        {"DGuildPg2_TE", "DGuildPage_TE", 2},
        {"DGuildPg1_TE", "DGuildPage_TE", 1},
        {"DShopPageCtrl_3", "DShopPageCtrl", 3},
        {"DShopPageCtrl_4", "DShopPageCtrl", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        Select(c.page);
        const auto* pc = dynamic_cast<const TDPageControl*>(C(c.pages));
        ASSERT_NE(pc, nullptr);
        EXPECT_EQ(pc->TabIndex, c.index);
        EXPECT_TRUE(C(c.page)->Visible);
    }
}

// Choosing the ranking window itself in the tree releases both of its tabs.
TEST_F(ItemsSocialInput, SelectingTheRankingWindowReleasesItsTabs)
{
    Select("DRank");
    ClickOn(C("DHeroRankTab"));
    ASSERT_TRUE(B("DHeroRankTab")->StayDown);
    Select("DRank");
    EXPECT_FALSE(B("DHeroRankTab")->StayDown);
    EXPECT_FALSE(B("DPlayerRankTab")->StayDown);
}

// The item tooltip's heads: Ctrl held in the preview gathers the heads, so dragging one carries
// the heads below it along; once Ctrl is let go a drag moves the head alone.
TEST_F(ItemsSocialInput, CtrlDragOfATooltipHeadCarriesTheHeadsBelow)
{
    Select("DItemTipDlg");
    TDControl* base = C("DItemTipBase");
    TDControl* need = C("DItemTipNeed");
    TDControl* earlier = C("DItemTipName");
    ASSERT_NE(base, nullptr);
    Frame();
    const auto drag = [&](TShiftState shift, int32_t dy) {
        const TRect r = base->SurfaceRect();
        const int32_t x = r.Left + 2, y = r.Top + 2;
        Router->MouseMoved(shift, x, y);
        Router->MousePressed(TMouseButton::mbLeft, shift | ssLeft, x, y, false);
        Router->MouseMoved(shift | ssLeft, x, y + dy);
        Router->MouseReleased(TMouseButton::mbLeft, shift, x, y + dy);
        Frame();
    };
    const int32_t baseTop = base->Top, needTop = need->Top, earlierTop = earlier->Top;
    Router->KeyPressed(0x11, 0, ""); // Ctrl goes down in the preview
    drag(ssCtrl, 5);
    EXPECT_EQ(base->Top, baseTop + 5);
    EXPECT_EQ(need->Top, needTop + 5);
    EXPECT_EQ(earlier->Top, earlierTop);

    Router->KeyReleased(0x11, ssCtrl);
    drag(0, 5);
    EXPECT_EQ(base->Top, baseTop + 10);
    EXPECT_EQ(need->Top, needTop + 5);
}

} // namespace
} // namespace uiforge::test
