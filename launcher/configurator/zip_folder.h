#pragma once
// Packing a folder into a ZIP archive.
#include <filesystem>
#include <string>

namespace launchsmith {

// Writes a new ZIP archive `archive` (replacing any file of that name) holding every file under
// `folder`, named by its path relative to the folder with '/' separators (UTF-8 names carry the
// UTF-8 flag), compressed with Deflate. A folder without files gives the 22-byte empty archive.
// False with `error` when the folder cannot be read or the archive cannot be written.
bool ZipFolderContents(const std::filesystem::path& archive, const std::filesystem::path& folder,
                       std::string* error = nullptr);

} // namespace launchsmith
