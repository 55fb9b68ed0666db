// WIS library (pictures from offset 512, the record table at the end), read by the designer's
// reader down to the textures.
#include "designer/render/kv_base_images.h"
#include "fuzz/designer_engine.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = fuzzing::WriteScratch("in.wis", {reinterpret_cast<const char*>(data), size}).string();
    fuzzing::DecodeDesignerLibrary(uiforge::kLibTypeWis, path);
    return 0;
}
