#include "designer/screens/all_screens.h"

#include "designer/editor/gui_manager.h"
#include "designer/screens/character/character_screens.h"
#include "designer/screens/items_social/items_social_screens.h"
#include "designer/screens/scenes/scene_screens.h"

namespace uiforge {

void RegisterAllScreens(TScreenRegistry& registry)
{
    // Each screen folder adds its screens here; the build order is the layout manager's.
    RegisterSceneScreens(registry);
    RegisterCharacterScreens(registry);
    RegisterItemsSocialScreens(registry);
}

} // namespace uiforge
