/*
 * Reads and writes GUI_Config.ini into a TDesignerSettings with six fixed package slots, offers
 * the same keys as "Section/Key" values for the settings window, and keeps the JpkList.txt
 * passwords enciphered in memory. A load runs ApplyDesignerConfig over the current settings, then
 * Normalise, and records ConfigRead. A save rereads the file as it is now so that
 * WriteDesignerConfig replaces only its own keys and the other lines stay.
 * DesignerConfigValueNames fixes one order that DesignerConfigValues indexes by position, so the
 * two must change together.
 */
#include "designer/editor/designer_settings.h"

#include <cstdio>

#include "common/ascii_case.h"
#include "common/block_ciphers.h"
#include "common/disk_copy.h"
#include "common/file_at_name.h"
#include "common/ini_file.h"
#include "common/read_only_file.h"
#include "common/resource_lists.h"
#include "common/text_codec.h"
#include "common/text_lines.h"
#include "designer/render/jpk_key_text.h"

namespace uiforge {

namespace {

std::string Numbered(std::string_view prefix, int n)
{
    return std::string(prefix) + std::to_string(n);
}

std::string SectionOf(int slot)
{
    // Slot 0 maps to the NewopUI section; slot 3 gives "JPK_NewUI3".
    return slot == 0 ? std::string(kNewopUiSection) : Numbered(kNewUiSectionPrefix, slot);
}

std::string DuplicateMessage(int slot)
{
    // "%d" in the format is replaced by the slot number, so slot 2 gives the message with "2" in
    // its place.
    const std::string_view text = kDuplicatePackageFormat;
    const std::size_t at = text.find("%d");
    return std::string(text.substr(0, at)) + std::to_string(slot) + std::string(text.substr(at + 2));
}

bool SameNameNoCase(std::string_view a, std::string_view b)
{
    // Only ASCII letters are upper-cased before the compare, so "newui1.JPK" repeats "NewUI1.jpk".
    return common::ToUpperAscii(a) == common::ToUpperAscii(b);
}

} // namespace

std::string DefaultPackageName(int slot)
{
    // Slot 0 gives "NewopUI.jpk" and slot 4 gives "NewUI4.jpk".
    return slot == 0 ? std::string(kNewopUiPackage) : Numbered(kNewUiPackagePrefix, slot) + ".jpk";
}

TDesignerSettings::TDesignerSettings()
{
    // DefaultPackagePassword still holds its member default here, so every slot starts with the
    // built-in pass phrase.
    for (int i = 0; i < kPackageSlotCount; ++i)
        PackageList[std::size_t(i)] = TPackageEntry {DefaultPackageName(i), DefaultPackagePassword};
}

void TDesignerSettings::Normalise()
{
    // Every trailing separator goes, so "Lib\\\\" becomes "Lib"; a value made only of separators
    // ends empty.
    while (!ImageLibrary.empty() && (ImageLibrary.back() == '\\' || ImageLibrary.back() == '/'))
        ImageLibrary.pop_back();
    // The prefixes follow ResourcesDir only when this runs: with "Res" they become "Res\\" and
    // "Res\\Data\\".
    ResourcesPrefix = ResourcesDir + "\\";
    ResourcesDataPrefix = ResourcesDir + "\\Data\\";
}

TDesignerSettings TDesignerSettings::WithoutConfigFile() const
{
    // Working on a copy keeps the fields the file does not hold (DefaultResourcesDir,
    // DefaultPackagePassword, CurrentLayoutFile) and resets the rest to them.
    TDesignerSettings s = *this;
    s.ImageLibrary.clear();
    s.ResourcesDir = DefaultResourcesDir;
    s.GUIPassword = DefaultPackagePassword;
    for (int i = 0; i < kPackageSlotCount; ++i)
        s.PackageList[std::size_t(i)] = TPackageEntry {DefaultPackageName(i), DefaultPackagePassword};
    s.ConfigRead.clear();
    s.Normalise();
    return s;
}

void ApplyDesignerConfig(const common::IniFile& ini, TDesignerSettings& s, const std::filesystem::path& file,
                         const TInfoPrompter& prompt)
{
    // Each read falls back to the value already in `s`, so a key the file lacks keeps the current
    // setting.
    s.ImageLibrary = ini.ReadString(kSetupSection, kKeyImageLibrary, s.ImageLibrary);
    s.ResourcesDir = ini.ReadString(kSetupSection, kKeyResourcesDir, s.ResourcesDir);
    s.GUIPassword = ini.ReadString(kSetupSection, kKeyGuiPassword, s.GUIPassword);
    // Slot 0's file name is fixed; only its password comes from the file, and it falls back to the
    // brand's pass phrase rather than the previous value.
    s.PackageList[0] = TPackageEntry {std::string(kNewopUiPackage),
                                      ini.ReadString(kNewopUiSection, kKeyPassword, s.DefaultPackagePassword)};
    for (int i = 1; i < kPackageSlotCount; ++i) {
        const std::string section = SectionOf(i);
        const std::string name = ini.ReadString(section, kKeyFileName, DefaultPackageName(i));
        bool repeated = false;
        // Each name is compared with every earlier slot, slot 0's fixed name included, so
        // "NewopUI.jpk" in slot 1 counts as repeated.
        for (int k = 0; k < i && !repeated; ++k)
            repeated = SameNameNoCase(s.PackageList[std::size_t(k)].Name, name);
        if (repeated) {
            if (prompt)
                prompt(DuplicateMessage(i) + "（" + file.string() + "）", kInfoCaption);
            // The first repeat resets that slot and all later ones to defaults and ends the loop,
            // so their sections are not read: a repeat in slot 3 gives slots 3..5
            // "NewUI3.jpk".."NewUI5.jpk" with the default password, while slots 1 and 2 keep the
            // file's.
            for (int k = i; k < kPackageSlotCount; ++k)
                s.PackageList[std::size_t(k)] = TPackageEntry {DefaultPackageName(k), s.DefaultPackagePassword};
            break;
        }
        s.PackageList[std::size_t(i)] =
            TPackageEntry {name, ini.ReadString(section, kKeyPassword, s.DefaultPackagePassword)};
    }
    s.Normalise();
}

int LoadDesignerConfig(TDesignerSettings& s, const std::filesystem::path& folder, const TInfoPrompter& prompt)
{
    const std::filesystem::path path = folder / kDesignerConfigFileName;
    common::IniFile ini;
    std::string error;
    // A failed load only leads to a message; the defaults already in `s` stay and the function
    // still returns 0.
    const bool loaded = ini.Load(path, &error);
    // A damaged file is named, so that the user knows which one to mend.
    if (prompt)
        if (const std::optional<std::string> problem = common::IniLoadProblem(path, ini, loaded, error))
            prompt(*problem, kInfoCaption);
    if (loaded)
        ApplyDesignerConfig(ini, s, path, prompt);
    s.ConfigRead = DesignerConfigFileValues(ini);
    s.Normalise();
    return 0;
}

bool ReadDesignerConfigNow(const std::filesystem::path& folder, common::IniFile& ini, bool& missing, std::string& why)
{
    const std::filesystem::path path = folder / kDesignerConfigFileName;
    // The document is emptied first, so a missing name or an unusable entry never leaves an
    // earlier content in `ini`.
    ini = common::IniFile();
    // The same bound as the read at the start.
    const common::FileRead read = common::ReadFileAtName(path, common::TDiskCopy::kMaxBytes);
    // `missing` is set only when nothing is at the name; an unusable entry returns false with
    // `why` filled.
    missing = read.Holds == common::NameHolds::Nothing;
    if (read.Holds == common::NameHolds::Unusable) {
        why = read.Why;
        return false;
    }
    if (read.Holds == common::NameHolds::File)
        ini = common::IniFile::FromBytes(read.Bytes);
    return true;
}

void WriteDesignerConfig(common::IniFile& ini, const TDesignerSettings& s)
{
    ini.WriteString(kSetupSection, kKeyImageLibrary, s.ImageLibrary);
    ini.WriteString(kSetupSection, kKeyResourcesDir, s.ResourcesDir);
    ini.WriteString(kSetupSection, kKeyGuiPassword, s.GUIPassword);
    for (int i = 0; i < kPackageSlotCount; ++i) {
        const TPackageEntry& e = s.PackageList[std::size_t(i)];
        ini.WriteString(SectionOf(i), kKeyFileName, e.Name);
        ini.WriteString(SectionOf(i), kKeyPassword, e.Password);
    }
}

int SaveDesignerConfig(TDesignerSettings& s, const std::filesystem::path& folder, std::string* error)
{
    // Normalise runs before the write, so ImageLibrary is saved without trailing separators.
    s.Normalise();
    const std::filesystem::path path = folder / kDesignerConfigFileName;
    common::IniFile ini;
    bool missing = false;
    std::string why;
    // The file is reread now rather than taken from the load, so lines added since then are kept;
    // an unreadable entry stops the save before anything is written.
    if (!ReadDesignerConfigNow(folder, ini, missing, why)) {
        if (error)
            *error = common::UnreadableNotSavedText(path, why);
        return -1;
    }
    WriteDesignerConfig(ini, s);
    if (!ini.Save(path, common::FileAccess::Private, error))
        return -1;
    // ConfigRead is refreshed only after a successful save, from the document as written, so the
    // next save compares against what is on disk.
    s.ConfigRead = DesignerConfigFileValues(ini);
    return 0;
}

const std::vector<std::string>& DesignerConfigValueNames()
{
    // Built on the first call: three Setup keys, the NewopUI password, then FileName and Password
    // for slots 1..5, fourteen names in all.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        const auto name = [](std::string_view section, std::string_view key) {
            return std::string(section) + "/" + std::string(key);
        };
        for (std::string_view key : {kKeyImageLibrary, kKeyResourcesDir, kKeyGuiPassword})
            out.push_back(name(kSetupSection, key));
        out.push_back(name(kNewopUiSection, kKeyPassword));
        for (int i = 1; i < kPackageSlotCount; ++i) {
            out.push_back(name(SectionOf(i), kKeyFileName));
            out.push_back(name(SectionOf(i), kKeyPassword));
        }
        return out;
    }();
    return names;
}

