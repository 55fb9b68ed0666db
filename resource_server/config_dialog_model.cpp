#include "resource_server/config_dialog_model.h"

#include "common/paths.h"
#include "resource_server/window_texts.h"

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
    TServerConfig next = config_;
    next.Title = fields_.Title;
    next.MaxBandwidth = static_cast<uint16_t>(Clamp(fields_.MaxBandwidth, kMinBandwidth, kMaxBandwidth));
    next.Port = static_cast<uint16_t>(Clamp(fields_.Port, kMinPort, kMaxPort));
    // The last port must exist too.
    next.Count = static_cast<uint16_t>(Clamp(fields_.Count, kMinCount, std::min(kMaxCount, kMaxPort - next.Port + 1)));
    next.SearchDir = StripTrailingSeparators(fields_.SearchDir);
    next.WClientDir = fields_.WClientDir;
    next.WClientPass = fields_.WClientPass;
    std::string error;
    if (!SaveServerConfig(configFile_, next, &error)) {
        prompter_.Message(std::string(texts::kSaveFailed) + error, texts::kCaptionError, TMessageIcon::Error);
        return false;
    }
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
