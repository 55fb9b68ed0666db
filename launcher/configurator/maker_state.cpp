#include "launcher/configurator/maker_state.h"

#include "common/ascii_case.h"
#include "common/file_at_name.h"
#include "common/form_merge.h"
#include "common/ini_file.h"
#include "common/read_only_file.h"
#include "common/text_helpers.h"
#include "common/paths.h"
#include "launcher/configurator/download_proof.h"
#include "launcher/constants.h"

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace launchsmith {
namespace {

constexpr std::string_view kSetup = "Setup";

// Defaults of Config.ini [Setup].
// The folders older files carry from a Windows desktop (drives no Linux desktop has); a stored
// value equal to one of them counts as unset.
constexpr std::string_view kWindowsBaseDir = "E:\\热血岚岐";
constexpr std::string_view kWindowsEnvirDir = "D:\\Velserver\\Vel200\\Envir";
constexpr std::string_view kWindowsEnvirDataDir = "D:\\Velserver\\Vel200\\Envir\\Data";
constexpr std::string_view kDefaultUiForgeEdition = "TwinPC";
constexpr std::int32_t kDefaultUIVersion = 2;
constexpr std::string_view kDefaultGameUIPack = "NewopUI.Jpk";
constexpr std::string_view kDefaultCrossServer1 = "127.0.0.1:8408";
constexpr std::string_view kDefaultCrossServer2 = "127.0.0.1:8409";
constexpr std::int32_t kDefaultScreenMinWidth = 1024;
constexpr std::int32_t kDefaultScreenMaxWidth = 1920;
constexpr std::int32_t kDefaultScreenMode = 3;
constexpr std::int32_t kDefaultClientMaxCount = 3;
constexpr std::string_view kDefaultClientExtendFlag = "583三端引擎推广标识";
constexpr std::int32_t kDefaultGroupColor = 65535;
constexpr std::int32_t kDefaultDownColor = 255;
constexpr std::int32_t kDefaultHotColor = 65280;

std::string Numbered(std::string_view prefix, int n)
{
    return std::string(prefix) + std::to_string(n);
}

std::string WithoutTrailingSeparator(std::string s)
{
    if (!s.empty() && (s.back() == '\\' || s.back() == '/'))
        s.pop_back();
    return s;
}

// One [Setup] key as SaveConfig writes it, with the program's value.
struct TSetupItem {
    enum class TKind { Text, RecordText, Integer, Flag };
    std::string Key;
    TKind Kind;
    std::string Text; // the value as text: numbers in decimal, flags as 1 or 0
    std::int64_t Number = 0;
    std::size_t Capacity = 0; // of a record text
};

// Every key of [Setup] that SaveConfig writes, in its fixed order.
std::vector<TSetupItem> SetupItems(const TMakerState& state)
{
    using K = TSetupItem::TKind;
    std::vector<TSetupItem> items;
    auto text = [&](std::string key, const std::string& v) { items.push_back({std::move(key), K::Text, v}); };
    auto recordText = [&](std::string key, const std::string& v, std::size_t capacity) {
        items.push_back({std::move(key), K::RecordText, v, 0, capacity});
    };
    auto integer = [&](std::string key, std::int64_t v) {
        items.push_back({std::move(key), K::Integer, std::to_string(v), v});
    };
    auto flag = [&](std::string key, bool v) { items.push_back({std::move(key), K::Flag, v ? "1" : "0", v ? 1 : 0}); };

    const TMakerSettings& settings = state.Settings;
    const TLauncherConfigRec& rec = state.Inputs.Record();
    using R = TLauncherConfigRec;
    text("JSkin", settings.SkinFileName);
    for (int i = 0; i < static_cast<int>(kCheckedCount); ++i)
        integer(Numbered("Checked", i), state.Inputs.CheckedValues()[static_cast<std::size_t>(i)]);
    for (int i = 0; i < static_cast<int>(kExtraCheckedCount); ++i)
        integer(Numbered("ExtraChecked", i), state.Inputs.ExtraCheckedValues()[static_cast<std::size_t>(i)]);
    text("BaseDir", settings.ClientBaseDir);
    text("EnvirDir", settings.EnvirDir);
    text("EnvirDataDir", settings.EnvirDataDir);
    text("UiForgeStab", settings.UiForgeEdition);
    text("ExchangeAppSecret", settings.ExchangeAppSecret);
    flag("MakeLibPrepare", settings.MakeLibPrepare);
    integer("UIVersion", rec.nUIVersion);
    recordText("GameUIPack", rec.sGameUIPack, R::kShortTextLen);
    recordText("ResourcesDir", rec.sResourcesDir, R::kShortTextLen);
    recordText("WClientPass", rec.sWClientPass, R::kShortTextLen);
    recordText("GameListCross1", rec.sCrossServer1, R::kCrossServerLen);
    recordText("GameListCross2", rec.sCrossServer2, R::kCrossServerLen);
    flag("WCilentMode", rec.boWClientMode);
    integer("ScreenMode", static_cast<std::int32_t>(rec.nScreenMode));
    integer("ScreenMinWidth", rec.wScreenMinWidth);
    integer("ScreenMaxWidth", rec.wScreenMaxWidth);
    flag("WindowMode", rec.boWindowMode);
    flag("OpenDoor", rec.boOpenDoor);
    flag("SplashForm", rec.boSplashForm);
    flag("DarkStartBtn", rec.boDarkStartBtn);
    integer("ClientMaxCount", rec.btClientMaxCount);
    recordText("ClientExtendFlag", rec.sClientExtendFlag, R::kShortTextLen);
    for (int i = 0; i < kFunCount; ++i)
        integer(Numbered("Fun", i), rec.Fun[static_cast<std::size_t>(i)]);
    integer("GroupColor", static_cast<std::int32_t>(rec.nGroupColor));
    integer("DownColor", static_cast<std::int32_t>(rec.nListDownColor));
    integer("HotColor", static_cast<std::int32_t>(rec.nListHotColor));
    text("UpdateBaseUrl", settings.UpdateBaseUrl);
    return items;
}

std::map<std::string, std::string> SetupValues(const TMakerState& state)
{
    std::map<std::string, std::string> values;
    for (TSetupItem& item : SetupItems(state))
        values.emplace(std::move(item.Key), std::move(item.Text));
    return values;
}

// The keys SaveConfig writes as `ini` holds them; a key it lacks is missing.
std::map<std::string, std::string> SetupRead(const TMakerState& state, const common::IniFile& ini)
{
    std::map<std::string, std::string> values;
    for (TSetupItem& item : SetupItems(state))
        if (std::optional<std::string> value = ini.Value(kSetup, item.Key))
            values.emplace(std::move(item.Key), std::move(*value));
    return values;
}

} // namespace

namespace {

// The user's line about a Config.ini that could not be read whole; the file is kept aside first.
std::optional<std::string> ConfigProblem(const std::filesystem::path& file, const common::IniFile& ini, bool loaded,
                                         const std::string& error)
{
    std::optional<std::string> line = common::IniLoadProblem(file, ini, loaded, error);
    if (!line || !loaded)
        return line;
    std::filesystem::path bad = file;
    bad += std::string(kConfigBadSuffix);
    std::error_code ec;
    if (std::filesystem::copy_file(file, bad, std::filesystem::copy_options::overwrite_existing, ec))
        *line += "；原文件已另存为 " + bad.filename().string();
    return line;
}

} // namespace

std::string DefaultClientBaseDir(const TMakerState& state)
{
    const char* home = std::getenv("HOME");
    if (home && *home)
        return std::filesystem::path(home).lexically_normal().string();
    return state.ProgramDir().string();
}

std::string DefaultEnvirDataDir(const TMakerState& state)
{
    return state.ProgramDir().string();
}

std::string DefaultEnvirDir(const TMakerState& state)
{
    std::filesystem::path data = std::filesystem::path(DefaultEnvirDataDir(state)).lexically_normal();
    if (!data.has_filename())
        data = data.parent_path();
    if (common::EqualsNoCase(data.filename().string(), "Data") && data.has_parent_path())
        return data.parent_path().string();
    return data.string();
}

namespace {

// [Setup] of `ini` into the state; a missing key gives its default.
void ReadSetup(TMakerState& state, const common::IniFile& ini)
{
    TRecordSettings rec = state.Inputs.Settings();
    using R = TLauncherConfigRec;
    auto text = [&](std::string_view key, std::string_view def) { return ini.ReadString(kSetup, key, def); };
    auto integer = [&](std::string_view key, std::int32_t def) { return ini.ReadInteger(kSetup, key, def); };
    auto flag = [&](std::string_view key, bool def) { return ini.ReadBool(kSetup, key, def); };

    TMakerSettings& settings = state.Settings;
    TLauncherInputs& inputs = state.Inputs;
    settings.SkinFileName = text("JSkin", settings.SkinFileName);
    for (int i = 0; i < static_cast<int>(kCheckedCount); ++i) {
        const auto index = static_cast<std::size_t>(i);
        inputs.SetCheckedValue(index, integer(Numbered("Checked", i), inputs.CheckedValues()[index]));
        inputs.SetCheckedBit(i);
    }
    for (int i = 0; i < static_cast<int>(kExtraCheckedCount); ++i) {
        const auto index = static_cast<std::size_t>(i);
        inputs.SetExtraCheckedValue(index, integer(Numbered("ExtraChecked", i), inputs.ExtraCheckedValues()[index]));
        inputs.SetExtraCheckedBit(i);
    }
    auto folder = [&](std::string_view key, std::string_view windowsDefault, const std::string& def) {
        std::string value = text(key, def);
        return value == windowsDefault ? def : value;
    };
    settings.ClientBaseDir = folder("BaseDir", kWindowsBaseDir, DefaultClientBaseDir(state));
    settings.EnvirDataDir = folder("EnvirDataDir", kWindowsEnvirDataDir, DefaultEnvirDataDir(state));
    settings.EnvirDir = folder("EnvirDir", kWindowsEnvirDir, DefaultEnvirDir(state));
    settings.UiForgeEdition = text("UiForgeStab", kDefaultUiForgeEdition);
    settings.ExchangeAppSecret = text("ExchangeAppSecret", "");
    std::string updateBaseUrl = text("UpdateBaseUrl", kDefaultUpdateBaseUrl);
    while (!updateBaseUrl.empty() && updateBaseUrl.back() == '/')
        updateBaseUrl.pop_back();
    settings.UpdateBaseUrl = std::move(updateBaseUrl);
    settings.PinnedDesignerSha256 = text(kPinnedDesignerKey, "");
    settings.PinnedTemplateSha256 = text(kPinnedTemplateKey, "");
    settings.PinnedKernelSha256 = text(kPinnedKernelKey, "");
    settings.MakeLibPrepare = flag("MakeLibPrepare", false);
    rec.nUIVersion = integer("UIVersion", kDefaultUIVersion);
    rec.sGameUIPack = FitRecordText(text("GameUIPack", kDefaultGameUIPack), R::kShortTextLen);
    rec.sResourcesDir = FitRecordText(text("ResourcesDir", kDefaultResourcesDir), R::kShortTextLen);
    rec.sWClientPass = FitRecordText(text("WClientPass", kDefaultWClientPass), R::kShortTextLen);
    rec.sCrossServer1 = FitRecordText(text("GameListCross1", kDefaultCrossServer1), R::kCrossServerLen);
    rec.sCrossServer2 = FitRecordText(text("GameListCross2", kDefaultCrossServer2), R::kCrossServerLen);
    rec.boWClientMode = flag("WCilentMode", true); // the key is spelt so in every Config.ini
    rec.wScreenMinWidth = static_cast<std::uint16_t>(integer("ScreenMinWidth", kDefaultScreenMinWidth));
    rec.wScreenMaxWidth = static_cast<std::uint16_t>(integer("ScreenMaxWidth", kDefaultScreenMaxWidth));
    rec.nScreenMode = static_cast<std::uint32_t>(integer("ScreenMode", kDefaultScreenMode));
    rec.boWindowMode = flag("WindowMode", true);
    rec.boOpenDoor = flag("OpenDoor", true);
    rec.boSplashForm = flag("SplashForm", false);
    rec.boDarkStartBtn = flag("DarkStartBtn", false);
    rec.btClientMaxCount = static_cast<std::uint8_t>(integer("ClientMaxCount", kDefaultClientMaxCount));
    rec.sClientExtendFlag = FitRecordText(text("ClientExtendFlag", kDefaultClientExtendFlag), R::kShortTextLen);
    for (int i = 0; i < kFunCount; ++i)
        rec.Fun[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(integer(Numbered("Fun", i), 0));
    rec.Fun[7] = rec.Fun[8] = rec.Fun[9] = 0;
    rec.nGroupColor = static_cast<std::uint32_t>(integer("GroupColor", kDefaultGroupColor));
    rec.nListDownColor = static_cast<std::uint32_t>(integer("DownColor", kDefaultDownColor));
    rec.nListHotColor = static_cast<std::uint32_t>(integer("HotColor", kDefaultHotColor));
    inputs.StoreSettings(rec);
}

// A [Setup] value as the program compares it: numbers and flags by what they read as.
std::string ComparableValue(const TSetupItem& item, const std::string& text)
{
    switch (item.Kind) {
    case TSetupItem::TKind::Integer: {
        const std::int64_t n = common::TextToInt64Def(text, INT64_MIN);
        return n == INT64_MIN ? text : std::to_string(n);
    }
    case TSetupItem::TKind::Flag: {
        common::IniFile one;
        one.WriteString(kSetup, item.Key, text);
        return one.ReadBool(kSetup, item.Key, false) ? "1" : "0";
    }
    case TSetupItem::TKind::RecordText: return FitRecordText(text, item.Capacity);
    case TSetupItem::TKind::Text: break;
    }
    return text;
}

} // namespace

std::optional<std::string> LoadConfig(TMakerState& state)
{
    common::IniFile ini;
    const std::filesystem::path file = state.ProgramDir() / kConfigFileName;
    // A save of several files that a kill stopped half-way is completed before anything is read.
    common::RemoveStaleSaveTemps(file);
    std::string error;
    // What the file holds is noted, so that a save can tell an outside edit made after this read.
    TConfigSeen& seen = state.ConfigSeen;
    seen = {};
    bool loaded = true;
    const common::FileRead read = common::ReadFileAtName(file, common::TDiskCopy::kMaxBytes);
    switch (read.Holds) {
    case common::NameHolds::File:
        ini = common::IniFile::FromBytes(read.Bytes);
        seen.File.Seen(read.Bytes);
        break;
    case common::NameHolds::Nothing: seen.File.SeenMissing(); break;
    case common::NameHolds::Unusable:
        // Read as a missing one, but never written over until it can be read.
        loaded = false;
        error = "无法读取 " + file.string() + "：" + read.Why;
        break;
    }
    ReadSetup(state, ini);
    seen.Setup = SetupValues(state);
    seen.Read = SetupRead(state, ini);
    return ConfigProblem(file, ini, loaded, error);
}

std::optional<TConfigSave> ConfigBytes(const TMakerState& state, std::string* error, const TConfigAlsoWrite& alsoWrite)
{
    const std::filesystem::path path = state.ProgramDir() / kConfigFileName;
    const TConfigSeen& seen = state.ConfigSeen;
    // Keep what the file holds besides our keys; never replace a file that could not be read.
    const common::FileRead read = common::ReadFileAtName(path, common::TDiskCopy::kMaxBytes);
    if (read.Holds == common::NameHolds::Unusable) {
        if (error)
            *error = common::UnreadableNotSavedText(path, read.Why);
        return std::nullopt;
    }
    const bool there = read.Holds == common::NameHolds::File;
    common::IniFile ini;
    if (there)
        ini = common::IniFile::FromBytes(read.Bytes);
    // Changed since this program last read or wrote it: someone else's lines are in it now. A file
    // gone since is written whole from the program.
    const bool outsideEdit = there && seen.File.Known() && seen.File.ChangedOnDisk(path);
    TConfigSave save;
    for (const TSetupItem& item : SetupItems(state)) {
        // A value the program has not changed since the file was last seen is left as the file
        // holds it, when that may be someone else's.
        const auto was = seen.Setup.find(item.Key);
        const bool changed = !seen.File.Known() || was == seen.Setup.end() || was->second != item.Text;
        if (!changed && (outsideEdit || (there && seen.Kept.count(item.Key) != 0))) {
            save.Kept.insert(item.Key);
            continue;
        }
        const std::optional<std::string> old = ini.Value(kSetup, item.Key);
        // Both changed it: the program's value is written, and the one it replaces is named. The
        // file's value counts as changed only against what the program read from it (a key it
        // lacked is missing, not its default).
        const auto same = [&item](const std::optional<std::string>& a, const std::optional<std::string>& b) {
            return a && b ? ComparableValue(item, *a) == ComparableValue(item, *b) : a.has_value() == b.has_value();
        };
        if (changed && outsideEdit && !same(old, common::FormValue(seen.Read, item.Key)) && !same(old, item.Text))
            save.Replaced.push_back(item.Key);
        switch (item.Kind) {
        case TSetupItem::TKind::Text: ini.WriteString(kSetup, item.Key, item.Text); break;
        case TSetupItem::TKind::RecordText:
            // A record field holds what fits in GBK; when that is what the file's value gives, the
            // value was not edited and keeps its bytes (a character GBK lacks, a longer text).
            if (!old || FitRecordText(*old, item.Capacity) != item.Text)
                ini.WriteString(kSetup, item.Key, item.Text);
            break;
        case TSetupItem::TKind::Integer: ini.WriteInteger(kSetup, item.Key, item.Number); break;
        case TSetupItem::TKind::Flag: ini.WriteBool(kSetup, item.Key, item.Number != 0); break;
        }
    }
    if (alsoWrite)
        alsoWrite(ini, there);
    save.Bytes = ini.ToBytes();
    return save;
}

bool ReadConfigBeforeSave(TMakerState& state, std::string* error)
{
    TConfigSeen& seen = state.ConfigSeen;
    const std::filesystem::path path = state.ProgramDir() / kConfigFileName;
    if (seen.File.Known())
        return true;
    const common::FileRead read = common::ReadFileAtName(path, common::TDiskCopy::kMaxBytes);
    if (read.Holds == common::NameHolds::Nothing)
        return true;
    if (read.Holds == common::NameHolds::Unusable) {
        if (error)
            *error = common::UnreadableNotSavedText(path, read.Why);
        return false;
    }
    // What the program changed since its start stays; everything else is the file's.
    const common::IniFile onDisk = common::IniFile::FromBytes(read.Bytes);
    common::IniFile merged = onDisk;
    for (const TSetupItem& item : SetupItems(state)) {
        const auto was = seen.Setup.find(item.Key);
        if (was == seen.Setup.end() || was->second != item.Text)
            merged.WriteString(kSetup, item.Key, item.Text);
    }
    // The program's own edition of the record is not a setting the file chooses.
    const std::int32_t uiVersion = state.Inputs.Record().nUIVersion;
    ReadSetup(state, onDisk);
    seen = {};
    seen.File.Seen(read.Bytes);
    seen.Setup = SetupValues(state);
    seen.Read = SetupRead(state, onDisk);
    ReadSetup(state, merged);
    TRecordSettings rec = state.Inputs.Settings();
    rec.nUIVersion = uiVersion;
    state.Inputs.StoreSettings(rec);
    return true;
}

void ConfigSaved(TMakerState& state, const TConfigSave& save)
{
    TConfigSeen& seen = state.ConfigSeen;
    seen.File.Seen(save.Bytes);
    const common::IniFile saved = common::IniFile::FromBytes(save.Bytes);
    // Values kept as the file holds them are the ones in force from now on: the program takes
    // them, so that what it shows and generates is what the file says.
    if (!save.Kept.empty()) {
        const std::int32_t uiVersion = state.Inputs.Record().nUIVersion;
        ReadSetup(state, saved);
        TRecordSettings rec = state.Inputs.Settings();
        rec.nUIVersion = uiVersion;
        state.Inputs.StoreSettings(rec);
    }
    seen.Setup = SetupValues(state);
    seen.Read = SetupRead(state, saved);
    seen.Kept = save.Kept;
    seen.LastReplaced = save.Replaced;
}

common::FileToSave ConfigFileToSave(const TMakerState& state, std::string_view bytes)
{
    return {state.ProgramDir() / kConfigFileName, bytes, common::FileAccess::Private};
}

bool SaveConfig(TMakerState& state, std::string* error, const TConfigAlsoWrite& alsoWrite)
{
    if (!ReadConfigBeforeSave(state, error))
        return false;
    const std::optional<TConfigSave> save = ConfigBytes(state, error, alsoWrite);
    if (!save || !common::SaveFilesAtomic({ConfigFileToSave(state, save->Bytes)}, error))
        return false;
    ConfigSaved(state, *save);
    return true;
}

bool SaveWithConfig(TMakerState& state, std::vector<common::FileToSave> files, std::string* error)
{
    if (!ReadConfigBeforeSave(state, error))
        return false;
    const std::optional<TConfigSave> save = ConfigBytes(state, error);
    if (!save)
        return false;
    files.push_back(ConfigFileToSave(state, save->Bytes));
    if (!common::SaveFilesAtomic(files, error))
        return false;
    ConfigSaved(state, *save);
    return true;
}

void TListFileSeen::Seen(const std::filesystem::path& path, std::string_view bytes)
{
    Path = path;
    File.Seen(bytes);
}

void TListFileSeen::SeenMissing(const std::filesystem::path& path)
{
    Path = path;
    File.SeenMissing();
}

bool TListFileSeen::ChangedOnDisk(const std::filesystem::path& path) const
{
    // At a path never read, nothing is known: any file there counts as changed.
    return Path == path ? File.ChangedOnDisk(path) : common::TDiskCopy {}.ChangedOnDisk(path);
}

void LoadUiForgeConfig(TMakerState& state)
{
    common::IniFile ini;
    ini.Load(state.ProgramDir() / kUiForgeConfigFileName);
    TMakerSettings& settings = state.Settings;
    settings.ImageLibraryDir = ini.ReadString(kSetup, "ImageLibrary", settings.ImageLibraryDir);
    settings.GuiResourcesDir = ini.ReadString(kSetup, "ResourcesDir", settings.GuiResourcesDir);
    settings.GuiPassword = ini.ReadString(kSetup, "GUIPassword", settings.GuiPassword);

    common::NameValueList& packages = state.Lists.MutablePackageList();
    auto package = [&](const std::string& section, const std::string& defaultName) {
        std::string name = ini.ReadString(section, "FileName", defaultName);
        std::string password = ini.ReadString(section, "Password", settings.DefaultPackagePassword);
        if (!name.empty()) // an entry without a file name could never be found again
            packages.SetValue(name, password);
    };
    package("JPK_NewopUI", "NewopUI.jpk");
    for (int i = 1; i <= 5; ++i)
        package(Numbered("JPK_NewUI", i), Numbered("NewUI", i) + ".jpk");
    settings.ImageLibraryDir = WithoutTrailingSeparator(settings.ImageLibraryDir);
}

} // namespace launchsmith
