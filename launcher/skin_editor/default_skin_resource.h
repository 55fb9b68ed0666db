#pragma once
// Pictures and files built into the launcher maker: drawn by the default-skin tool at build time.
#include <string_view>

namespace launchsmith {

// The complete default skin file, written unchanged where "Default.JSkin" is missing.
std::string_view DefaultSkinResource();
// The 158x57 PNG that the skin editor gives buttons without pictures.
std::string_view PlaceholderPicture();

} // namespace launchsmith
