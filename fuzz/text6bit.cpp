// The 6-bit text encoding: any text decodes within its buffer, and encoding then decoding gives
// the bytes back.
#include "common/text6bit.h"

#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    (void)common::DecodeText6Bit(bytes);
    (void)common::DecodeText6BitGbk(bytes);
    // Each buffer holds its capacity and a NUL.
    std::vector<char> decoded(size + 1);
    (void)common::Decode6BitBuffer(bytes.data(), bytes.size(), decoded.data(), size);

    const std::size_t encodedCapacity = size / 3 * 4 + 4;
    std::vector<char> encoded(encodedCapacity + 1);
    const std::size_t n = common::Encode6BitBuffer(bytes.data(), bytes.size(), encoded.data(), encodedCapacity);
    std::vector<char> back(size + 4 + 1);
    const std::size_t m = common::Decode6BitBuffer(encoded.data(), n, back.data(), size + 4);
    if (m < size || std::string_view(back.data(), size) != bytes)
        std::abort();
    return 0;
}
