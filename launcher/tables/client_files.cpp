/*
 * Backs the client-files dialog with the shared maker state: the file texts are built from its
 * Envir folder, and a picked file moves that folder before the configuration is saved.
 */
#include "launcher/tables/client_files.h"

#include "launcher/tables/stored_path.h"

namespace launchsmith {

std::array<std::string, kExportFiles.size()> TClientFiles::FileTexts() const
{
    std::array<std::string, kExportFiles.size()> texts;
    for (std::size_t i = 0; i < kExportFiles.size(); ++i)
        texts[i] = JoinStoredPath(state_.Settings.EnvirDir, kExportFiles[i].sFileName);
    return texts;
}

bool TClientFiles::FilePicked(const std::optional<std::string>& file, std::string* error)
{
    if (file && !file->empty())
        state_.Settings.EnvirDir = StoredFolderOf(*file);
    return SaveConfig(state_, error);
}

} // namespace launchsmith
