// zlib helpers: any stream inflates within its bound or is refused, and what is compressed
// inflates back to the same bytes.
#include "common/zlib_util.h"
#include "fuzz/fuzz_input.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzing::InputCursor in(data, size);
    const std::size_t bound = in.U16();
    const std::string_view bytes = in.Rest();
    if (auto out = common::ZlibInflate(bytes, bound); out && out->size() > bound)
        std::abort();
    const std::string packed = common::ZlibCompress(bytes, bound % 10);
    if (common::ZlibInflate(packed, bytes.size()) != std::string(bytes))
        std::abort();
    return 0;
}
