// Layout files of the interface designer, deciphered with the seeds' pass phrase; what loads is
// written again.
#include "designer/editor/layout_file.h"
#include "fuzz/seeds.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const uiforge::LayoutReadResult result = uiforge::DecodeLayoutFile(bytes, fuzzing::LayoutSeedPassPhrase());
    if (result.status == uiforge::LayoutReadStatus::Loaded)
        (void)uiforge::EncodeLayoutFile(result.records, fuzzing::LayoutSeedPassPhrase(), "", 0.0);
    return 0;
}
