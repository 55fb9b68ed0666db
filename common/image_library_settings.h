#pragma once
// Built-in values of the image-library settings. They are defaults only: every caller can set
// its own value (the package password comes from the resource lists or the settings).
#include <string_view>

namespace common {

// Password a JPK package reader starts with until it is given the package's own.
inline constexpr std::string_view kDefaultJpkPassword = "Kq3Zt.QWX";

} // namespace common
