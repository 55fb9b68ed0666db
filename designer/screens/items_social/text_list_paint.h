#pragma once
// The sample text of a list window in the preview: its face image, then numbered sample lines
// 14 pixels apart from the window's drawing position.
#include "designer/widgets/d_control.h"

#include <string>
#include <string_view>
#include <vector>

namespace uiforge {

struct TSampleLine {
    int32_t X = 0;
    int32_t Y = 0;
    std::string Text; // GBK
};
// Where the lines go: the window's drawing position on the surface, one line every 14 pixels.
std::vector<TSampleLine> SampleLines(const TDControl& window, std::string_view prefixUtf8, int count);
void PaintSampleLines(TDControl* window, TDXDrawCanvas& canvas, std::string_view prefixUtf8, int count);

} // namespace uiforge