common::FormValues DesignerConfigValues(const TDesignerSettings& s)
{
    const std::vector<std::string>& names = DesignerConfigValueNames();
    common::FormValues values;
    values[names[0]] = s.ImageLibrary;
    values[names[1]] = s.ResourcesDir;
    values[names[2]] = s.GUIPassword;
    values[names[3]] = s.PackageList[0].Password;
    for (std::size_t i = 1; i < std::size_t(kPackageSlotCount); ++i) {
        // Slot i's name sits at 2+2i and its password at 3+2i: slot 1 at 4 and 5, slot 5 at 12 and
        // 13, matching the order of DesignerConfigValueNames.
        values[names[2 + 2 * i]] = s.PackageList[i].Name;
        values[names[3 + 2 * i]] = s.PackageList[i].Password;
    }
    return values;
}

std::optional<std::string> ReadDesignerConfigValue(const common::IniFile& ini, const std::string& name)
{
    // The name is split at its first "/" into section and key.
    const std::size_t slash = name.find('/');
    std::optional<std::string> value = ini.Value(name.substr(0, slash), name.substr(slash + 1));
    // Only ImageLibrary goes through Normalise on a throwaway settings object, so a file value
    // "Lib\\" reads back as "Lib", as the settings hold it after a load.
    if (value && name == DesignerConfigValueNames()[0]) {
        TDesignerSettings s;
        s.ImageLibrary = *value;
        s.Normalise();
        value = s.ImageLibrary;
    }
    return value;
}

