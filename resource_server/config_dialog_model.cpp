#include "resource_server/config_dialog_model.h"

#include "common/disk_copy.h"
#include "common/form_merge.h"
#include "common/ini_file.h"
#include "common/paths.h"
#include "common/read_only_file.h"
#include "resource_server/window_texts.h"

#include <algorithm>
#include <optional>
#include <system_error>

namespace microdepot {

TConfigDialogModel::TConfigDialogModel(std::filesystem::path configFile, std::filesystem::path workDir,
                                       IPrompter& prompter)
    : configFile_(std::move(configFile)), workDir_(std::move(workDir)), prompter_(prompter)
{}

void TConfigDialogModel::Open(const TServerConfig& config)
{
    config_ = config;
    fields_.Title = config.Title;
    fields_.MaxBandwidth = Clamp(config.MaxBandwidth, kMinBandwidth, kMaxBandwidth);
    fields_.Port = Clamp(config.Port, kMinPort, kMaxPort);
    fields_.Count = Clamp(config.Count, kMinCount, kMaxCount);
    fields_.SearchDir = config.SearchDir;
    fields_.WClientDir = config.WClientDir;
    fields_.WClientPass = config.WClientPass;
    filled_ = fields_;
    MarkSaved();
}

bool TConfigDialogModel::ChooseDir()
{
    std::optional<std::string> chosen = prompter_.ChooseFolder(texts::kChooseDirCaption, fields_.SearchDir);
    if (!chosen)
        return false;
    fields_.SearchDir = StripTrailingSeparators(*chosen);
    MarkModified();
    return true;
}

namespace {

constexpr std::string_view kKeys[] = {"Title",     "MaxBandwidth", "Port",       "Count",
                                      "SearchDir", "WClientDir",   "WClientPass"};

// The settings as the merge compares them: each value as the file holds it once read.
common::FormValues SettingValues(const TServerConfig& c)
{
    return {{"Title", c.Title},
            {"MaxBandwidth", std::to_string(c.MaxBandwidth)},
            {"Port", std::to_string(c.Port)},
            {"Count", std::to_string(c.Count)},
            {"SearchDir", c.SearchDir},
            {"WClientDir", c.WClientDir},
            {"WClientPass", c.WClientPass}};
}

bool IsNumberKey(std::string_view key)
{
    return key == "MaxBandwidth" || key == "Port" || key == "Count";
}

// The values the file holds now, read as a load reads them (a number as its value, SearchDir
// without its trailing separators); a key the file lacks is missing here too.
common::FormValues FileValues(const common::IniFile& ini)
{
    common::FormValues values;
    for (std::string_view key : kKeys) {
        std::optional<std::string> text = ini.Value(kSetupSection, key);
        if (!text)
            continue;
        if (IsNumberKey(key)) {
            if (std::optional<int32_t> n = common::IniFile::ParseInteger(*text))
                text = std::to_string(*n);
        } else if (key == "SearchDir") {
            text = StripTrailingSeparators(*text);
        }
        values[std::string(key)] = *text;
    }
    return values;
}

} // namespace

bool TConfigDialogModel::Save()
{
    std::error_code ec;
    std::optional<std::filesystem::path> dir;
    if (!fields_.SearchDir.empty())
        dir = common::FindExisting(workDir_, fields_.SearchDir);
    if (!dir || !std::filesystem::is_directory(*dir, ec)) {
        prompter_.Message(texts::kSearchDirMissing, texts::kCaptionError, TMessageIcon::Error);
        return false;
    }
    // The file as it is now: one that is there but cannot be read is never written over.
    common::IniFile ini;
    const bool there = std::filesystem::exists(configFile_, ec) || ec;
    if (there) {
        std::string why;
        std::optional<std::string> bytes =
            common::ReadWholeFileWithReason(configFile_, common::TDiskCopy::kMaxBytes, &why);
        if (!bytes) {
            prompter_.Message(common::UnreadableNotSavedText(configFile_, why), texts::kCaptionError,
                              TMessageIcon::Error);
            return false;
        }
        ini = common::IniFile::FromBytes(*bytes);
    }
    const common::FormValues onDisk = FileValues(ini);

    // What the operator changed in the dialog since it was filled, as it is saved.
    const common::FormValues filled = SettingValues(config_);
    common::FormValues form = filled;
    auto changed = [&](std::string_view key, bool differs, std::string value) {
        if (differs)
            form[std::string(key)] = std::move(value);
    };
    changed("Title", fields_.Title != filled_.Title, fields_.Title);
    changed("MaxBandwidth", fields_.MaxBandwidth != filled_.MaxBandwidth,
            std::to_string(Clamp(fields_.MaxBandwidth, kMinBandwidth, kMaxBandwidth)));
    changed("Port", fields_.Port != filled_.Port, std::to_string(Clamp(fields_.Port, kMinPort, kMaxPort)));
    changed("SearchDir", fields_.SearchDir != filled_.SearchDir, StripTrailingSeparators(fields_.SearchDir));
    changed("WClientDir", fields_.WClientDir != filled_.WClientDir, fields_.WClientDir);
    changed("WClientPass", fields_.WClientPass != filled_.WClientPass, fields_.WClientPass);
    // The last port must exist too: the port is the one the file will hold.
    int port = config_.Port;
    if (form["Port"] != filled.at("Port"))
        port = std::stoi(form["Port"]);
    else if (auto it = onDisk.find("Port"); it != onDisk.end())
        port = Clamp(common::IniFile::ParseInteger(it->second).value_or(port), kMinPort, kMaxPort);
    changed("Count", fields_.Count != filled_.Count,
            std::to_string(Clamp(fields_.Count, kMinCount, std::min(kMaxCount, kMaxPort - port + 1))));

    const common::FormMerge merge = common::MergeForm(filled, form, onDisk);
    for (const std::string& key : merge.Write) {
        if (IsNumberKey(key))
            ini.WriteInteger(kSetupSection, key, std::stoi(form.at(key)));
        else
            ini.WriteString(kSetupSection, key, form.at(key));
    }
    std::string error;
    // Nothing changed in the end: a file that is there is left untouched.
    if ((!merge.Write.empty() || !there) && !ini.Save(configFile_, common::FileAccess::Private, &error)) {
        prompter_.Message(std::string(texts::kSaveFailed) + error, texts::kCaptionError, TMessageIcon::Error);
        return false;
    }
    if (const std::string replaced = common::ReplacedValuesText(configFile_, merge.Replaced); !replaced.empty() && log_)
        log_(replaced);
    // The settings now are what the file holds.
    TServerConfig next = config_;
    ReadServerConfig(ini, next);
    config_ = next;
    MarkSaved();
    return true;
}

bool TConfigDialogModel::OpenViewer(
    const std::function<void(const std::string& searchDir, const std::string& resourcesDir)>& openViewer)
{
    if (modified_) {
        prompter_.Message(texts::kSaveFirst, texts::kCaptionInfo, TMessageIcon::Information);
        return false;
    }
    openViewer(fields_.SearchDir, fields_.WClientDir);
    fields_.SearchDir = config_.SearchDir;
    return true;
}

} // namespace microdepot
