#pragma once
// Opening one listed image library file as the kind its extension names.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace common {
class TKVImages;
}

namespace microdepot {

// The listed file (found as common::FindExisting does) when it exists as a regular file; no value
// for an empty path.
std::optional<std::filesystem::path> FindListedFile(const std::filesystem::path& baseDir, std::string_view path);

// An existing file whose extension, in upper case, contains "JPK" opens as a JPK package (with
// `password`), else one containing "WZL" as a WZL library; a missing file is tried with ".JPK"
// and then ".WZL" appended. The library gets the work mode and is initialised. Null when the file
// names neither kind. Relative paths are taken from `baseDir`.
std::unique_ptr<common::TKVImages> OpenGameLib(std::string_view path, std::string_view password, bool workMode,
                                               const std::filesystem::path& baseDir = ".");

} // namespace microdepot
