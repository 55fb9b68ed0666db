#pragma once
// Skin pictures decoded by Qt's image readers (PNG, JPEG, BMP and the other formats Qt registers);
// the format is recognised from the bytes.
#include "launcher/skin_editor/skin_picture.h"

#include <QImage>
#include <QString>

#include "common/ui/qt_text.h"

#include <filesystem>
#include <memory>

namespace launchsmith::skin {

class TQtSkinPicture : public TSkinPicture {
public:
    TQtSkinPicture(std::string bytes, QImage image)
        : TSkinPicture(std::move(bytes), image.width(), image.height()), image_(std::move(image))
    {}
    const QImage& Image() const { return image_; }

private:
    QImage image_;
};

using TQtPicturePtr = std::shared_ptr<const TQtSkinPicture>;

// The decoder of the editor's skins; throws TSkinError on bytes that are no picture.
TSkinPicturePtr DecodeQtPicture(std::string_view bytes);
// The drawable form of a skin picture (none when it has none).
TQtPicturePtr AsQtPicture(const TSkinPicturePtr& picture);
// Reads a picture file; throws TSkinError when it is missing or no picture.
TQtPicturePtr LoadPictureFile(const std::filesystem::path& path);

using common::Q;
using common::U;

} // namespace launchsmith::skin
