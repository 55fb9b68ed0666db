#pragma once
// The screens of the login and character-selection scenes, the bottom bar and the message boxes.

#include "designer/widgets/widget_types.h"

#include <cstdint>
#include <vector>

namespace uiforge {

class TScreenRegistry;

// A picture that a preview painter of these screens draws though no layout record names it.
struct TPreviewPicture {
    TImageLib Library;
    int32_t Index;
    int32_t Width, Height;
};
// The level digits and "-" (8 pixels a character) and the belt slots' numbers.
std::vector<TPreviewPicture> ScenePreviewPictures();

// Adds each screen once; a second call adds nothing.
void RegisterSceneScreens(TScreenRegistry& registry);

} // namespace uiforge
