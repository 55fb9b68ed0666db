#pragma once
// The launcher maker's process-wide state: one object, created by main and handed by reference to
// the windows and workers, holding the launcher configuration record, the list settings, the
// shared lists and the settings read from Config.ini and GUI_Config.ini.
#include "common/name_value_list.h"
#include "common/resource_lists.h"
#include "launcher/configurator/launcher_config_rec.h"
#include "launcher/constants.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace launchsmith {

inline constexpr std::string_view kConfigFileName = "Config.ini";
inline constexpr std::string_view kUiForgeConfigFileName = "GUI_Config.ini";
inline constexpr std::string_view kDefaultSkinFileName = "Default.JSkin";
inline constexpr std::string_view kDefaultListFileName = "GameList.txt";

inline constexpr std::size_t kCheckedCount = 64;
inline constexpr std::size_t kExtraCheckedCount = 32;

// Settings of the server-list file's [Setup] section.
struct TGameListSettings {
    std::string sGameHomeUrl;
    std::string sGameNoticeUrl;
    std::string sGameCustomerServiceUrl;
    bool boAutoRefresh = false;
    std::int32_t nRefreshTime = 0;
    std::string sAutoSelection;
    bool boRefreshUpgrade = false;
    bool boStartupUpgrade = false;
    bool operator==(const TGameListSettings&) const = default;
};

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

std::array<std::int32_t, kCheckedCount> InitialCheckedValues();
std::array<std::int32_t, kExtraCheckedCount> InitialExtraCheckedValues();

struct MakerState {
    // Creates everything in its initial state and fills GSkinPropertyNames.
    MakerState();

    TLauncherConfigRec GLauncherConfig {};
    TGameListSettings GGameListSettings {};
    common::NameValueList GPackageList; // UI package file = password (GUI_Config.ini)
    common::NameValueList GWClientEntries; // micro-client lines of the server list
    std::vector<std::string> GSkinPropertyNames; // the inspector property list of the skin editor

    std::string GProgramDir; // the program's folder with a trailing separator
    std::string GExePath;
    std::string GExeName;
    std::string GSkinFileName {kDefaultSkinFileName};
    std::string GClientBaseDir;
    std::string GEnvirDir;
    std::string GEnvirDataDir;
    std::string GUiForgeEdition;
    std::string GExchangeAppSecret;
    bool GMakeLibPrepare = false;
    std::array<std::int32_t, kCheckedCount> GCheckedValues = InitialCheckedValues();
    std::array<std::int32_t, kExtraCheckedCount> GExtraCheckedValues = InitialExtraCheckedValues();
    std::string GImageLibraryDir;
    std::string GGuiResourcesDir {"Resources"};
    std::string GGuiPassword;
    std::string GDefaultPackagePassword;
    std::string GListFileName {kDefaultListFileName};
    // Config.ini [Setup] "UpdateBaseUrl", shown and saved on the settings page.
    std::string UpdateBaseUrl {kDefaultUpdateBaseUrl};
    // SHA-256 digests the operator pinned for downloaded programs (designer, launcher template,
    // client kernel); read from Config.ini, never written back.
    std::string PinnedDesignerSha256;
    std::string PinnedTemplateSha256;
    std::string PinnedKernelSha256;

    // JpkList.txt, WzlList.txt, MapList.txt, WavList.txt of the working folder.
    common::ResourceLists ResourceLists;

    // Built-in values that are settings: the brand number of the record and its pass phrase.
    std::uint16_t BrandNumber;
    std::string RecordPassPhrase;

    // The working folder (the resource lists' folder): Config.ini, GUI_Config.ini and the resource
    // lists live here.
    const std::filesystem::path& WorkDir() const { return ResourceLists.Folder(); }
    void SetWorkDir(std::filesystem::path dir) { ResourceLists.SetFolder(std::move(dir)); }
};

// Copies option i from GCheckedValues (GExtraCheckedValues) into the bits of Checked (ExtraChecked)
// of GLauncherConfig: set when the value is not 0. Indexes out of range change nothing.
void SetCheckedBit(MakerState& state, int index);
void SetExtraCheckedBit(MakerState& state, int index);

// Reads [Setup] of Config.ini in the working folder; every missing key, or a missing file, gives
// the key's default. A file that cannot be read, or lines of it that are not settings, give one
// line for the user naming the file and those lines; the file is then first copied beside itself
// as "Config.ini.bad", since the next save rewrites it.
std::optional<std::string> LoadConfig(MakerState& state);
// Folders Config.ini starts with: the client folder defaults to the home folder (the program folder
// when there is none), the table tool's data folder to the program folder, and the Envir folder to
// the data folder's parent when that is named "Data", else to the data folder itself.
std::string DefaultClientBaseDir(const MakerState& state);
std::string DefaultEnvirDataDir(const MakerState& state);
std::string DefaultEnvirDir(const MakerState& state);
inline constexpr std::string_view kConfigBadSuffix = ".bad";
// Writes every key of [Setup] in its fixed order, keeping whatever else the file holds. The file
// holds passwords and secrets: it is created owner-only. False with `error` when it cannot be saved.
bool SaveConfig(const MakerState& state, std::string* error = nullptr);
// Reads what the launcher maker needs of the designer's GUI_Config.ini (never writes it).
void LoadUiForgeConfig(MakerState& state);

} // namespace launchsmith
