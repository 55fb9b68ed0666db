#pragma once
// LaunchSmith's application object: the PC edition's window model (TNewPCModel) over the shared
// settings and session, with the designer update. Its commands are what the main window forwards.
#include "launcher/configurator/launcher_app.h"
#include "launcher/configurator/new_pc_model.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace launchsmith {

class TLaunchSmithApp final : public TLauncherApp {
public:
    explicit TLaunchSmithApp(TLauncherAppDeps deps);
    ~TLaunchSmithApp() override { EndSession(); }

    TNewPCModel& Model() { return model_; }
    const TNewPCModel& Model() const { return model_; }

    // Start-up in the program folder: settings, set-up, lists, and the first fetch.
    void Start();

    // "客户端GUI编辑".
    void EditGui();
    // The UI pack label: asks, then downloads the latest pack.
    void DownloadUiPack();
    // "停止下载": offered while the designer update's request or download is under way.
    bool DownloadBusy() { return Session().Designer()->Busy(); }
    void StopDownload() { Session().Designer()->StopDownload(); }
    // "加密列表" on the chosen file.
    void CryptGameList(const std::filesystem::path& file);

private:
    bool InfoModified() const override { return model_.InfoModified(); }
    bool MayOpenGenerator() override;
    void SayBusy(TWindowBusy why) override { Session().Designer()->SayBusy(why); }
    void ListArrived() override { model_.EnableGenerate(); }

    TNewPCModel model_;
};

} // namespace launchsmith
