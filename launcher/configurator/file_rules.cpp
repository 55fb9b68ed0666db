/*
 * Keeps the dialog's package list (JpkList, with names relative to the client folder and their
 * passwords) in step with the shared resource lists held in the maker state. ReadListFiles notes
 * the bytes of the four list files and loads them. Open sets the folder defaults and the scan
 * folders, then ReloadLibs turns the stored full package paths into relative names.
 * LoadClientFolder scans a chosen client folder into the shared lists and rebuilds JpkList, and
 * RefViewList checks each package on disk. Save refuses unreadable list files, asks before writing
 * over changed ones, then writes the lists together with Config.ini.
 */
#include "launcher/configurator/file_rules.h"

#include "common/ascii_case.h"
#include "common/file_at_name.h"
#include "common/form_merge.h"
#include "common/jpk_lib.h"
#include "common/read_only_file.h"
#include "common/resource_lists.h"
#include "common/paths.h"
#include "launcher/configurator/resource_path.h"
#include "launcher/constants.h"

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

namespace launchsmith {
namespace {

// The extension of a file name from its last dot, or empty.
std::string_view ExtensionOf(std::string_view name)
{
    // For "a.b.wzl", rfind finds the last dot and the result is ".wzl". A name without a dot gives
    // an empty view, which matches none of SearchLib's extensions.
    std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string_view() : name.substr(dot);
}

std::string WithoutTrailingSeparators(std::string_view folder)
{
    std::string s(folder);
    // Strips trailing backslashes and slashes but keeps at least one character. So "C:\Game\\"
    // becomes "C:\Game", and a lone "\" stays as it is.
    while (s.size() > 1 && (s.back() == '\\' || s.back() == '/'))
        s.pop_back();
    return s;
}

} // namespace

TFileRules::TFileRules(TMakerState& state) : state_(state) {}

std::array<fs::path, 4> TFileRules::ListFiles() const
{
    const common::ResourceLists& lists = state_.Lists.ResourceLists();
    // This order is also the index order of listsSeen_: 0 is the JPK list, then the WZL, map and
    // sound lists. ReadListFiles and Save pair each file with its note by this index.
    return {lists.Folder() / common::kJpkListFileName,
            lists.Folder() / common::ResourceLists::ResListFileName(common::kResListWzl),
            lists.Folder() / common::ResourceLists::ResListFileName(common::kResListMap),
            lists.Folder() / common::ResourceLists::ResListFileName(common::kResListWav)};
}

void TFileRules::ReadListFiles()
{
    auto& lists = state_.Lists.MutableResourceLists();
    const std::array<fs::path, 4> files = ListFiles();
    for (std::size_t i = 0; i < files.size(); ++i) {
        // Each note is cleared first, so a name that is neither a file nor empty is left with no
        // note at all.
        listsSeen_[i].Forget();
        // The bytes noted here are what Save later compares the file on disk against.
        const common::FileRead read = common::ReadFileAtName(files[i], common::TDiskCopy::kMaxBytes);
        if (read.Holds == common::NameHolds::File)
            listsSeen_[i].Seen(read.Bytes);
        else if (read.Holds == common::NameHolds::Nothing)
            listsSeen_[i].SeenMissing();
    }
    // Only JpkPassList is cleared here before its file is loaded; the three other lists are left
    // to LoadResListFile.
    lists.JpkPassList.Clear();
    lists.LoadJpkListFile();
    for (int kind : {common::kResListWzl, common::kResListMap, common::kResListWav})
        lists.LoadResListFile(kind);
}

void TFileRules::Open(const TAskYesNo& ask)
{
    // Defaults fill only empty folders, so values the view set before Open are kept.
    if (SearchDir.empty())
        SearchDir = state_.Settings.ClientBaseDir;
    if (ResourcesDir.empty())
        ResourcesDir = std::string(kDefaultResourcesDir);
    // scanFolders_ is rebuilt on each call, so a changed ResourcesDir takes effect at the next
    // Open. For example, ResourcesDir "Res" gives "Res\Graphics\Human\" first.
    scanFolders_.clear();
    for (std::string_view tail : {"\\Graphics\\Human\\", "\\Graphics\\Weapon\\", "\\Data\\", "\\Map\\", "\\Wav\\"})
        scanFolders_.push_back(ResourcesDir + std::string(tail));
    JpkList.Clear();
    ReloadLibs(ask);
}

void TFileRules::ReloadLibs(const TAskYesNo& ask)
{
    JpkList.Clear();
    // asked makes the question come at most once per call. The first answer then applies to every
    // later package whose folder differs.
    bool asked = false;
    bool replace = false;
    for (const auto& [stored, password] : state_.Lists.ResourceLists().JpkPassList.Entries()) {
        // A package of the chosen client is read below the client folder only, whatever folders
        // lie above it.
        const std::optional<std::string> inside = PathInsideFolder(stored, SearchDir);
        // name is the part below SearchDir with a leading backslash when the stored path lies
        // inside it; otherwise it is the stored path unchanged.
        std::string name = inside ? "\\" + *inside : stored;
        const std::string folder = ClientResourceFolder(stored, SearchDir);
        // Only a package whose resource folder is known and differs from ResourcesDir, ignoring
        // case, leads to the question.
        if (!folder.empty() && !common::EqualsNoCase(folder, ResourcesDir)) {
            if (!asked) {
                asked = true;
                // With no ask callback, replace is false, so the stored folder becomes
                // ResourcesDir.
                replace = ask && ask(kConfirmCaption, ReplaceResourceFolderQuestion(folder, ResourcesDir));
                // On No, ResourcesDir changes here, and later packages are compared against this
                // new value.
                if (!replace)
                    ResourcesDir = folder;
            }
            if (replace) {
                // Only the first case-insensitive occurrence of the folder text is replaced; a
                // name without it is kept as it is.
                std::size_t at = common::FindNoCase(name, folder);
                if (at != std::string::npos)
                    name.replace(at, folder.size(), ResourcesDir);
            }
        }
        // A package that RelativeResourceName cannot place under ResourcesDir's prefixes is left
        // out of JpkList.
        if (auto relative = RelativeResourceName(name, JpkPrefixes(ResourcesDir)))
            JpkList.SetValue(*relative, password);
    }
}

std::vector<TJpkRow> TFileRules::RefViewList() const
{
    std::vector<TJpkRow> rows;
    for (std::size_t k = 0; k < JpkList.Count(); ++k) {
        TJpkRow row;
        // nNumber is zero-based here, while EditPassword takes 1 for the first entry.
        row.nNumber = static_cast<int>(k);
        row.sFullName = ClientFilePath(SearchDir, JpkList.Name(k));
        row.sPassword = JpkList.ValueAt(k);
        // The path is looked up from the current working directory. A directory of that name
        // counts as missing, the same as no file.
        auto file = common::FindExisting(fs::current_path(), row.sFullName);
        std::error_code ec;
        if (!file || fs::is_directory(*file, ec))
            row.sState = kJpkStateMissing;
        else if (common::CheckJpkPassword(file->string(), row.sPassword))
            row.sState = kJpkStateOk;
        else
            row.sState = kJpkStateWrongPassword;
        rows.push_back(std::move(row));
    }
    return rows;
}

void TFileRules::SearchLib(const std::string& sLibsPath)
{
    // A path that does not exist, or is not a directory, adds nothing.
    auto folder = common::FindExisting(fs::current_path(), sLibsPath);
    std::error_code ec;
    if (!folder || !fs::is_directory(*folder, ec))
        return;
    std::vector<std::string> names;
    // The scan stops at the first iterator error without reporting it, and entries seen up to then
    // are still added. Subdirectories are skipped, so only one level is read.
    for (fs::directory_iterator it(*folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kindError;
        // If the entry's kind cannot be read, is_directory returns false and the entry is handled
        // as a file.
        if (!it->is_directory(kindError))
            names.push_back(it->path().filename().string());
    }
    // Listing order differs between file systems; the lists are kept in name order.
    std::sort(names.begin(), names.end());
    auto& lists = state_.Lists.MutableResourceLists();
    for (const std::string& name : names) {
        // Upper-casing makes "a.Wzl" and "A.WZL" match. ".LST" joins ".WAV" in the sound list, and
        // other extensions are ignored.
        const std::string ext = common::ToUpperAscii(ExtensionOf(name));
        // The stored path is sLibsPath followed directly by the file name, with no separator
        // added.
        const std::string path = sLibsPath + name;
        if (ext == ".JPK")
            lists.JpkPassList.SetValue(path, state_.Settings.DefaultPackagePassword);
        else if (ext == ".WZL")
            lists.WzlFileList.push_back(path);
        else if (ext == ".MAP")
            lists.MapFileList.push_back(path);
        else if (ext == ".LST" || ext == ".WAV")
            lists.WavFileList.push_back(path);
    }
}

void TFileRules::LoadClientFolder(std::string_view folder, const TAskYesNo& ask)
{
    // Only the three file lists are cleared; JpkPassList is not. So packages already listed stay,
    // and the scan adds new ones.
    state_.Settings.ClientBaseDir = std::string(folder);
    state_.Lists.MutableResourceLists().WzlFileList.clear();
    state_.Lists.MutableResourceLists().MapFileList.clear();
    state_.Lists.MutableResourceLists().WavFileList.clear();
    // Trailing separators are dropped before ClientFilePath joins SearchDir with each sub folder.
    SearchDir = WithoutTrailingSeparators(folder);
    // scanFolders_ is filled by Open; if it is empty, only the three top-level folders below are
    // scanned.
    for (const std::string& sub : scanFolders_)
        SearchLib(ClientFilePath(SearchDir, sub));
    // Data, Map and Wav directly under the client folder are scanned as well as those inside the
    // resource folder.
    for (std::string_view sub : {"Data\\", "Map\\", "Wav\\"})
        SearchLib(ClientFilePath(SearchDir, sub));
    // JpkList is rebuilt from the package list the scan has just extended.
    ReloadLibs(ask);
}

bool TFileRules::EditPassword(int row, std::string_view password)
{
    // Row 1 is JpkList entry 0. With 3 entries, row 3 edits entry 2, while row 0, row 4 or an
    // empty password return false and change nothing.
    if (row < 1 || static_cast<std::size_t>(row) > JpkList.Count() || password.empty())
        return false;
    JpkList.SetValue(JpkList.Name(static_cast<std::size_t>(row - 1)), password);
    return true;
}

void TFileRules::StoreJpkList()
{
    auto& list = state_.Lists.MutableResourceLists().JpkPassList;
    // The shared list is cleared first, so packages that ReloadLibs left out of JpkList are gone
    // from it after this call.
    list.Clear();
    for (const auto& [relative, password] : JpkList.Entries())
        list.SetValue(ClientFilePath(SearchDir, relative), password);
}

bool TFileRules::Save(std::vector<std::string> wzl, std::vector<std::string> maps, std::vector<std::string> wavs,
                      std::string* error, const TAskYesNo& ask)
{
    // A list file that cannot be read is not written over; one changed since the dialog read it
    // only when the operator says so.
    const std::array<fs::path, 4> files = ListFiles();
    // All four files are checked before any is written, so one unreadable file stops the save with
    // nothing changed.
    for (const fs::path& file : files) {
        if (auto unreadable = common::UnreadableNotSaved(file, common::TDiskCopy::kMaxBytes)) {
            if (error)
                *error = *unreadable;
            return false;
        }
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        // A file gone since is written whole, without asking.
        if (common::LookAtName(files[i], common::TDiskCopy::kMaxBytes).Holds == common::NameHolds::File &&
            listsSeen_[i].ChangedOnDisk(files[i]) &&
            !(ask && ask(kConfirmCaption, common::OverwriteQuestion(files[i])))) {
            if (error)
                error->clear();
            return false;
        }
    }
    // This runs before the lists are replaced, so if it fails the shared lists keep their old
    // contents.
    if (!ReadConfigBeforeSave(state_, error))
        return false;
    auto& lists = state_.Lists.MutableResourceLists();
    // The vectors were taken by value, so they are moved straight into the shared lists.
    lists.WzlFileList = std::move(wzl);
    lists.MapFileList = std::move(maps);
    lists.WavFileList = std::move(wavs);
    // Relative names go back to full paths under SearchDir before the package list is written.
    StoreJpkList();
    // The lists and the client folder in Config.ini are one save.
    const std::optional<TConfigSave> config = ConfigBytes(state_, error);
    // The Config.ini bytes go to SaveAll as one more file, so the lists and the config are written
    // in one call.
    if (!config || !lists.SaveAll(error, {ConfigFileToSave(state_, config->Bytes)}))
        return false;
    // ConfigSaved is called only after the write has succeeded.
    ConfigSaved(state_, *config);
    return true;
}

} // namespace launchsmith
