#include "designer/widgets/d_button.h"
#include "tests/designer/screens/items_screen_fixture.h"

using namespace uiforge;
using uiforge::testing::ItemsScreenTest;

namespace {

class RankTest : public ItemsScreenTest {
protected:
    void SetUp() override
    {
        ItemsScreenTest::SetUp();
        const std::string missing = MissingClass({"TDWindow", "TDButton", "TDLabel"});
        if (!missing.empty())
            GTEST_SKIP() << "needs " << missing;
        rank = Build("TDRank");
        ASSERT_NE(rank, nullptr);
    }
    TDButton* Tab(const char* name) const { return dynamic_cast<TDButton*>(rank->Control(name)); }
    TScreen* rank = nullptr;
};

TEST_F(RankTest, ManifestMatchesTheControlTable)
{
    ExpectManifest("TDRank");
}

TEST_F(RankTest, ColumnTitlesLoseTheirCaptionShiftAfterRegistration)
{
    auto* title = Tab("DRankSort1T_0");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->CaptionShift, 0);
    EXPECT_EQ(title->FontType, TFontType::ftSize9b);
    TDControl* sample = rank->Control("DRankSort1D_0");
    EXPECT_EQ(sample->DFColor, 0xFFFFFFu);
    EXPECT_EQ(sample->DFMoveColor, 0x00FFFFu);
    EXPECT_EQ(rank->Control("DHeroRankTab")->Tag, 1);
}

TEST_F(RankTest, SelectionPressesTheChosenTab)
{
    ASSERT_NE(Tab("DPlayerRankTab"), nullptr);
    EXPECT_TRUE(Tab("DPlayerRankTab")->Pressed);
    struct Step {
        const char* select;
        bool player, hero;
    };
    const Step steps[] = {
        {"DHeroRankTab", false, true},   {"DRankSort1D_2", false, true}, // a child of the list, not of the window: unchanged
        {"DPlayerRankTab", true, false}, {"DBMyRank", false, false},     {"DHeroRankTab", false, true},
        {"DRank", false, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.select);
        rank->SelectControl(rank->Control(s.select));
        EXPECT_EQ(Tab("DPlayerRankTab")->Pressed, s.player);
        EXPECT_EQ(Tab("DHeroRankTab")->Pressed, s.hero);
    }
}

} // namespace
