/*
 * Opens a game image library by its listed name. The name is resolved under the base folder, and
 * the library class is chosen by the file's extension. When the name itself finds no file, the
 * name with ".JPK" and then ".WZL" appended is tried.
 */
#include "resource_server/open_game_lib.h"

#include "common/ascii_case.h"
#include "common/jpk_lib.h"
#include "common/paths.h"
#include "common/vel2_wzl.h"

#include <system_error>

namespace fs = std::filesystem;

namespace microdepot {

// An empty name gives nothing, as does a name that resolves to a folder or anything other than a
// regular file.
std::optional<fs::path> FindListedFile(const fs::path& baseDir, std::string_view path)
{
    if (path.empty())
        return std::nullopt;
    std::optional<fs::path> p = common::FindExisting(baseDir, path);
    std::error_code ec;
    if (p && fs::is_regular_file(*p, ec))
        return p;
    return std::nullopt;
}

std::unique_ptr<common::TKVImages> OpenGameLib(std::string_view path, std::string_view password, bool workMode,
                                               const fs::path& baseDir)
{
    std::unique_ptr<common::TKVImages> lib;
    std::optional<fs::path> file = FindListedFile(baseDir, path);
    if (file) {
        // The extension is upper-cased and searched for the tag, so ".jpk" and ".JPK2" both choose
        // the JPK class.
        const std::string ext = common::ToUpperAscii(file->extension().string());
        if (ext.find("JPK") != std::string::npos)
            lib = std::make_unique<common::TJpkLib>();
        else if (ext.find("WZL") != std::string::npos)
            lib = std::make_unique<common::TVel2Wzl>();
    } else if ((file = FindListedFile(baseDir, std::string(path) + ".JPK"))) {
        lib = std::make_unique<common::TJpkLib>();
    } else if ((file = FindListedFile(baseDir, std::string(path) + ".WZL"))) {
        lib = std::make_unique<common::TVel2Wzl>();
    }
    // An existing file whose extension names neither class gives nullptr without trying the
    // appended names.
    if (!lib)
        return nullptr;
    // Only the JPK class takes the password.
    if (auto* jpk = dynamic_cast<common::TJpkLib*>(lib.get()))
        jpk->SetPassWord(std::string(password));
    lib->SetWorkMode(workMode);
    lib->SetFileName(file->string());
    lib->Initialize();
    return lib;
}

} // namespace microdepot
