// The designer's glyph sheet: the program's "Font" resource (a zlib-packed 32-bit BMP) unpacked
// into the atlas font. The input stands in for the resource. Size cap: the unpacked sheet is
// bounded by the reader (the full sheet's size plus 1 KiB).
// fuzz-max-len: 65536
#include "designer/render/dx_font.h"
#include "designer/render/program_resources.h"
#include "fuzz/designer_engine.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static std::string resource;
    resource.assign(reinterpret_cast<const char*>(data), size);
    uiforge::RegisterProgramResource(uiforge::kFontResourceType, uiforge::kFontResourceName, resource);
    uiforge::TDXFont font(fuzzing::DesignerTextures());
    if (font.InitTexture(true) != 1)
        return 0;
    if (font.LoadFont("\xCB\xCE\xCC\xE5", 9)) // 宋体
        (void)font.GetCharRect(u'\u4E2D');
    return 0;
}
