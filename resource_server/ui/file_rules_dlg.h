#pragma once
// The resource list viewer "客户端按照以下文件读取": read-only view over TResourceViewerModel.
#include "resource_server/resource_viewer_model.h"

#include <QDialog>

class QCheckBox;
class QPlainTextEdit;
class QTableWidget;
class QTabWidget;

namespace microdepot {

class TFrmFileRulesDlg : public QDialog {
    Q_OBJECT
public:
    TFrmFileRulesDlg(TResourceLists lists, std::filesystem::path baseDir, QWidget* parent = nullptr);

    // Defaults for empty folders, then fills the grid and the memos (the caller shows it).
    void Open(const std::string& searchDir, const std::string& resourcesDir, const std::filesystem::path& programDir);
    void RefViewList();
    TResourceViewerModel& Model() { return model_; }

    QTabWidget* Pages = nullptr;
    QPlainTextEdit* MemoWzl = nullptr;
    QTableWidget* StringGridPak = nullptr;
    QPlainTextEdit* MemoResources_Data = nullptr;
    QPlainTextEdit* MemoResources_Map = nullptr;
    QPlainTextEdit* MemoResources_Wav = nullptr;
    QCheckBox* CheckShowPass = nullptr;

private:
    void ShowPasswords(bool on);

    TResourceViewerModel model_;
};

} // namespace microdepot
