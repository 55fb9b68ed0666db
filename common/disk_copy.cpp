/*
 * Remembers the bytes, or the absence of a file, seen at the last read or write. ChangedOnDisk
 * re-reads the file through ReadFileAtName and compares the result with that record.
 */
#include "common/disk_copy.h"

#include <system_error>

#include "common/file_at_name.h"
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
    const FileRead now = ReadFileAtName(path, kMaxBytes);
    // With no file now, it counts as changed only if a file was seen before.
    if (now.Holds == NameHolds::Nothing)
        return known_ && bytes_.has_value();
    // A file that cannot be used, nothing known, or a file where none was seen all count as
    // changed.
    if (now.Holds == NameHolds::Unusable || !known_ || !bytes_)
        return true;
    return now.Bytes != *bytes_;
}

} // namespace common
