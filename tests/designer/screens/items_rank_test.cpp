/*
 * Builds the ranking screen alone through the shared items fixture. It then checks the manifest,
 * the column-title styling set at registration, which tab stays pressed as controls are selected,
 * and the sample rows drawn under the column labels. SetUp fails early, naming the class, when a
 * widget class the screen needs is missing, and gives each test a freshly built screen. SampleRows
 * is driven by changing the first column label's height and reading back the cells, which come
 * four to a row.
 */
#include "designer/screens/items_social/rank_window.h"
#include "designer/widgets/d_button.h"
#include "tests/designer/screens/items_screen_fixture.h"

using namespace uiforge;
using uiforge::testing::ItemsScreenTest;

namespace {

// Fixture holding the built screen; all lookups go through rank, which SetUp requires to be
// non-null.
class RankTest : public ItemsScreenTest {
protected:
    void SetUp() override
    {
        ItemsScreenTest::SetUp();
        // Checked before Build so a missing class is reported by name rather than as a null
        // screen.
        const std::string missing = MissingClass({"TDWindow", "TDButton", "TDLabel"});
        if (!missing.empty())
            GTEST_FAIL() << "widget class not registered: " << missing;
        rank = Build("TDRank");
        ASSERT_NE(rank, nullptr);
    }
    // Yields nullptr when the named control is not a TDButton, so callers assert before using the
    // result.
    TDButton* Tab(const char* name) const { return dynamic_cast<TDButton*>(rank->Control(name)); }
    TScreen* rank = nullptr;
};

TEST_F(RankTest, ManifestMatchesTheControlTable)
{
    ExpectManifest("TDRank");
}

TEST_F(RankTest, ColumnTitlesLoseTheirCaptionShiftAfterRegistration)
{
    // Read after the build, so a zero shift shows that registration reset whatever the control
    // table gave.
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
    // The player tab starts pressed after the build.
    ASSERT_NE(Tab("DPlayerRankTab"), nullptr);
    EXPECT_TRUE(Tab("DPlayerRankTab")->StayDown);
    struct Step {
        const char* select;
        bool player, hero;
    };
    // Each step selects one control and gives both tabs' StayDown afterwards. A tab presses itself
    // alone; the window itself or the my-rank button releases both; a list child leaves the
    // previous state, hero still down.
    const Step steps[] = {
        {"DHeroRankTab", false, true},   {"DRankSort1D_2", false, true}, // a child of the list, not of the window: unchanged
        {"DPlayerRankTab", true, false}, {"DBMyRank", false, false},     {"DHeroRankTab", false, true},
        {"DRank", false, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.select);
        // Selection goes straight to the screen here, not through the host's input path.
        rank->SelectControl(rank->Control(s.select));
        EXPECT_EQ(Tab("DPlayerRankTab")->StayDown, s.player);
        EXPECT_EQ(Tab("DHeroRankTab")->StayDown, s.hero);
    }
}

} // namespace

namespace {

TEST_F(RankTest, SampleRowsFillTheListBelowTheLabels)
{
    auto* screen = dynamic_cast<TDRank*>(rank);
    ASSERT_NE(screen, nullptr);
    TDControl* d0 = rank->Control("DRankSort1D_0");
    struct Case {
        int32_t labelHeight;
        size_t rows;
        int32_t rowHeight;
    };
    // (249 - 38 - h) div h rows of height h, h at least 12.
    const Case cases[] = {{21, 9, 21}, {30, 6, 30}, {5, 16, 12}, {300, 0, 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.labelHeight);
        Set(*d0, TDControlFields::Height, c.labelHeight);
        // Cells come in column order, four per row, so row i starts at cells[4 * i].
        const auto cells = screen->SampleRows();
        ASSERT_EQ(cells.size(), 4 * c.rows);
        // The label itself is clamped too, as the 5 case reading back 12 shows.
        EXPECT_EQ(d0->Height, c.rowHeight);
        for (size_t i = 0; i < c.rows; ++i) {
            const auto& first = cells[4 * i];
            // Row i's first cell reads i + 2, so the first sample row shows 2.
            EXPECT_EQ(first.Record.Caption(), std::to_string(i + 2));
            // Each row sits one row below the previous, starting one row below the label: at h =
            // 21, row 0 is at 38 + 21 = 59.
            EXPECT_EQ(first.Record.Top(), 38 + int32_t(i + 1) * c.rowHeight);
            // The third column repeats its own label's caption in every row.
            EXPECT_EQ(cells[4 * i + 2].Record.Caption(), rank->Control("DRankSort1D_2")->Caption);
            EXPECT_EQ(cells[4 * i + 3].Record.Top(), 38 + int32_t(i + 1) * 21); // each column steps by its own label
        }
        if (c.rows > 0) {
            const TDControl* list = rank->Control("DRankSort1");
            // The first cell's X and Y hold the list's surface origin, apart from the record
            // positions.
            EXPECT_EQ(cells[0].X, list->ToScreenX(list->Left));
            EXPECT_EQ(cells[0].Y, list->ToScreenY(list->Top));
        }
    }
    // A list height from a layout file cannot make the paint loop without end.
    Set(*rank->Control("DRankSort1"), TDControlFields::Height, 2000000000);
    Set(*d0, TDControlFields::Height, 12);
    // With h = 12 this list height would give a huge row count; the test only demands at most 256
    // rows, that is 1,024 cells.
    EXPECT_LE(screen->SampleRows().size(), 4u * 256u);
}

} // namespace
