#include "resource_server/config_dialog_model.h"

#include "common/disk_copy.h"
#include "common/file_at_name.h"
#include "common/form_merge.h"
#include "common/ini_file.h"
#include "common/paths.h"
#include "resource_server/window_texts.h"

#include <algorithm>
#include <optional>
#include <system_error>

namespace microdepot {

TConfigDialogModel::TConfigDialogModel(std::filesystem::path configFile, std::filesystem::path workDir,
                                       IPrompter& prompter)
    : configFile_(std::move(configFile)), workDir_(std::move(workDir)), prompter_(prompter)
{}

void TConfigDialogModel::Open(const TServerConfig& config, common::FormValues read)
{
    config_ = config;
    read_ = std::move(read);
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

// The largest settings file read.
constexpr std::uintmax_t kMaxConfigBytes = common::TDiskCopy::kMaxBytes;

} // namespace

bool TConfigDialogModel::Save()
{
    // The file as it is now: only a name with nothing at it is written without reading it first.
    const common::FileRead file = common::ReadFileAtName(configFile_, kMaxConfigBytes);
    if (file.Holds == common::NameHolds::Unusable) {
        prompter_.Message(common::UnreadableNotSavedText(configFile_, file.Why), texts::kCaptionError,
                          TMessageIcon::Error);
        return false;
    }
    common::IniFile ini;
    std::optional<common::FormValues> onDisk;
    if (file.Holds == common::NameHolds::File) {
        ini = common::IniFile::FromBytes(file.Bytes);
        onDisk = ServerConfigValues(ini);
    }

    // What the operator changed in the dialog since it was filled, as it is saved.
    const common::FormValues shown = SettingValues(config_);
    common::FormValues form = shown;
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
    // The last port must exist too: the port is the one the file will hold (a file without one:
    // the default).
    int port = config_.Port;
    if (form["Port"] != shown.at("Port")) {
        port = std::stoi(form["Port"]);
    } else if (onDisk) {
        const auto it = onDisk->find("Port");
        port = it == onDisk->end()
                   ? kDefaultPort
                   : Clamp(common::IniFile::ParseInteger(it->second).value_or(kDefaultPort), kMinPort, kMaxPort);
    }
    changed("Count", fields_.Count != filled_.Count,
            std::to_string(Clamp(fields_.Count, kMinCount, std::min(kMaxCount, kMaxPort - port + 1))));

    const common::FormMerge merge = common::MergeForm(shown, read_, form, onDisk);
    const common::FormValues saved = common::SavedValues(onDisk, form, merge);
    // The root folder the file will name must exist.
    const auto searchDir = saved.find("SearchDir");
    const std::string dirText =
        StripTrailingSeparators(searchDir == saved.end() ? std::string(kDefaultSearchDir) : searchDir->second);
    std::optional<std::filesystem::path> dir;
    if (!dirText.empty())
        dir = common::FindExisting(workDir_, dirText);
    std::error_code ec;
    if (!dir || !std::filesystem::is_directory(*dir, ec)) {
        prompter_.Message(texts::kSearchDirMissing, texts::kCaptionError, TMessageIcon::Error);
        return false;
    }

    for (const std::string& key : merge.Write) {
        if (IsServerConfigNumberKey(key))
            ini.WriteInteger(kSetupSection, key, std::stoi(form.at(key)));
        else
            ini.WriteString(kSetupSection, key, form.at(key));
    }
    std::string error;
    // Nothing changed in the end: a file that is there is left untouched.
    if (!merge.Write.empty() && !ini.Save(configFile_, common::FileAccess::Private, &error)) {
        prompter_.Message(std::string(texts::kSaveFailed) + error, texts::kCaptionError, TMessageIcon::Error);
        return false;
    }
    if (const std::string replaced = common::ReplacedValuesText(configFile_, merge.Replaced); !replaced.empty() && log_)
        log_(replaced);
    // The settings now are what the file holds: a key it lacks is its default.
    TServerConfig next;
    ReadServerConfig(ini, next);
    config_ = next;
    read_ = ServerConfigValues(ini);
    Open(config_, read_);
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
