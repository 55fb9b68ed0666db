#pragma once
// The server's seven settings, section "Setup" of "Config.ini".
#include "common/form_merge.h"
#include "resource_server/server_constants.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace common {
class IniFile;
}

namespace microdepot {

struct TServerConfig {
    std::string Title {kDefaultTitle};
    uint16_t Port = kDefaultPort; // first TCP port
    uint16_t Count = kDefaultCount; // consecutive ports
    uint16_t MaxBandwidth = kDefaultMaxBandwidth; // megabytes per second
    std::string SearchDir {kDefaultSearchDir}; // game client root, no trailing "\" or "/"
    std::string WClientDir {kDefaultWClientDir};
    std::string WClientPass {kDefaultWClientPass};
};

// `path` without its trailing "\" and "/" characters.
std::string StripTrailingSeparators(std::string path);

// Reads the seven keys; a missing key keeps the value `config` holds (a file that cannot be read:
// every one does). Port (1..65535), Count
// (at least 1, Port + Count - 1 at most 65535) and MaxBandwidth (1..65535) out of range keep
// the value held (Count is cut to what fits after Port) and give a warning. Trailing "\" and "/"
// are removed from SearchDir. Returns the warnings for the log, the default password's included.
// `read` (when given) gets the keys as the file holds them (see ServerConfigValues).
std::vector<std::string> LoadServerConfig(const std::filesystem::path& file, TServerConfig& config,
                                          common::FormValues* read = nullptr);
// The same from a file read already.
std::vector<std::string> ReadServerConfig(const common::IniFile& ini, TServerConfig& config);

// The seven keys as the file holds them, by key name, read as a load reads them (a number as its
// value, SearchDir without its trailing separators); a key the file lacks is missing here too.
common::FormValues ServerConfigValues(const common::IniFile& ini);
bool IsServerConfigNumberKey(std::string_view key);

// Writes the seven keys, keeping every other line of the file; the file is private to its owner
// as it holds the password.
bool SaveServerConfig(const std::filesystem::path& file, const TServerConfig& config, std::string* error = nullptr);

bool UsesDefaultPassword(const TServerConfig& config);

// What killed saves left in `folder` of the files the server writes there (the settings and the two
// block lists): cleared up at its start; nothing else of the folder is touched.
void RemoveStaleServerSaves(const std::filesystem::path& folder);

// What is wrong with the settings file, one log line each: missing (defaults used), no [Setup]
// section, lines a reader ignores. A file that cannot be read is LoadServerConfig's warning.
std::vector<std::string> ConfigFileProblems(const std::filesystem::path& file);

// The log line for a SearchDir that is empty or names no folder (relative to `baseDir`), or nothing.
std::optional<std::string> SearchDirProblem(std::string_view searchDir, const std::filesystem::path& baseDir);

// Texts of the warnings.
inline constexpr std::string_view kDefaultPasswordWarning =
    "警告：微端密码(WClientPass)仍为默认密码，请在基本设置中修改！";

} // namespace microdepot
