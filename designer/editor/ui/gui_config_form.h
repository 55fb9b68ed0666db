#pragma once
// The settings window, the program's main window: client and resources folders, the six UI
// packages with their passwords, the layout pass phrase, and the layout file actions. One second
// after it is shown it loads (or writes) the layout of the client version; "打开GUI主界面" then shows
// the designer window that its owner built and handed to it. A view over TGuiConfigController.
#include "designer/editor/designer_settings.h"
#include "designer/editor/gui_config_controller.h"
#include "designer/editor/ui/designer_prompter.h"

#include <QWidget>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace uiforge {

class TDesignerApp;
class TMainForm;

class TfrmGUIConfig : public QWidget {
    Q_OBJECT

public:
    // `settings` are read already (command line, GUI_Config.ini); `app`, built over them, and
    // `designer`, its window (hidden), outlive this window. `programFolder` holds NewUI;
    // `configFolder` GUI_Config.ini.
    TfrmGUIConfig(TDesignerApp& app, TMainForm& designer, TDesignerSettings& settings,
                  std::filesystem::path programFolder, std::filesystem::path configFolder, TDesignerPrompter prompter,
                  QWidget* parent = nullptr);
    ~TfrmGUIConfig() override;

    // The one-shot start-up step (the timer runs it one second after the window is shown): the
    // client version's layout, then LayoutReady.
    void Timer1Timer();
    void btnGuiEditClick();
    void btnSaveGuiClick();
    void btnSaveGuiToFileClick();
    void btnRecoverGuiClick();
    void edtGUIPasswordButtonClick();

    TMainForm& Designer() const { return designer_; }
    TGuiConfigController* Controller() const { return controller_.get(); }
    // How the designer window is shown; tests put their own in so nothing waits.
    std::function<void(TMainForm&)> ShowDesigner;
    // Called once the start-up step has the layout (loaded or written anew, or failed).
    std::function<void()> LayoutReady;

    QLineEdit* edtVelDir = nullptr;
    QPushButton* btnVelDir = nullptr;
    QLineEdit* edtResourcesDir = nullptr;
    QLineEdit* edtNewUI = nullptr;
    QLineEdit* edtNewUIPW = nullptr;
    std::array<QLineEdit*, 5> edtUI {};
    std::array<QLineEdit*, 5> edtUIPW {};
    QComboBox* cbbClientVersion = nullptr;
    QPushButton* btnGuiEdit = nullptr;
    QPushButton* btnSaveGui = nullptr;
    QPushButton* btnSaveGuiToFile = nullptr;
    QPushButton* btnRecoverGui = nullptr;
    QLineEdit* edtGUIPassword = nullptr;
    QPushButton* btnGUIPassword = nullptr;
    QWidget* Panel1 = nullptr;
    QTimer* Timer1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    // Unsaved layout edits: save, discard or stay open.
    void closeEvent(QCloseEvent* event) override;

private:
    void FillEdits();
    TSettingsForm FormTexts() const;
    void Info(const std::string& text, const std::string& caption = "提示信息");

    TDesignerSettings& settings_;
    TDesignerApp& app_;
    TMainForm& designer_;
    std::filesystem::path programFolder_;
    std::filesystem::path configFolder_;
    TDesignerPrompter prompter_;
    std::unique_ptr<TGuiConfigController> controller_;
    // The edits' texts when they were last filled, and GUI_Config.ini's values they were filled
    // from: "保存配置" writes what changed since, and names what the file changed since.
    TSettingsForm filled_;
    common::FormValues read_;
    bool shown_ = false;
};

} // namespace uiforge
