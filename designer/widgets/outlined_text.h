#pragma once
// The widgets' access to the program's outlined-text drawer (the larger caption faces), kept in
// its own unit so widget code need not see the render layer's tick type.

#include <cstdint>
#include <string_view>

#include "designer/render/hge_types.h"

namespace uiforge {

// False until the program has set up its outlined-text drawer.
bool HaveOutlinedText();
int32_t OutlinedTextWidth(std::string_view gbk, int32_t fontType);
int32_t OutlinedTextHeight(std::string_view gbk, int32_t fontType);
// The text at (x, y) in the face, outlined in black, clipped to `clip`; colour $BBGGRR.
void OutlinedTextOut(std::string_view gbk, int32_t x, int32_t y, uint32_t color, const TRect& clip, int32_t fontType);

} // namespace uiforge
