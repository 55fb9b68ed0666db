/*
 * Produces the sample content of a list window in the preview. SampleLines works out where each
 * numbered line goes and what it says. PaintSampleLines draws the window's face image, then those
 * lines in white.
 */
#include "designer/screens/items_social/text_list_paint.h"

#include "common/text_codec.h"
#include "designer/render/dx_canvas.h"
#include "designer/render/dx_texture.h"
#include "designer/widgets/d_button.h"
#include "designer/widgets/image_source.h"

#include <string>

namespace uiforge {

std::vector<TSampleLine> SampleLines(const TDControl& w, std::string_view prefixUtf8, int count)
{
    std::vector<TSampleLine> lines;
    // The prefix is converted to GBK once. Each line is then that prefix followed by its number.
    const std::string prefix = common::Utf8ToGbk(prefixUtf8);
    for (int n = 0; n < count; ++n)
        lines.push_back({w.ToScreenX(w.Left), w.ToScreenY(w.Top + 14 * n), prefix + std::to_string(n)});
    return lines;
}

void PaintSampleLines(TDControl* w, TDXDrawCanvas& canvas, std::string_view prefixUtf8, int count)
{
    if (w == nullptr)
        return;
    // The images are resolved before Images is read. If there is no library, or no image at
    // FaceIndex, the face is skipped and the text is still drawn.
    w->ResolveImages();
    if (w->Images != nullptr)
        if (TDXTexture* face = w->Images->GetImage(w->FaceIndex))
            canvas.Draw(w->ToScreenX(w->Left), w->ToScreenY(w->Top), face->GetClientRect(), face, true);
    for (const TSampleLine& line : SampleLines(*w, prefixUtf8, count))
        canvas.TextOut(line.X, line.Y, GbkToU16(line.Text), 0xFFFFFF);
}

} // namespace uiforge
