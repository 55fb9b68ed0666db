// The hero windows: page selection with the own hero's renamed pages, the portrait's bars.
#include "tests/designer/screens/character_fixture.h"

#include "designer/screens/character/hero_logo.h"
#include "designer/screens/character/hero_state.h"

namespace uiforge::test {
namespace {

class HeroWindows : public CharacterScreenFixture {
protected:
    void SetUp() override
    {
        CharacterScreenFixture::SetUp();
        const std::string missing = MissingClass({"TDHeroState", "TDUHeroState"});
        if (!missing.empty())
            GTEST_SKIP() << "needs " << missing;
        Build({"TDHeroState", "TDUHeroState"});
    }
    void SelectInTree(const char* screen, const char* pageControl, std::string_view name)
    {
        for (TDControl* c = Find(screen, name); c != nullptr; c = c->DParent)
            if (c->DParent == Find(screen, pageControl))
                Manager->Screen(screen)->SelectControl(c);
    }
    int ShownTab(const char* screen, const char* pageControl, int tabs)
    {
        TDControl* pc = Find(screen, pageControl);
        int shown = -1;
        for (TDControl* page : pc->Children)
            for (int i = 0; i < tabs; ++i)
                if (page->Visible && page == pc->Children[std::size_t(i)])
                    shown = shown == -1 ? i : 99;
        return shown;
    }
};

TEST_F(HeroWindows, OwnHeroPagesAreFoundThroughTheirRenamedNames)
{
    const std::pair<const char*, int> cases[] = {
        {"DFHSWBoots", 1}, {"HPG1_lVV", 2}, {"DHStMag3", 4}, {"HAttNameControlInfo", 3}, {"HeroStatePageControl_0", 0},
    };
    EXPECT_EQ(ShownTab("TDHeroState", "HeroStatePageControl", 5), 0);
    for (auto [name, tab] : cases) {
        SelectInTree("TDHeroState", "HeroStatePageControl", name);
        EXPECT_EQ(ShownTab("TDHeroState", "HeroStatePageControl", 5), tab) << name;
    }
}

TEST_F(HeroWindows, ViewWindowPagesAreTheirTabs)
{
    SelectInTree("TDUHeroState", "UHeroStatePageControl", "DFUHSWBoots");
    EXPECT_EQ(ShownTab("TDUHeroState", "UHeroStatePageControl", 2), 1);
    SelectInTree("TDUHeroState", "UHeroStatePageControl", "DUHSWFace");
    EXPECT_EQ(ShownTab("TDUHeroState", "UHeroStatePageControl", 2), 0);
}

TEST_F(HeroWindows, AClickOnAHeroModelDoesNotAdvanceItsFrame)
{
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
        int64_t value = -1, max = -1;
        logo.AnimateBar(value, max);
        ASSERT_EQ(max, 300);
        seen.push_back(value);
    }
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
