#pragma once
// What both configurator windows show of their application object the same way: the status,
// latency and progress panes, the list-cache group box's check box, the window's own boxes and the
// save dialog for a generated launcher.
#include "launcher/configurator/launcher_app.h"
#include "launcher/configurator/ui/qt_prompter.h"

class QGroupBox;
class QLabel;
class QProgressBar;
class QWidget;

namespace common {
class TElidedLabel;
}

namespace launchsmith {

class TLauncherWindowView : public ILauncherView {
public:
    struct TPanes {
        common::TElidedLabel* Status = nullptr;
        QLabel* Latency = nullptr;
        QProgressBar* Progress = nullptr;
        QGroupBox* SyncBox = nullptr;
    };

protected:
    explicit TLauncherWindowView(QWidget* window) : window_(window), prompter_(window) {}
    // Once the window has built them.
    void SetPanes(TPanes panes) { panes_ = panes; }
    // "生成登录器": the generator dialog over the window, on the application's generation.
    void OpenGenerator(TLauncherApp& app);

    void ShowStatus(std::string_view text) override;
    void ShowLatency(std::string_view text) override;
    void ShowProgress(std::int64_t position, std::int64_t total) override;
    bool SyncBoxTicked() const override;
    IPrompter& ViewPrompter() override { return prompter_; }
    std::optional<std::filesystem::path> ChooseOutputFile(const std::filesystem::path& folder,
                                                          std::string_view suggested, TOutputForm form) override;

private:
    QWidget* window_;
    TQtPrompter prompter_;
    TPanes panes_;
};

} // namespace launchsmith
