#pragma once
// The launcher generator dialog: kernel choice, parts, two generate buttons, status bar; a thin
// view over TBuildLoginController with its three timers.
#include "launcher/configurator/build_login.h"

#include <QDialog>
#include <QTimer>
#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace launchsmith {

class TFormBuildLogin : public QDialog {
    Q_OBJECT
public:
    // `deps` without its status, progress and message callbacks: the dialog fills those in.
    explicit TFormBuildLogin(TBuildLoginDeps deps, QWidget* parent = nullptr);

    void SetMakeNewLogin(bool on) { controller_->MakeNewLogin = on; }
    // Prepares the dialog (caption, parts, first refresh); Open() also shows it modally.
    void Prepare();
    void Open();
    TBuildLoginController& Controller() { return *controller_; }

    QLabel* LabelBuildLoginVersion = nullptr;
    QComboBox* RzComboBox1 = nullptr;
    QPushButton* ButtonRefClient = nullptr;
    QLabel* LabelBuildClientBuild = nullptr;
    QPushButton* ButtonBuildLogin = nullptr;
    QPushButton* ButtonMakeUpdate = nullptr;
    std::array<QCheckBox*, 6> RzCheckGroupConfig {};
    QLabel* RzStatusPane1 = nullptr;
    QProgressBar* RzProgressStatus1 = nullptr;
    QTimer Timer1;

private:
    void Sync();
    void Generate(bool makeUpdate);

    std::unique_ptr<TBuildLoginController> controller_;
};

} // namespace launchsmith
