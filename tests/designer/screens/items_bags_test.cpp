/*
 * Tests of the bag dialog screen, which builds three bag variants (Bag40, Bag80, Bag120) under one
 * scene window. The tests check the manifest over the scene and all three variants, each variant's
 * grid size and money labels, and that freeing the scene window frees the variants with it.
 */
#include "designer/screens/items_social/bag_dialog.h"
#include "designer/widgets/property_table.h"
#include "tests/designer/screens/items_screen_fixture.h"

using namespace uiforge;
using uiforge::testing::ItemsScreenTest;

namespace {

class BagsTest : public ItemsScreenTest {
protected:
    void SetUp() override
    {
        ItemsScreenTest::SetUp();
        const std::string missing = MissingClass({"TDWindow", "TDGrid", "TDButton", "TDLabel"});
        if (!missing.empty())
            GTEST_FAIL() << "widget class not registered: " << missing;
        // The dynamic_cast yields null when the built screen is not a TDBagDlg, and the next
        // assertion catches that.
        bags = dynamic_cast<TDBagDlg*>(Build("TDBagDlg"));
        ASSERT_NE(bags, nullptr);
    }
    TDBagDlg* bags = nullptr;
};

TEST_F(BagsTest, ManifestMatchesTheThreeTables)
{
    // The scene window and the three bags, each built by its own variant.
    const auto built =
        uiforge::manifest::RegisteredManifest(*manager, {bags, bags->Bag40(), bags->Bag80(), bags->Bag120()});
    EXPECT_TRUE(uiforge::manifest::MatchesManifest(built, "TDBagDlg"));
    // A fresh layout holds a record for each of the 32 controls.
    EXPECT_EQ(built.size(), 32u);
}

TEST_F(BagsTest, GridsFillTheirBoundsAndMoneyLabelsHideInTheLargerBags)
{
    struct Bag {
        TScreen* screen;
        const char* grid;
        const char* gold;
        const char* goldLabel;
        bool goldInGame;
    };
    const Bag list[] = {
        {bags->Bag40(), "DItemGrid", "DGold", "DGoldLable", true},
        {bags->Bag80(), "DItemGrid80", "DGold80", "DGoldLable80", false},
        {bags->Bag120(), "DItemGrid120", "DGold120", "DGoldLable120", false},
    };
    for (const Bag& b : list) {
        SCOPED_TRACE(b.grid);
        ASSERT_NE(b.screen, nullptr);
        TDControl* grid = b.screen->Control(b.grid);
        ASSERT_NE(grid, nullptr);
        // A missing property fails the check and returns -1, so the products below fail too
        // instead of reading an empty optional.
        const auto get = [&](const char* p) -> int64_t {
            const auto v = GetProperty(*grid, p);
            EXPECT_TRUE(v.has_value()) << p;
            return v.has_value() ? std::get<int64_t>(*v) : -1;
        };
        // The cells must tile the grid exactly: column count times column width equals the width,
        // and row count times row height equals the height.
        EXPECT_EQ(get("ColCount") * get("ColWidth"), grid->Width);
        EXPECT_EQ(get("RowCount") * get("RowHeight"), grid->Height);
        // The money value and its label show in game only in the first bag; the 80 and 120
        // variants hide both.
        EXPECT_EQ(b.screen->Control(b.gold)->GameVisible, b.goldInGame);
        EXPECT_EQ(b.screen->Control(b.goldLabel)->GameVisible, b.goldInGame);
        EXPECT_EQ(b.screen->Control(b.goldLabel)->DFEnabledColor, 0xFFFFFFu);
    }
    EXPECT_NE(bags->Bag40()->Control("DRepairItem"), nullptr);
    // The repair button exists only in the first variant.
    EXPECT_EQ(bags->Bag80()->Control("DRepairItem"), nullptr);
}

TEST_F(BagsTest, FreedWithTheSceneWindowTheVariantsFreeNothingAgain)
{
    TDControl* scene = bags->Control("DBagDlg");
    ASSERT_NE(scene, nullptr);
    FreeControl(scene); // the scene window takes the three bags with it
    // After FreeControl the first variant no longer finds its bag window.
    EXPECT_EQ(bags->Bag40()->Control("DItemBag"), nullptr);
    manager.reset(); // the screens go now; a second free would fail under the sanitizer
}

} // namespace
