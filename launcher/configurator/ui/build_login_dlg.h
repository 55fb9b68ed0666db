#pragma once
// The launcher generator dialog: kernel choice, parts, two generate buttons, status bar; a thin
// view over TLauncherGeneration that forwards its buttons and draws from the generation's notices.
#include "launcher/configurator/build_login.h"

#include <QDialog>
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
    // A generation of its own, built from `deps`; the dialog supplies what `deps` leaves empty of
    // the carrier of download news and the output chooser.
    explicit TFormBuildLogin(TBuildLoginDeps deps, QWidget* parent = nullptr);
    // A view over a generation someone else owns; it must outlive the dialog.
    explicit TFormBuildLogin(TLauncherGeneration& generation, QWidget* parent = nullptr);
    ~TFormBuildLogin() override;

    void SetMakeNewLogin(bool on) { generation_->SetMakeNewLogin(on); }
    // Prepares the dialog (caption, parts, first refresh); Open() also shows it modally.
    void Prepare();
    void Open();
    TLauncherGeneration& Controller() { return *generation_; }

    QLabel* LabelBuildLoginVersion = nullptr;
    QComboBox* RzComboBox1 = nullptr;
    QPushButton* ButtonRefClient = nullptr;
    QLabel* LabelBuildClientBuild = nullptr;
    QPushButton* ButtonBuildLogin = nullptr;
    QPushButton* ButtonMakeUpdate = nullptr;
    std::array<QCheckBox*, 6> RzCheckGroupConfig {};
    QLabel* RzStatusPane1 = nullptr;
    QProgressBar* RzProgressStatus1 = nullptr;

    // Closing the dialog cancels what the generation has under way.
    void done(int result) override;

private:
    void Build();
    void Attach();
    void Redraw();
    void FillKernels();

    std::unique_ptr<TLauncherGeneration> owned_;
    TLauncherGeneration* generation_ = nullptr;
    bool filling_ = false; // the combo is refilled from the generation, not chosen by the operator
};

} // namespace launchsmith
