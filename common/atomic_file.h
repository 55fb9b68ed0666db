#pragma once
// Saving a file so that readers see either the old or the new contents, never a half-written one.
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace common {

enum class FileAccess {
    Normal, // a new file gets 0666 less the umask; an existing file keeps its mode
    Private, // owner read/write only (files holding passwords or secrets)
    Executable, // a program: 0777 less the umask
};

// Writes `bytes` to a temporary file in the same folder, flushes it and renames it over `path`.
// Returns false (and sets `error` when given) on failure; the old file is then untouched.
bool SaveFileAtomic(const std::filesystem::path& path, std::string_view bytes, FileAccess access = FileAccess::Normal,
                    std::string* error = nullptr);

// Saves several files all or none: every file is first written and flushed beside its final name,
// and only when all were written are they renamed into place. A folder standing at one of the
// names stops the save before anything is written. Returns false (and sets `error`, which names
// the file) on failure; no temporary file stays behind.
bool SaveFilesAtomic(const std::vector<std::pair<std::filesystem::path, std::string_view>>& files,
                     FileAccess access = FileAccess::Normal, std::string* error = nullptr);

// Removes the temporary files that a save of `path` leaves when the program is killed in the
// middle of it (".<name>.XXXXXX" beside the file). For start-up, before this program saves it.
void RemoveStaleSaveTemps(const std::filesystem::path& path);

} // namespace common
