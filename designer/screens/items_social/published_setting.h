#pragma once
// Settings of widget classes made through their published properties, by name, so a screen
// table can name a setting of any class the inspector knows.
#include "designer/widgets/d_control.h"

#include <cstdint>
#include <string_view>

namespace uiforge {

// Sets a published property; a name the class does not publish, or a value it refuses, is a
// fault of the screen table and throws std::logic_error.
void SetPublished(TDControl& control, std::string_view path, int64_t value);

} // namespace uiforge
