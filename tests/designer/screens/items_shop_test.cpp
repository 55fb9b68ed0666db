/*
 * Builds the mall screen alone and checks its manifest, its painters and how selection drives the
 * page control and the three recharge-method buttons. Shown and Methods render that state as short
 * strings, so each step of a table compares against one literal. SetUp fails early on a missing
 * widget class and requires DShopPageCtrl to be a TDPageControl, which the helpers rely on.
 */
#include "designer/widgets/d_button.h"
#include "designer/widgets/d_page_control.h"
#include "tests/designer/screens/items_screen_fixture.h"

using namespace uiforge;
using uiforge::testing::ItemsScreenTest;

namespace {

// Fixture keeping the built screen and its page control.
class ShopTest : public ItemsScreenTest {
protected:
    void SetUp() override
    {
        ItemsScreenTest::SetUp();
        const std::string missing =
            MissingClass({"TDWindow", "TDImage", "TDPageControl", "TDButton", "TDLabel", "TDEdit"});
        if (!missing.empty())
            GTEST_FAIL() << "widget class not registered: " << missing;
        shop = Build("TDShop_TE");
        ASSERT_NE(shop, nullptr);
        pages = dynamic_cast<TDPageControl*>(shop->Control("DShopPageCtrl"));
        ASSERT_NE(pages, nullptr);
    }
    // Five page Visible flags, then TabIndex: "10000 0" means page 0 alone is shown and selected.
    std::string Shown() const
    {
        std::string s;
        for (int i = 0; i < 5; ++i)
            s += pages->GetPage(i)->Visible ? '1' : '0';
        return s + " " + std::to_string(pages->TabIndex);
    }
    // StayDown of the three recharge buttons in order: "100" means the first alone is pressed.
    std::string Methods() const
    {
        std::string s;
        for (const char* m : {"DRCType1_TE", "DRCType2_TE", "DRCType3_TE"})
            s += dynamic_cast<TDButton*>(shop->Control(m))->StayDown ? '1' : '0';
        return s;
    }
    TScreen* shop = nullptr;
    TDPageControl* pages = nullptr;
};

TEST_F(ShopTest, ManifestMatchesTheControlTable)
{
    ExpectManifest("TDShop_TE");
}

TEST_F(ShopTest, SelectionSwitchesPagesAndRechargeMethods)
{
    EXPECT_EQ(Shown(), "10000 0");
    EXPECT_EQ(Methods(), "100");
    // The gold recharge type also starts pressed.
    EXPECT_TRUE(dynamic_cast<TDButton*>(shop->Control("DRCGoldType_TE"))->StayDown);

    struct Step {
        const char* select;
        const char* shown;
        const char* methods;
    };
    // Selecting a page shows it alone and sets TabIndex. Selecting a method button presses it
    // alone. Selecting OK, the screen window or the already shown page changes neither string.
    const Step steps[] = {
        {"DShopPageCtrl_4", "00001 4", "100"}, {"DRCType3_TE", "00001 4", "001"},     {"DRCOK_TE", "00001 4", "001"},
        {"DShopPageCtrl_4", "00001 4", "001"}, {"DShopPageCtrl_1", "01000 1", "001"}, {"DShop_TE", "01000 1", "001"},
    };
    for (const Step& s : steps) {
        shop->SelectControl(shop->Control(s.select));
        EXPECT_EQ(Shown(), s.shown) << s.select;
        EXPECT_EQ(Methods(), s.methods) << s.select;
    }
    // A child of the page control whose name holds no page number changes nothing.
    TDControl* page2 = pages->GetPage(2);
    const std::string oldName = page2->Name;
    // Tried names: digits missing, no suffix at all, an index past the five pages, and digits
    // followed by text; each leaves page 1 showing.
    for (const char* name : {"DShopPageCtrl_x", "DShopPageCtrl", "DShopPageCtrl_9", "DShopPageCtrl_2a"}) {
        page2->Name = name;
        shop->SelectControl(page2);
        EXPECT_EQ(Shown(), "01000 1") << name;
    }
    page2->Name = oldName;
}

TEST_F(ShopTest, RateAndHintPaintersAreInstalledAfterRegistration)
{
    // Registration gives the rate editor a direct painter and the hint an end painter; page 4
    // starts hidden because page 0 is the one shown.
    EXPECT_TRUE(static_cast<bool>(shop->Control("DRCNumEdt_TE")->OnDirectPaint));
    EXPECT_TRUE(static_cast<bool>(shop->Control("DRCHint_TE")->OnEndDirectPaint));
    EXPECT_FALSE(shop->Control("DShopPageCtrl_4")->Visible);
}

} // namespace
