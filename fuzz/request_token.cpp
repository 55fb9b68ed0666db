// Request tokens: any text decodes, and the encoding of any text decodes back to it.
#include "resource_server/request_token.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const microdepot::TRequestKey key = microdepot::RequestKeyFromPassword("fuzz");
    (void)microdepot::DecodeRequestToken(bytes, key);
    if (microdepot::DecodeRequestToken(microdepot::EncodeRequestToken(bytes, key), key) != bytes)
        std::abort();
    return 0;
}
