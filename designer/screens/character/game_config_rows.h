#pragma once
// The control table of the game options dialog, in build order: the frame, then the pages.
#include "designer/editor/screen_table.h"

#include <vector>

namespace uiforge::character {

std::vector<TScreenRow> GameConfigRows();

} // namespace uiforge::character
