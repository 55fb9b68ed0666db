#pragma once
// The table tool dialog "表格集成工具": the data folder, the run of "生成PC表格" with its log, the
// sensitive-word file and the client-files dialog. A view over TCfgTool. The run's export works on
// a thread of its own, so the window answers while readers run; its log lines come back through
// the window's event queue. Closing the dialog stops the run.
#include "launcher/tables/cfg_tool.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace launchsmith {

class TFrmWriteClientFiles;

class TCfgToolDlg : public QDialog {
    Q_OBJECT
public:
    // FormCreate: the data folder of Config.ini, the default word-list name, an empty log.
    explicit TCfgToolDlg(TMakerState& state, QWidget* parent = nullptr);
    // Stops a run still going and waits for its thread.
    ~TCfgToolDlg() override;

    void RzButtonEdit1ButtonClick();
    void Button1Click();
    void Button2Click();

    // True from the click of "生成PC表格" until the run's last log line is shown.
    bool Running() const { return runThread_.joinable(); }
    // How workbooks are read (tests put in a reader of their own).
    void SetReaderOptions(TXlsReaderOptions options) { tool_.SetReaderOptions(std::move(options)); }
    // Closing stops the run: the reader it waits for is ended, the tables written so far stay.
    void done(int result) override;

    // The folder dialog; nothing when cancelled. Tests put their own in.
    std::function<std::optional<std::string>(const std::string& title, const std::string& start)> ChooseFolder;
    // A message box.
    std::function<void(const std::string& text, std::string_view caption)> Message;
    // Shows the client-files dialog modally (it is set up and opened; tests answer it instead).
    std::function<void(TFrmWriteClientFiles& dialog)> OpenClientFiles;

    QLabel* Label1 = nullptr;
    QLineEdit* RzButtonEdit1 = nullptr;
    QToolButton* RzButtonEdit1Button = nullptr;
    QPushButton* Button1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* RzEdit1 = nullptr;
    QPushButton* Button2 = nullptr;

private:
    // On the window's thread when the export has ended: the settings and the last line after a run
    // that was not stopped.
    void RunEnded(unsigned run);
    void StopRun();
    // A log line from any thread; shown in order on the window's thread.
    void PostLine(const std::string& line);

    TMakerState& state_;
    TCfgTool tool_;
    std::thread runThread_;
    std::shared_ptr<TStopSignal> stop_;
    bool exported_ = false; // the export ran to its end; written by the run's thread before it ends
    unsigned run_ = 0; // counts runs, so that the end of a stopped one cannot end the next
};

} // namespace launchsmith
