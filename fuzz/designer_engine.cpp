/*
 * Holds one 64 by 64 software engine and its texture unit for the whole process, and drives a
 * library reader through opening, a bounded sweep of picture reads and finalising.
 */
#include "fuzz/designer_engine.h"

#include "designer/render/hge_utils.h"
#include "designer/render/kv_base_images.h"
#include "designer/render/soft_engine.h"

#include <algorithm>
#include <string_view>

namespace fuzzing {

uiforge::TTextureUnit& DesignerTextures()
{
    static uiforge::TSoftEngine engine(64, 64); // lives as long as the process
    static uiforge::TTextureUnit textures([] {
        uiforge::SetImageLog([](std::string_view) {}); // broken pictures are the normal case here
        return &engine;
    }());
    return textures;
}

void DecodeDesignerLibrary(std::uint8_t libType, const std::string& path)
{
    auto lib = uiforge::CreateKVImages(libType, &DesignerTextures());
    lib->SetFileName(path);
    lib->Initialize();
    int32_t px = 0, py = 0;
    // Runs from -1 through min(count, 64) inclusive, so the reader also meets both out-of-range
    // ends: a library of 10 images gets 12 reads, -1..10.
    for (int32_t i = -1; i <= std::min<int32_t>(lib->ImageCount(), 64); ++i)
        (void)lib->GetCachedImage(i, px, py);
    lib->Finalize();
}

} // namespace fuzzing
