/*
 * Converts between packed 0xAARRGGBB pixel words and PNG bytes through libpng's simplified
 * png_image interface, which handles the byte order through PNG_FORMAT_BGRA. Encoding makes a
 * first write only to learn the output size, then writes again into a buffer of that size.
 * Decoding reads the header, refuses sizes outside 1..kMaxPictureSide before allocating anything,
 * then converts the whole image. Every failure frees the png_image and throws TSkinError.
 */
#include "launcher/skin_editor/png_picture.h"

#include <png.h>

#include <cstring>

namespace launchsmith {

// PNG_FORMAT_BGRA lays out blue, green, red, alpha in memory: a little-endian 0xAARRGGBB word.
static_assert(PNG_FORMAT_BGRA == (PNG_FORMAT_FLAG_COLOR | PNG_FORMAT_FLAG_ALPHA | PNG_FORMAT_FLAG_BGR));

std::string EncodePng(const std::vector<std::uint32_t>& pixels, int width, int height)
{
    // The product is taken in size_t so that a large width times height cannot overflow int; for
    // example, 3x2 needs exactly 6 words.
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        throw TSkinError("图片尺寸与像素数据不符");
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_BGRA;
    png_alloc_size_t size = 0;
    // With a null buffer, libpng only reports the needed byte count in size. The row stride is
    // width*4 bytes, one word per pixel, because rows are packed.
    if (png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), width * 4, nullptr) == 0 || size == 0) {
        png_image_free(&image);
        throw TSkinError("PNG图片编码失败");
    }
    std::string bytes(size, '\0');
    const int ok = png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), width * 4, nullptr);
    png_image_free(&image);
    if (ok == 0)
        throw TSkinError("PNG图片编码失败");
    // The second write may use fewer bytes than the first pass reported, so the string is cut to
    // the size it returns.
    bytes.resize(size);
    return bytes;
}

std::vector<std::uint32_t> DecodePngPixels(std::string_view bytes, int& width, int& height)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) {
        png_image_free(&image);
        throw TSkinError("图片不是PNG格式");
    }
    // This check comes before the pixel vector is allocated, so a header that claims a huge
    // picture costs no memory.
    if (image.width == 0 || image.height == 0 || image.width > kMaxPictureSide || image.height > kMaxPictureSide) {
        png_image_free(&image);
        throw TSkinError("图片尺寸超出范围");
    }
    // The format is set after the header is read so that finish_read converts whatever the file
    // stores into BGRA words.
    image.format = PNG_FORMAT_BGRA;
    std::vector<std::uint32_t> out(static_cast<std::size_t>(image.width) * image.height);
    if (png_image_finish_read(&image, nullptr, out.data(), static_cast<png_int_32>(image.width * 4), nullptr) == 0) {
        png_image_free(&image);
        throw TSkinError("PNG图片已损坏");
    }
    // The outputs are set only on success; when a throw happens, the caller's width and height
    // keep their old values.
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    png_image_free(&image);
    return out;
}

TSkinPicturePtr DecodePngPicture(std::string_view bytes)
{
    int width = 0;
    int height = 0;
    // Every pixel is decoded only to prove the file is complete and to learn its size. The pixels
    // are then dropped, and the picture keeps the original bytes.
    DecodePngPixels(bytes, width, height);
    return std::make_shared<TSkinPicture>(std::string(bytes), width, height);
}

} // namespace launchsmith
