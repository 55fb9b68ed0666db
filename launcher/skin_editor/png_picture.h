#pragma once
// PNG pictures in memory, for the Qt-free side of the skin (the default-skin tool and the codec's
// own decoder).
#include "launcher/skin_editor/skin_picture.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace launchsmith {

// Largest side of a picture the decoder accepts; bigger sizes are refused before any pixel memory
// is taken.
inline constexpr std::uint32_t kMaxPictureSide = 8192;

// Encodes width x height pixels (0xAARRGGBB words, rows packed) as a PNG file; throws TSkinError
// on a size of zero or a pixel count that does not match.
std::string EncodePng(const std::vector<std::uint32_t>& pixels, int width, int height);

// Decodes a PNG file fully; throws TSkinError when the bytes are no complete PNG.
TSkinPicturePtr DecodePngPicture(std::string_view bytes);

// The same, giving the pixels (0xAARRGGBB, rows packed).
std::vector<std::uint32_t> DecodePngPixels(std::string_view bytes, int& width, int& height);

} // namespace launchsmith
