/*
 * Holds the life cycle the image libraries share: a subclass's Initialize opens the file and calls
 * CreateCache, and Finalize undoes both.
 */
#include "common/kv_images.h"

#include "common/paths.h"

#include <system_error>

namespace common {

TKVImages::TKVImages() = default;

TKVImages::~TKVImages() = default;

void TKVImages::Finalize()
{
    // Entries are reset before the vector is emptied, and the file is closed before the flag
    // drops.
    ClearCache();
    imgArr_.clear();
    m_FileStream.Close();
    FInitized = false;
}

void TKVImages::ClearCache()
{
    // Resetting each entry frees its buffer but keeps the entry count, so cache indexes stay
    // valid.
    for (TDXImage& e : imgArr_)
        e = TDXImage {};
}

void TKVImages::CreateCache()
{
    imgArr_.clear();
    if (!workMode_ && FImageCount > 0)
        imgArr_.resize(static_cast<std::size_t>(FImageCount));
}

std::optional<std::filesystem::path> TKVImages::FindFile(std::string_view storedPath)
{
    std::error_code ec;
    std::filesystem::path base = std::filesystem::current_path(ec);
    auto found = FindExisting(base, storedPath);
    // A path that exists but is not a regular file, such as a directory, counts as not found.
    if (!found || !std::filesystem::is_regular_file(*found, ec))
        return std::nullopt;
    return found;
}

} // namespace common
