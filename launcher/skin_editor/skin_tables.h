#pragma once
// The element tables built into the launcher maker: the records of the default skin and the newer
// elements that older skins lack.
#include "launcher/skin_editor/skin_types.h"

#include <span>

namespace launchsmith {

// The sixteen records of the default skin, in file order (empty captions, not disabled, not ticked,
// visible).
std::span<const TCompInfo> DefaultSkinComps();

// Elements that newer launchers know, merged into every skin the editor shows (empty captions, all
// flags clear).
std::span<const TCompInfo> NewerCompTable();

// Size of the placeholder picture that the editor gives new buttons.
inline constexpr int kPlaceholderWidth = 158;
inline constexpr int kPlaceholderHeight = 57;

} // namespace launchsmith
