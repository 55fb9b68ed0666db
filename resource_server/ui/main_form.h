#pragma once
// The server window: menu, log memo and five-panel status bar, a view over TServerController.
// Changes are posted to it (at most a few a second) and it runs the controller's Update then; its
// one timer is armed only while something is due later, so an idle window arms none.
#include "resource_server/prompter.h"
#include "resource_server/server_controller.h"

#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>

class QAction;
class QDialog;
class QPlainTextEdit;
class QTimer;

namespace common {
class TElidedLabel;
}

namespace microdepot {

class TIPAddrFilter;
class TfrmPacketRule;

class TMainForm : public QMainWindow, public IServerView {
    Q_OBJECT
public:
    // `filter` backs the security window (none: the menu item does nothing) and is the service's
    // block lists: read at start-up and at each start of the service, edits left unwritten written
    // at a stop and at the close, its log lines in the memo. `prompter` answers the dialogs' boxes (none: Qt's boxes).
    TMainForm(TServerDeps deps, TIPAddrFilter* filter = nullptr, std::shared_ptr<IPrompter> prompter = nullptr,
              QWidget* parent = nullptr);
    ~TMainForm() override;

    // The create handler's work.
    void Start();
    TServerController& Controller() { return *controller_; }

    // How dialogs are shown modally; tests put their own in so nothing waits.
    std::function<void(QDialog&)> ShowModal;

    // IServerView
    void SetTitle(const std::string& title) override;
    void SetPanel(int index, const std::string& text) override;
    void AppendLog(const std::vector<std::string>& lines) override;
    void ClearLog() override;

    QAction* N5 = nullptr; // 启动服务
    QAction* N6 = nullptr; // 停止服务
    QAction* N8 = nullptr; // 卸载微端资源
    QAction* N9 = nullptr; // 加载微端资源
    QAction* N11 = nullptr; // 退出
    QAction* N4 = nullptr; // 基本设置(&B)
    QAction* S1 = nullptr; // 安全过滤(&S)
    QAction* N13 = nullptr; // 查看资源(&V)
    QAction* N12 = nullptr; // 关于
    QPlainTextEdit* MemoLog = nullptr;
    // Each cuts a text too long for it with "…" and keeps the whole in its tooltip.
    std::array<common::TElidedLabel*, kPanelCount> Panels {};
    QTimer* Timer1 = nullptr; // single shot, armed for the controller's next due update

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OpenSettings();
    void OpenSecurity();
    void OpenViewer(const std::string& searchDir, const std::string& resourcesDir, QPoint at);
    // The controller's update, then the timer for the next one (or none).
    void Work();

    std::shared_ptr<IPrompter> prompter_;
    TIPAddrFilter* filter_;
    std::unique_ptr<TServerController> controller_;
    TfrmPacketRule* packetRule_ = nullptr;
};

} // namespace microdepot
