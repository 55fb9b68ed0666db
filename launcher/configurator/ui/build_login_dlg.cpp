#include "launcher/configurator/ui/build_login_dlg.h"

#include "launcher/configurator/ui/qt_text.h"
#include "common/ui/screen_fit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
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

TFormBuildLogin::TFormBuildLogin(TBuildLoginDeps deps, QWidget* parent) : QDialog(parent)
{
    deps.ShowStatus = [this](std::string_view s) {
        RzStatusPane1->setText(Q(s));
        RzStatusPane1->setToolTip(Q(s)); // the pane cuts a long text (an address)
    };
    deps.ShowProgress = [this](std::int64_t pos, std::int64_t total) {
        // The bar works in per mille so that totals beyond 2 GB still fit.
        RzProgressStatus1->setValue(total > 0 ? static_cast<int>(pos * 1000 / total) : 0);
    };
    deps.ShowMessage = [this](std::string_view text, std::string_view caption) {
        QMessageBox box(QMessageBox::Information, Q(caption), Q(text), QMessageBox::Ok, this);
        box.exec();
    };
    if (!deps.ChooseOutput) {
        deps.ChooseOutput =
            [this, dir = deps.State.GProgramDir](std::string_view name) -> std::optional<std::filesystem::path> {
            const QString file =
                QFileDialog::getSaveFileName(this, QString(), Q(dir) + Q(name), Q("游戏登录器 (*.exe)"));
            if (file.isEmpty())
                return std::nullopt;
            return std::filesystem::path(U(file));
        };
    }
    controller_ = std::make_unique<TBuildLoginController>(std::move(deps));

    setWindowTitle(Q(kGeneratorCaption));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(Q("内核选择"), this);
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel(Q("登陆器内核版本："), group), 0, 0);
    LabelBuildLoginVersion = new QLabel(QStringLiteral("1.0.0.0"), group);
    grid->addWidget(LabelBuildLoginVersion, 0, 1);
    grid->addWidget(new QLabel(Q("客户端内核版本："), group), 1, 0);
    RzComboBox1 = new QComboBox(group);
    grid->addWidget(RzComboBox1, 1, 1);
    ButtonRefClient = new QPushButton(Q("刷新"), group);
    grid->addWidget(ButtonRefClient, 1, 2);
    LabelBuildClientBuild = new QLabel(QStringLiteral("version.dat"), group);
    grid->addWidget(LabelBuildClientBuild, 2, 1);
    layout->addWidget(group);

    auto* parts = new QGroupBox(Q("生成配置包含"), this);
    auto* partsGrid = new QGridLayout(parts);
    for (std::size_t i = 0; i < RzCheckGroupConfig.size(); ++i) {
        RzCheckGroupConfig[i] = new QCheckBox(Q(kGeneratorParts[i]), parts);
        RzCheckGroupConfig[i]->setEnabled(false); // shown, not chosen here
        partsGrid->addWidget(RzCheckGroupConfig[i], 0, static_cast<int>(i));
    }
    layout->addWidget(parts);

    auto* buttons = new QHBoxLayout;
    ButtonBuildLogin = new QPushButton(Q("生成独立包登陆器[&Q]"), this);
    ButtonMakeUpdate = new QPushButton(Q("生成后台热更配置[&Q]"), this);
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
    RzProgressStatus1->setRange(0, 1000);
    status->addWidget(RzProgressStatus1);
    RzStatusPane1 = new QLabel(Q("准备就绪..."), status);
    status->addWidget(RzStatusPane1, 1);
    layout->addWidget(status);
    common::FitToScreen(this, {}, common::TWindowBorder::Sizeable);

    connect(ButtonRefClient, &QPushButton::clicked, this, [this] {
        controller_->Refresh();
        Sync();
    });
    connect(ButtonBuildLogin, &QPushButton::clicked, this, [this] { Generate(false); });
    connect(ButtonMakeUpdate, &QPushButton::clicked, this, [this] { Generate(true); });
    connect(RzComboBox1, &QComboBox::currentIndexChanged, this, [this](int i) { controller_->SelectedKernel = i; });
    Timer1.setInterval(10);
    connect(&Timer1, &QTimer::timeout, this, [this] {
        if (controller_->Timer2Enabled()) {
            controller_->Timer2();
            RzComboBox1->clear();
            for (const std::string& e : controller_->KernelEntries)
                RzComboBox1->addItem(Q(e));
            RzComboBox1->setCurrentIndex(controller_->SelectedKernel);
        }
        if (controller_->Timer3Enabled()) {
            controller_->Timer3();
            const int i = controller_->SelectedKernel;
            if (i >= 0 && i < RzComboBox1->count())
                RzComboBox1->setItemText(i, Q(controller_->KernelEntries[static_cast<std::size_t>(i)]));
        }
        controller_->Timer1();
        Sync();
    });
}

void TFormBuildLogin::Sync()
{
    const TBuildLoginController& c = *controller_;
    setWindowTitle(Q(c.Caption()));
    LabelBuildLoginVersion->setText(Q(c.BuildLoginVersion()));
    LabelBuildClientBuild->setText(Q(c.BuildClientBuild()));
    for (std::size_t i = 0; i < RzCheckGroupConfig.size(); ++i)
        RzCheckGroupConfig[i]->setChecked(c.CheckedParts[i]);
    const bool idle = c.GenerateEnabled();
    ButtonBuildLogin->setEnabled(idle);
    ButtonMakeUpdate->setEnabled(idle && c.MakeUpdateEnabled());
}

void TFormBuildLogin::Generate(bool makeUpdate)
{
    controller_->Generate(makeUpdate);
    Sync();
}

void TFormBuildLogin::Prepare()
{
    controller_->Open();
    Timer1.start();
    Sync();
}

void TFormBuildLogin::Open()
{
    Prepare();
    exec();
    Timer1.stop();
}

} // namespace launchsmith
