/*
 * Turns picture bytes into TQtSkinPicture objects that keep both the bytes and the decoded QImage.
 * DecodeQtPicture is the one decoder; AsQtPicture reaches it for pictures of other kinds, and
 * LoadPictureFile for files.
 */
#include "launcher/skin_editor/ui/qt_skin_picture.h"

#include "launcher/skin_editor/jskin.h"
#include "launcher/skin_editor/png_picture.h"

#include "common/paths.h"

namespace launchsmith::skin {

TSkinPicturePtr DecodeQtPicture(std::string_view bytes)
{
    QImage image;
    // The reader is told nothing about the format: it recognises it from the bytes.
    if (bytes.empty() ||
        !image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size())) ||
        image.isNull())
        throw TSkinError(std::string(kMsgSkinPicture));
    // Pictures wider or taller than kMaxPictureSide are refused with the same error as undecodable
    // bytes.
    if (static_cast<std::uint32_t>(image.width()) > kMaxPictureSide ||
        static_cast<std::uint32_t>(image.height()) > kMaxPictureSide)
        throw TSkinError(std::string(kMsgSkinPicture));
    // The bytes are kept beside the image, so Bytes() still gives exactly what was read.
    return std::make_shared<TQtSkinPicture>(std::string(bytes), std::move(image));
}

TQtPicturePtr AsQtPicture(const TSkinPicturePtr& picture)
{
    if (!picture)
        return nullptr;
    if (auto qt = std::dynamic_pointer_cast<const TQtSkinPicture>(picture))
        return qt;
    // A picture of another kind is decoded anew from its bytes, which throws TSkinError when they
    // hold no picture.
    return std::dynamic_pointer_cast<const TQtSkinPicture>(DecodeQtPicture(picture->Bytes()));
}

TQtPicturePtr LoadPictureFile(const std::filesystem::path& path)
{
    // An empty optional, for a missing or unreadable file, becomes kMsgSkinUnreadable.
    std::optional<std::string> bytes = common::ReadWholeFile(path, kMaxSkinFileBytes);
    if (!bytes)
        throw TSkinError(std::string(kMsgSkinUnreadable));
    return std::dynamic_pointer_cast<const TQtSkinPicture>(DecodeQtPicture(*bytes));
}

} // namespace launchsmith::skin
