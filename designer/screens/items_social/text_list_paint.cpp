#include "designer/screens/items_social/text_list_paint.h"

#include "common/text_codec.h"
#include "designer/render/dx_canvas.h"
#include "designer/render/dx_texture.h"
#include "designer/widgets/d_button.h"
#include "designer/widgets/image_source.h"

#include <string>

namespace uiforge {

void PaintSampleLines(TDControl* w, TDXDrawCanvas& canvas, std::string_view prefixUtf8, int count)
{
    if (w == nullptr)
        return;
    w->ResolveImages();
    const int32_t x = w->ToScreenX(w->Left);
    if (w->Images != nullptr)
        if (TDXTexture* face = w->Images->GetImage(w->FaceIndex))
            canvas.Draw(x, w->ToScreenY(w->Top), face->GetClientRect(), face, true);
    const std::string prefix = common::Utf8ToGbk(prefixUtf8);
    for (int n = 0; n < count; ++n)
        canvas.TextOut(x, w->ToScreenY(w->Top + 14 * n), GbkToU16(prefix + std::to_string(n)), 0xFFFFFF);
}

} // namespace uiforge
