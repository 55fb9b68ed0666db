#pragma once
// Small helpers for writing the character screens' control tables: texts made at run time (names
// and labels of rows built in a pattern) and presets that differ only by a number.
#include "designer/screens/screen_rows.h"

#include <string_view>

namespace uiforge::character {

// A text by a printf-style format with one integer.
std::string_view Format(const char* format, int value);

// Presets that set the control's Tag; n in -1 to 63.
TPreset TagPreset(int n);

} // namespace uiforge::character
