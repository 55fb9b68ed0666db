#pragma once
// Paths as settings and lists store them ("Data\Prguse.wzl", ".\Config.ini") resolved on Linux.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace common {

// Turns "\" into "/" (the stored text itself stays as it was; this is for opening).
std::string NormaliseSeparators(std::string_view path);

// Resolves a stored path against `base` (relative paths) and matches each component
// case-insensitively when the exact name does not exist. The result names the existing file
// or folder; when some component does not exist, the rest is appended as given.
std::filesystem::path ResolvePath(const std::filesystem::path& base, std::string_view storedPath);

// Like ResolvePath, but only answers when the whole path exists.
std::optional<std::filesystem::path> FindExisting(const std::filesystem::path& base, std::string_view storedPath);

// Reads a whole file; no value when it cannot be opened or is larger than `maxBytes`.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::uintmax_t maxBytes = std::uintmax_t(1)
                                                                                                      << 31);

} // namespace common
