#pragma once
// The table tool dialog "表格集成工具": the data folder, the run of "生成PC表格" with its log, the
// sensitive-word file and the client-files dialog. A view over TCfgTool.
#include "launcher/tables/cfg_tool.h"

#include <QDialog>
#include <functional>
#include <optional>
#include <string>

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
    explicit TCfgToolDlg(MakerState& state, QWidget* parent = nullptr);

    void RzButtonEdit1ButtonClick();
    void Button1Click();
    void Button2Click();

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
    MakerState& state_;
    TCfgTool tool_;
};

} // namespace launchsmith
