/*
 * Tests of the guild window's page control: the manifest, how selecting a control brings the page
 * holding it into view, the notice memo's line count, and the names the page records are kept
 * under. Shown writes the three pages' visibility and then the tab index, e.g. "010 1" for the
 * second page.
 */
#include "designer/widgets/d_page_control.h"
#include "designer/widgets/property_table.h"
#include "tests/designer/screens/items_screen_fixture.h"

using namespace uiforge;
using uiforge::testing::ItemsScreenTest;

namespace {

class GuildWindowTest : public ItemsScreenTest {
protected:
    void SetUp() override
    {
        ItemsScreenTest::SetUp();
        const std::string missing = MissingClass(
            {"TDWindow", "TDPageControl", "TDLabel", "TDEdit", "TDButton", "TDCheckBox", "TDComboBox", "TDMemoNotice"});
        if (!missing.empty())
            GTEST_FAIL() << "widget class not registered: " << missing;
        guild = Build("TDGuildDlg_TE");
        ASSERT_NE(guild, nullptr);
        pages = dynamic_cast<TDPageControl*>(guild->Control("DGuildPage_TE"));
        ASSERT_NE(pages, nullptr);
    }
    std::string Shown() const
    {
        std::string s;
        for (int i = 0; i < 3; ++i)
            s += pages->GetPage(i)->Visible ? '1' : '0';
        return s + " " + std::to_string(pages->TabIndex);
    }
    // The designer's walk: every link of the chain whose parent is the page control.
    void SelectInTree(TDControl* c)
    {
        std::vector<TDControl*> chain;
        // The walk goes up from the control until the background, inserting at the front, so the
        // chain runs from the top window down to the control.
        for (TDControl* link = c; link != nullptr && link != manager->Background(); link = link->DParent)
            chain.insert(chain.begin(), link);
        // Each link is selected in turn, so a page on the way can be brought into view as the
        // designer does.
        for (TDControl* link : chain)
            guild->SelectControl(link);
    }
    TScreen* guild = nullptr;
    TDPageControl* pages = nullptr;
};

TEST_F(GuildWindowTest, ManifestMatchesTheControlTable)
{
    ExpectManifest("TDGuildDlg_TE");
}

TEST_F(GuildWindowTest, SelectingAControlBringsItsPageIntoView)
{
    EXPECT_EQ(Shown(), "100 0");
    struct Step {
        const char* select;
        const char* shown;
    };
    // The ancestors above the pages, DGuildPage_TE and DGuildDlg_TE, keep the page last shown.
    // DSearchGuildEdit lies on the third page, which is already shown, and the notice memo returns
    // the view to the first page.
    const Step steps[] = {
        {"DGuildMemberExit_TE", "010 1"}, {"DGuildPage_TE", "010 1"},    {"DGuildDlg_TE", "010 1"},
        {"DGuildPg2_TE", "001 2"},        {"DSearchGuildEdit", "001 2"}, {"DGuildNotice_TE", "100 0"},
    };
    for (const Step& s : steps) {
        SelectInTree(guild->Control(s.select));
        EXPECT_EQ(Shown(), s.shown) << s.select;
    }
}

TEST_F(GuildWindowTest, NoticeMemoLinesFromItsDefaultHeight)
{
    const auto maxLine = GetProperty(*guild->Control("DGuildNotice_TE"), "MaxLine");
    ASSERT_TRUE(maxLine.has_value());
    // MaxLine is computed from the memo's default height, which gives 9.
    EXPECT_EQ(std::get<int64_t>(*maxLine), 9);
    // Pages keep the names the build gave them, and their records are kept under those names.
    EXPECT_NE(manager->FindDefaultRecord("DGuildPg1_TE"), nullptr);
    // No record is kept under the page control's name with an index suffix.
    EXPECT_EQ(manager->FindDefaultRecord("DGuildPage_TE_1"), nullptr);
}

} // namespace
