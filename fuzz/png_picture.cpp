// PNG pictures of skin files, decoded fully. Size cap: the decoder refuses sides over
// kMaxPictureSide before it takes pixel memory; inputs are what the fuzzer makes (a few KiB).
// fuzz-max-len: 16384
#include "launcher/skin_editor/png_picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    int width = 0, height = 0;
    try {
        const auto pixels =
            launchsmith::DecodePngPixels(std::string_view(reinterpret_cast<const char*>(data), size), width, height);
        if (pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
            __builtin_trap(); // the decoder's promise: rows packed, nothing more or less
    } catch (const launchsmith::TSkinError&) {}
    return 0;
}
