#pragma once
// The sample text of a list window in the preview: its face image, then numbered sample lines
// 14 pixels apart from the window's drawing position.
#include "designer/widgets/d_control.h"

#include <string_view>

namespace uiforge {

void PaintSampleLines(TDControl* window, TDXDrawCanvas& canvas, std::string_view prefixUtf8, int count);

} // namespace uiforge
