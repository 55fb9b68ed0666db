#pragma once
// The client-files dialog "集成特殊文件": which client text files of the Envir folder the table tool
// integrates; picking any file through the buttons of the first four edits makes its folder the
// Envir folder. A view over TClientFiles.
#include "launcher/tables/client_files.h"

#include <QDialog>
#include <array>
#include <functional>
#include <optional>
#include <string>

class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace launchsmith {

class TFrmWriteClientFiles : public QDialog {
    Q_OBJECT
public:
    explicit TFrmWriteClientFiles(TMakerState& state, QWidget* parent = nullptr);

    // Sets the file dialog's start folder, refreshes the edits and shows the dialog modally.
    void Open();
    // Fills the edits with Tag 1 to 4 with the Envir folder and their file names.
    void RefViewList();
    // The button of edits 1 to 4.
    void RzButtonEdit1ButtonClick();

    // The file-open dialog (OpenDialog1): the chosen file, nothing when cancelled. Tests put their own in.
    std::function<std::optional<std::string>(const std::string& initialDir)> ChooseFile;
    // How the dialog is shown modally.
    std::function<void(QDialog&)> ShowModal;
    // A message box.
    std::function<void(const std::string& text, std::string_view caption)> Message;

    const std::string& InitialDir() const { return initialDir_; }

    QGroupBox* GroupBox1 = nullptr;
    std::array<QLineEdit*, 7> RzButtonEdits {}; // RzButtonEdit1 .. RzButtonEdit7, Tag 1 .. 7
    std::array<QToolButton*, 7> RzButtonEditButtons {};
    QLabel* Label7 = nullptr;

private:
    TClientFiles files_;
    std::string initialDir_; // OpenDialog1's start folder
};

} // namespace launchsmith