common::FormValues DesignerConfigFileValues(const common::IniFile& ini)
{
    common::FormValues values;
    for (const std::string& name : DesignerConfigValueNames())
        if (std::optional<std::string> value = ReadDesignerConfigValue(ini, name))
            values[name] = std::move(*value);
    return values;
}

void WriteDesignerConfigValue(common::IniFile& ini, const std::string& name, const std::string& value)
{
    const std::size_t slash = name.find('/');
    ini.WriteString(name.substr(0, slash), name.substr(slash + 1), value);
}

std::string TJpkPasswordList::PackageKey(std::string_view packagePath)
{
    // The path is converted to GBK and every backslash turned into "/" before hashing, so
    // "a\\b.jpk" and "a/b.jpk" get the same key.
    std::string gbk = common::Utf8ToGbk(packagePath);
    for (char& c : gbk) {
        if (c == '\\')
            c = '/';
    }
    char key[16];
    // "%010X" pads the 32-bit CRC to ten upper-case hex digits: 0x1A2B gives "0000001A2B".
    std::snprintf(key, sizeof key, "%010X", static_cast<unsigned>(PackageNameCrc(gbk)));
    return key;
}

void TJpkPasswordList::Load(const std::filesystem::path& folder)
{
    // A missing or unreadable list leaves the current entries as they are.
    const std::optional<common::TextLines> file = common::ReadTextLines(folder / kDesignerJpkListFileName);
    if (!file)
        return;
    std::string path, password;
    for (const std::string& line : file->lines) {
        if (!common::ParseJpkListLine(line, path, password))
            continue;
        const std::string key = PackageKey(path);
        // The password is enciphered under a key text taken from the CRC of the package's file
        // name alone (in GBK), not the full path; only this enciphered form is stored.
        const std::string keyText = JpkKeyText(PackageNameCrc(common::Utf8ToGbk(PathFileName(path))));
        std::string stored = common::TripleDesEncryptText(password, keyText);
        // try_emplace registers a new key at the next index; a repeated path overwrites the stored
        // password in place, keeping its first position and the count.
        const auto [at, added] = index_.try_emplace(key, entries_.size());
        if (added)
            entries_.emplace_back(key, std::move(stored));
        else
            entries_[at->second].second = std::move(stored);
    }
}

int32_t TJpkPasswordList::IndexOf(std::string_view packagePath) const
{
    const auto at = index_.find(PackageKey(packagePath));
    return at == index_.end() ? -1 : static_cast<int32_t>(at->second);
}

std::string TJpkPasswordList::Password(int32_t index) const
{
    // -1 from IndexOf, any other negative index and any index past the end give an empty text.
    if (index < 0 || std::size_t(index) >= entries_.size())
        return {};
    return entries_[std::size_t(index)].second;
}

void GetMacroText(int32_t, std::string_view, std::string& text)
{
    // Every code and argument yields an empty text.
    text.clear();
}

} // namespace uiforge
