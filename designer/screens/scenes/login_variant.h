#pragma once
// What differs between the 1,024 x 768 and the 800 x 600 login scene.
#include "designer/editor/screen_table.h"

#include <cstdint>
#include <string_view>

namespace uiforge::scenes {

struct TLoginVariant {
    std::string_view Suffix; // of every control name
    std::string_view SceneShowName; // UTF-8
    std::string_view LogoShowName; // UTF-8
    int32_t Width, Height; // of the background
    TCoord SceneLeft, SceneTop; // centred on the surface
    int32_t SceneFace;
    int32_t SceneAniIndex, SceneAniOffX, SceneAniOffY;
    int32_t DoorLeft, DoorTop, DoorSize;
    int32_t DoorAniIndex, DoorAniOff;
    int32_t LogoLeft, LogoTop;
    int32_t LoginTop;
};

const TLoginVariant& Login1024();
const TLoginVariant& Login800();

} // namespace uiforge::scenes
