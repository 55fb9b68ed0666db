#pragma once
// The file rules dialog: the packages with their passwords and states, and the WZL, map and sound
// lists, over TFileRules.
#include "launcher/configurator/file_rules.h"
#include "launcher/configurator/prompter.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTabWidget;

namespace launchsmith {

class TFrmFileRulesDlg : public QDialog {
    Q_OBJECT
public:
    TFrmFileRulesDlg(TMakerState& state, IPrompter& prompter, QWidget* parent = nullptr);

    TFileRules& Rules() { return rules_; }
    // Prepares the lists and the grid; Open() then shows the dialog modally.
    void Prepare();
    void Open();

    void ButtonLoadFileClick();
    void ButtonSaveClick();

    QTabWidget* PageControl = nullptr;
    QTableWidget* StringGridPak = nullptr;
    QPlainTextEdit* MemoWzl = nullptr;
    QPlainTextEdit* MemoResources_Map = nullptr;
    QPlainTextEdit* MemoResources_Wav = nullptr;
    QPushButton* ButtonLoadFile = nullptr;
    QPushButton* ButtonSave = nullptr;

private:
    void RefViewList();
    void CellChanged(int row, int column);
    TAskYesNo Asker();

    TFileRules rules_;
    TMakerState& state_;
    IPrompter& prompter_;
    bool filling_ = false;
};

} // namespace launchsmith
