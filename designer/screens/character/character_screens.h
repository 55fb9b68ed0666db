#pragma once
// The screens of the player's character, the other player's equipment, the hero, the options
// dialog and the attribute points.
namespace uiforge {

class TScreenRegistry;

void RegisterCharacterScreens(TScreenRegistry& registry);

} // namespace uiforge
