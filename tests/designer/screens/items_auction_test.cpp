/*
 * Tests of the auction screen built from its table. SetUp checks the widget classes it needs and
 * builds the screen. State encodes which tab buttons are held down, which pages show and whether
 * the search controls show. The selection test drives SelectControl through a chain of steps, each
 * expected state following from the one before, so the step order matters. The last test checks
 * per-control settings and the pop-up windows that sit beside the auction window.
 */
#include "common/text_codec.h"
#include "designer/widgets/d_button.h"
#include "designer/widgets/d_combo_box.h"
#include "designer/widgets/d_edit.h"
#include "tests/designer/screens/items_screen_fixture.h"

using namespace uiforge;
using uiforge::testing::ItemsScreenTest;

namespace {

class AuctionTest : public ItemsScreenTest {
protected:
    void SetUp() override
    {
        ItemsScreenTest::SetUp();
        // MissingClass gives the names that are not registered, empty when all are. GTEST_FAIL
        // returns from SetUp, so Build is never reached with a class missing.
        const std::string missing =
            MissingClass({"TDWindow", "TDLabel", "TDEdit", "TDButton", "TDCheckBox", "TDComboBox", "TDGrid"});
        if (!missing.empty())
            GTEST_FAIL() << "widget class not registered: " << missing;
        auction = Build("TDPaiMai");
        ASSERT_NE(auction, nullptr);
    }
    // Tabs down, pages shown and search box shown, as one text: "1000 100 1".
    std::string State() const
    {
        std::string s;
        // A tab that is absent or not a TDButton counts as up ('0'), so the four digits follow
        // this list's order.
        for (const char* tab : {"DWorldAuctionTab", "DGuildAuctionTab", "DMyMakingBidsTab", "DMyGroundingTab"}) {
            auto* b = dynamic_cast<TDButton*>(auction->Control(tab));
            s += b != nullptr && b->StayDown ? '1' : '0';
        }
        s += ' ';
        for (const char* page : {"DAuctionWold", "DMyMakingBids", "DMyGrounding"})
            s += auction->Control(page)->Visible ? '1' : '0';
        s += ' ';
        // The three search controls must show together, so the icon and the edit are checked
        // against the confirm button and only one digit is written.
        const bool search = auction->Control("DSearchConfirm")->Visible;
        EXPECT_EQ(auction->Control("DSearchIcon")->Visible, search);
        EXPECT_EQ(auction->Control("DAuctionSearchEdit")->Visible, search);
        s += search ? '1' : '0';
        return s;
    }
    TScreen* auction = nullptr;
};

TEST_F(AuctionTest, ManifestMatchesTheControlTables)
{
    ExpectManifest("TDPaiMai");
}

TEST_F(AuctionTest, SelectionFollowsTheTransitionTable)
{
    EXPECT_EQ(State(), "1000 100 1"); // a fresh build
    struct Step {
        const char* select;
        const char* state;
    };
    // Each expected state follows from the one before. After the guild tab, "0100 100 0" hides
    // search; selecting the DMyGrounding page then shows only that page while the guild tab stays
    // down.
    const Step steps[] = {
        {"DGuildAuctionTab", "0100 100 0"}, {"DMyGrounding", "0100 001 0"}, // a page leaves the tabs as they are
        {"DAuctionClose", "0100 001 0"},    {"DAuctionPageInfo", "0100 001 0"},   {"DWorldAuctionTab", "1000 100 1"},
        {"DMyMakingBids", "1000 010 1"},    {"DMyMakingBidsTab", "0010 010 0"},   {"DMyGroundingTab", "0001 001 0"},
        {"DAuctionWold", "0001 100 0"},     {"DAuctionOfferPrice", "0001 100 0"}, // pop-ups have no selection logic
    };
    for (const Step& s : steps) {
        auction->SelectControl(auction->Control(s.select));
        // The selected name is streamed with any failure, so the failing step shows in the log.
        EXPECT_EQ(State(), s.state) << s.select;
    }
}

TEST_F(AuctionTest, SettingsMadeAfterRegistration)
{
    for (const char* page : {"DAuctionWold", "DMyMakingBids", "DMyGrounding", "DAuctionWoldLine1"})
        EXPECT_EQ(auction->Control(page)->ControlStyle, TDControlStyle::dsBottom) << page;
    for (const char* name : {"DOnSaleCountEdit", "DAuctionPriceEdit", "DBuyPriceEdit"}) {
        auto* edit = dynamic_cast<TDEdit*>(auction->Control(name));
        ASSERT_NE(edit, nullptr) << name;
        EXPECT_EQ(edit->EditClass, TDEditClass::deInteger) << name;
    }
    auto* raise = dynamic_cast<TDEdit*>(auction->Control("DAuctionPriceMakeUpEdit"));
    ASSERT_NE(raise, nullptr);
    EXPECT_EQ(raise->EditClass, TDEditClass::deNone);
    auto* job = dynamic_cast<TDComboBox*>(auction->Control("cbbAuctionJob"));
    auto* money = dynamic_cast<TDComboBox*>(auction->Control("cbbAuctionMoneyType"));
    auto* discount = dynamic_cast<TDComboBox*>(auction->Control("cbbGuildPrice"));
    auto* sale = dynamic_cast<TDComboBox*>(auction->Control("cbbSaleMoneyType"));
    ASSERT_TRUE(job != nullptr && money != nullptr && discount != nullptr && sale != nullptr);
    // The one-entry list is converted to GBK because the combo boxes hold their item text in that
    // encoding.
    const std::vector<std::string> all = {common::Utf8ToGbk("全部")};
    EXPECT_EQ(job->Item(), all);
    // Both one-entry boxes start on index 0 but differ in the attached object: 3 for the job box,
    // 0 for the money box.
    EXPECT_EQ(job->ItemObject(0), 3);
    EXPECT_EQ(job->ItemIndex, 0);
    EXPECT_EQ(money->Item(), all);
    EXPECT_EQ(money->ItemObject(0), 0);
    EXPECT_EQ(money->ItemIndex, 0);
    EXPECT_EQ(discount->Item().size(), 2u);
    // The discount box has two items but no selection (-1), while the sale box is left with no
    // items at all.
    EXPECT_EQ(discount->ItemIndex, -1);
    EXPECT_TRUE(sale->Item().empty());

    // The pop-ups are siblings of the auction window, in the order bid, buy-out, listing, withdraw.
    const auto roots = auction->CollectRoots();
    ASSERT_EQ(roots.size(), 5u);
    EXPECT_EQ(roots[1]->Name, "DAuctionOfferPrice");
    EXPECT_EQ(roots[4]->Name, "DCloseSale");
    // The last pop-up shares the auction window's parent, so the pop-ups are not children of
    // DAuction.
    EXPECT_EQ(roots[4]->DParent, auction->Control("DAuction")->DParent);
}

} // namespace
