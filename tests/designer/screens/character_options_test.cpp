// The game options dialog: tab and page groups, and the attribute-point window's place.
#include "tests/designer/screens/character_fixture.h"

#include "designer/editor/designer_window_controller.h"
#include "designer/screens/character/game_config.h"

namespace uiforge::test {
namespace {

// The main tabs, index-aligned with kPages: tab i pairs with page i. State prints them in this
// order, so character i of the first group is tab i.
constexpr const char* kTabs[] = {"DBBasicTab", "DBJobTab",        "DBProtectTab", "DBFightTab",
                                 "DBItemTab",  "DBAutoAttackTab", "DBKeyTab",     "DBHelpTab"};
constexpr const char* kPages[] = {"DBasicPage", "DJobPage",        "DProtectPage", "DFightPage",
                                  "DItemPage",  "DAutoAttackPage", "DKeyPage",     "DHelpPage"};

// Builds only the game options dialog. A missing widget class fails the test rather than skipping
// it.
class OptionsDialog : public CharacterScreenFixture {
protected:
    void SetUp() override
    {
        CharacterScreenFixture::SetUp();
        const std::string missing = MissingClass({"TDGameConfig"});
        if (!missing.empty())
            GTEST_FAIL() << "widget class not registered: " << missing;
        Build({"TDGameConfig"});
        Dlg = Screen<TDGameConfig>("TDGameConfig");
    }
    // "p" for the pressed tab and shown page of each group: main, job, protection.
    std::string State() const
    {
        std::string s;
        auto group = [&](std::initializer_list<const char*> tabs, std::initializer_list<const char*> pages) {
            for (const char* t : tabs)
                s += Button("TDGameConfig", t)->StayDown ? 'T' : '.';
            s += '/';
            for (const char* p : pages)
                s += Find("TDGameConfig", p)->Visible ? 'P' : '.';
            s += ' ';
        };
        group({kTabs[0], kTabs[1], kTabs[2], kTabs[3], kTabs[4], kTabs[5], kTabs[6], kTabs[7]},
              {kPages[0], kPages[1], kPages[2], kPages[3], kPages[4], kPages[5], kPages[6], kPages[7]});
        group({"DBJobWarrTab", "DBJobWizaTab", "DBJobTaosTab"}, {"DJobWarrPage", "DJobWizaPage", "DJobTaosPage"});
        group({"DBMainChrTab", "DBHeroTab"}, {"DMainChrPage", "DMainHeroPage"});
        return s;
    }
    TDGameConfig* Dlg = nullptr;
};

TEST_F(OptionsDialog, StartsOnTheFirstTabOfEveryGroupAtTheDefaultPlace)
{
    // The fresh state, plus the dialog's default rectangle: left 243, top 137, 538 wide, 357 high.
    EXPECT_EQ(State(), "T......./P....... T../P.. T./P. ");
    TDControl* d = Find("TDGameConfig", "DGameConfig");
    EXPECT_EQ((std::array {d->Left.Get(), d->Top.Get(), d->Width.Get(), d->Height.Get()}),
              (std::array {243, 137, 538, 357}));
}

TEST_F(OptionsDialog, SelectingATabPageOrSubPageActivatesItsPair)
{
    // Cases run in order and the state carries over. After DBKeyTab, selecting DJobWizaPage moves
    // only the job sub-group, so the main group stays on the key tab. DBBasicTab at the end leaves
    // both sub-groups on their last choice.
    const std::pair<const char*, const char*> cases[] = {
        {"DItemPage", "....T.../....P... T../P.. T./P. "},    {"DBKeyTab", "......T./......P. T../P.. T./P. "},
        {"DJobWizaPage", "......T./......P. .T./.P. T./P. "}, // the sub-group alone
        {"DBJobTaosTab", "......T./......P. ..T/..P T./P. "}, {"DMainHeroPage", "......T./......P. ..T/..P .T/.P "},
        {"DBMainChrTab", "......T./......P. ..T/..P T./P. "}, {"DBBasicTab", "T......./P....... ..T/..P T./P. "},
    };
    for (auto [name, state] : cases) {
        Dlg->SelectControl(Find("TDGameConfig", name));
        Dlg->SelectControl(Find("TDGameConfig", name)); // twice is as once
        EXPECT_EQ(State(), state) << name;
    }
}

// Selecting controls that are neither tabs nor pages, and then selecting nothing, must leave every
// group as it was.
TEST_F(OptionsDialog, OtherControlsChangeNoPage)
{
    Dlg->SelectControl(Find("TDGameConfig", "DBItemTab"));
    const std::string before = State();
    // A check box, a label, the close button, a scroll-bar part, the help memo and an edit box.
    for (const char* name : {"bchk7", "plbl1", "DGameConfigClose", "DUDGameConfigMove", "hmemo", "kedt11"})
        Dlg->SelectControl(Find("TDGameConfig", name));
    Dlg->SelectControl(nullptr);
    EXPECT_EQ(State(), before);
}

TEST_F(OptionsDialog, TagsOfOptionsAndGroups)
{
    // The bchk tags run one below the number in the name (bchk1 0, bchk50 49, bchk54 53); the
    // other prefixes follow no such rule, so each is listed. kedt1 and kedt9 carry -1.
    const std::pair<const char*, int32_t> cases[] = {
        {"bchk1", 0},  {"bchk50", 49}, {"bchk54", 53}, {"bedt1", 0},  {"fzchk3", 0}, {"pchk9", 0},
        {"pedt11", 2}, {"pedt12", 2},  {"hedt3", 2},   {"hedt4", 0},  {"hedt10", 3}, {"pcbb4", 3},
        {"kedt1", -1}, {"kedt9", -1},  {"kedt11", 0},  {"kedt19", 8}, {"acbb8", 3},  {"DBJobTaosTab", 2},
    };
    for (auto [name, tag] : cases)
        EXPECT_EQ(Find("TDGameConfig", name)->Tag, tag) << name;
    // Records carry the same tags as the live controls.
    EXPECT_EQ(Manager->FindDefaultRecord("bchk54")->Tag(), 53);
}

TEST_F(OptionsDialog, HelpMemoIsABackgroundAndTheScrollBarsRegisterTheirParts)
{
    EXPECT_TRUE(Find("TDGameConfig", "hmemo")->IsBackground);
    EXPECT_FALSE(Find("TDGameConfig", "hmemo")->MouseFocus);
    // Each scroll bar is named with Move, Up and Down suffixes. Every part must have both a
    // default record and a tree node.
    for (const char* part : {"DUDGameConfigMove", "DUDGameConfigUp", "DUDGameConfigDown", "fud1Move", "aud1Down"}) {
        ASSERT_NE(Manager->FindDefaultRecord(part), nullptr) << part;
        EXPECT_NE(Manager->Tree().FindByName(part), nullptr) << part;
    }
    // 286 controls made, each scroll bar's three parts registered as well; the grouping windows
    // of the build steps are the manager's own.
    std::size_t records = 0;
    for (std::size_t i = 0; i < Manager->DefaultRecords().Size(); ++i)
        records += Manager->DefaultRecords().At(i).Name().starts_with("FGUITEMP") ? 0 : 1;
    // Records whose names start with FGUITEMP are the grouping windows and are not counted. The 9
    // records over the 286 controls are the scroll-bar parts.
    EXPECT_EQ(records, 295u);
}

// A click on a tree node selects its control through the window controller. ffchk4 brings up the
// job tab and the second job sub-page. hedt7 then brings up the third main tab and the hero page,
// while the job sub-group keeps its last choice.
TEST_F(OptionsDialog, TreeSelectionBringsThePageAndSubPageIntoView)
{
    TDesignerWindowController controller(*Manager);
    controller.TreeClicked(Manager->Tree().FindByName("ffchk4"));
    EXPECT_EQ(State(), ".T....../.P...... .T./.P. T./P. ");
    EXPECT_TRUE(Find("TDGameConfig", "DGameConfig")->Visible);
    controller.TreeClicked(Manager->Tree().FindByName("hedt7"));
    EXPECT_EQ(State(), "..T...../..P..... .T./.P. .T/.P ");
}

// At both 800x600 and 1024x768 the attribute window stays at (0, 0) with size 332x346. A centred
// window would move with the screen size.
TEST_F(CharacterScreenFixture, AttributeWindowIsNotCentred)
{
    SKIP_WITHOUT_CLASSES("TDAbility");
    for (auto [w, h] : {std::pair {800, 600}, std::pair {1024, 768}}) {
        // The screen size is set before each Build so the layout is computed for it.
        WinManager.SetScreenSize(w, h);
        Build({"TDAbility"});
        TDControl* d = Find("TDAbility", "DAdjustAbility");
        EXPECT_EQ((std::array {d->Left.Get(), d->Top.Get(), d->Width.Get(), d->Height.Get()}),
                  (std::array {0, 0, 332, 346}));
    }
}

} // namespace
} // namespace uiforge::test
