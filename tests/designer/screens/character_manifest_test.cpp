// Every character screen against its reviewed manifest, and what all of them share.
#include "tests/designer/screens/character_fixture.h"

#include "common/text_codec.h"

namespace uiforge::test {
namespace {

// Value-parameterized fixture. Each instance gets one screen class name from the list in
// INSTANTIATE_TEST_SUITE_P below as GetParam().
class CharacterManifest : public CharacterScreenFixture, public ::testing::WithParamInterface<const char*> {};

// Builds that one screen alone and compares its manifest with the reviewed manifest stored under
// the class name. The manifest uses the spaced-line format and covers named controls only.
// SKIP_WITHOUT_CLASSES runs first, so a screen whose class is not registered is skipped instead of
// failing.
TEST_P(CharacterManifest, BuiltScreenMatchesItsManifest)
{
    SKIP_WITHOUT_CLASSES(GetParam());
    Build({GetParam()});
    EXPECT_TRUE(manifest::MatchesManifest(
        manifest::ScreenManifest(*Manager->Screen(GetParam()), manifest::kSpacedLine, /*namedOnly=*/true), GetParam()));
}

// One instance per screen class. These are the same eight names the registration test below
// expects as its entry count.
INSTANTIATE_TEST_SUITE_P(Screens, CharacterManifest,
                         ::testing::Values("TDStateDlg", "TDUserStateEx", "TDHeroState", "TDUHeroState", "TDHeroLogo",
                                           "TDHBagDlg", "TDGameConfig", "TDAbility"));

// Registers the character screens twice into one fresh registry. The first pass must give eight
// entries, and the second must leave that count unchanged.
TEST_F(CharacterScreenFixture, RegisteringTwiceAddsEachScreenOnce)
{
    SKIP_WITHOUT_CLASSES("TDStateDlg", "TDUserStateEx", "TDHeroState", "TDUHeroState", "TDHeroLogo", "TDHBagDlg",
                         "TDGameConfig", "TDAbility");
    TScreenRegistry registry;
    RegisterCharacterScreens(registry);
    const std::size_t once = registry.Entries().size();
    RegisterCharacterScreens(registry);
    EXPECT_EQ(once, 8u);
    EXPECT_EQ(registry.Entries().size(), once);
}

TEST_F(CharacterScreenFixture, EveryControlHasOneDefaultRecordAndATreeNode)
{
    SKIP_WITHOUT_CLASSES("TDHeroState", "TDUHeroState");
    Build({"TDHeroState", "TDUHeroState"});
    // For each name, counts the default records whose name equals it ignoring ASCII case. Exactly
    // one means no duplicate record exists, even one differing only in case. The control must also
    // have a node in the design tree.
    for (const char* name : {"DHStPageInfo", "DUHSWFace", "DHStPageDown", "DUHSWHelmet"}) {
        std::size_t records = 0;
        for (std::size_t i = 0; i < Manager->DefaultRecords().Size(); ++i)
            records += SameNameIgnoringAsciiCase(Manager->DefaultRecords().At(i).Name(), name) ? 1 : 0;
        EXPECT_EQ(records, 1u) << name;
        EXPECT_NE(Manager->Tree().FindByName(name), nullptr) << name;
    }
}

TEST_F(CharacterScreenFixture, FreeingTheGroupsFirstFreesNothingTwice)
{
    SKIP_WITHOUT_CLASSES("TDStateDlg", "TDUserStateEx", "TDHeroLogo");
    Build({"TDStateDlg", "TDUserStateEx", "TDHeroLogo"});
    // The manager frees the grouping windows before the screens; the boxes and the hero panel
    // go with their groups and the screens must not free them again (the sanitizer run checks).
    Manager->FreeScreens();
    // After FreeScreens, no screen remains and the background window has no children left.
    EXPECT_TRUE(Manager->Screens().empty());
    EXPECT_TRUE(Manager->Background()->Children.empty());
}

TEST_F(CharacterScreenFixture, ALoadedRecordOverridesOnlyItsControlAndMatchesNamesIgnoringCase)
{
    SKIP_WITHOUT_CLASSES("TDAbility");
    Build({"TDAbility"});
    // Copies the default record, so every field except the name's case and the position keeps its
    // default value.
    TLayoutRecord moved = *Manager->FindDefaultRecord("DAdjustAbility");
    moved.SetName("dadjustability");
    moved.SetLeft(40);
    moved.SetTop(50);
    // Rebuilds the screen with the edited record loaded. The lower-case name must still match
    // DAdjustAbility.
    Build({"TDAbility"}, {moved});
    TDControl* window = Find("TDAbility", "DAdjustAbility");
    EXPECT_EQ(window->Left, 40);
    EXPECT_EQ(window->Top, 50);
    TDControl* ok = Find("TDAbility", "DAdjustAbilOk");
    // The OK button keeps its default place (220, 298), showing that the loaded record changed
    // only the control it names.
    EXPECT_EQ(ok->Left, 220);
    EXPECT_EQ(ok->Top, 298);
}

} // namespace
} // namespace uiforge::test
