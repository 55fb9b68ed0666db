/*
 * Builds the rows of the resource list viewer by opening each listed JPK package with its password
 * to learn its state. It also joins the other lists into memo text. Open fills the empty folder
 * fields before rebuilding the rows, and RefViewList can be called again to refresh them.
 */
#include "resource_server/resource_viewer_model.h"

#include "common/jpk_lib.h"
#include "common/kv_images.h"
#include "resource_server/open_game_lib.h"
#include "resource_server/server_constants.h"
#include "resource_server/window_texts.h"

#include <exception>

namespace microdepot {

bool TJpkRow::Ok() const
{
    return Status == texts::kStatusOk;
}

TResourceViewerModel::TResourceViewerModel(TResourceLists lists, std::filesystem::path baseDir)
    : lists_(std::move(lists)), baseDir_(std::move(baseDir))
{}

void TResourceViewerModel::Open(const std::filesystem::path& programDir)
{
    if (SearchDir.empty())
        SearchDir = programDir.string();
    if (ResourcesDir.empty())
        ResourcesDir = std::string(kDefaultWClientDir);
    RefViewList();
}

std::string TResourceViewerModel::JpkStatus(const std::string& path, const std::string& password,
                                            const std::filesystem::path& baseDir)
{
    // Any exception thrown while opening a package is reported as a missing file, so it never
    // reaches the viewer.
    try {
        std::unique_ptr<common::TKVImages> lib = OpenGameLib(path, password, true, baseDir);
        if (!lib)
            return std::string(texts::kStatusMissing);
        bool ok = true;
        // Only a JPK library can report a bad password; any other kind of library that opened
        // counts as OK.
        if (auto* jpk = dynamic_cast<common::TJpkLib*>(lib.get()))
            ok = jpk->PasswordOk();
        lib->Finalize();
        return std::string(ok ? texts::kStatusOk : texts::kStatusBadPassword);
    } catch (const std::exception&) {
        return std::string(texts::kStatusMissing);
    }
}

void TResourceViewerModel::RefViewList()
{
    // Cleared first so that a refresh replaces the rows instead of appending duplicates.
    rows_.clear();
    int i = 0;
    for (const auto& [path, password] : lists_.Jpk) {
        TJpkRow row;
        // Rows are numbered from 0 in list order.
        row.Number = i++;
        row.Path = path;
        row.Password = password;
        row.Status = JpkStatus(path, password, baseDir_);
        rows_.push_back(std::move(row));
    }
}

std::string TResourceViewerModel::Join(const std::vector<std::string>& lines)
{
    std::string text;
    // Every entry gets its own line break, including the last: {"a","b"} gives "a\nb\n", and an
    // empty list gives "".
    for (const std::string& line : lines) {
        text += line;
        text += '\n';
    }
    return text;
}

} // namespace microdepot
