#pragma once
// What differs between the 1,024 x 768 and the 800 x 600 character-selection scene.
#include "designer/editor/screen_table.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace uiforge::scenes {

struct TPos {
    int32_t L, T;
};

struct TSelChrVariant {
    std::string_view Suffix; // of every control name
    std::string_view HolderSuffix; // of the three preview holders
    std::string_view SceneShowName; // UTF-8
    int32_t Width, Height, SceneFace;
    TCoord SceneLeft, SceneTop;
    TPos Chr1, Chr2, Server, Select1, Select2;
    std::array<int32_t, 4> LabelColumns; // name-caption and value columns of slot 1, then of slot 2
    std::array<int32_t, 3> LabelRows; // name, job, level
    TPos Start, NewChr, EraseChr, Credits, Exit;
    int32_t ChangeLeft; // of the switch and retrieve buttons
    std::array<int32_t, 3> HolderLefts;
    int32_t HolderTop;
    TPos CreateChr;
    bool CreatePressed; // warrior and male drawn pressed in a fresh build
};

const TSelChrVariant& SelChr1024();
const TSelChrVariant& SelChr800();

} // namespace uiforge::scenes
