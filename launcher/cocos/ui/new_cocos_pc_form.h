#pragma once
// The Cocos configurator's main window: the launcher tab, the SDK back-end tab with the setup
// cipher text, the format tab and the status bar; a thin view over TCocosWindow.
#include "launcher/cocos/cocos_window.h"
#include "launcher/configurator/ui/qt_cross_socket.h"
#include "launcher/configurator/ui/qt_prompter.h"
#include "launcher/configurator/ui/settings_widgets.h"

#include <QMainWindow>
#include <QTimer>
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

class TNewCocosPCForm : public QMainWindow {
    Q_OBJECT
public:
    // `prompter`: message boxes (tests pass a scripted one); null shows real boxes.
    TNewCocosPCForm(MakerState& state, IPrompter* prompter = nullptr, QWidget* parent = nullptr);
    ~TNewCocosPCForm() override;

    TCocosWindow& Model() { return *model_; }
    TLauncherSession& Session() { return *session_; }
    TQtCrossSocket& CrossClientSocket() { return *socket_; }

    void ButtonSaveInfoClick();
    void ButtonSaveUpgradeSettingsClick();
    void BitBtn1Click();
    void ButtonLaunchSmithClick();
    void ButtonBuildExtraOptClick();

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
    QLabel* RzStatusPane1 = nullptr;
    QLabel* RzStatusPane3 = nullptr;

protected:
    // Unsaved launcher-tab or list-tab changes: save, discard or stay open.
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildLauncherTab(QWidget* page);
    void BuildListTab(QWidget* page);
    void ShowPages();
    void ConnectHandlers();
    void SyncButtons();
    TSettingsPage ShownLauncherPage() const;
    TSettingsWidgets SettingsWidgets() const;
    TCocosListPage ShownListPage() const;

    MakerState& state_;
    std::unique_ptr<TQtPrompter> ownPrompter_;
    IPrompter* prompter_;
    TQtCrossSocket* socket_ = nullptr;
    std::unique_ptr<TLauncherSession> session_;
    std::unique_ptr<TCocosWindow> model_;
    QTimer tickTimer_;
};

} // namespace launchsmith
