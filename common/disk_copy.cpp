#include "common/disk_copy.h"

#include <system_error>

#include "common/paths.h"

namespace common {

void TDiskCopy::Seen(std::string_view bytes)
{
    known_ = true;
    bytes_ = std::string(bytes);
}

void TDiskCopy::SeenMissing()
{
    known_ = true;
    bytes_.reset();
}

void TDiskCopy::Forget()
{
    known_ = false;
    bytes_.reset();
}

bool TDiskCopy::ChangedOnDisk(const std::filesystem::path& path) const
{
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::symlink_status(path, ec);
    if (status.type() == std::filesystem::file_type::not_found)
        return known_ && bytes_.has_value();
    if (ec)
        return true;
    if (!known_ || !bytes_)
        return true;
    const std::optional<std::string> now = ReadWholeFile(path, kMaxBytes);
    return !now || *now != *bytes_;
}

} // namespace common
