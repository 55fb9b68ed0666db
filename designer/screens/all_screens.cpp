#include "designer/screens/all_screens.h"

#include "designer/app/gui_manager.h"
#include "designer/screens/character/character_screens.h"

namespace uiforge {

void RegisterAllScreens(TScreenRegistry& registry)
{
    // Each screen folder adds its screens here; the build order is the layout manager's.
    RegisterCharacterScreens(registry);
}

} // namespace uiforge
