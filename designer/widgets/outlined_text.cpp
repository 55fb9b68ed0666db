/*
 * Forwards widget text measuring and drawing to the drawer the canvas returns from OutlinedText(),
 * fetching it anew on each call so a canvas that gains or drops its drawer is followed without any
 * cached state.
 */
#include "designer/widgets/outlined_text.h"

#include "designer/render/dx_canvas.h"
#include "designer/render/ei_image_draw.h"

namespace uiforge {

bool HaveOutlinedText(const TDXDrawCanvas& canvas)
{
    return canvas.OutlinedText() != nullptr;
}

int32_t OutlinedTextWidth(const TDXDrawCanvas& canvas, std::string_view gbk, int32_t fontType)
{
    TEiImageDraw* draw = canvas.OutlinedText();
    // Without a drawer the measure is 0, so callers get a zero size instead of dereferencing a
    // null drawer.
    return draw != nullptr ? draw->TextWidth(gbk, fontType) : 0;
}

int32_t OutlinedTextHeight(const TDXDrawCanvas& canvas, std::string_view gbk, int32_t fontType)
{
    TEiImageDraw* draw = canvas.OutlinedText();
    return draw != nullptr ? draw->TextHeight(gbk, fontType) : 0;
}

void OutlinedTextOut(TDXDrawCanvas& canvas, std::string_view gbk, int32_t x, int32_t y, uint32_t color,
                     const TRect& clip, int32_t fontType)
{
    // Drawing is skipped silently when there is no drawer; PlainTextOut below does the same with
    // the drawer's simpler TextOut.
    if (TEiImageDraw* draw = canvas.OutlinedText())
        draw->TextRect(gbk, x, y, false, 0, true, color, false, false, clip, fontType, 0);
}

void PlainTextOut(TDXDrawCanvas& canvas, std::string_view gbk, int32_t x, int32_t y, uint32_t color)
{
    if (TEiImageDraw* draw = canvas.OutlinedText())
        draw->TextOut(x, y, color, gbk, false);
}

} // namespace uiforge
