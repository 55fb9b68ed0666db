#pragma once
// The file rules behind the "客户端按照以下文件读取" dialog: which client resource files a generated
// launcher reads (JPK packages with their passwords, WZL libraries, maps, sounds). It scans a game
// client folder into the shared resource lists, tells whether each package password opens its
// package, and saves the lists. The window is a thin view over this controller.
#include "common/name_value_list.h"
#include "launcher/configurator/maker_state.h"
#include "launcher/launcher_texts.h"

#include "common/disk_copy.h"

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace launchsmith {

// Asks a Yes/No question (caption, text) whose Yes writes over or replaces something; true for Yes.
using TAskYesNo = std::function<bool(std::string_view caption, std::string_view text)>;

// One row of the package grid.
struct TJpkRow {
    int nNumber = 0;
    std::string sFullName; // the client folder and the relative name (ClientFilePath)
    std::string sPassword;
    std::string sState; // kJpkStateMissing, kJpkStateOk or kJpkStateWrongPassword
};

class TFileRules {
public:
    // Works on the state's resource lists and client folder; scanned packages get
    // Settings.DefaultPackagePassword.
    explicit TFileRules(TMakerState& state);

    common::NameValueList JpkList; // name relative to the client folder = password
    std::string SearchDir; // the game client folder
    std::string ResourcesDir; // resource folder name inside the client (set before Open)

    // The folders scanned under the client folder: ResourcesDir with "\Graphics\Human\",
    // "\Graphics\Weapon\", "\Data\", "\Map\" and "\Wav\" (set by Open).
    const std::vector<std::string>& ScanFolders() const { return scanFolders_; }

    // The four list files read into the shared lists as they are now (the dialog shows them so
    // each time it opens); a later Save asks before it writes over one changed since.
    void ReadListFiles();
    // Prepares the dialog: client folder and resource folder defaults, scan folders, then
    // ReloadLibs. The view shows RefViewList afterwards.
    void Open(const TAskYesNo& ask);

    // Rebuilds JpkList from the shared package list. A package path naming another resource
    // folder than ResourcesDir raises one question per run: Yes rewrites that folder name to
    // ResourcesDir in such paths, No makes it the dialog's resource folder.
    void ReloadLibs(const TAskYesNo& ask);
    // The grid rows with each package's state, in JpkList order.
    std::vector<TJpkRow> RefViewList() const;
    // Adds the libraries of one folder (not recursive) to the shared lists, by extension.
    void SearchLib(const std::string& sLibsPath);
    // The scan of a chosen client folder ("选择岚岐客户端自动读取" after the folder was chosen).
    void LoadClientFolder(std::string_view folder, const TAskYesNo& ask);
    // An edited password cell (grid row, 1 = first entry); an empty text is not kept.
    bool EditPassword(int row, std::string_view password);
    // Writes JpkList back to the shared package list as full path (ClientFilePath) = password.
    void StoreJpkList();
    // "保存": the memo lines become the WZL, map and sound lists; the four list files and
    // Config.ini are written. False with `error` when a file cannot be written or read; a list
    // file changed since ReadListFiles (or never read) is written over only when `ask` says yes
    // (false with no error when not).
    bool Save(std::vector<std::string> wzl, std::vector<std::string> maps, std::vector<std::string> wavs,
              std::string* error = nullptr, const TAskYesNo& ask = {});

private:
    // The four list files: JpkList.txt, then the WZL, map and sound lists.
    std::array<std::filesystem::path, 4> ListFiles() const;

    TMakerState& state_;
    std::vector<std::string> scanFolders_;
    std::array<common::TDiskCopy, 4> listsSeen_; // the list files as ReadListFiles read them
};

} // namespace launchsmith
