#pragma once
// Writing the built-in default skin where a skin file is missing (the main window's start-up and the
// skin editor's opening both do this).
#include <filesystem>
#include <string>
#include <string_view>

namespace launchsmith::skin {

// Writes `skin` (the built-in default skin when empty) to `path` unless a file is already there.
// False with `error` when it cannot be written.
bool WriteDefaultSkinIfMissing(const std::filesystem::path& path, std::string_view skin = {},
                               std::string* error = nullptr);

} // namespace launchsmith::skin
