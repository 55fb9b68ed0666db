#pragma once
// The launcher generator dialog: kernel choice, parts, two generate buttons, status bar; a thin
// view over TLauncherGeneration that forwards its buttons and draws what the generation tells it.
#include "launcher/configurator/launcher_generation.h"

#include <QDialog>
#include <array>
#include <cstdint>
#include <string_view>

class QCheckBox;
class QComboBox;
class QProgressBar;
class QPushButton;

namespace common {
class TElidedLabel;
}

namespace launchsmith {

class TKernelListModel;

class TFormBuildLogin : public QDialog, private IGenerationView {
    Q_OBJECT
public:
    // A view over a generation someone else owns (the application object); it must outlive the
    // dialog. Its widgets carry their member names as object names.
    explicit TFormBuildLogin(TLauncherGeneration& generation, QWidget* parent = nullptr);
    ~TFormBuildLogin() override;

    // Opens the generation (caption, parts, first refresh) and draws it; Open() also shows the
    // dialog modally.
    void Prepare();
    void Open();

    // Closing the dialog cancels what the generation has under way.
    void done(int result) override;

private:
    void Build();
    void Attach();
    void Redraw();
    void FillKernels();
    // The chosen kernel's whole entry as the list's tooltip.
    void ShowKernelTip();
    // What the generation tells.
    void StateChanged(TGenerationState state) override;
    void KernelsChanged() override;
    void ShowStatus(std::string_view text) override;
    void ShowProgress(std::int64_t position, std::int64_t total) override;
    void Message(std::string_view text, std::string_view caption) override;

    TLauncherGeneration& generation_;
    bool filling_ = false; // the combo is refilled from the generation, not chosen by the operator

    common::TElidedLabel* LabelBuildLoginVersion = nullptr;
    QComboBox* RzComboBox1 = nullptr;
    TKernelListModel* kernels_ = nullptr; // RzComboBox1's rows
    QPushButton* ButtonRefClient = nullptr;
    common::TElidedLabel* LabelBuildClientBuild = nullptr;
    QPushButton* ButtonBuildLogin = nullptr;
    QPushButton* ButtonMakeUpdate = nullptr;
    std::array<QCheckBox*, 6> RzCheckGroupConfig {};
    common::TElidedLabel* RzStatusPane1 = nullptr;
    QProgressBar* RzProgressStatus1 = nullptr;
};

} // namespace launchsmith
