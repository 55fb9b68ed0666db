#include "designer/screens/character/character_screens.h"

#include "designer/app/gui_manager.h"
#include "designer/screens/character/ability.h"
#include "designer/screens/character/game_config.h"
#include "designer/screens/character/hero_logo.h"
#include "designer/screens/character/hero_state.h"
#include "designer/screens/character/state_dlg.h"
#include "designer/screens/character/user_state_ex.h"
#include "designer/screens/character/widget_ops.h"

#include <algorithm>

namespace uiforge {

namespace {
template<class T> TScreenEntry Entry(const char* cls, const char* group)
{
    return {cls, group,
            [](TDControl* container) -> std::unique_ptr<TScreen> { return std::make_unique<T>(container); }};
}
} // namespace

void RegisterCharacterScreens(TScreenRegistry& registry)
{
    character::AddCharacterWidgetClasses();
    const TScreenEntry entries[] = {
        Entry<TDGameConfig>("TDGameConfig", ""),
        Entry<TDHeroLogo>("TDHeroLogo", "FGUITEMP200"),
        Entry<TDHeroState>("TDHeroState", "FGUITEMP200"),
        Entry<TDUHeroState>("TDUHeroState", "FGUITEMP200"),
        Entry<TDHBagDlg>("TDHBagDlg", "FGUITEMP200"),
        Entry<TDAbility>("TDAbility", ""),
        Entry<TDUserStateEx>("TDUserStateEx", "FGUITEMP2"),
        Entry<TDStateDlg>("TDStateDlg", "FGUITEMP2"),
    };
    // A second registration adds nothing.
    for (const TScreenEntry& e : entries)
        if (std::none_of(registry.Entries().begin(), registry.Entries().end(),
                         [&](const TScreenEntry& have) { return have.ClassName == e.ClassName; }))
            registry.Add(e);
}

} // namespace uiforge
