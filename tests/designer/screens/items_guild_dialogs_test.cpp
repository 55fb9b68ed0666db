/*
 * Tests of the guild dialogs. They check the manifests, putting off the two screens that need
 * TDComboBox when that class is missing, and computed default positions that a loaded record of
 * the same name overrides. They also check that design-tree nodes sharing one label keep separate
 * controls, and the settings of the join dialog.
 */
#include "common/text_codec.h"
#include "designer/widgets/d_button.h"
#include "tests/designer/screens/items_screen_fixture.h"

using namespace uiforge;
using uiforge::testing::ItemsScreenTest;

namespace {

class GuildDialogsTest : public ItemsScreenTest {
protected:
    void SetUp() override
    {
        ItemsScreenTest::SetUp();
        const std::string missing = MissingClass({"TDWindow", "TDLabel", "TDEdit", "TDButton", "TDCheckBox"});
        if (!missing.empty())
            GTEST_FAIL() << "widget class not registered: " << missing;
    }
};

TEST_F(GuildDialogsTest, ManifestsMatchTheControlTables)
{
    std::string waiting;
    for (const char* screen : {"TDGuildCreate_TE", "TDGuildSetRank_TE", "TDGuildJoin_TE", "TDGuildWar_TE",
                               "TDGuildAlliance_TE", "TDGuildAllianceApply_TE"}) {
        SCOPED_TRACE(screen);
        // Only the war and alliance dialogs use combo boxes. Without that class they are named in
        // the skip message and the loop goes on with the rest.
        const bool combo = std::string(screen) == "TDGuildWar_TE" || std::string(screen) == "TDGuildAlliance_TE";
        if (combo && !MissingClass({"TDComboBox"}).empty()) {
            waiting += std::string(" ") + screen + " needs TDComboBox;";
            continue;
        }
        manager.reset();
        registry.Clear();
        ASSERT_NE(Build(screen), nullptr);
        ExpectManifest(screen);
    }
    // The skip comes after the loop, so the other dialogs are still compared before the test
    // reports as skipped.
    if (!waiting.empty())
        GTEST_SKIP() << waiting;
}

TEST_F(GuildDialogsTest, ComputedPositionsAreDefaultsALoadedRecordReplaces)
{
    TScreen* create = Build("TDGuildCreate_TE");
    ASSERT_NE(create, nullptr);
    EXPECT_EQ(create->Control("DGuildBuildR_TE")->Left, 227);
    const TLayoutRecord* rec = manager->FindDefaultRecord("DGuildBuildR_TE");
    ASSERT_NE(rec, nullptr);
    // The computed Left of 227 is stored in the default record as well as on the control.
    EXPECT_EQ(rec->Left(), 227);

    // A loaded record of the same name (letter case aside) wins over the computed default.
    TLayoutRecord loaded = *rec;
    // Only the letter case of the name changes, so the override shows that record names match
    // regardless of case.
    loaded.SetName("dguildbuildr_te");
    loaded.SetLeft(5);
    manager.reset();
    registry.Clear();
    TScreenRegistry all;
    RegisterItemsSocialScreens(all);
    for (const TScreenEntry& e : all.Entries())
        if (e.ClassName == "TDGuildCreate_TE")
            registry.Add(e);
    // The manager is rebuilt with only this dialog registered. The loaded record is set before
    // building, so it replaces the default while the screen is built.
    manager = std::make_unique<TGuiManager>(registry);
    manager->SetLoadedRecords({loaded});
    manager->SetupBackground();
    manager->BuildAllScreens();
    EXPECT_EQ(manager->Screen("TDGuildCreate_TE")->Control("DGuildBuildR_TE")->Left, 5);
}

TEST_F(GuildDialogsTest, TwoTreeNodesWithOneLabelKeepTheirOwnControls)
{
    TScreen* ranks = Build("TDGuildSetRank_TE");
    ASSERT_NE(ranks, nullptr);
    const std::string label = common::Utf8ToGbk("编辑4");
    std::vector<TDControl*> labelled;
    // The walk is pre-order, so matches come in tree order: DGuildRankE4_TE before
    // DGuildRankE5_TE.
    std::function<void(const TDesignTreeNode&)> walk = [&](const TDesignTreeNode& n) {
        if (n.Text == label)
            labelled.push_back(n.Control);
        for (const auto& c : n.Children)
            walk(*c);
    };
    for (const auto& root : manager->Tree().Roots())
        walk(*root);
    // Two nodes carry the same label, yet each points at its own control rather than both at the
    // first control with that label.
    ASSERT_EQ(labelled.size(), 2u);
    EXPECT_EQ(labelled[0], ranks->Control("DGuildRankE4_TE"));
    EXPECT_EQ(labelled[1], ranks->Control("DGuildRankE5_TE"));
}

TEST_F(GuildDialogsTest, JoinDialogSettings)
{
    TScreen* join = Build("TDGuildJoin_TE");
    ASSERT_NE(join, nullptr);
    EXPECT_EQ(join->Control("DGuildJoinOK_TE")->Left, 511);
    auto* all = dynamic_cast<TDButton*>(join->Control("DGuildJoinAll_TE"));
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->FontType, TFontType::ftSize12b);
    EXPECT_EQ(all->DFColor, 0xB0CCDCu);
}

} // namespace
