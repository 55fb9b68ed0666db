#pragma once
// The screens of the login and character-selection scenes, the bottom bar and the message boxes.

namespace uiforge {

class TScreenRegistry;

// Adds each screen once; a second call adds nothing.
void RegisterSceneScreens(TScreenRegistry& registry);

} // namespace uiforge
