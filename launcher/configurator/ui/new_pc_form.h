#pragma once
// The configurator's main window: six pages and the status bar over LaunchSmith's application object
// (its TNewPCModel and TGameListEditor), and the commands that open the other windows.
#include "launcher/configurator/launch_smith_app.h"
#include "launcher/configurator/ui/launcher_window_view.h"
#include "launcher/configurator/ui/settings_widgets.h"

#include <QMainWindow>
#include <array>
#include <cstdint>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace launchsmith {

// Widgets carry their names as object names: tests find them with findChild.
class TNewPCForm : public QMainWindow, private TLauncherWindowView {
    Q_OBJECT
public:
    // Attaches itself to `app` and runs its start-up; detaches when it goes.
    explicit TNewPCForm(TLaunchSmithApp& app, QWidget* parent = nullptr);
    ~TNewPCForm() override;

    // A colour chosen in box `index` (0 group, 1 default, 2 selected), as 0x00BBGGRR.
    void SetTreeColor(int index, std::uint32_t bgr);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Unsaved settings or list changes: save, discard or stay open.
    void closeEvent(QCloseEvent* event) override;

private:
    // What the application tells the window besides the panes.
    void CommandsChanged() override { SyncButtons(); }

    // Commands.
    void ButtonSaveInfoClick();
    void ButtonSaveGameListClick();
    void ButtonFileRulesClick();
    void ButtonGameConfigClick();
    void ButtonSkinEditorClick();
    void ButtonIncludeEnvirDataClick();
    void ButtonLaunchSmithClick();
    void ButtonBuildExtraOptClick();
    void ButtonGUIEditorClick();
    void ButtonCryptGameListClick();
    void ShowDroppedFileMd5(const std::vector<std::filesystem::path>& files);

    QWidget* BuildSettingsPage();
    QWidget* BuildSdkPage();
    QWidget* BuildListPage();
    QWidget* BuildPatchPage();
    void ShowModel();
    // Page 0 from the model.
    void ShowSettingsPage();
    void ReadSettingsPage();
    TSettingsWidgets SettingsWidgets() const;
    void ReadListForms();
    void ShowListForms();
    void RebuildTree();
    void ShowTreeColors();
    void ShowPatchRows();
    void SyncButtons();
    void Inform(std::string_view text);
    void ImageIconClick();
    void ListControlChanged();
    void Memo2DblClick();
    void LoadIcon();
    IPrompter& Prompter() { return app_.Prompter(); }
    TNewPCModel& Model() { return app_.Model(); }
    TMakerState& State() { return app_.State(); }

    TLaunchSmithApp& app_;
    bool showing_ = false; // controls are being filled: no change handlers
    bool listKeyPlain_ = false;

    QTabWidget* PageControl = nullptr;
    // Page 0.
    QLineEdit* EditGameName = nullptr;
    QLineEdit* EditGameList1 = nullptr;
    QLineEdit* EditGameList2 = nullptr;
    QLineEdit* EditGateLoginKey = nullptr;
    QLineEdit* EditHomeHost = nullptr; // plain set-up only
    QLineEdit* EditGameId = nullptr; // plain set-up only
    QLineEdit* EditStartDate = nullptr; // plain set-up only
    QLineEdit* EditLoginJSkin = nullptr;
    QLineEdit* EditUpdateUrl = nullptr;
    QLineEdit* EditResourcesDir = nullptr;
    QLineEdit* EditGameUIPack = nullptr;
    QLineEdit* EditWClientPass = nullptr;
    QLineEdit* EditClientExpendFlag = nullptr;
    QComboBox* ComboBoxScreenMode = nullptr;
    QSpinBox* SpinEditScreenMinWidth = nullptr;
    QSpinBox* SpinEditScreenMaxWidth = nullptr;
    QSpinBox* SpinEditClientMaxCount = nullptr;
    std::array<QCheckBox*, 4> StartupChecks {}; // window mode, open door, splash, dark start
    QCheckBox* CheckBoxAccount = nullptr;
    QCheckBox* CheckBoxPassWord = nullptr;
    QCheckBox* CheckBoxMiBao = nullptr;
    QCheckBox* CheckBoxRealnameAuth = nullptr;
    QCheckBox* CheckBoxWhiteList = nullptr;
    QGroupBox* RzGroupBoxOpenCross = nullptr;
    QCheckBox* CheckBoxForceCross = nullptr;
    QLineEdit* EditCrossServerHost = nullptr;
    QSpinBox* SpinEditCrossServerPort = nullptr;
    QLineEdit* EditCrossServerHost2 = nullptr;
    QSpinBox* SpinEditCrossServerPort2 = nullptr;
    QLabel* ImageIcon = nullptr;
    QPushButton* ButtonSaveInfo = nullptr;
    QPushButton* ButtonFileRules = nullptr;
    QPushButton* ButtonSkinEditor = nullptr;
    QPushButton* ButtonGameConfig = nullptr;
    QPushButton* ButtonIncludeEnvirData = nullptr;
    QPushButton* ButtonLaunchSmith = nullptr;
    QPushButton* ButtonBuildExtraOpt = nullptr;
    QPushButton* ButtonGUIEditor = nullptr;
    QPushButton* ButtonCrossSync = nullptr;
    // Page 1.
    QLineEdit* EditHome = nullptr;
    QLineEdit* EditNotIces = nullptr;
    QLineEdit* EditCustomerService = nullptr;
    QCheckBox* CheckBoxAutoRefresh = nullptr;
    QSpinBox* SpinEditRefreshTime = nullptr;
    QCheckBox* CheckBoxRefreshUpgrade = nullptr;
    QLineEdit* EditAutoSelection = nullptr;
    QCheckBox* CheckBoxStartupUpgrade = nullptr;
    QPlainTextEdit* Memo3 = nullptr;
    QPlainTextEdit* Memo2 = nullptr;
    QPushButton* ButtonSaveUpgradeSettings = nullptr;
    // Page 2.
    QTreeWidget* TreeView1 = nullptr;
    QLineEdit* EditGroupName = nullptr;
    QLineEdit* EditGroupNameBak = nullptr;
    QCheckBox* CheckBoxExpand = nullptr;
    QLineEdit* EditShowName = nullptr;
    QLineEdit* EditServerName = nullptr;
    QLineEdit* EditServerAddr = nullptr;
    QLineEdit* EditServerPort = nullptr;
    QLineEdit* EditWClientUrl = nullptr;
    QPlainTextEdit* Memo4 = nullptr;
    // The tree's colours: group, default and selected ("分组颜色：", "默认颜色：", "选中颜色：").
    std::array<QPushButton*, 3> ColorBoxes {};
    QPushButton* ButtonSaveGameList = nullptr;
    // Page 3.
    QTableWidget* ListViewUpgrade = nullptr;
    QComboBox* ComboBoxDownType = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QLineEdit* EditDownName = nullptr;
    QLineEdit* EditDownMD5 = nullptr;
    QLineEdit* EditDownUrl = nullptr;
    // Page 4 and 5.
    QPlainTextEdit* MemoFormat = nullptr;
    QPlainTextEdit* MemoMd5 = nullptr;
    QPushButton* ButtonCryptGameList = nullptr;
    // Status bar.
    QLabel* StatusPaneProgress = nullptr;
    QProgressBar* ProgressBar = nullptr;
    common::TElidedLabel* StatusPane = nullptr;
    QLabel* LatencyPane = nullptr;
    QPushButton* StopDownloadButton = nullptr; // "停止下载", while a download runs
};

} // namespace launchsmith
