#pragma once
// UiForge's settings (GUI_Config.ini, also read by LaunchSmith) with the six UI packages in fixed
// slots, and the package passwords of JpkList.txt, kept only enciphered in memory.
// Texts here are UTF-8 like the settings files' in-memory text.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/form_merge.h"
#include "common/ini_file.h"
#include "designer/editor/designer_constants.h"

namespace uiforge {

constexpr int kPackageSlotCount = 6;

// One UI package slot: its file name and the password as typed.
struct TPackageEntry {
    std::string Name;
    std::string Password;
};

// Shows an information message (text, caption); tests inject their own.
using TInfoPrompter = std::function<void(std::string_view text, std::string_view caption)>;

struct TDesignerSettings {
    std::string ImageLibrary;
    std::string ResourcesDir = std::string(kDefaultResourcesDir);
    // ResourcesDir where GUI_Config.ini holds none: the command line's, else the built-in one.
    std::string DefaultResourcesDir = std::string(kDefaultResourcesDir);
    std::string ResourcesPrefix = std::string(kDefaultResourcesDir) + "\\";
    std::string ResourcesDataPrefix = std::string(kDefaultResourcesDir) + "\\Data\\";
    std::string GUIPassword = std::string(kDefaultGuiPassword);
    // The brand's pass phrase: the default of GUIPassword and of every package password.
    std::string DefaultPackagePassword = std::string(kDefaultGuiPassword);
    std::string CurrentLayoutFile = std::string(kDefaultLayoutFile);
    // Slot 0 the NewopUI package, slots 1..5 NewUI1..NewUI5. A slot is never removed, so a
    // missing or repeated entry does not move the later ones.
    std::array<TPackageEntry, kPackageSlotCount> PackageList;
    // GUI_Config.ini's values (DesignerConfigValues' names) as this program last read or wrote the
    // file; a key the file lacked is missing (no file: none). The settings window's save tells the
    // operator's changes from the file's by them.
    common::FormValues ConfigRead;

    TDesignerSettings();
    // Drops a trailing path delimiter from ImageLibrary and derives the two prefixes.
    void Normalise();
    // These settings with every value of GUI_Config.ini at its default, as a file without any
    // gives them.
    TDesignerSettings WithoutConfigFile() const;
};

// Default file name of a package slot ("NewopUI.jpk", "NewUI%d.jpk").
std::string DefaultPackageName(int slot);

// Reads `folder`/GUI_Config.ini (a missing file leaves the defaults) and keeps its values in
// ConfigRead. A package name that repeats an earlier slot's shows the duplicate message with the
// file's path; that slot and the later ones keep their default names and the default password. A
// file that cannot be read (the defaults stay) or has lines no reader understands is named in a
// message. Returns 0.
int LoadDesignerConfig(TDesignerSettings& settings, const std::filesystem::path& folder, const TInfoPrompter& prompt);
// Writes GUI_Config.ini (owner-only: it holds passwords), keeping the file's other lines.
// Returns 0, or -1 with `error` set when the file cannot be written or is there and cannot be read
// (then nothing is written).
int SaveDesignerConfig(TDesignerSettings& settings, const std::filesystem::path& folder, std::string* error = nullptr);

// GUI_Config.ini in `folder` as it is now, for a save. Nothing at its name gives an empty document
// and sets `missing`; anything there that cannot be read as the file (a link to nothing, a folder,
// a file too large...) gives false with the reason in `why`.
bool ReadDesignerConfigNow(const std::filesystem::path& folder, common::IniFile& ini, bool& missing, std::string& why);
// The settings read from a GUI_Config.ini document over `settings`, as LoadDesignerConfig reads
// them; `prompt` (may be empty) hears of a repeated package name, naming `file`.
void ApplyDesignerConfig(const common::IniFile& ini, TDesignerSettings& settings, const std::filesystem::path& file,
                         const TInfoPrompter& prompt);
// Writes every key of GUI_Config.ini from the settings into the document.
void WriteDesignerConfig(common::IniFile& ini, const TDesignerSettings& settings);

// The values of GUI_Config.ini that the settings window shows, named "Section/Key"
// ("Setup/ImageLibrary", "JPK_NewUI1/FileName", ...). The NewopUI package's name is fixed and not
// among them.
common::FormValues DesignerConfigValues(const TDesignerSettings& settings);
// Those names in the order of the file.
const std::vector<std::string>& DesignerConfigValueNames();
// One of those values as the document holds it (ImageLibrary without a trailing delimiter), or
// none when the document lacks the key.
std::optional<std::string> ReadDesignerConfigValue(const common::IniFile& ini, const std::string& name);
// Every one of those values the document holds (a key it lacks is missing).
common::FormValues DesignerConfigFileValues(const common::IniFile& ini);
// Writes one of those values into the document.
void WriteDesignerConfigValue(common::IniFile& ini, const std::string& name, const std::string& value);

// Passwords of the packages listed in JpkList.txt by package key, enciphered under the key
// text of each package's file name.
class TJpkPasswordList {
public:
    // Reads `folder`/JpkList.txt; nothing when the file is missing. A later line for a path
    // replaces an earlier one.
    void Load(const std::filesystem::path& folder);
    // Index of the path's key, or -1.
    int32_t IndexOf(std::string_view packagePath) const;
    // The enciphered password of an index; empty for -1 or an index beyond the list.
    std::string Password(int32_t index) const;
    std::size_t Count() const { return entries_.size(); }
    void Clear()
    {
        entries_.clear();
        index_.clear();
    }

    // "00" and eight upper-case hex digits: the CRC-32 of the path with a..z upper-cased (and
    // "\" read as "/", so that a list written with either separator matches).
    static std::string PackageKey(std::string_view packagePath);

private:
    std::vector<std::pair<std::string, std::string>> entries_; // key, enciphered password
    std::unordered_map<std::string, std::size_t> index_; // key -> its one entry, so a load is linear
};

// The labels' macro texts: the designer has none.
void GetMacroText(int32_t code, std::string_view argument, std::string& text);

} // namespace uiforge
