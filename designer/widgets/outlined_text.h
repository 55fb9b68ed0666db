#pragma once
// The widgets' access to the outlined-text drawer (the larger caption faces) of the canvas they
// paint on, kept in its own unit so widget code need not see the render layer's tick type.

#include <cstdint>
#include <string_view>

#include "designer/render/hge_types.h"

namespace uiforge {

class TDXDrawCanvas;

// False while the canvas has no outlined-text drawer.
bool HaveOutlinedText(const TDXDrawCanvas& canvas);
// Measures are 0 without a drawer.
int32_t OutlinedTextWidth(const TDXDrawCanvas& canvas, std::string_view gbk, int32_t fontType);
int32_t OutlinedTextHeight(const TDXDrawCanvas& canvas, std::string_view gbk, int32_t fontType);
// The text at (x, y) in the face, outlined in black, clipped to `clip`; colour $BBGGRR.
void OutlinedTextOut(TDXDrawCanvas& canvas, std::string_view gbk, int32_t x, int32_t y, uint32_t color,
                     const TRect& clip, int32_t fontType);
// The text at (x, y) in the 12-pixel face, neither boxed nor outlined; colour $BBGGRR.
void PlainTextOut(TDXDrawCanvas& canvas, std::string_view gbk, int32_t x, int32_t y, uint32_t color);

} // namespace uiforge
