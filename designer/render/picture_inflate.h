#pragma once
// Whole-buffer zlib inflate of one picture's packed data into a buffer of bounded size.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace uiforge {

struct TInflated {
    std::unique_ptr<uint8_t[]> Bytes;
    std::size_t Size = 0;
};

// Unpacks one zlib stream (RFC 1950). No value (Size 0, Bytes nil) when the stream is damaged,
// incomplete, empty, or would unpack to more than `maxOutput` bytes.
TInflated InflatePicture(std::string_view stream, std::size_t maxOutput);

} // namespace uiforge
