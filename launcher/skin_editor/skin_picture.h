#pragma once
// A decoded skin picture: the picture file's bytes (kept, so that saving stores the picture in its
// own format) and its size. The editor's windows derive from it to keep their drawable form.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace launchsmith {

class TSkinPicture {
public:
    TSkinPicture(std::string bytes, int width, int height) : bytes_(std::move(bytes)), width_(width), height_(height) {}
    virtual ~TSkinPicture() = default;

    const std::string& Bytes() const { return bytes_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    std::string bytes_;
    int width_;
    int height_;
};

using TSkinPicturePtr = std::shared_ptr<const TSkinPicture>;

// Turns picture file bytes into a picture, recognising the format from the bytes; throws
// TSkinError when they are no picture it can decode.
using TPictureDecoder = std::function<TSkinPicturePtr(std::string_view bytes)>;

// A skin file or picture that cannot be read.
class TSkinError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace launchsmith
