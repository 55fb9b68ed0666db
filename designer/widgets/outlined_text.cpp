#include "designer/widgets/outlined_text.h"

#include "designer/render/ei_image_draw.h"

namespace uiforge {

bool HaveOutlinedText()
{
    return GImageDraw != nullptr;
}

int32_t OutlinedTextWidth(std::string_view gbk, int32_t fontType)
{
    return GImageDraw != nullptr ? GImageDraw->TextWidth(gbk, fontType) : 0;
}

int32_t OutlinedTextHeight(std::string_view gbk, int32_t fontType)
{
    return GImageDraw != nullptr ? GImageDraw->TextHeight(gbk, fontType) : 0;
}

void OutlinedTextOut(std::string_view gbk, int32_t x, int32_t y, uint32_t color, const TRect& clip, int32_t fontType)
{
    if (GImageDraw != nullptr)
        GImageDraw->TextRect(gbk, x, y, false, 0, true, color, false, false, clip, fontType, 0);
}

} // namespace uiforge
