// WIS library (pictures from offset 512, the record table at the end), read by the designer's
// reader down to the textures.
#include "designer/render/kv_base_images.h"
#include "fuzz/designer_engine.h"
#include "fuzz/fuzz_input.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzing::EnsureDesignerEngine();
    const std::string path = fuzzing::WriteScratch("in.wis", {reinterpret_cast<const char*>(data), size}).string();
    auto lib = uiforge::CreateKVImages(uiforge::kLibTypeWis);
    lib->SetFileName(path);
    lib->Initialize();
    int32_t px = 0, py = 0;
    for (int32_t i = -1; i <= std::min<int32_t>(lib->ImageCount(), 64); ++i)
        (void)lib->GetCachedImage(i, px, py);
    lib->Finalize();
    return 0;
}
