// Base64: any text decodes without harm, and encoding then decoding gives the bytes back.
#include "common/base64.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    bool ok = false;
    (void)common::Base64Decode(bytes, &ok);
    if (common::Base64Decode(common::Base64Encode(bytes), &ok) != bytes || !ok)
        std::abort();
    if (common::Base64DecodeBytes(common::Base64EncodeBytes(bytes), &ok) != bytes || !ok)
        std::abort();
    return 0;
}
