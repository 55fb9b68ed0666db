#pragma once
// Adds every screen of the game client's interface to the screen registry, once.

namespace uiforge {

class TScreenRegistry;

void RegisterAllScreens(TScreenRegistry& registry);

} // namespace uiforge
