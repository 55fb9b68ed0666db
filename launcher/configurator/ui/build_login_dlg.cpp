/*
 * Builds the generator dialog's widgets and wires it both ways to a TLauncherGeneration. Its
 * buttons and the kernel combo forward to the generation, and the generation calls back through
 * the view methods (state, kernel list, status, progress, messages), which redraw from the
 * generation's getters. The constructor builds the widgets before attaching, and the destructor
 * detaches, so the generation holds this view only while its widgets exist. Prepare opens the
 * generation and draws it, Open adds a modal exec, and done cancels whatever is under way on every
 * way out.
 */
#include "launcher/configurator/ui/build_login_dlg.h"

#include "common/ui/elided_label.h"
#include "common/ui/qt_boxes.h"
#include "common/ui/screen_fit.h"
#include "launcher/configurator/ui/download_bar.h"
#include "launcher/configurator/ui/kernel_list_model.h"
#include "launcher/configurator/ui/qt_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace launchsmith {

TFormBuildLogin::TFormBuildLogin(TLauncherGeneration& generation, QWidget* parent)
    : QDialog(parent), generation_(generation)
{
    // Build must run before Attach, because once the generation holds this view its callbacks draw
    // into these widgets.
    Build();
    Attach();
}

TFormBuildLogin::~TFormBuildLogin()
{
    // Detaching here keeps the generation from calling into a destroyed dialog.
    generation_.Attach(nullptr);
}

void TFormBuildLogin::Build()
{
    setWindowTitle(Q(kGeneratorCaption));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(Q("内核选择"), this);
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel(Q("登陆器内核版本："), group), 0, 0);
    // The update server's words: cut to the room there is, never widening the dialog.
    LabelBuildLoginVersion = new common::TElidedLabel(QStringLiteral("1.0.0.0"), group);
    LabelBuildLoginVersion->setObjectName("LabelBuildLoginVersion");
    grid->addWidget(LabelBuildLoginVersion, 0, 1);
    grid->addWidget(new QLabel(Q("客户端内核版本："), group), 1, 0);
    RzComboBox1 = new QComboBox(group);
    RzComboBox1->setObjectName("RzComboBox1");
    kernels_ = new TKernelListModel(RzComboBox1, RzComboBox1);
    RzComboBox1->setModel(kernels_);
    grid->addWidget(RzComboBox1, 1, 1);
    grid->setColumnStretch(1, 1); // the kernel list takes the room there is, so its names show whole
    ButtonRefClient = new QPushButton(Q("刷新"), group);
    ButtonRefClient->setObjectName("ButtonRefClient");
    grid->addWidget(ButtonRefClient, 1, 2);
    LabelBuildClientBuild = new common::TElidedLabel(QStringLiteral("version.dat"), group);
    LabelBuildClientBuild->setObjectName("LabelBuildClientBuild");
    grid->addWidget(LabelBuildClientBuild, 2, 1);
    layout->addWidget(group);

    auto* parts = new QGroupBox(Q("生成配置包含"), this);
    auto* partsGrid = new QGridLayout(parts);
    // There is one box per array slot, captioned from kGeneratorParts at the same index; Redraw
    // ticks slot i from CheckedParts()[i].
    for (std::size_t i = 0; i < RzCheckGroupConfig.size(); ++i) {
        RzCheckGroupConfig[i] = new QCheckBox(Q(kGeneratorParts[i]), parts);
        RzCheckGroupConfig[i]->setObjectName(QStringLiteral("RzCheckGroupConfig%1").arg(i));
        RzCheckGroupConfig[i]->setEnabled(false); // shown, not chosen here
        partsGrid->addWidget(RzCheckGroupConfig[i], 0, static_cast<int>(i));
    }
    layout->addWidget(parts);

    auto* buttons = new QHBoxLayout;
    ButtonBuildLogin = new QPushButton(Q("生成独立包登陆器[&Q]"), this);
    ButtonBuildLogin->setObjectName("ButtonBuildLogin");
    ButtonMakeUpdate = new QPushButton(Q("生成后台热更配置[&Q]"), this);
    ButtonMakeUpdate->setObjectName("ButtonMakeUpdate");
    // Both generate buttons start disabled, and Redraw enables them from the generation's state.
    ButtonBuildLogin->setEnabled(false);
    ButtonMakeUpdate->setEnabled(false);
    buttons->addWidget(ButtonBuildLogin);
    buttons->addWidget(ButtonMakeUpdate);
    layout->addLayout(buttons);

    auto* status = new QStatusBar(this);
    auto* progressPane = new QLabel(Q("进度"), status);
    progressPane->setAlignment(Qt::AlignCenter);
    status->addWidget(progressPane);
    RzProgressStatus1 = new QProgressBar(status);
    RzProgressStatus1->setObjectName("RzProgressStatus1");
    // The fine range works with ShowBarShare, which maps position of total onto 0..1000, so 3 of 4
    // shows as 750.
    RzProgressStatus1->setRange(0, 1000);
    status->addWidget(RzProgressStatus1);
    RzStatusPane1 = new common::TElidedLabel(Q("准备就绪..."), status); // a long status never widens the dialog
    RzStatusPane1->setObjectName("RzStatusPane1");
    status->addWidget(RzStatusPane1, 1);
    layout->addWidget(status);
    common::FitToScreen(this, {}, common::TWindowBorder::Sizeable);

    connect(ButtonRefClient, &QPushButton::clicked, this, [this] { generation_.Refresh(); });
    connect(ButtonBuildLogin, &QPushButton::clicked, this, [this] { generation_.Generate(false); });
    connect(ButtonMakeUpdate, &QPushButton::clicked, this, [this] { generation_.Generate(true); });
    // FillKernels sets the index itself, which also fires this signal. While filling_ is set, that
    // index is not sent back to the generation as the operator's choice, but the tooltip still
    // follows it.
    connect(RzComboBox1, &QComboBox::currentIndexChanged, this, [this](int i) {
        ShowKernelTip();
        if (!filling_)
            generation_.SelectKernel(i);
    });
}

