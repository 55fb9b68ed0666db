/*
 * Reads, checks and writes the server settings kept in the Setup section of the ini file.
 * LoadServerConfig loads the file and passes the parsed ini to ReadServerConfig, which lays the
 * keys that are present over the values the config already holds and collects warnings.
 * ServerConfigValues gives the same keys as normalized text for the settings form.
 * SaveServerConfig reloads the file before writing, so other sections and keys survive.
 * ConfigFileProblems, SearchDirProblem and RemoveStaleServerSaves are separate checks that the
 * caller runs around a load.
 */
#include "resource_server/server_config.h"

#include "common/ascii_case.h"
#include "common/atomic_file.h"
#include "common/disk_copy.h"
#include "common/file_at_name.h"
#include "common/ini_file.h"
#include "common/paths.h"
#include "resource_server/ip_filter.h"
#include "resource_server/window_texts.h"

#include <optional>

namespace microdepot {
namespace {

std::string Warning(std::string_view key, std::string_view text, std::string_view rule, int kept)
{
    // The warning names the key, the text as written, the allowed range and the value that stays
    // in effect.
    return "Config.ini [Setup] " + std::string(key) + "=" + std::string(text) + " 无效（" + std::string(rule) +
           "），使用 " + std::to_string(kept);
}

// The key's number when it is present; a warning and no value when it is present but out of range.
std::optional<int32_t> ReadRanged(const common::IniFile& ini, std::string_view key, int32_t lo, int32_t hi,
                                  std::string_view rule, uint16_t held, std::vector<std::string>& warnings)
{
    std::optional<std::string> text = ini.Value(kSetupSection, key);
    if (!text)
        return std::nullopt;
    std::optional<int32_t> v = common::IniFile::ParseInteger(*text);
    // Text that does not parse as an integer is treated like a value out of range: it gets a
    // warning and the held value stays. For example, Port=70000 with 8800 held gives a warning and
    // keeps 8800.
    if (!v || *v < lo || *v > hi) {
        warnings.push_back(Warning(key, *text, rule, held));
        return std::nullopt;
    }
    return v;
}

} // namespace

std::string StripTrailingSeparators(std::string path)
{
    // Removes every trailing separator, so "C:\Game\/" becomes "C:\Game" and a path made only of
    // separators becomes empty.
    while (!path.empty() && (path.back() == '\\' || path.back() == '/'))
        path.pop_back();
    return path;
}

std::vector<std::string> LoadServerConfig(const std::filesystem::path& file, TServerConfig& config,
                                          common::FormValues* read)
{
    std::vector<std::string> warnings;
    common::IniFile ini;
    std::string error;
    // A failed load still goes on with an empty ini, so every key keeps its held value and the
    // error becomes the first warning.
    if (!ini.Load(file, &error))
        warnings.push_back("Config.ini 读取失败：" + error);
    // The form values come from the same ini, before the config is changed.
    if (read)
        *read = ServerConfigValues(ini);
    for (std::string& w : ReadServerConfig(ini, config))
        warnings.push_back(std::move(w));
    return warnings;
}

std::vector<std::string> ReadServerConfig(const common::IniFile& ini, TServerConfig& config)
{
    std::vector<std::string> warnings;
    config.Title = ini.ReadString(kSetupSection, "Title", config.Title);
    if (auto v = ReadRanged(ini, "Port", 1, 65535, "1..65535", config.Port, warnings))
        config.Port = static_cast<uint16_t>(*v);
    if (auto v = ReadRanged(ini, "Count", 1, 65535, "1..65535", config.Count, warnings))
        config.Count = static_cast<uint16_t>(*v);
    // Checked after Port and Count have both settled, including any values that were kept. With
    // Port 65000 and Count 1000, fits is 536 and Count becomes 536. fits is at most 65536 and only
    // replaces Count when it is smaller, so the cast cannot overflow.
    if (int32_t fits = 65535 - config.Port + 1; config.Count > fits) {
        warnings.push_back("Config.ini [Setup] Port=" + std::to_string(config.Port) + " Count=" +
                           std::to_string(config.Count) + " 超出端口范围 65535，Count 改为 " + std::to_string(fits));
        config.Count = static_cast<uint16_t>(fits);
    }
    if (auto v = ReadRanged(ini, "MaxBandwidth", 1, 65535, "1..65535", config.MaxBandwidth, warnings))
        config.MaxBandwidth = static_cast<uint16_t>(*v);
    // SearchDir is the only string that is normalized; the other strings are taken as written.
    config.SearchDir = StripTrailingSeparators(ini.ReadString(kSetupSection, "SearchDir", config.SearchDir));
    config.WClientDir = ini.ReadString(kSetupSection, "WClientDir", config.WClientDir);
    config.WClientPass = ini.ReadString(kSetupSection, "WClientPass", config.WClientPass);

    // The check looks at the final value, whether it was read from the file or kept, and the
    // comparison is exact.
    if (UsesDefaultPassword(config))
        warnings.emplace_back(kDefaultPasswordWarning);
    return warnings;
}

bool IsServerConfigNumberKey(std::string_view key)
{
    return key == "MaxBandwidth" || key == "Port" || key == "Count";
}

common::FormValues ServerConfigValues(const common::IniFile& ini)
{
    common::FormValues values;
    for (std::string_view key : {"Title", "MaxBandwidth", "Port", "Count", "SearchDir", "WClientDir", "WClientPass"}) {
        std::optional<std::string> text = ini.Value(kSetupSection, key);
        if (!text)
            continue;
        if (IsServerConfigNumberKey(key)) {
            // A number is stored as the decimal form of its parsed value; text that does not parse
            // is kept as written.
            if (std::optional<int32_t> n = common::IniFile::ParseInteger(*text))
                text = std::to_string(*n);
        } else if (key == "SearchDir") {
            text = StripTrailingSeparators(*text);
        }
        values[std::string(key)] = *text;
    }
    return values;
}

bool SaveServerConfig(const std::filesystem::path& file, const TServerConfig& config, std::string* error)
{
    common::IniFile ini;
    // Loading first keeps the file's other lines; a failed load stops the save before anything is
    // written.
    if (!ini.Load(file, error))
        return false;
    ini.WriteString(kSetupSection, "Title", config.Title);
    ini.WriteInteger(kSetupSection, "Port", config.Port);
    ini.WriteInteger(kSetupSection, "Count", config.Count);
    ini.WriteInteger(kSetupSection, "MaxBandwidth", config.MaxBandwidth);
    ini.WriteString(kSetupSection, "SearchDir", config.SearchDir);
    ini.WriteString(kSetupSection, "WClientDir", config.WClientDir);
    ini.WriteString(kSetupSection, "WClientPass", config.WClientPass);
    return ini.Save(file, common::FileAccess::Private, error);
}

std::vector<std::string> ConfigFileProblems(const std::filesystem::path& file)
{
    std::vector<std::string> problems;
    common::IniFile ini;
    // Nothing at the name: defaults. A name that cannot be read (a link to nothing too) is
    // LoadServerConfig's warning.
    if (common::LookAtName(file, common::TDiskCopy::kMaxBytes).Holds == common::NameHolds::Nothing) {
        problems.push_back(texts::Fill(texts::kLogConfigMissing, "%s", file.string()));
        return problems;
    }
    // A file that cannot be loaded adds nothing here, because LoadServerConfig already warns about
    // it.
    if (!ini.Load(file))
        return problems;
    if (!ini.SectionExists(kSetupSection))
        problems.push_back(texts::Fill(texts::kLogConfigNoSetup, "%s", file.string()));
    if (const std::vector<int>& lines = ini.UnreadLines(); !lines.empty())
        problems.push_back(texts::NameLines(texts::kLogConfigUnreadLines, file.string(), lines));
    return problems;
}

std::optional<std::string> SearchDirProblem(std::string_view searchDir, const std::filesystem::path& baseDir)
{
    if (searchDir.empty())
        return std::string(texts::kLogSearchDirEmpty);
    // A relative name is looked up from baseDir; an existing name that is not a folder is reported
    // like a missing one, and the error_code keeps is_directory from throwing.
    std::optional<std::filesystem::path> dir = common::FindExisting(baseDir, searchDir);
    std::error_code ec;
    if (!dir || !std::filesystem::is_directory(*dir, ec))
        return texts::Fill(texts::kLogSearchDirMissing, "%s", searchDir);
    return std::nullopt;
}

bool UsesDefaultPassword(const TServerConfig& config)
{
    return config.WClientPass == kDefaultWClientPass;
}

void RemoveStaleServerSaves(const std::filesystem::path& folder)
{
    // Only leftover temporary saves of these three names are removed, with names compared without
    // regard to case.
    common::RemoveStaleSaveTempsIn(folder, [](const std::string& name) {
        return common::EqualsNoCase(name, kConfigFileName) || common::EqualsNoCase(name, kBlockIPListFile) ||
               common::EqualsNoCase(name, kBlockIPAreaListFile);
    });
}

} // namespace microdepot
