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

    // Copies the settings into the fields and marks the dialog saved. `read`: the keys of the
    // settings file as it held them when `config` was read from it (ServerConfigValues; a key it
    // lacked is missing), so that a save names only a value the file changed since.
    void Open(const TServerConfig& config, common::FormValues read = {});
    TFields& Fields() { return fields_; }
    const TServerConfig& Config() const { return config_; }
    const common::FormValues& Read() const { return read_; }

    bool boModValued() const { return modified_; }
    void MarkModified() { modified_ = true; }
    void MarkSaved() { modified_ = false; }

    // "....": the chosen folder, without trailing "\" or "/", goes into SearchDir (which marks
    // the dialog modified). False when nothing was chosen.
    bool ChooseDir();
    // "保存设置": writes into the file as it is now only the values the operator changed since the
    // dialog was filled, keeping every other value as the file holds it; a value the file changed
    // too since it was read is replaced and named to the log. Refused while the root folder the
    // file would then name does not exist. A name that holds something that cannot be read (a link
    // to nothing, a folder...) is not written; with nothing at it the file is written whole. True
    // when saved (the dialog then closes); Config() and Read() are then what the file holds (a key
    // it lacks is its default), and the fields show that.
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
    common::FormValues read_; // the file's keys when config_ was read
    TFields fields_;
    TFields filled_; // the fields as Open filled them
    TLog log_;
    bool modified_ = false;
};

} // namespace microdepot
