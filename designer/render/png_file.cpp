#include "designer/render/png_file.h"

#include <png.h>

#include <cstring>

#include "common/atomic_file.h"

namespace uiforge {

// PNG_FORMAT_BGRA puts blue, green, red, alpha bytes in memory order: a little-endian ARGB word.
static_assert(PNG_FORMAT_BGRA == (PNG_FORMAT_FLAG_COLOR | PNG_FORMAT_FLAG_ALPHA | PNG_FORMAT_FLAG_BGR));

bool WritePngFile(const std::string& path, const uint32_t* pixels, int32_t width, int32_t height, int32_t stride)
{
    if (pixels == nullptr || width <= 0 || height <= 0 || stride < width)
        return false;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_BGRA;
    // Encoded in memory first (size query, then the bytes), then saved in one piece.
    png_alloc_size_t size = 0;
    if (png_image_write_to_memory(&image, nullptr, &size, 0, pixels, stride * 4, nullptr) == 0 || size == 0) {
        png_image_free(&image);
        return false;
    }
    std::string bytes(size, '\0');
    const int ok = png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels, stride * 4, nullptr);
    png_image_free(&image);
    if (ok == 0)
        return false;
    bytes.resize(size);
    return common::SaveFileAtomic(path, bytes);
}

bool ReadPngFile(const std::string& path, std::vector<uint32_t>& pixels, int32_t& width, int32_t& height)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        png_image_free(&image);
        return false;
    }
    // Golden and picture files are small; refuse sizes no picture of ours has.
    if (image.width == 0 || image.height == 0 || image.width > 16384 || image.height > 16384) {
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_BGRA;
    std::vector<uint32_t> out(static_cast<size_t>(image.width) * image.height);
    if (png_image_finish_read(&image, nullptr, out.data(), static_cast<png_int_32>(image.width * 4), nullptr) == 0) {
        png_image_free(&image);
        return false;
    }
    width = static_cast<int32_t>(image.width);
    height = static_cast<int32_t>(image.height);
    pixels = std::move(out);
    png_image_free(&image);
    return true;
}

} // namespace uiforge
