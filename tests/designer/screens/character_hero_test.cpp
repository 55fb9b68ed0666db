// The hero windows: page selection with the own hero's renamed pages, the portrait's bars.
#include "tests/designer/screens/character_fixture.h"

#include "designer/screens/character/hero_logo.h"
#include "designer/screens/character/hero_state.h"

namespace uiforge::test {
namespace {

// Builds both hero state screens together, and fails the test when a widget class they need is not
// registered.
class HeroWindows : public CharacterScreenFixture {
protected:
    void SetUp() override
    {
        CharacterScreenFixture::SetUp();
        // TDHeroState needs TDWindow, TDPageControl and TDCheckBox; TDUHeroState needs the first
        // two.
        const std::string missing = MissingClass({"TDHeroState", "TDUHeroState"});
        if (!missing.empty())
            GTEST_FAIL() << "widget class not registered: " << missing;
        Build({"TDHeroState", "TDUHeroState"});
    }
    void SelectInTree(const char* screen, const char* pageControl, std::string_view name)
    {
        // Climbs from the named control through DParent and selects the ancestor whose parent is
        // the page control, which is the page holding it. A page that is named directly is
        // selected itself.
        for (TDControl* c = Find(screen, name); c != nullptr; c = c->DParent)
            if (c->DParent == Find(screen, pageControl))
                Manager->Screen(screen)->SelectControl(c);
    }
    // The tab whose page is shown; pages are named by the screen, not by their tab.
    int ShownTab(const char* screen, std::initializer_list<const char*> pagesByTab)
    {
        // The result is -1 when no page is visible and the page's position in the list when one
        // is. When several are, it is 99: with pages 0 and 2 shown, shown becomes 0 and then 99.
        int shown = -1, tab = 0;
        for (const char* page : pagesByTab) {
            if (Find(screen, page)->Visible)
                shown = shown == -1 ? tab : 99; // more than one page shown is a fault
            ++tab;
        }
        return shown;
    }
    int OwnTab()
    {
        // The list is in tab order, not page-number order: page _4 sits on tab 1 and page _1 on
        // tab 2.
        return ShownTab("TDHeroState", {"HeroStatePageControl_0", "HeroStatePageControl_4", "HeroStatePageControl_1",
                                        "HeroStatePageControl_2", "HeroStatePageControl_3"});
    }
    int ViewTab() { return ShownTab("TDUHeroState", {"UHeroStatePageControl_0", "UHeroStatePageControl_1"}); }
};

TEST_F(HeroWindows, OwnHeroPagesAreFoundThroughTheirRenamedNames)
{
    // Each control of the own hero window is paired with the tab expected after it is selected.
    // The last case selects page _0 itself and returns to tab 0.
    const std::pair<const char*, int> cases[] = {
        {"DFHSWBoots", 1}, {"HPG1_lVV", 2}, {"DHStMag3", 4}, {"HAttNameControlInfo", 3}, {"HeroStatePageControl_0", 0},
    };
    EXPECT_EQ(OwnTab(), 0);
    for (auto [name, tab] : cases) {
        SelectInTree("TDHeroState", "HeroStatePageControl", name);
        EXPECT_EQ(OwnTab(), tab) << name;
    }
}

TEST_F(HeroWindows, ViewWindowPagesAreTheirTabs)
{
    SelectInTree("TDUHeroState", "UHeroStatePageControl", "DFUHSWBoots");
    EXPECT_EQ(ViewTab(), 1);
    SelectInTree("TDUHeroState", "UHeroStatePageControl", "DUHSWFace");
    EXPECT_EQ(ViewTab(), 0);
}

TEST_F(HeroWindows, AClickOnAHeroModelDoesNotAdvanceItsFrame)
{
    // Selecting the model in the tree must leave its Tag at 0 and keep its paint callback.
    TDControl* model = Find("TDHeroState", "DHSNoDress");
    Manager->SelectControlInTree(model);
    EXPECT_EQ(model->Tag, 0);
    EXPECT_TRUE(model->OnDirectPaint);
}

TEST(HeroLogoBars, SharedValueFillsThenEmptiesInOneCycle)
{
    TDHeroLogo logo(nullptr);
    std::vector<int64_t> seen;
    for (int i = 0; i < 603; ++i) {
        // Both values start at -1, so the assertions show that AnimateBar wrote them.
        int64_t value = -1, max = -1;
        logo.AnimateBar(value, max);
        ASSERT_EQ(max, 300);
        seen.push_back(value);
    }
    // Indices 0..299 rise from 1 to 300 and index 300 repeats 300. Index 300+k then gives 300-k,
    // reaching 0 at 600.
    EXPECT_EQ(seen[0], 1);
    EXPECT_EQ(seen[299], 300); // full after 300 paints
    EXPECT_EQ(seen[300], 300); // still full on the 301st
    EXPECT_EQ(seen[301], 299);
    EXPECT_EQ(seen[600], 0);
    EXPECT_EQ(seen[601], 1); // and again from the start
    EXPECT_EQ(seen[602], 2);
}

TEST_F(CharacterScreenFixture, HeroBarsGetTheirCallbackAfterTheLoadedRecord)
{
    SKIP_WITHOUT_CLASSES("TDHeroLogo");
    Build({"TDHeroLogo"});
    TLayoutRecord moved = *Manager->FindDefaultRecord("DHBarMP");
    moved.SetLeft(5);
    moved.SetFaceIndex(390);
    // Build resets the manager, so this second build starts over with the edited record loaded
    // before BuildAllScreens.
    Build({"TDHeroLogo"}, {moved});
    TDControl* bar = Find("TDHeroLogo", "DHBarMP");
    EXPECT_EQ(bar->Left, 5);
    EXPECT_EQ(bar->FaceIndex, 390);
    // The three bars share one value: consecutive paints see consecutive values.
    auto* logo = Screen<TDHeroLogo>("TDHeroLogo");
    int64_t v1 = 0, v2 = 0, max = 0;
    logo->AnimateBar(v1, max);
    logo->AnimateBar(v2, max);
    EXPECT_EQ(v2, v1 + 1);
}

} // namespace
} // namespace uiforge::test
