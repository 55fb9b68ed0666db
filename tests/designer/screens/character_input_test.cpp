// The character screens as the user works them in the designer: clicks on the preview and on the
// tree, through the host's input path (see host_harness.h).
#include "designer/widgets/d_page_control.h"
#include "tests/designer/screens/host_harness.h"

namespace uiforge::test {
namespace {

using CharacterInput = HostHarness;

int32_t TabOf(const TDControl* pages)
{
    const auto* pc = dynamic_cast<const TDPageControl*>(pages);
    return pc != nullptr ? pc->TabIndex.Get() : -1;
}

// Only the page with index i of the list is shown.
void ExpectOnlyPage(HostHarness& h, const std::vector<std::string>& pages, std::size_t i)
{
    for (std::size_t k = 0; k < pages.size(); ++k)
        EXPECT_EQ(h.C(pages[k])->Visible, k == i) << pages[k];
}

TEST_F(CharacterInput, OptionsDialogTabGroupsShowTheirPages)
{
    struct TGroup {
        const char* window; // what the user selects in the tree first
        std::vector<std::string> tabs, pages;
    };
    const TGroup groups[] = {
        {"DGameConfig",
         {"DBBasicTab", "DBJobTab", "DBProtectTab", "DBFightTab", "DBItemTab", "DBAutoAttackTab", "DBKeyTab",
          "DBHelpTab"},
         {"DBasicPage", "DJobPage", "DProtectPage", "DFightPage", "DItemPage", "DAutoAttackPage", "DKeyPage",
          "DHelpPage"}},
        {"DJobPage",
         {"DBJobWarrTab", "DBJobWizaTab", "DBJobTaosTab"},
         {"DJobWarrPage", "DJobWizaPage", "DJobTaosPage"}},
        {"DProtectPage", {"DBMainChrTab", "DBHeroTab"}, {"DMainChrPage", "DMainHeroPage"}},
    };
    for (const TGroup& g : groups) {
        SCOPED_TRACE(g.window);
        ExpectRadioGroup(*this, g.window, g.tabs, [&](std::size_t i) { ExpectOnlyPage(*this, g.pages, i); });
    }
    // A control inside a page, chosen in the tree, brings its page and its parent's page up.
    Select("DJobTaosPage");
    EXPECT_TRUE(B("DBJobTab")->StayDown);
    EXPECT_TRUE(B("DBJobTaosTab")->StayDown);
    EXPECT_TRUE(C("DJobTaosPage")->Visible);
    EXPECT_FALSE(C("DBasicPage")->Visible);
}

TEST_F(CharacterInput, SkillHotKeysAreOneGroup)
{
    std::vector<std::string> keys;
    for (int k = 1; k <= 8; ++k)
        keys.push_back("DKsF" + std::to_string(k));
    for (int k = 1; k <= 8; ++k)
        keys.push_back("DKsConF" + std::to_string(k));
    EXPECT_TRUE(B("DKsF1")->StayDown);
    ExpectRadioGroup(*this, "DKeySelDlg", keys);
}

// The page arrows turn the pages through the button's own click, while a click still selects the
// arrow in the tree; menu actions and the settings window's "restore defaults" keep them working.
TEST_F(CharacterInput, PageArrowsTurnPagesAndStaySelectable)
{
    struct TArrows {
        const char* window;
        const char* pages;
        const char* prev;
        const char* next;
    };
    const TArrows arrows[] = {
        {"DStateWin", "StatePageControl", "DPrevPage", "DNextPage"},
        {"DUserState1", "UserControl", "DPrevPageUS1", "DNextPageUS1"},
    };
    const std::function<void()> resets[] = {
        [] {},
        [this] { ASSERT_TRUE(Controller->RevertSelected().ok); },
        [this] { ASSERT_TRUE(Controller->InitSelected().ok); },
        [this] { ASSERT_TRUE(Config->RecoverDefaults().ok); },
    };
    for (const TArrows& a : arrows)
        for (std::size_t r = 0; r < std::size(resets); ++r) {
            SCOPED_TRACE(std::string(a.next) + " after reset " + std::to_string(r));
            // Hidden until chosen in the tree once; a click then selects the arrow.
            Select(a.next);
            Select(a.prev);
            Select(a.window);
            ClickOn(C(a.next));
            resets[r]();
            Select(a.window);
            const int32_t start = TabOf(C(a.pages));
            const int32_t count = dynamic_cast<TDPageControl*>(C(a.pages))->TabCount;
            ASSERT_GT(count, 1);
            ClickOn(C(a.next));
            EXPECT_EQ(TabOf(C(a.pages)), (start + 1) % count); // the last page turns to the first
            EXPECT_EQ(App->Selected(), C(a.next));
            ASSERT_NE(Gui->Tree().Selected, nullptr);
            EXPECT_EQ(Gui->Tree().Selected->Control, C(a.next));
            ClickOn(C(a.prev));
            EXPECT_EQ(TabOf(C(a.pages)), start);
            EXPECT_EQ(Gui->Tree().Selected->Control, C(a.prev));
        }
}

// "恢复默认" leaves every page control showing one page, its first: the character window no
// longer draws its other pages over the equipment page.
TEST_F(CharacterInput, RestoringDefaultsShowsOnePagePerPageControl)
{
    Select("StatePageControl_2");
    ASSERT_EQ(TabOf(C("StatePageControl")), 2);
    ASSERT_TRUE(Config->RecoverDefaults().ok);
    std::vector<TDPageControl*> all;
    std::function<void(const TDesignTreeNode&)> walk = [&](const TDesignTreeNode& node) {
        if (auto* p = dynamic_cast<TDPageControl*>(node.Control))
            all.push_back(p);
        for (const auto& child : node.Children)
            walk(*child);
    };
    for (const auto& root : Gui->Tree().Roots())
        walk(*root);
    ASSERT_GE(all.size(), 4u);
    for (TDPageControl* p : all) {
        SCOPED_TRACE(p->Name);
        int shown = 0;
        for (int32_t i = 0; i < p->TabCount; ++i)
            shown += p->GetPage(i)->Visible;
        EXPECT_EQ(shown, 1);
        EXPECT_TRUE(p->GetPage(p->TabIndex)->Visible);
    }
    EXPECT_EQ(TabOf(C("StatePageControl")), 0);
    // What the user sees: the state window on its first page alone.
    Select("DStateWin");
    EXPECT_TRUE(C("StatePageControl_0")->Visible);
    EXPECT_FALSE(C("StatePageControl_2")->Visible);
}

// The tab that holds the page, -1 when none does.
int32_t TabHolding(const TDControl* pages, const TDControl* page)
{
    const auto* pc = dynamic_cast<const TDPageControl*>(pages);
    for (int32_t i = 0; pc != nullptr && i < pc->TabCount; ++i)
        if (pc->GetPage(i) == page)
            return i;
    return -1;
}

// Choosing a page of a state window in the tree brings it up in its page control.
TEST_F(CharacterInput, TreeSelectionOfAStatePageShowsIt)
{
    const struct {
        const char* page;
        const char* pages;
        const char* window;
    } cases[] = {
        {"StatePageControl_2", "StatePageControl", "DStateWin"},
        {"UserControl_1", "UserControl", "DUserState1"},
        {"HeroStatePageControl_1", "HeroStatePageControl", "DHeroState"},
        {"UHeroStatePageControl_1", "UHeroStatePageControl", "DUHeroState"},
        {"StatePageControl_0", "StatePageControl", "DStateWin"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        const int32_t tab = TabHolding(C(c.pages), C(c.page));
        ASSERT_GE(tab, 0);
        Select(c.page);
        EXPECT_EQ(TabOf(C(c.pages)), tab);
        EXPECT_TRUE(C(c.window)->Visible);
    }
}

// The inspector shows the active tab as "Pressed = True" (its name for StayDown).
TEST_F(CharacterInput, InspectorShowsTheActiveTabPressed)
{
    Select("DGameConfig");
    ClickOn(C("DBItemTab"));
    const TPropertyDescriptor* pressed = B("DBItemTab")->Properties().Find("Pressed");
    ASSERT_NE(pressed, nullptr);
    EXPECT_EQ(std::get<int64_t>(pressed->Get(*B("DBItemTab"))), 1);
    EXPECT_EQ(std::get<int64_t>(pressed->Get(*B("DBBasicTab"))), 0);
}

} // namespace
} // namespace uiforge::test
