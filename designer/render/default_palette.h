#pragma once
// The client's default 256-colour palette: 8-bit pictures of every library are mapped through it
// (a palette stored in a library file is not read).

#include <array>
#include <cstdint>

namespace uiforge {

// Colours as $RRGGBB by palette index.
const std::array<uint32_t, 256>& DefaultPalette();

} // namespace uiforge
