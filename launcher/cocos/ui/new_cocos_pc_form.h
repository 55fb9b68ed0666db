#pragma once
// The Cocos configurator's main window: the launcher tab, the SDK back-end tab with the setup
// cipher text, the format tab and the status bar; a thin view over LaunchSmithCocos's application
// object and its TCocosWindow.
#include "launcher/cocos/launch_smith_cocos_app.h"
#include "launcher/configurator/ui/launcher_window_view.h"
#include "launcher/configurator/ui/settings_widgets.h"

#include <QMainWindow>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace launchsmith {

// Widgets carry their names as object names: tests find them with findChild.
class TNewCocosPCForm : public QMainWindow, private TLauncherWindowView {
    Q_OBJECT
public:
    // Attaches itself to `app` and runs its start-up; detaches when it goes.
    explicit TNewCocosPCForm(TLaunchSmithCocosApp& app, QWidget* parent = nullptr);
    ~TNewCocosPCForm() override;

protected:
    // Unsaved launcher-tab or list-tab changes: save, discard or stay open.
    void closeEvent(QCloseEvent* event) override;

private:
    // What the application tells the window besides the panes.
    void CommandsChanged() override { SyncButtons(); }

    // Commands.
    void ButtonSaveInfoClick();
    void ButtonSaveUpgradeSettingsClick();
    void BitBtn1Click();
    void ButtonLaunchSmithClick();
    void ButtonBuildExtraOptClick();
    void ButtonSkinEditorClick();

    void BuildLauncherTab(QWidget* page);
    void BuildListTab(QWidget* page);
    void ShowPages();
    void ShowListTab();
    void ShowLauncherTab(const TSettingsPage& page);
    void ConnectHandlers();
    void SyncButtons();
    TSettingsPage ShownLauncherPage() const;
    TSettingsWidgets SettingsWidgets() const;
    TCocosListPage ShownListPage() const;
    TCocosWindow& Model() { return app_.Model(); }
    const TCocosWindow& Model() const { return app_.Model(); }

    TLaunchSmithCocosApp& app_;

    QTabWidget* PageControl = nullptr;
    QLineEdit* EditGameName = nullptr;
    QLineEdit* EditGameList1 = nullptr;
    QLineEdit* EditGameList2 = nullptr;
    QLineEdit* EditGateLoginKey = nullptr;
    QLineEdit* EditLoginJSkin = nullptr;
    QLineEdit* EditUpdateUrl = nullptr;
    QLabel* ImageIcon = nullptr;
    QCheckBox* CheckBoxWhiteList = nullptr;
    QCheckBox* CheckBoxRealnameAuth = nullptr;
    QComboBox* ComboBoxScreenMode = nullptr;
    QSpinBox* SpinEditScreenMinWidth = nullptr;
    QSpinBox* SpinEditScreenMaxWidth = nullptr;
    QSpinBox* SpinEditClientMaxCount = nullptr;
    QCheckBox* CheckBoxWindowMode = nullptr;
    QCheckBox* CheckBoxOpenDoor = nullptr;
    QCheckBox* CheckBoxSplashForm = nullptr;
    QCheckBox* CheckBoxDarkStartBtn = nullptr;
    QGroupBox* RzGroupBoxOpenCross = nullptr;
    QLineEdit* EditCrossServerHost = nullptr;
    QSpinBox* SpinEditCrossServerPort = nullptr;
    QLineEdit* EditCrossServerHost2 = nullptr;
    QSpinBox* SpinEditCrossServerPort2 = nullptr;
    QCheckBox* CheckBoxForceCross = nullptr;
    QPushButton* ButtonSkinEditor = nullptr;
    QPushButton* ButtonSaveInfo = nullptr;
    QPushButton* ButtonLaunchSmith = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* ButtonBuildExtraOpt = nullptr;

    QLineEdit* EditHome = nullptr;
    QLineEdit* EditNotIces = nullptr;
    QLineEdit* EditCustomerService = nullptr;
    QCheckBox* CheckBoxAutoRefresh = nullptr;
    QSpinBox* SpinEditRefreshTime = nullptr;
    QCheckBox* CheckBoxRefreshUpgrade = nullptr;
    QLineEdit* EditAutoSelection = nullptr;
    QCheckBox* CheckBoxStartupUpgrade = nullptr;
    QPushButton* ButtonSaveUpgradeSettings = nullptr;
    QPlainTextEdit* Memo2 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;

    QProgressBar* RzProgressStatus1 = nullptr;
    common::TElidedLabel* RzStatusPane1 = nullptr;
    QLabel* RzStatusPane3 = nullptr;
};

} // namespace launchsmith
