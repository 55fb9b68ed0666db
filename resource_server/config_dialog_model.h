#pragma once
// The settings dialog without its window: the values of its controls, the modified flag and what
// its three buttons do.
#include "resource_server/prompter.h"
#include "resource_server/server_config.h"

#include <filesystem>
#include <functional>
#include <string>

namespace microdepot {

class TConfigDialogModel {
public:
    // Ranges of the spin edits.
    static constexpr int kMinBandwidth = 5, kMaxBandwidth = 500;
    static constexpr int kMinPort = 1, kMaxPort = 65535;
    static constexpr int kMinCount = 1, kMaxCount = 20;

    // The values of the controls.
    struct TFields {
        std::string Title;
        int MaxBandwidth = 0;
        int Port = 0;
        int Count = 0;
        std::string SearchDir;
        std::string WClientDir;
        std::string WClientPass;
    };

    // `configFile` is written by a save; `workDir` resolves a relative root folder.
    TConfigDialogModel(std::filesystem::path configFile, std::filesystem::path workDir, IPrompter& prompter);

    // Copies the settings into the fields and marks the dialog saved.
    void Open(const TServerConfig& config);
    TFields& Fields() { return fields_; }
    const TServerConfig& Config() const { return config_; }

    bool boModValued() const { return modified_; }
    void MarkModified() { modified_ = true; }
    void MarkSaved() { modified_ = false; }

    // "....": the chosen folder, without trailing "\" or "/", goes into SearchDir (which marks
    // the dialog modified). False when nothing was chosen.
    bool ChooseDir();
    // "保存设置": refused while the root folder does not exist. Otherwise writes into the file as it
    // is now only the values the operator changed since the dialog was filled, keeping every other
    // value as the file holds it; a value changed in the file too is replaced and named to the log.
    // A file that is there but cannot be read is not written. True when saved (the dialog then
    // closes); Config() is then the settings as the file holds them.
    bool Save();
    using TLog = std::function<void(const std::string& line)>;
    void SetLog(TLog log) { log_ = std::move(log); }
    // "资源读取": refused while modified; otherwise `openViewer` runs with the root folder and the
    // resources folder of the fields, and SearchDir shows the setting again afterwards.
    bool
    OpenViewer(const std::function<void(const std::string& searchDir, const std::string& resourcesDir)>& openViewer);

    // The values a spin edit holds for a number typed into it.
    static int Clamp(int value, int lo, int hi) { return value < lo ? lo : value > hi ? hi : value; }

private:
    std::filesystem::path configFile_;
    std::filesystem::path workDir_;
    IPrompter& prompter_;
    TServerConfig config_;
    TFields fields_;
    TFields filled_; // the fields as Open filled them
    TLog log_;
    bool modified_ = false;
};

} // namespace microdepot
