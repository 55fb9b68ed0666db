/*
 * Registers the character-related screens with a TScreenRegistry, each entry pairing a class name
 * and group with a factory that builds the screen on a container. A screen is skipped when any
 * widget class it lists is unknown to TWidgetClasses, or when its class name is already
 * registered. Repeated calls therefore add no duplicates.
 */
#include "designer/screens/character/character_screens.h"

#include "designer/editor/gui_manager.h"
#include "designer/screens/character/ability.h"
#include "designer/screens/character/game_config.h"
#include "designer/screens/character/hero_logo.h"
#include "designer/screens/character/hero_state.h"
#include "designer/screens/character/state_dlg.h"
#include "designer/screens/character/user_state_ex.h"
#include "designer/screens/character/widget_ops.h"

#include <algorithm>
#include <vector>

namespace uiforge {

namespace {
// The lambda captures nothing. It builds a T on the given container and hands ownership back
// through the unique_ptr.
template<class T> TScreenEntry Entry(const char* cls, const char* group)
{
    return {cls, group,
            [](TDControl* container) -> std::unique_ptr<TScreen> { return std::make_unique<T>(container); }};
}
} // namespace

void RegisterCharacterScreens(TScreenRegistry& registry)
{
    // Pairs each entry with the widget classes its rows create, so that availability can be
    // checked before registering.
    struct TNeeds {
        TScreenEntry Entry;
        std::vector<const char*> Classes; // beyond the button, label, edit and scroll bar
    };
    const TNeeds screens[] = {
        {Entry<TDGameConfig>("TDGameConfig", ""), {"TDWindow", "TDCheckBox", "TDComboBox", "TDMemo"}},
        {Entry<TDHeroLogo>("TDHeroLogo", "FGUITEMP200"), {"TDWindow", "TDProgressBar"}},
        {Entry<TDHeroState>("TDHeroState", "FGUITEMP200"), {"TDWindow", "TDPageControl", "TDCheckBox"}},
        {Entry<TDUHeroState>("TDUHeroState", "FGUITEMP200"), {"TDWindow", "TDPageControl"}},
        {Entry<TDHBagDlg>("TDHBagDlg", "FGUITEMP200"), {"TDWindow", "TDGrid"}},
        {Entry<TDAbility>("TDAbility", ""), {"TDWindow"}},
        {Entry<TDUserStateEx>("TDUserStateEx", "FGUITEMP2"), {"TDWindow", "TDPageControl"}},
        {Entry<TDStateDlg>("TDStateDlg", "FGUITEMP2"), {"TDWindow", "TDPageControl", "TDCheckBox"}},
    };
    // Find gives null for a class name the toolkit does not know, which is the test used below.
    const TWidgetClasses& classes = TWidgetClasses::Instance();
    for (const TNeeds& s : screens) {
        // A screen whose widget classes the toolkit lacks is left out rather than failing the
        // whole build of the designer's screens.
        if (std::any_of(s.Classes.begin(), s.Classes.end(), [&](const char* c) { return classes.Find(c) == nullptr; }))
            continue;
        // A second registration adds nothing.
        if (std::none_of(registry.Entries().begin(), registry.Entries().end(),
                         [&](const TScreenEntry& have) { return have.ClassName == s.Entry.ClassName; }))
            registry.Add(s.Entry);
    }
}

} // namespace uiforge
