// Skin files (.JSkin): the zlib body, its records and picture entries, each picture through the
// PNG reader. Size cap: the reader's own (kMaxSkinFileBytes compressed, kMaxSkinBodyBytes
// unpacked); the fuzzer's inputs stay far below.
// fuzz-max-len: 65536
#include "launcher/skin_editor/jskin.h"

#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto skin = launchsmith::TJSkin::FromMemory(std::string(reinterpret_cast<const char*>(data), size));
    try {
        skin->Initialize();
    } catch (const launchsmith::TSkinError&) {
        return 0; // a refused file, the normal case here
    }
    for (int i = 0; i < skin->CompCount(); ++i)
        (void)skin->IndexOfKind(skin->Comp(i).ComType);
    return 0;
}
