#pragma once
// The launcher maker's process-wide state: one object, owned by the program's application object
// and handed by reference to the windows and workers. It holds three parts, each the one owner of its values: the maker's
// settings (Config.ini and GUI_Config.ini), the inputs of the launcher being made (the record and
// the option values) and the lists.
#include "common/atomic_file.h"
#include "common/disk_copy.h"
#include "launcher/configurator/launcher_inputs.h"
#include "launcher/configurator/maker_lists.h"
#include "launcher/configurator/maker_settings.h"

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace common {
class IniFile;
}

namespace launchsmith {

inline constexpr std::string_view kConfigFileName = "Config.ini";
inline constexpr std::string_view kUiForgeConfigFileName = "GUI_Config.ini";
// The status after a save of Config.ini that replaced no value changed outside: the file's path follows.
inline constexpr std::string_view kStatusConfigSaved = "配置保存成功！已保存至 ";

// The game client's text files that the table tool exports: export name and file name in the
// server's Envir folder.
struct TExportFile {
    std::string_view sExportName;
    std::string_view sFileName;
};
inline constexpr std::array<TExportFile, 4> kExportFiles {{
    {"FilterItemList", "FilterItemList.txt"},
    {"ItemDescList", "ItemDescList.txt"},
    {"ItemDescTopList", "DZItemDescList.txt"},
    {"TzItemDescList", "TzItemDescList.txt"},
}};

// Config.ini as this program last read or wrote it. A save that finds the file changed since (an
// operator's text editor) writes only the [Setup] values the program changed since then and keeps
// the others as the file now holds them; such a kept key stays the file's until the program
// changes its value, so that a later save does not write the program's old value over it.
struct TConfigSeen {
    common::TDiskCopy File;
    std::map<std::string, std::string> Setup; // the program's [Setup] values then, as text
    // The [Setup] values as the file held them then (a key it lacked is missing): a value counts as
    // changed outside only when the file's differs from this.
    std::map<std::string, std::string> Read;
    std::set<std::string> Kept; // keys whose lines the file holds from outside
    // [Setup] keys whose value in the file the last save replaced by the program's (both changed).
    std::vector<std::string> LastReplaced;
};

// The server list file as this program last read or wrote it: a list fetched from a server
// replaces it only while it still holds that, never over lines someone else wrote since.
struct TListFileSeen {
    std::filesystem::path Path;
    common::TDiskCopy File;

    // After a read or a write of `path` that found or left `bytes`.
    void Seen(const std::filesystem::path& path, std::string_view bytes);
    // After a read that found no file at `path`.
    void SeenMissing(const std::filesystem::path& path);
    // True when a write to `path` would replace what this program has not seen: other bytes than
    // it last read or wrote there, or any file at a path it never read.
    bool ChangedOnDisk(const std::filesystem::path& path) const;
};

struct TMakerState {
    TMakerSettings Settings;
    TLauncherInputs Inputs;
    TMakerLists Lists;
    TConfigSeen ConfigSeen;
    TListFileSeen ListFileSeen;

    // The program folder, set once at start-up: Config.ini, GUI_Config.ini, the resource lists, the
    // list file, Opt.txt, the icon, the skin file and the downloads live here. The resource lists
    // keep it, as they load from it.
    const std::filesystem::path& ProgramDir() const { return Lists.ResourceLists().Folder(); }
    void SetProgramDir(std::filesystem::path dir) { Lists.MutableResourceLists().SetFolder(std::move(dir)); }
};

// Reads [Setup] of Config.ini in the working folder; every missing key, or a missing file, gives
// the key's default. A file that cannot be read, or lines of it that are not settings, give one
// line for the user naming the file and those lines. A file with such lines is first copied beside
// itself as "Config.ini.bad", since the next save rewrites it; one that cannot be read is never
// written over.
std::optional<std::string> LoadConfig(TMakerState& state);
// Folders Config.ini starts with: the client folder defaults to the home folder (the program folder
// when there is none), the table tool's data folder to the program folder, and the Envir folder to
// the data folder's parent when that is named "Data", else to the data folder itself.
std::string DefaultClientBaseDir(const TMakerState& state);
std::string DefaultEnvirDataDir(const TMakerState& state);
std::string DefaultEnvirDir(const TMakerState& state);
inline constexpr std::string_view kConfigBadSuffix = ".bad";
// Writes every key of [Setup] in its fixed order, keeping whatever else the file holds (and, after
// an outside edit, what TConfigSeen keeps). The file holds passwords and secrets: it is created
// owner-only. False with `error` when it cannot be saved.
// `alsoWrite` adds the caller's other sections to the same save, so that the file on disk is the
// old one or the new one with all of them, never a mix; `fileThere` tells it whether `ini` holds a
// file that is there now (false: no file, every value is the program's).
using TConfigAlsoWrite = std::function<void(common::IniFile& ini, bool fileThere)>;
bool SaveConfig(TMakerState& state, std::string* error = nullptr, const TConfigAlsoWrite& alsoWrite = {});
// Config.ini as SaveConfig writes it: its bytes and the [Setup] keys left as the file holds them.
struct TConfigSave {
    std::string Bytes;
    std::set<std::string> Kept;
    // Keys changed both by the program and in the file since it was last seen: the program's
    // value is written over the file's.
    std::vector<std::string> Replaced;
};
// Nothing (with `error`) when the file cannot be read.
std::optional<TConfigSave> ConfigBytes(const TMakerState& state, std::string* error = nullptr,
                                       const TConfigAlsoWrite& alsoWrite = {});
// After `save` was written: what the file now holds. Values it kept as the file holds them become
// the program's.
void ConfigSaved(TMakerState& state, const TConfigSave& save);
// Before a save of Config.ini whose last read failed (a file that could not be read at start-up):
// reads it now and takes its values, except those the program changed since; a file still not
// readable refuses the save (false, `error` says why).
bool ReadConfigBeforeSave(TMakerState& state, std::string* error = nullptr);
// Config.ini with those bytes, owner-only, as one file of a save of several.
common::FileToSave ConfigFileToSave(const TMakerState& state, std::string_view bytes);
// Saves `files` of the program folder and Config.ini as one save (a command that changes both):
// a kill on the way leaves all of them old or all new, once a read of Config.ini has completed it.
bool SaveWithConfig(TMakerState& state, std::vector<common::FileToSave> files, std::string* error = nullptr);
// Reads what the launcher maker needs of the designer's GUI_Config.ini (never writes it).
void LoadUiForgeConfig(TMakerState& state);

} // namespace launchsmith