void TFormBuildLogin::Attach()
{
    generation_.Attach(this);
}

void TFormBuildLogin::StateChanged(TGenerationState)
{
    Redraw();
}

void TFormBuildLogin::KernelsChanged()
{
    FillKernels();
}

void TFormBuildLogin::ShowProgress(std::int64_t position, std::int64_t total)
{
    ShowBarShare(*RzProgressStatus1, position, total);
}

void TFormBuildLogin::Message(std::string_view text, std::string_view caption)
{
    common::ButtonBox(this, common::TMessageIcon::Information, caption, text, QMessageBox::Ok);
}

void TFormBuildLogin::ShowStatus(std::string_view text)
{
    RzStatusPane1->SetStatus(Q(text));
}

void TFormBuildLogin::Redraw()
{
    const TLauncherGeneration& g = generation_;
    setWindowTitle(Q(g.Caption()));
    LabelBuildLoginVersion->SetStatus(Q(g.BuildLoginVersion()));
    LabelBuildClientBuild->SetStatus(Q(g.BuildClientBuild()));
    for (std::size_t i = 0; i < RzCheckGroupConfig.size(); ++i)
        RzCheckGroupConfig[i]->setChecked(g.CheckedParts()[i]);
    // Neither generate button is usable unless the generation allows generating, and the
    // hot-update one also needs MakeUpdateEnabled.
    const bool idle = g.GenerateEnabled();
    ButtonBuildLogin->setEnabled(idle);
    ButtonMakeUpdate->setEnabled(idle && g.MakeUpdateEnabled());
    ButtonRefClient->setEnabled(g.RefreshEnabled());
}

void TFormBuildLogin::FillKernels()
{
    // The model refill and setCurrentIndex can both emit currentIndexChanged, so filling_ is
    // cleared only after both have run.
    filling_ = true;
    kernels_->SetEntries(generation_.KernelEntries());
    RzComboBox1->setCurrentIndex(generation_.SelectedKernel());
    filling_ = false;
    // This is called again because the index may not have changed, so no signal fired, while the
    // words at that index may have.
    ShowKernelTip();
}

void TFormBuildLogin::ShowKernelTip()
{
    // The chosen entry's tooltip; the open list's items fit theirs when they are pointed at.
    RzComboBox1->setToolTip(kernels_->Tip(RzComboBox1->currentIndex()));
}

void TFormBuildLogin::Prepare()
{
    // Redraw reads the generation only after Open, so the first drawing shows the opened state.
    generation_.Open();
    Redraw();
}

void TFormBuildLogin::Open()
{
    Prepare();
    exec();
}

void TFormBuildLogin::done(int result)
{
    // Every close (OK, Esc, the title bar) passes through done, so the generation is cancelled
    // before the modal loop ends.
    generation_.Cancel();
    QDialog::done(result);
}

} // namespace launchsmith
