/*
 * Lays out the settings window, then drives TGuiConfigController from its buttons. The controller
 * is not made in the constructor: the first showEvent refills the edits and starts a one-second
 * single-shot timer, and Timer1Timer then makes the controller, loads or writes the start
 * version's layout and hides the wait panel. Until that succeeds controller_ stays null, and the
 * handlers that use it check it first. Every message goes through Info, which skips empty texts.
 */
#include "designer/editor/ui/gui_config_form.h"

#include "common/ui/plain_tip.h"
#include "designer/editor/ui/main_form.h"
#include "designer/widgets/widget_log.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

namespace uiforge {

namespace {

constexpr int kStartDelayMs = 1000;

QString Qs(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

std::string Text(const QLineEdit* edit)
{
    return edit->text().toStdString();
}

} // namespace

TfrmGUIConfig::TfrmGUIConfig(TDesignerApp& app, TMainForm& designer, TDesignerSettings& settings,
                             std::filesystem::path programFolder, std::filesystem::path configFolder,
                             TDesignerPrompter prompter, QWidget* parent)
    : QWidget(parent),
      settings_(settings),
      app_(app),
      designer_(designer),
      programFolder_(std::move(programFolder)),
      configFolder_(std::move(configFolder)),
      prompter_(std::move(prompter))
{
    setWindowTitle(QString::fromUtf8("客户端界面编辑器设置"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // The default shows the designer application-modal, so the settings window takes no input
    // while it is open; raise brings it to the front.
    ShowDesigner = [](TMainForm& designer) {
        designer.setWindowModality(Qt::ApplicationModal);
        designer.show();
        designer.raise();
    };

    auto* outer = new QVBoxLayout(this);
    auto* folders = new QGridLayout();
    outer->addLayout(folders);
    folders->addWidget(new QLabel(QString::fromUtf8("岚岐根目录："), this), 0, 0);
    edtVelDir = new QLineEdit(this);
    folders->addWidget(edtVelDir, 0, 1);
    btnVelDir = new QPushButton("...", this);
    btnVelDir->setFixedWidth(28);
    folders->addWidget(btnVelDir, 0, 2);
    folders->addWidget(new QLabel(QString::fromUtf8("自定义素材目录："), this), 0, 3);
    edtResourcesDir = new QLineEdit(this);
    folders->addWidget(edtResourcesDir, 0, 4);

    auto* packages = new QGroupBox(QString::fromUtf8("自定义UI素材读取配置"), this);
    auto* grid = new QGridLayout(packages);
    // One package takes four grid cells starting at column*4: its label, the name edit, the
    // password label and the password edit.
    auto addPackage = [&](int row, int column, const QString& label, QLineEdit*& name, QLineEdit*& password) {
        grid->addWidget(new QLabel(label, packages), row, column * 4);
        name = new QLineEdit(packages);
        grid->addWidget(name, row, column * 4 + 1);
        grid->addWidget(new QLabel(QString::fromUtf8("密码"), packages), row, column * 4 + 2);
        password = new QLineEdit(packages);
        grid->addWidget(password, row, column * 4 + 3);
    };
    addPackage(0, 0, "NewopUI.JPK", edtNewUI, edtNewUIPW);
    // The first package's name can be seen but not typed; its password stays editable.
    edtNewUI->setReadOnly(true);
    // The five packages fill the cells down, then across, three rows to a column: i=0 goes to row
    // 1, column 0, under NewopUI.JPK; i=2 goes to row 0, column 1, grid columns 4 to 7; i=4 goes
    // to row 2, column 1.
    for (int i = 0; i < 5; ++i)
        addPackage((i + 1) % 3, (i + 1) / 3, QString("NewUI%1.JPK").arg(i + 1), edtUI[std::size_t(i)],
                   edtUIPW[std::size_t(i)]);
    outer->addWidget(packages);

    auto* layoutGroup = new QGroupBox(QString::fromUtf8("客户端界面编辑"), this);
    auto* row = new QHBoxLayout(layoutGroup);
    row->addWidget(new QLabel(QString::fromUtf8("发布或自定义UI基础版本："), layoutGroup));
    cbbClientVersion = new QComboBox(layoutGroup);
    cbbClientVersion->setEnabled(false); // chosen by the program, not the user
    row->addWidget(cbbClientVersion);
    btnGuiEdit = new QPushButton(QString::fromUtf8("打开GUI主界面"), layoutGroup);
    btnSaveGui = new QPushButton(QString::fromUtf8("保存配置"), layoutGroup);
    btnSaveGuiToFile = new QPushButton(QString::fromUtf8("保存界面文件"), layoutGroup);
    btnRecoverGui = new QPushButton(QString::fromUtf8("恢复默认"), layoutGroup);
    for (QPushButton* b : {btnGuiEdit, btnSaveGui, btnSaveGuiToFile, btnRecoverGui})
        row->addWidget(b);
    outer->addWidget(layoutGroup);

    auto* passRow = new QHBoxLayout();
    passRow->addWidget(new QLabel(QString::fromUtf8("客户端GUI密码："), this));
    edtGUIPassword = new QLineEdit(this);
    edtGUIPassword->setToolTip(
        common::PlainTip(QString::fromUtf8("此处密码是指GUI界面布局配置文件密码， 并不是资源密码\r\nGUI界面布局"
                                           "配置文件：NewUI\\周年新界面.JUI "),
                         edtGUIPassword));
    passRow->addWidget(edtGUIPassword, 1);
    btnGUIPassword = new QPushButton(QString::fromUtf8("修改"), this);
    passRow->addWidget(btnGUIPassword);
    outer->addLayout(passRow);

    // The wait notice covers the window until the layout is ready.
    Panel1 = new QLabel(QString::fromUtf8("正在初始化GUI工具，请稍等。。。"), this);
    Panel1->setAutoFillBackground(true);
    static_cast<QLabel*>(Panel1)->setAlignment(Qt::AlignCenter);

    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(kStartDelayMs);
    connect(Timer1, &QTimer::timeout, this, &TfrmGUIConfig::Timer1Timer);
    connect(btnGuiEdit, &QPushButton::clicked, this, &TfrmGUIConfig::btnGuiEditClick);
    connect(btnSaveGui, &QPushButton::clicked, this, &TfrmGUIConfig::btnSaveGuiClick);
    connect(btnSaveGuiToFile, &QPushButton::clicked, this, &TfrmGUIConfig::btnSaveGuiToFileClick);
    connect(btnRecoverGui, &QPushButton::clicked, this, &TfrmGUIConfig::btnRecoverGuiClick);
    connect(btnGUIPassword, &QPushButton::clicked, this, &TfrmGUIConfig::edtGUIPasswordButtonClick);
    connect(btnVelDir, &QPushButton::clicked, this, [this] {
        const QString dir = QFileDialog::getExistingDirectory(this, QString(), edtVelDir->text());
        if (!dir.isEmpty())
            edtVelDir->setText(dir);
    });
    FillEdits();
    // The size is fixed at the larger of the layout's hint and 683 by 224 in each direction, and
    // only then does the wait panel take the whole client rect, so it covers every control.
    setFixedSize(sizeHint().expandedTo(QSize(683, 224)));
    Panel1->setGeometry(rect());
}

TfrmGUIConfig::~TfrmGUIConfig() = default;

void TfrmGUIConfig::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the first show refills and starts the timer; later show events do nothing here, so the
    // start-up step is scheduled once.
    if (!shown_) {
        shown_ = true;
        FillEdits();
        Timer1->start();
    }
}

void TfrmGUIConfig::FillEdits()
{
    // Each fill replaces both snapshots, so the next save compares against this moment rather than
    // against start-up.
    const TSettingsForm f = FormFromSettings(settings_);
    filled_ = f;
    read_ = settings_.ConfigRead;
    edtVelDir->setText(Qs(f.VelDir));
    edtResourcesDir->setText(Qs(f.ResourcesDir));
    edtGUIPassword->setText(Qs(f.GUIPassword));
    edtNewUI->setText(Qs(f.Packages[0].Name));
    edtNewUIPW->setText(Qs(f.Packages[0].Password));
    for (std::size_t i = 0; i < 5; ++i) {
        edtUI[i]->setText(Qs(f.Packages[i + 1].Name));
        edtUIPW[i]->setText(Qs(f.Packages[i + 1].Password));
    }
}

TSettingsForm TfrmGUIConfig::FormTexts() const
{
    TSettingsForm f;
    f.VelDir = Text(edtVelDir);
    f.ResourcesDir = Text(edtResourcesDir);
    f.GUIPassword = Text(edtGUIPassword);
    f.Packages[0] = {Text(edtNewUI), Text(edtNewUIPW)};
    for (std::size_t i = 0; i < 5; ++i)
        f.Packages[i + 1] = {Text(edtUI[i]), Text(edtUIPW[i])};
    return f;
}

void TfrmGUIConfig::Info(const std::string& text, const std::string& caption)
{
    // Empty text is skipped, so callers can pass a result's message whether or not it has one;
    // with no Info callback nothing is shown.
    if (prompter_.Info && !text.empty())
        prompter_.Info(text, caption);
}

void TfrmGUIConfig::Timer1Timer()
{
    Timer1->stop();
    // A second run finds the controller already made and returns at once, without hiding the panel
    // or calling LayoutReady again.
    if (controller_)
        return;
    try {
        controller_ = std::make_unique<TGuiConfigController>(settings_, app_.Manager(), programFolder_);
        // With no Ask callback, every overwrite question is answered No.
        controller_->AskOverwrite = [this](const std::string& question) {
            return prompter_.Ask && prompter_.Ask(question, "提示信息");
        };
        for (const std::string& caption : ClientVersionCaptions())
            cbbClientVersion->addItem(Qs(caption));
        // The disabled box shows the chosen version, and its current index is what ChooseVersion
        // receives.
        cbbClientVersion->setCurrentIndex(kStartVersion);
        // The version's layout: loaded, or built from the defaults and written as a new file.
        const std::string message = controller_->ChooseVersion(cbbClientVersion->currentIndex());
        designer_.RebuildTree();
        if (!message.empty())
            Info(message, "信息提示");
    } catch (const std::exception& e) {
        HandleApplicationException(std::string("Start ") + e.what());
    }
    Panel1->hide();
    if (LayoutReady)
        LayoutReady();
}

void TfrmGUIConfig::btnGuiEditClick()
{
    // step records how far the open got, and is put before an exception's text in the Open Fail
    // box: 0 before the controller check, 1 during OpenDesigner, 3 while titling and showing the
    // designer.
    int step = 0;
    try {
        if (!controller_) {
            Info("GUI界面文件读取失败，可能因为文件损坏或密码错误！");
            return;
        }
        step = 1;
        const TActionResult r = controller_->OpenDesigner();
        if (!r.ok) {
            Info(r.message);
            return;
        }
        step = 3;
        designer_.setWindowTitle(Qs(controller_->DesignerCaption()));
        ShowDesigner(designer_);
    } catch (const std::exception& e) {
        if (prompter_.Error)
            prompter_.Error(std::to_string(step) + " " + e.what(), "Open Fail");
    }
}

void TfrmGUIConfig::btnSaveGuiClick()
{
    // SaveSettingsForm gets the snapshot from the last fill, the ini values read then, and the
    // texts now in the edits.
    const TActionResult r = SaveSettingsForm(filled_, read_, FormTexts(), settings_, configFolder_);
    // Saved: the edits show what the file now holds, and count as filled from here.
    if (r.ok)
        FillEdits();
    Info(r.message, r.caption);
}

void TfrmGUIConfig::closeEvent(QCloseEvent* event)
{
    // The box appears only when a layout was opened, the manager reports edits and the prompter
    // has a save box; otherwise the window closes without a question.
    if (controller_ && app_.Manager().Modified() && prompter_.AskSave) {
        switch (prompter_.AskSave("客户端GUI界面已修改，是否保存到界面文件？", "保存GUI界面")) {
        case TSaveChoice::Cancel: event->ignore(); return;
        case TSaveChoice::Discard: break;
        case TSaveChoice::Save: {
            const TActionResult r = controller_->SaveLayout();
            if (!r.ok) {
                // Not written (refused, failed or not to be written over): say why, if there is
                // anything to say, and stay open, so nothing is lost.
                Info(r.message, r.caption);
                event->ignore();
                return;
            }
            break;
        }
        }
    }
    // Every accepted close also closes the designer window, whether the layout was saved or
    // discarded.
    designer_.close();
    QWidget::closeEvent(event);
}

void TfrmGUIConfig::btnSaveGuiToFileClick()
{
    if (!controller_) {
        Info("当前GUI界面文件未能打开！");
        return;
    }
    const TActionResult r = controller_->SaveLayout();
    Info(r.message, r.caption);
}

void TfrmGUIConfig::btnRecoverGuiClick()
{
    // The question comes first: with no controller a Yes does nothing further, and with no Ask
    // callback nothing happens at all.
    if (!prompter_.Ask || !prompter_.Ask("你确定要重置客户端GUI文件到初始状态吗？", "重置GUI界面") || !controller_)
        return;
    const TActionResult r = controller_->RecoverDefaults();
    // A reset that could not be written says so; a written one shows nothing.
    if (!r.ok && !r.message.empty())
        Info(r.message, r.caption);
    // The designer is redrawn whether or not the reset was written.
    designer_.DrawFrameNow();
}

void TfrmGUIConfig::edtGUIPasswordButtonClick()
{
    const std::string text = Text(edtGUIPassword);
    // Without an opened layout nothing is changed: an empty text is refused, and otherwise a Yes
    // only reports that the layout file failed to open.
    if (controller_ == nullptr) {
        if (text.empty())
            Info("新密码不能为空！");
        else if (prompter_.Ask && prompter_.Ask("你确定要修改客户端GUI界面文件密码？", "修改GUI密码"))
            Info("客户端GUI界面文件打开失败！", "错误信息");
        return;
    }
    // The controller's refusal is checked before asking, so the user is not asked to confirm a
    // phrase it would refuse.
    if (const std::string refusal = controller_->PassPhraseChangeRefusal(text); !refusal.empty()) {
        Info(refusal);
        return;
    }
    if (!prompter_.Ask || !prompter_.Ask("你确定要修改客户端GUI界面文件密码？", "修改GUI密码"))
        return;
    const TActionResult r = controller_->ChangePassPhrase(text);
    Info(r.message, r.caption);
}

} // namespace uiforge
