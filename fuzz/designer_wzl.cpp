// WZL library read by the designer's reader (its own index walk and the zlib inflate of each
// picture, bounded by the picture's size) down to the textures. The first two bytes give the
// length of the WZX index part, the rest is the WZL data file. Size cap: an index of at most
// 65535 bytes; images 0..64 are decoded per input.
// fuzz-max-len: 65536
#include "designer/render/kv_base_images.h"
#include "fuzz/designer_engine.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzing::InputCursor in(data, size);
    const std::string_view wzx = in.Take(in.U16());
    const std::string path = fuzzing::WriteScratch("in.wzl", in.Rest()).string();
    fuzzing::WriteScratch("in.wzx", wzx);
    fuzzing::DecodeDesignerLibrary(uiforge::kLibTypeWzl, path);
    return 0;
}
