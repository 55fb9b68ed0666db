/*
 * Declares the settings dialog, a Qt view whose state lives in the TConfigDialogModel it owns; its
 * controls are public so callers and tests can reach them by field. Open must run before the
 * dialog is shown, and after an Accepted close the caller reads the result through Model().
 */
#pragma once
// The settings dialog "基本设置": a view over TConfigDialogModel.
#include "resource_server/config_dialog_model.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace microdepot {

class TFormConfig : public QDialog {
    Q_OBJECT
public:
    using TOpenViewer = std::function<void(const std::string& searchDir, const std::string& resourcesDir)>;

    TFormConfig(std::filesystem::path configFile, std::filesystem::path workDir, IPrompter& prompter,
                TOpenViewer openViewer, QWidget* parent = nullptr);

    // Copies the settings into the controls and marks the dialog saved (the caller shows it).
    void Open(const TServerConfig& config, common::FormValues read = {});
    TConfigDialogModel& Model() { return model_; }

    QLineEdit* EditTitle = nullptr;
    QSpinBox* EditMaxBandwidth = nullptr;
    QSpinBox* EditServerPort = nullptr;
    QSpinBox* EditServerPortCount = nullptr;
    QLineEdit* EditSearchDir = nullptr;
    QPushButton* ButtonSelectDir = nullptr;
    QLineEdit* EditWClientDir = nullptr;
    QLineEdit* EditWClientPass = nullptr;
    QCheckBox* CheckShowPass = nullptr;
    QPushButton* ButtonSave = nullptr;
    QPushButton* Button7 = nullptr;

private:
    void ShowFields();
    void Modified();
    void SaveClicked();
    void ViewerClicked();
    void SelectDirClicked();

    TConfigDialogModel model_;
    TOpenViewer openViewer_;
    // This is true only while the code writes into the controls itself.
    bool filling_ = false;
};

} // namespace microdepot
