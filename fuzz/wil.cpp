// WIL data file with its WIX index (the first two bytes give the length of the index part),
// read by the designer's reader down to the textures.
#include "designer/render/kv_base_images.h"
#include "fuzz/designer_engine.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzing::InputCursor in(data, size);
    const std::size_t indexBytes = in.U16();
    const std::string_view wix = in.Take(indexBytes);
    const std::string path = fuzzing::WriteScratch("in.wil", in.Rest()).string();
    fuzzing::WriteScratch("in.WIX", wix);
    fuzzing::DecodeDesignerLibrary(uiforge::kLibTypeWil, path);
    return 0;
}
