/*
 * Builds and runs the configurator's main window: one tabbed form over the settings, the SDK list
 * settings, the server list, the patch list, a read-only format sample and an MD5 page, plus a
 * status bar for downloads. The constructor builds every page, attaches the window to the app,
 * starts it and then copies the model into the widgets with ShowModel. Programmatic updates set
 * showing_, so the change handlers they trigger do not mark the model modified. User actions read
 * the widgets back into the model (ReadSettingsPage, ReadListForms) before calling the model or
 * list editor, then re-show the results and run SyncButtons. Saves then take in values that
 * Config.ini gained from outside edits.
 */
#include "launcher/configurator/ui/new_pc_form.h"

#include "common/atomic_file.h"
#include "common/paths.h"
#include "common/ui/elided_label.h"
#include "common/ui/screen_fit.h"
#include "common/ui/plain_tip.h"
#include "launcher/configurator/game_list.h"
#include "launcher/launcher_texts.h"
#include "launcher/configurator/ui/file_rules_dlg.h"
#include "launcher/configurator/ui/game_config_dlg.h"
#include "launcher/configurator/ui/named_widget.h"
#include "launcher/configurator/ui/qt_text.h"
#include "launcher/configurator/ui/write_juhe_params.h"
#include "launcher/skin_editor/ui/main_form.h"
#include "launcher/tables/ui/cfg_tool_dlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace fs = std::filesystem;

namespace launchsmith {
namespace {

// Joins the lines with '\n' and no trailing newline, so an empty vector gives an empty text and {
// "a", "b" } gives "a\nb".
QString JoinedLines(const std::vector<std::string>& lines)
{
    QStringList out;
    for (const auto& line : lines)
        out << Q(line);
    return out.join('\n');
}

// The text of an edit, unless it still shows `current`: a value with bytes that are no character
// (carried as escapes) would not come back from the widget as it went in.
void TakeText(const QLineEdit* edit, std::string& current)
{
    // Leaves `current` untouched when the widget still shows it. This keeps the original bytes of
    // a value the widget cannot hold exactly, unless the operator has really changed the text.
    if (edit->text() != Q(current))
        current = U(edit->text());
}

// The lines of a memo; a line that still shows one of `current` keeps it, for the same reason.
void TakeMemoLines(const QPlainTextEdit* memo, std::vector<std::string>& current)
{
    // Blank lines are dropped. For example, current {"a","b"} and the text "b\n\nc" give
    // {"b","c"}: "b" is found further on in current and keeps its stored bytes, and "c" is new.
    std::vector<std::string> out;
    for (const QString& line : memo->toPlainText().split('\n')) {
        if (line.isEmpty())
            continue;
        // First try the entry at the same position, which is the usual case when nothing moved.
        // Only then search the whole of current.
        const std::size_t i = out.size();
        if (i < current.size() && Q(current[i]) == line) {
            out.push_back(current[i]);
            continue;
        }
        // A line that moved keeps the stored bytes of the first equal entry. Duplicates therefore
        // all map to that first match.
        const auto same =
            std::find_if(current.begin(), current.end(), [&](const std::string& c) { return Q(c) == line; });
        out.push_back(same != current.end() ? *same : U(line));
    }
    current = std::move(out);
}

// Unpacks a colour stored with red in the low byte, then green, then blue. For example, 0x00FF8000
// gives red 0x00, green 0x80 and blue 0xFF. The top byte is ignored.
QColor FromColorRef(std::uint32_t bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

} // namespace

// The settings page must be built before SetPanes, because RzGroupBoxOpenCross is made there.
// ShowModel runs only after Start, so the pages show a filled model.
TNewPCForm::TNewPCForm(TLaunchSmithApp& app, QWidget* parent)
    : QMainWindow(parent), TLauncherWindowView(this), app_(app)
{
    // The window itself: caption, fixed size, files dropped on it.
    setAcceptDrops(true);
    // A fixed-size window with only minimize and close buttons. Its size is set once by
    // FitToScreen at the end.
    setWindowTitle(Q(kMainCaption));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);

    // Pages and status bar.
    PageControl = MakeNamed<QTabWidget>("PageControl", this);
    // ShowModel addresses the tabs by position through the kPage constants, so these tabs must be
    // added in that same order. Every page except the settings page is wrapped in a
    // TFitScrollArea.
    PageControl->addTab(BuildSettingsPage(), Q(kMainPageCaptions[kPageSettings]));
    PageControl->addTab(new common::TFitScrollArea(BuildSdkPage()), Q(kMainPageCaptions[kPageSdk]));
    PageControl->addTab(new common::TFitScrollArea(BuildListPage()), Q(kMainPageCaptions[kPageList]));
    PageControl->addTab(new common::TFitScrollArea(BuildPatchPage()), Q(kMainPageCaptions[kPagePatch]));
    MemoFormat = MakeNamed<QPlainTextEdit>("MemoFormat");
    MemoFormat->setReadOnly(true);
    // The format tab only shows the default game list lines. It is read-only and never read back.
    MemoFormat->setPlainText(JoinedLines(DefaultGameListLines()));
    PageControl->addTab(MemoFormat, Q(kMainPageCaptions[kPageFormat]));
    auto* md5Page = new QWidget;
    auto* md5Layout = new QVBoxLayout(md5Page);
    MemoMd5 = MakeNamed<QPlainTextEdit>("MemoMd5");
    MemoMd5->setReadOnly(true);
    md5Layout->addWidget(MemoMd5, 1);
    // The MD5 tab's memo is filled by ShowModel, by dropped files and by the crypt button. The
    // crypt button sits at the bottom right.
    ButtonCryptGameList = MakeNamed<QPushButton>("ButtonCryptGameList", Q(kCryptButtonCaption));
    connect(ButtonCryptGameList, &QPushButton::clicked, this, [this] { ButtonCryptGameListClick(); });
    auto* cryptRow = new QHBoxLayout;
    cryptRow->addStretch();
    cryptRow->addWidget(ButtonCryptGameList);
    md5Layout->addLayout(cryptRow);
    PageControl->addTab(md5Page, Q(kMainPageCaptions[kPageMd5]));
    setCentralWidget(PageControl);

    StatusPaneProgress = MakeNamed<QLabel>("StatusPaneProgress", Q(kPaneProgress));
    StatusPaneProgress->setAlignment(Qt::AlignCenter);
    // Fixed widths for the progress caption and bar leave the remaining width to the stretched
    // status pane.
    StatusPaneProgress->setFixedWidth(50);
    ProgressBar = MakeNamed<QProgressBar>("ProgressBar");
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    ProgressBar->setFixedWidth(150);
    StatusPane = MakeNamed<common::TElidedLabel>("StatusPane", Q(kPaneReady));
    LatencyPane = MakeNamed<QLabel>("LatencyPane");
    LatencyPane->setTextFormat(Qt::PlainText);
    statusBar()->addWidget(StatusPaneProgress);
    statusBar()->addWidget(ProgressBar);
    // The status takes the room the latency leaves, so that an address shows whole where it fits.
    statusBar()->addWidget(StatusPane, 1);
    statusBar()->addWidget(LatencyPane);
    statusBar()->setSizeGripEnabled(false);
    // The download of the UI pack or the designer can be stopped while it runs: the button shows
    // only then, beside the panes that tell how it goes.
    StopDownloadButton = MakeNamed<QPushButton>("StopDownloadButton", Q(kStopDownloadCaption));
    StopDownloadButton->setVisible(false);
    connect(StopDownloadButton, &QPushButton::clicked, this, [this] { app_.StopDownload(); });
    statusBar()->addPermanentWidget(StopDownloadButton);

    // Hands these widgets to the view base. The cross-server group is among them, so SetPanes
    // cannot run before BuildSettingsPage.
    SetPanes({StatusPane, LatencyPane, ProgressBar, RzGroupBoxOpenCross});

    // Read the configuration, the setup and the list, and fill the pages.
    app_.Attach(this);
    // Attach comes first so the app has this window while Start runs. The destructor undoes it by
    // attaching nullptr, so the app keeps no pointer to a destroyed window.
    app_.Start();
    ShowModel();
    // The wanted client size is 816 by 556 plus the status bar's own height, so the pages keep 556
    // pixels whatever the status bar needs.
    common::FitToScreen(this, QSize(816, 556 + statusBar()->sizeHint().height()));
}

TNewPCForm::~TNewPCForm()
{
    // Detaches before the widgets are destroyed, so the app no longer calls into this window.
    app_.Attach(nullptr);
}

// Lays the groups out in a grid: basic settings in column 0 over rows 0–1, the client start-up
// group at (0,1), the list-cache group at (1,1) and the red note across row 2. The icon box and
// the action buttons form the bottom row.
QWidget* TNewPCForm::BuildSettingsPage()
{
    // The groups scroll on a small screen; the icon and the buttons below them stay in view.
    auto* groups = new QWidget;
    auto* grid = new QGridLayout(groups);
    auto* basic = new QGroupBox(Q("基本设置"));
    auto* form = new QFormLayout(basic);
    form->setVerticalSpacing(3);
    // Each line edit marks the settings modified on textEdited, which Qt emits only for user
    // edits. The showing_ test is a second guard.
    auto edit = [&](QLineEdit*& e, const char* name, std::string_view label, std::string_view hint = {}) {
        e = MakeNamed<QLineEdit>(name);
        if (!hint.empty())
            e->setToolTip(common::PlainTip(Q(hint), e));
        form->addRow(Q(label), e);
        connect(e, &QLineEdit::textEdited, this, [this] {
            if (!showing_) {
                Model().SetInfoModified();
                SyncButtons();
            }
        });
    };
    edit(EditGameName, "EditGameName", "游戏名称：");
    edit(EditHomeHost, "EditHomeHost", "游戏主机：");
    edit(EditGameList1, "EditGameList1", "列表地址：");
    edit(EditGameList2, "EditGameList2", "备用地址：");
    edit(EditGateLoginKey, "EditGateLoginKey", "授权密钥：");
    edit(EditGameId, "EditGameId", "游戏编号：");
    // The tooltip gives the expected date pattern. Nothing here validates the text.
    edit(EditStartDate, "EditStartDate", "开服日期：", "yyyy-MM-dd");
    edit(EditLoginJSkin, "EditLoginJSkin", "皮肤配置文件：", "读取皮肤配置文件，放在登陆器配置器同目录下");
    edit(EditResourcesDir, "EditResourcesDir", "版本资源目录：", "自定义资源目录名称，客户端读取游戏版本的资源目录");
    edit(EditGameUIPack, "EditGameUIPack", "必备补丁名称：", "新UI界面必备补丁包");
    edit(EditWClientPass, "EditWClientPass", "开启微端密码：", "需要和微端服务器的密码相同");
    edit(EditClientExpendFlag, "EditClientExpendFlag", "推广标识：");
    // Limits the promotion tag to 20 characters in the widget.
    EditClientExpendFlag->setMaxLength(20);
    edit(EditUpdateUrl, "EditUpdateUrl", kUpdateUrlLabel, kUpdateUrlHint);
    // The filter lets a double-click on the key field switch between the plain key and its stored
    // cipher text (see eventFilter).
    EditGateLoginKey->installEventFilter(this);
    // The UI pack label downloads the latest pack.
    if (auto* label = qobject_cast<QLabel*>(form->labelForField(EditGameUIPack))) {
        label->setTextFormat(Qt::RichText); // a link
        label->setText("<a href=\"#\">" + Q("必备补丁名称：") + "</a>");
        connect(label, &QLabel::linkActivated, this, [this] { app_.DownloadUiPack(); });
    }
    grid->addWidget(basic, 0, 0, 2, 1);

    auto* start = new QGroupBox(Q("客户端启动配置"));
    auto* sg = new QGridLayout(start);
    sg->setVerticalSpacing(1);
    ComboBoxScreenMode = MakeNamed<QComboBox>("ComboBoxScreenMode");
    for (auto mode : kScreenModes)
        ComboBoxScreenMode->addItem(Q(mode));
    // Spin boxes use valueChanged, which also fires on setValue and setRange. The showing_ test
    // keeps ShowModel's own updates from marking the settings modified.
    auto spin = [&](QSpinBox*& s, const char* name, int lo, int hi) {
        s = MakeNamed<QSpinBox>(name);
        s->setRange(lo, hi);
        connect(s, &QSpinBox::valueChanged, this, [this] {
            if (!showing_) {
                Model().SetInfoModified();
                SyncButtons();
            }
        });
    };
    spin(SpinEditScreenMinWidth, "SpinEditScreenMinWidth", kScreenWidthMin, kScreenWidthMax);
    spin(SpinEditScreenMaxWidth, "SpinEditScreenMaxWidth", kScreenWidthMin, kScreenWidthMax);
    spin(SpinEditClientMaxCount, "SpinEditClientMaxCount", kClientCountMin, kClientCountMax);
    // currentIndexChanged also fires when the index is set in code, hence the same guard.
    connect(ComboBoxScreenMode, &QComboBox::currentIndexChanged, this, [this] {
        if (!showing_) {
            Model().SetInfoModified();
            SyncButtons();
        }
    });
    sg->addWidget(ComboBoxScreenMode, 0, 0, 1, 2);
    sg->addWidget(new QLabel(Q("最小宽度")), 1, 0);
    sg->addWidget(SpinEditScreenMinWidth, 1, 1);
    sg->addWidget(new QLabel(Q("最大宽度")), 2, 0);
    sg->addWidget(SpinEditScreenMaxWidth, 2, 1);
    sg->addWidget(new QLabel(Q("多开控制")), 3, 0);
    sg->addWidget(SpinEditClientMaxCount, 3, 1);
    const struct {
        const char* name;
        std::string_view caption, hint;
    } startupChecks[4] = {
        {"CheckBoxWindowMode", "默认窗口模式", ""},
        {"CheckBoxOpenDoor", "显示开门动画", "选择区服后跳过开门动画直接进入选择角色界面"},
        {"CheckBoxSplashForm", "显示启动进度",
         "登录器点开始游戏时，显示带进度条红色背景的对话框，进度条进度走到结束后，才会显示游戏的窗口"},
        {"CheckBoxDarkStartBtn", "小退开始读秒", "小退时，开始按钮灰色，等几秒后才可以点击"},
    };
    // The four start-up boxes fill two columns from row 4. For example, tag 3 goes to row 4 + 3/2
    // = 5, column 3%2 = 1. Their clicks go to StartupCheckClick with the tag, not to
    // SetInfoModified.
    for (int tag = 0; tag < 4; ++tag) {
        auto* box = MakeNamed<QCheckBox>(startupChecks[tag].name, Q(startupChecks[tag].caption));
        box->setToolTip(common::PlainTip(Q(startupChecks[tag].hint), box));
        connect(box, &QCheckBox::clicked, this, [this, tag](bool on) {
            Model().StartupCheckClick(tag, on);
            SyncButtons();
        });
        StartupChecks[tag] = box;
        sg->addWidget(box, 4 + tag / 2, tag % 2);
    }
    // Check boxes use clicked, which Qt emits only on user interaction and not on setChecked. No
    // showing_ guard is needed.
    auto check = [&](QCheckBox*& c, const char* name, std::string_view caption, std::string_view hint = {}) {
        c = MakeNamed<QCheckBox>(name, Q(caption));
        if (!hint.empty())
            c->setToolTip(common::PlainTip(Q(hint), c));
        connect(c, &QCheckBox::clicked, this, [this] {
            Model().SetInfoModified();
            SyncButtons();
        });
    };
    check(CheckBoxAccount, "CheckBoxAccount", "开启注册账号");
    check(CheckBoxPassWord, "CheckBoxPassWord", "开启重置密码");
    check(CheckBoxMiBao, "CheckBoxMiBao", "开启重置密保");
    check(CheckBoxRealnameAuth, "CheckBoxRealnameAuth", "实名认证客户端", "上抖音快手等平台，客户端必须采用实名认证。");
    // The real-name box can only be shown. ShowSettingsPage sets it from the model, and
    // ReadSettingsPage never reads it back.
    CheckBoxRealnameAuth->setEnabled(false);
    check(CheckBoxWhiteList, "CheckBoxWhiteList", "免杀登陆器", "平台版免杀登陆器，登陆器与配置文件分离，登陆器过白。");
    sg->addWidget(CheckBoxAccount, 6, 0);
    sg->addWidget(CheckBoxPassWord, 6, 1);
    sg->addWidget(CheckBoxMiBao, 7, 0);
    sg->addWidget(CheckBoxRealnameAuth, 7, 1);
    sg->addWidget(CheckBoxWhiteList, 8, 0);
    grid->addWidget(start, 0, 1);

    RzGroupBoxOpenCross = MakeNamed<QGroupBox>("RzGroupBoxOpenCross", Q("防劫持区服列表缓存服务器配置"));
    RzGroupBoxOpenCross->setCheckable(true);
    // Checking or unchecking the group box's title is a user click, so it needs no showing_ guard.
    connect(RzGroupBoxOpenCross, &QGroupBox::clicked, this, [this] {
        Model().SetInfoModified();
        SyncButtons();
    });
    auto* cg = new QGridLayout(RzGroupBoxOpenCross);
    cg->setVerticalSpacing(1);
    check(CheckBoxForceCross, "CheckBoxForceCross", "默认主动开启");
    EditCrossServerHost = MakeNamed<QLineEdit>("EditCrossServerHost");
    EditCrossServerHost2 = MakeNamed<QLineEdit>("EditCrossServerHost2");
    // Both host edits use textEdited, which is user-only, and mark the settings modified.
    for (auto* e : {EditCrossServerHost, EditCrossServerHost2})
        connect(e, &QLineEdit::textEdited, this, [this] {
            Model().SetInfoModified();
            SyncButtons();
        });
    spin(SpinEditCrossServerPort, "SpinEditCrossServerPort", kCrossPortMin, kCrossPortMax);
    spin(SpinEditCrossServerPort2, "SpinEditCrossServerPort2", kCrossPortMin, kCrossPortMax);
    cg->addWidget(new QLabel(Q("主要：")), 0, 0);
    cg->addWidget(EditCrossServerHost, 0, 1);
    cg->addWidget(new QLabel(Q("端口")), 0, 2);
    cg->addWidget(SpinEditCrossServerPort, 0, 3);
    cg->addWidget(new QLabel(Q("备用：")), 1, 0);
    cg->addWidget(EditCrossServerHost2, 1, 1);
    cg->addWidget(new QLabel(Q("端口")), 1, 2);
    cg->addWidget(SpinEditCrossServerPort2, 1, 3);
    cg->addWidget(CheckBoxForceCross, 2, 0, 1, 2);
    ButtonCrossSync = MakeNamed<QPushButton>("ButtonCrossSync", Q("通知缓存服务器同步列表"));
    // Sync goes to the app directly. It does not read or save the page first.
    connect(ButtonCrossSync, &QPushButton::clicked, this, [this] { app_.StartSync(); });
    cg->addWidget(ButtonCrossSync, 2, 2, 1, 2);
    // Each note goes into the next free row of the group's grid, spanning all four columns. After
    // rows 0–2, the first note lands in row 3 and the second in row 4.
    for (std::string_view text : {kNoteCrossDefault, kNoteCrossSync}) {
        auto* note = new QLabel(Q(text));
        note->setStyleSheet("color: red");
        note->setWordWrap(true);
        cg->addWidget(note, cg->rowCount(), 0, 1, 4);
    }
    grid->addWidget(RzGroupBoxOpenCross, 1, 1);

    auto* iconBox = new QGroupBox(Q("登录器图标"));
    // Icon and button side by side: the list-cache notes above need the height.
    auto* ig = new QHBoxLayout(iconBox);
    ImageIcon = MakeNamed<QLabel>("ImageIcon");
    ImageIcon->setFixedSize(36, 36);
    ImageIcon->setCursor(Qt::PointingHandCursor);
    // The filter turns a mouse release on the icon into the same action as the button (see
    // eventFilter).
    ImageIcon->installEventFilter(this);
    auto* iconButton = new QPushButton(Q("更换图标"));
    connect(iconButton, &QPushButton::clicked, this, [this] { ImageIconClick(); });
    ig->addWidget(ImageIcon);
    ig->addWidget(iconButton);

    auto* note = new QLabel(Q(kNoteWhiteListIcon));
    note->setStyleSheet("color: red; font-weight: bold; text-decoration: underline");
    note->setWordWrap(true);
    grid->addWidget(note, 2, 0, 1, 2);

    auto* buttons = new QGridLayout;
    // Binds each button to a member function of this form through a pointer to member. row and col
    // place it in the 2-by-4 button grid.
    auto button = [&](QPushButton*& b, const char* name, std::string_view caption, void (TNewPCForm::*slot)(), int row,
                      int col) {
        b = MakeNamed<QPushButton>(name, Q(caption));
        connect(b, &QPushButton::clicked, this, [this, slot] { (this->*slot)(); });
        buttons->addWidget(b, row, col);
    };
    button(ButtonSaveInfo, "ButtonSaveInfo", "保存配置", &TNewPCForm::ButtonSaveInfoClick, 0, 0);
    button(ButtonFileRules, "ButtonFileRules", "资源读取规则", &TNewPCForm::ButtonFileRulesClick, 0, 1);
    button(ButtonGameConfig, "ButtonGameConfig", "内挂默认配置", &TNewPCForm::ButtonGameConfigClick, 0, 2);
    button(ButtonBuildExtraOpt, "ButtonBuildExtraOpt", "联运参数配置", &TNewPCForm::ButtonBuildExtraOptClick, 0, 3);
    button(ButtonGUIEditor, "ButtonGUIEditor", "客户端GUI编辑", &TNewPCForm::ButtonGUIEditorClick, 1, 0);
    button(ButtonLaunchSmith, "ButtonLaunchSmith", "生成登录器", &TNewPCForm::ButtonLaunchSmithClick, 1, 3);
    // These two buttons are placed by hand into the gaps left at (1,1) and (1,2). SyncButtons
    // shows or hides the data button.
    ButtonSkinEditor = MakeNamed<QPushButton>("ButtonSkinEditor", Q("登录器皮肤编辑"));
    connect(ButtonSkinEditor, &QPushButton::clicked, this, [this] { ButtonSkinEditorClick(); });
    ButtonIncludeEnvirData = MakeNamed<QPushButton>("ButtonIncludeEnvirData", Q("集成表格数据"));
    connect(ButtonIncludeEnvirData, &QPushButton::clicked, this, [this] { ButtonIncludeEnvirDataClick(); });
    buttons->addWidget(ButtonSkinEditor, 1, 1);
    buttons->addWidget(ButtonIncludeEnvirData, 1, 2);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(iconBox);
    bottom->addLayout(buttons, 1);
    auto* page = new QWidget;
    // ScrollAbove is given the page, the scrolling groups and the fixed bottom row, which together
    // make the page.
    common::ScrollAbove(page, groups, bottom);
    return page;
}

// Lays out a two-column grid: the list-settings form and the multi-client memo on the left, the
// read-only cipher memo spanning both rows on the right, and the save button below it.
QWidget* TNewPCForm::BuildSdkPage()
{
    auto* page = new QWidget;
    auto* layout = new QGridLayout(page);
    // Where the cipher text goes, in red: the head of the page and the caption of Memo2.
    auto* head = new QLabel(Q(kNoteSdkNoRebuild));
    head->setStyleSheet("color: red");
    head->setAlignment(Qt::AlignCenter);
    layout->addWidget(head, 0, 0, 1, 2);
    auto* form = new QFormLayout;
    auto edit = [&](QLineEdit*& e, const char* name, std::string_view label) {
        e = MakeNamed<QLineEdit>(name);
        form->addRow(Q(label), e);
        // Unlike the settings page, SyncButtons runs even while showing_ is set. Only
        // ControlChanged is skipped.
        connect(e, &QLineEdit::textEdited, this, [this] {
            if (!showing_)
                Model().Editor.ControlChanged();
            SyncButtons();
        });
    };
    edit(EditHome, "EditHome", "游戏网站：");
    edit(EditNotIces, "EditNotIces", "游戏公告：");
    edit(EditCustomerService, "EditCustomerService", "客服支持：");
    auto check = [&](QCheckBox*& c, const char* name, std::string_view caption) {
        c = MakeNamed<QCheckBox>(name, Q(caption));
        connect(c, &QCheckBox::clicked, this, [this] {
            Model().Editor.ControlChanged();
            SyncButtons();
        });
    };
    auto* refresh = new QGroupBox(Q("列表自动刷新"));
    auto* rl = new QHBoxLayout(refresh);
    check(CheckBoxAutoRefresh, "CheckBoxAutoRefresh", "开启");
    SpinEditRefreshTime = MakeNamed<QSpinBox>("SpinEditRefreshTime");
    // The interval range comes from the list settings form's limits. The prefix and suffix only
    // change the display.
    SpinEditRefreshTime->setRange(TListSettingsForm::kMinRefreshTime, TListSettingsForm::kMaxRefreshTime);
    SpinEditRefreshTime->setPrefix(Q("刷新间隔 "));
    SpinEditRefreshTime->setSuffix(Q(" 秒"));
    connect(SpinEditRefreshTime, &QSpinBox::valueChanged, this, [this] {
        if (!showing_)
            Model().Editor.ControlChanged();
        SyncButtons();
    });
    check(CheckBoxRefreshUpgrade, "CheckBoxRefreshUpgrade", "刷新时强更");
    rl->addWidget(CheckBoxAutoRefresh);
    rl->addWidget(SpinEditRefreshTime);
    rl->addWidget(CheckBoxRefreshUpgrade);
    form->addRow(refresh);
    auto* select = new QGroupBox(Q("列表自动选区"));
    auto* sl = new QHBoxLayout(select);
    EditAutoSelection = MakeNamed<QLineEdit>("EditAutoSelection");
    // This edit reports every user edit to the editor without the showing_ test, since textEdited
    // is user-only.
    connect(EditAutoSelection, &QLineEdit::textEdited, this, [this] {
        Model().Editor.ControlChanged();
        SyncButtons();
    });
    check(CheckBoxStartupUpgrade, "CheckBoxStartupUpgrade", "启动时热更");
    sl->addWidget(EditAutoSelection);
    sl->addWidget(CheckBoxStartupUpgrade);
    form->addRow(select);
    layout->addLayout(form, 1, 0);

    auto* wclient = new QGroupBox(Q("多微端配置(大服引擎单区微端压力过大，建议配置多微端)"));
    auto* wl = new QVBoxLayout(wclient);
    Memo3 = MakeNamed<QPlainTextEdit>("Memo3");
    // QPlainTextEdit::textChanged also fires on setPlainText, so the guard keeps ShowListForms
    // from counting as a change.
    connect(Memo3, &QPlainTextEdit::textChanged, this, [this] {
        if (!showing_) {
            Model().Editor.ControlChanged();
            SyncButtons();
        }
    });
    wl->addWidget(Memo3);
    wl->addWidget(new QLabel(Q("· 多微端配置分配格式说明\n· 0=http://127.0.0.1:8800/WClientdat/\n"
                               "· 0=http://127.0.0.1:8801/WClientdat/\n· 等号前的数字表示区服分组编号\n"
                               "· 配置了分组编号后的微端只用于该组区服\n· 配置 0 代表全部区服均衡负载")));
    layout->addWidget(wclient, 2, 0);
    auto* cipher = new QVBoxLayout;
    auto* cipherCaption = new QLabel(Q(kNoteSdkCipherPlace));
    cipherCaption->setStyleSheet("color: red");
    cipher->addWidget(cipherCaption);
    Memo2 = MakeNamed<QPlainTextEdit>("Memo2");
    Memo2->setReadOnly(true);
    // Mouse events of a QPlainTextEdit arrive at its viewport, so the filter is installed there
    // and not on the memo.
    Memo2->viewport()->installEventFilter(this); // a double-click shows the plain form
    cipher->addWidget(Memo2);
    layout->addLayout(cipher, 1, 1, 2, 1);
    ButtonSaveUpgradeSettings = MakeNamed<QPushButton>("ButtonSaveUpgradeSettings", Q("保存配置 "));
    // Saves through the same handler as the list page's save button. Both buttons are enabled
    // together in SyncButtons.
    connect(ButtonSaveUpgradeSettings, &QPushButton::clicked, this, [this] { ButtonSaveGameListClick(); });
    layout->addWidget(ButtonSaveUpgradeSettings, 3, 1);
    return page;
}

// The tree of groups and servers fills the left half. The server form, editor commands, colour
// boxes, secret memo and save button fill the right.
QWidget* TNewPCForm::BuildListPage()
{
    auto* page = new QWidget;
    auto* layout = new QHBoxLayout(page);
    TreeView1 = MakeNamed<QTreeWidget>("TreeView1");
    TreeView1->setHeaderHidden(true);
    // The light text colour is what the expand signs of the groups are drawn in; the nodes have
    // colours of their own.
    TreeView1->setStyleSheet("QTreeWidget { background: black; color: silver; }");
    TreeView1->setFont(QFont(Q("宋体"), 9));
    connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        // Each item carries a raw pointer to its editor node. RebuildTree clears the tree before
        // the editor's nodes change hands, so a pointer is used only while the item that carries
        // it exists.
        auto* node = static_cast<TServerTreeNode*>(item->data(0, Qt::UserRole).value<void*>());
        // A click fills the group and server fields only: what was typed elsewhere stays.
        ReadListForms();
        Model().Editor.TreeView1Click(node);
        ShowListForms();
        RebuildTree();
    });
    // What the operator opens or closes stays so when the tree is drawn again.
    auto keepExpanded = [](QTreeWidgetItem* item, bool expanded) {
        // Items without a node pointer are skipped. RebuildTree's own setExpanded emits these
        // signals too, but only writes back the value it read.
        if (auto* node = static_cast<TServerTreeNode*>(item->data(0, Qt::UserRole).value<void*>()))
            node->Expanded = expanded;
    };
    connect(TreeView1, &QTreeWidget::itemExpanded, this, [keepExpanded](QTreeWidgetItem* i) { keepExpanded(i, true); });
    connect(TreeView1, &QTreeWidget::itemCollapsed, this,
            [keepExpanded](QTreeWidgetItem* i) { keepExpanded(i, false); });
    layout->addWidget(TreeView1, 1);

    auto* right = new QVBoxLayout;
    auto* form = new QFormLayout;
    auto edit = [&](QLineEdit*& e, const char* name, std::string_view label) {
        e = MakeNamed<QLineEdit>(name);
        form->addRow(Q(label), e);
    };
    edit(EditGroupName, "EditGroupName", "区服分组名称：");
    edit(EditGroupNameBak, "EditGroupNameBak", "区服分组：");
    // The backup group field is display-only, disabled as well as read-only. ReadListForms still
    // copies it, but TakeText keeps the stored value when the text has not changed.
    EditGroupNameBak->setReadOnly(true);
    EditGroupNameBak->setEnabled(false);
    CheckBoxExpand = MakeNamed<QCheckBox>("CheckBoxExpand", Q("列表默认展开"));
    form->addRow(CheckBoxExpand);
    edit(EditShowName, "EditShowName", "区服标题：");
    edit(EditServerName, "EditServerName", "区服名称：");
    edit(EditServerAddr, "EditServerAddr", "区服地址：");
    edit(EditServerPort, "EditServerPort", "区服端口：");
    // Only digits can be typed. The empty text is accepted, so an empty port can still reach the
    // editor.
    EditServerPort->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), EditServerPort));
    edit(EditWClientUrl, "EditWClientUrl", "微端地址：");
    right->addLayout(form);
    auto* buttons = new QGridLayout;
    const std::array<std::pair<std::string_view, void (TGameListEditor::*)()>, 6> commands {{
        {"加分组", &TGameListEditor::Button1Click},
        {"改分组", &TGameListEditor::Button2Click},
        {"删分组", &TGameListEditor::Button3Click},
        {"增加", &TGameListEditor::Button4Click},
        {"修改", &TGameListEditor::Button5Click},
        {"删除", &TGameListEditor::Button6Click},
    }};
    // The six editor commands fill a 2-by-3 grid. For example, command 4 goes to row 4/3 = 1,
    // column 4%3 = 1. Each one reads the forms first so it sees the typed values, then redraws the
    // tree and forms from the editor's result.
    for (int i = 0; i < 6; ++i) {
        auto* b = new QPushButton(Q(commands[i].first));
        auto command = commands[i].second;
        connect(b, &QPushButton::clicked, this, [this, command] {
            ReadListForms();
            (Model().Editor.*command)();
            RebuildTree();
            ShowListForms();
            SyncButtons();
        });
        buttons->addWidget(b, i / 3, i % 3);
    }
    right->addLayout(buttons);
    auto* colours = new QGroupBox;
    auto* cl = new QGridLayout(colours);
    const char* colourLabels[3] = {"分组颜色：", "默认颜色：", "选中颜色："};
    const char* colourNames[3] = {"ColorBoxGroup", "ColorBoxHot", "ColorBoxDown"};
    for (int i = 0; i < 3; ++i) {
        cl->addWidget(new QLabel(Q(colourLabels[i])), i, 0);
        ColorBoxes[i] = MakeNamed<QPushButton>(colourNames[i]);
        ColorBoxes[i]->setMinimumWidth(80);
        connect(ColorBoxes[i], &QPushButton::clicked, this, [this, i] {
            // The dialog starts from the box's current button colour. A cancelled dialog returns
            // an invalid colour and changes nothing.
            const QColor chosen = QColorDialog::getColor(ColorBoxes[i]->palette().button().color(), this);
            // Packs the colour back with red in the low byte, the inverse of FromColorRef. For
            // example, red 0x00, green 0x80 and blue 0xFF give 0x00FF8000.
            if (chosen.isValid())
                SetTreeColor(i, static_cast<std::uint32_t>(chosen.red()) |
                                    (static_cast<std::uint32_t>(chosen.green()) << 8) |
                                    (static_cast<std::uint32_t>(chosen.blue()) << 16));
        });
        cl->addWidget(ColorBoxes[i], i, 1);
    }
    right->addWidget(colours);
    auto* secret = new QGroupBox(Q("66交易行PC专服应用密钥"));
    auto* sl = new QVBoxLayout(secret);
    Memo4 = MakeNamed<QPlainTextEdit>("Memo4");
    // Same guard as Memo3: setPlainText in ShowListForms must not mark the list modified.
    connect(Memo4, &QPlainTextEdit::textChanged, this, [this] {
        if (!showing_) {
            Model().Editor.ControlChanged();
            SyncButtons();
        }
    });
    sl->addWidget(Memo4);
    right->addWidget(secret);
    ButtonSaveGameList = MakeNamed<QPushButton>("ButtonSaveGameList", Q("保存列表"));
    connect(ButtonSaveGameList, &QPushButton::clicked, this, [this] { ButtonSaveGameListClick(); });
    right->addWidget(ButtonSaveGameList);
    layout->addLayout(right, 1);
    return page;
}

// The patch table sits above a form for one row and three editor commands that add, change or
// delete rows.
QWidget* TNewPCForm::BuildPatchPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    ListViewUpgrade = MakeNamed<QTableWidget>("ListViewUpgrade", 0, static_cast<int>(kPatchColumns.size()));
    ListViewUpgrade->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListViewUpgrade->setShowGrid(true);
    for (int c = 0; c < static_cast<int>(kPatchColumns.size()); ++c) {
        ListViewUpgrade->setHorizontalHeaderItem(c, new QTableWidgetItem(Q(kPatchColumns[c].Caption)));
        // Columns with a width of zero or less keep Qt's default width. The last column stretches
        // anyway.
        if (kPatchColumns[c].Width > 0)
            ListViewUpgrade->setColumnWidth(c, kPatchColumns[c].Width);
    }
    ListViewUpgrade->verticalHeader()->hide();
    ListViewUpgrade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListViewUpgrade->horizontalHeader()->setStretchLastSection(true);
    // Passes the editor every selected row, then the clicked row. For example, a selection
    // covering rows 2 to 4 gives {2,3,4}, since both ends of a range are included.
    connect(ListViewUpgrade, &QTableWidget::cellClicked, this, [this](int row) {
        std::vector<int> rows;
        for (const auto& range : ListViewUpgrade->selectedRanges())
            for (int r = range.topRow(); r <= range.bottomRow(); ++r)
                rows.push_back(r);
        Model().Editor.SelectRows(rows);
        Model().Editor.ListViewUpgradeClick(row);
        ShowListForms();
    });
    layout->addWidget(ListViewUpgrade, 1);
    auto* form = new QFormLayout;
    ComboBoxDownType = MakeNamed<QComboBox>("ComboBoxDownType");
    for (auto item : {"普通文件", "登录器文件", "ZIP压缩文件"})
        ComboBoxDownType->addItem(Q(item));
    form->addRow(Q("文件类型"), ComboBoxDownType);
    ComboBox1 = MakeNamed<QComboBox>("ComboBox1");
    for (auto item : kPatchDirItems)
        ComboBox1->addItem(Q(item));
    form->addRow(Q("存放目录："), ComboBox1);
    EditDownName = MakeNamed<QLineEdit>("EditDownName");
    EditDownMD5 = MakeNamed<QLineEdit>("EditDownMD5");
    EditDownUrl = MakeNamed<QLineEdit>("EditDownUrl");
    form->addRow(Q("文件名称："), EditDownName);
    form->addRow(Q("文件 MD5："), EditDownMD5);
    form->addRow(Q("下载地址："), EditDownUrl);
    // Typing or choosing here counts as a change of the list even before a row is added.
    for (QLineEdit* e : {EditDownName, EditDownMD5, EditDownUrl})
        connect(e, &QLineEdit::textEdited, this, [this] { ListControlChanged(); });
    // Only the directory combo reports changes. The type combo is read only when ReadListForms
    // runs.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { ListControlChanged(); });
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    const std::array<std::pair<std::string_view, void (TGameListEditor::*)()>, 3> commands {{
        {"增加", &TGameListEditor::ButtonUpgradeAddClick},
        {"修改", &TGameListEditor::ButtonUpgradeEditClick},
        {"删除", &TGameListEditor::ButtonUpgradeDeleteClick},
    }};
    for (const auto& [caption, command] : commands) {
        auto* b = new QPushButton(Q(caption));
        // command is copied by init-capture, because a structured binding cannot be named in a
        // lambda capture before C++20.
        connect(b, &QPushButton::clicked, this, [this, command = command] {
            ReadListForms();
            (Model().Editor.*command)();
            // A patch command only changes patch rows, so the table is redrawn and the tree is
            // left as it is.
            ShowPatchRows();
            SyncButtons();
        });
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    return page;
}

// Fills every page from the model with showing_ set, so no handler marks anything modified.
// showing_ is cleared before SyncButtons, which then sets the buttons from the model's real state.
void TNewPCForm::ShowModel()
{
    showing_ = true;
    const TNewPCModel& m = Model();
    ShowTreeColors();
    ShowSettingsPage();
    LoadIcon();
    Memo2->setPlainText(Q(m.SdkBackendText));
    ShowListForms();
    RebuildTree();
    ShowPatchRows();
    for (int i = 0; i < kPageCount; ++i) {
        // Pages the model hides are also disabled, so the tab keys cannot land on them.
        PageControl->setTabVisible(i, m.PageVisible[i]);
        // The page keys (Ctrl+Tab, the tab bar's arrows) step over disabled pages only.
        PageControl->setTabEnabled(i, m.PageVisible[i]);
    }
    PageControl->setCurrentIndex(kPageSettings);
    MemoMd5->setPlainText(JoinedLines(m.Md5Memo));
    showing_ = false;
    SyncButtons();
}

void TNewPCForm::ShowSettingsPage()
{
    // Saves and restores the flag instead of clearing it, because ShowModel calls this while it
    // has showing_ set itself.
    const bool wasShowing = showing_;
    showing_ = true;
    const TNewPCModel& m = Model();
    const TSettingsPage& p = m.Page;
    const bool plain = m.PlainSetup();
    // The plain set-up's own settings are edited here; the SDK set-up shows them read-only.
    ShowSettingsWidgets(SettingsWidgets(), m.ShownPage());
    EditHomeHost->setText(Q(m.Plain.HomeHost));
    EditGameId->setText(Q(m.Plain.GameId));
    EditStartDate->setText(Q(m.Plain.StartDate));
    // In the SDK set-up these four fields come from the record and cannot be edited here.
    for (auto* e : {EditGameName, EditGameList1, EditGameList2, EditGateLoginKey})
        e->setReadOnly(!plain);
    ShowSdkTextSources(SettingsWidgets().Texts, plain ? nullptr : &State().Inputs.Record());
    for (auto* e : {EditHomeHost, EditGameId, EditStartDate}) {
        e->setVisible(plain);
        // The field's label is found through its parent's form layout and hidden with it, so no
        // orphan caption stays.
        if (auto* label = qobject_cast<QFormLayout*>(e->parentWidget()->layout())->labelForField(e))
            label->setVisible(plain);
    }
    EditResourcesDir->setText(Q(p.ResourcesDir));
    EditGameUIPack->setText(Q(p.GameUIPack));
    EditWClientPass->setText(Q(p.WClientPass));
    EditClientExpendFlag->setText(Q(p.ClientExtendFlag));
    CheckBoxAccount->setChecked(p.Fun[kFunRegister]);
    CheckBoxPassWord->setChecked(p.Fun[kFunResetPassword]);
    CheckBoxMiBao->setChecked(p.Fun[kFunResetQuestion]);
    CheckBoxRealnameAuth->setChecked(m.RealnameChecked);
    CheckBoxWhiteList->setChecked(p.Fun[kFunWhiteList]);
    showing_ = wasShowing;
}

void TNewPCForm::ReadSettingsPage()
{
    TNewPCModel& m = Model();
    TSettingsPage& p = m.Page;
    ReadSettingsWidgets(SettingsWidgets(), p);
    // KeepPlainTexts is called after the shared widgets have been read and before the plain fields
    // below.
    m.KeepPlainTexts();
    // The host, id and date fields are visible only in the plain set-up, so only that set-up takes
    // them back.
    if (m.PlainSetup()) {
        m.Plain.HomeHost = U(EditHomeHost->text());
        m.Plain.GameId = U(EditGameId->text());
        m.Plain.StartDate = U(EditStartDate->text());
    }
    p.ResourcesDir = U(EditResourcesDir->text());
    p.GameUIPack = U(EditGameUIPack->text());
    p.WClientPass = U(EditWClientPass->text());
    p.ClientExtendFlag = U(EditClientExpendFlag->text());
    p.Fun[kFunRegister] = CheckBoxAccount->isChecked();
    p.Fun[kFunResetPassword] = CheckBoxPassWord->isChecked();
    p.Fun[kFunResetQuestion] = CheckBoxMiBao->isChecked();
    p.Fun[kFunWhiteList] = CheckBoxWhiteList->isChecked();
}

TSettingsWidgets TNewPCForm::SettingsWidgets() const
{
    // The one widget set that both ShowSettingsWidgets and ReadSettingsWidgets use, so both
    // directions see the same widgets.
    return {{EditGameName, EditGameList1, EditGameList2, EditGateLoginKey, EditLoginJSkin, EditUpdateUrl},
            {ComboBoxScreenMode, SpinEditScreenMinWidth, SpinEditScreenMaxWidth, SpinEditClientMaxCount},
            StartupChecks,
            {RzGroupBoxOpenCross, CheckBoxForceCross, EditCrossServerHost, SpinEditCrossServerPort,
             EditCrossServerHost2, SpinEditCrossServerPort2}};
}

// Copies every list, server and patch widget into the editor's fields. Text goes through TakeText
// and TakeMemoLines, so untouched values keep their stored bytes. Memo4 is taken whole.
void TNewPCForm::ReadListForms()
{
    TGameListEditor& e = Model().Editor;
    TakeText(EditHome, e.Settings.EditHome);
    TakeText(EditNotIces, e.Settings.EditNotIces);
    TakeText(EditCustomerService, e.Settings.EditCustomerService);
    e.Settings.CheckBoxAutoRefresh = CheckBoxAutoRefresh->isChecked();
    e.Settings.SpinEditRefreshTime = SpinEditRefreshTime->value();
    e.Settings.CheckBoxRefreshUpgrade = CheckBoxRefreshUpgrade->isChecked();
    TakeText(EditAutoSelection, e.Settings.EditAutoSelection);
    e.Settings.CheckBoxStartupUpgrade = CheckBoxStartupUpgrade->isChecked();
    TakeMemoLines(Memo3, e.Settings.Memo3);
    e.Settings.Memo4 = U(Memo4->toPlainText());
    TakeText(EditGroupName, e.Server.EditGroupName);
    TakeText(EditGroupNameBak, e.Server.EditGroupNameBak);
    e.Server.CheckBoxExpand = CheckBoxExpand->isChecked();
    TakeText(EditShowName, e.Server.EditShowName);
    TakeText(EditServerName, e.Server.EditServerName);
    TakeText(EditServerAddr, e.Server.EditServerAddr);
    TakeText(EditServerPort, e.Server.EditServerPort);
    TakeText(EditWClientUrl, e.Server.EditWClientUrl);
    e.Patch.DownType = ComboBoxDownType->currentIndex();
    e.Patch.ComboBox1 = ComboBox1->currentIndex();
    TakeText(EditDownName, e.Patch.EditDownName);
    TakeText(EditDownMD5, e.Patch.EditDownMD5);
    TakeText(EditDownUrl, e.Patch.EditDownUrl);
}

void TNewPCForm::ShowListForms()
{
    const bool was = showing_;
    showing_ = true;
    const TGameListEditor& e = Model().Editor;
    EditHome->setText(Q(e.Settings.EditHome));
    EditNotIces->setText(Q(e.Settings.EditNotIces));
    EditCustomerService->setText(Q(e.Settings.EditCustomerService));
    CheckBoxAutoRefresh->setChecked(e.Settings.CheckBoxAutoRefresh);
    SpinEditRefreshTime->setValue(e.Settings.SpinEditRefreshTime);
    CheckBoxRefreshUpgrade->setChecked(e.Settings.CheckBoxRefreshUpgrade);
    EditAutoSelection->setText(Q(e.Settings.EditAutoSelection));
    CheckBoxStartupUpgrade->setChecked(e.Settings.CheckBoxStartupUpgrade);
    // The memos are rewritten only when their text differs. setPlainText resets the cursor and
    // clears undo history, which would disturb a memo being typed in.
    if (U(Memo3->toPlainText()) != U(JoinedLines(e.Settings.Memo3)))
        Memo3->setPlainText(JoinedLines(e.Settings.Memo3));
    if (U(Memo4->toPlainText()) != e.Settings.Memo4)
        Memo4->setPlainText(Q(e.Settings.Memo4));
    EditGroupName->setText(Q(e.Server.EditGroupName));
    EditGroupNameBak->setText(Q(e.Server.EditGroupNameBak));
    CheckBoxExpand->setChecked(e.Server.CheckBoxExpand);
    EditShowName->setText(Q(e.Server.EditShowName));
    EditServerName->setText(Q(e.Server.EditServerName));
    EditServerAddr->setText(Q(e.Server.EditServerAddr));
    EditServerPort->setText(Q(e.Server.EditServerPort));
    EditWClientUrl->setText(Q(e.Server.EditWClientUrl));
    ComboBoxDownType->setCurrentIndex(e.Patch.DownType);
    ComboBox1->setCurrentIndex(e.Patch.ComboBox1);
    EditDownName->setText(Q(e.Patch.EditDownName));
    EditDownMD5->setText(Q(e.Patch.EditDownMD5));
    EditDownUrl->setText(Q(e.Patch.EditDownUrl));
    showing_ = was;
}

// The index follows the colour boxes: 0 is the group colour, 1 the hot colour and 2 the down
// colour. Out-of-range indexes are ignored before the array is used.
void TNewPCForm::SetTreeColor(int index, std::uint32_t bgr)
{
    // The window's colours change at once and repaint the tree; the save stores them.
    TSettingsPage& p = Model().Page;
    std::uint32_t* fields[3] = {&p.GroupColor, &p.HotColor, &p.DownColor};
    if (index < 0 || index > 2)
        return;
    *fields[index] = bgr;
    ShowTreeColors();
    RebuildTree();
}

void TNewPCForm::ShowTreeColors()
{
    const TSettingsPage& p = Model().Page;
    const std::uint32_t colours[3] = {p.GroupColor, p.HotColor, p.DownColor};
    // Boxes not yet made are skipped. Each box shows its colour as a background style.
    for (int i = 0; i < 3; ++i) {
        if (ColorBoxes[i])
            ColorBoxes[i]->setStyleSheet(QStringLiteral("background: %1").arg(FromColorRef(colours[i]).name()));
    }
}

void TNewPCForm::RebuildTree()
{
    // Clears all items, and with them their node pointers, before drawing the editor's current
    // groups.
    TreeView1->clear();
    const TGameListEditor& e = Model().Editor;
    // The tree shows the window's colours, which reach the record when the settings are saved.
    TLauncherConfigRec shown = State().Inputs.Record();
    shown.nGroupColor = Model().Page.GroupColor;
    shown.nListHotColor = Model().Page.HotColor;
    shown.nListDownColor = Model().Page.DownColor;
    for (const auto& group : e.Groups()) {
        auto* gi = new QTreeWidgetItem(TreeView1, {Q(group->Caption)});
        gi->setData(0, Qt::UserRole, QVariant::fromValue<void*>(group.get()));
        gi->setForeground(0, FromColorRef(e.NodeColor(*group, shown)));
        for (const auto& child : group->Children) {
            auto* ci = new QTreeWidgetItem(gi, {Q(child->Caption)});
            ci->setData(0, Qt::UserRole, QVariant::fromValue<void*>(child.get()));
            ci->setForeground(0, FromColorRef(e.NodeColor(*child, shown)));
            // The editor's selected node becomes the current item, whether it is a server or a
            // group.
            if (child.get() == e.SelectNode())
                TreeView1->setCurrentItem(ci);
        }
        // Expansion is set after the children exist, from the state the expand handlers kept.
        gi->setExpanded(group->Expanded);
        if (group.get() == e.SelectNode())
            TreeView1->setCurrentItem(gi);
    }
}

void TNewPCForm::ShowPatchRows()
{
    const auto& rows = Model().Editor.PatchRows();
    // Column 0 takes the caption and the sub-items fill the next columns. Extra sub-items are
    // dropped: with 5 columns and 6 sub-items, only c = 0 to 3 are shown.
    ListViewUpgrade->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        ListViewUpgrade->setItem(r, 0, new QTableWidgetItem(Q(rows[r].Caption())));
        const auto sub = rows[r].SubItems();
        for (int c = 0; c < static_cast<int>(sub.size()) && c + 1 < ListViewUpgrade->columnCount(); ++c)
            ListViewUpgrade->setItem(r, c + 1, new QTableWidgetItem(Q(sub[c])));
    }
}

void TNewPCForm::SyncButtons()
{
    // Does nothing until ButtonSaveInfo exists, so calls made while the settings page is still
    // being built touch no null button.
    if (!ButtonSaveInfo)
        return;
    // A change the editor has recorded is carried into the model's list-modified flag before the
    // buttons read it.
    if (Model().Editor.ListModified())
        Model().SetListModified();
    ButtonSaveInfo->setEnabled(Model().InfoModified());
    ButtonSaveGameList->setEnabled(Model().ListModified());
    ButtonSaveUpgradeSettings->setEnabled(Model().ListModified());
    ButtonLaunchSmith->setEnabled(Model().LaunchSmithEnabled);
    ButtonIncludeEnvirData->setVisible(Model().IncludeEnvirVisible);
    // The stop button shows only while the app reports a download as busy.
    if (StopDownloadButton)
        StopDownloadButton->setVisible(app_.DownloadBusy());
}

void TNewPCForm::Inform(std::string_view text)
{
    Prompter().Message(text, kInfoCaption, TMessageIcon::Information);
}

void TNewPCForm::LoadIcon()
{
    // The icon file is looked up in the program directory. An empty label means the file is
    // missing or unreadable.
    QPixmap icon(QString::fromStdString((app_.ProgramDir() / kLauncherIconName).string()));
    if (icon.isNull()) // start-up has said why
        ImageIcon->clear();
    else
        ImageIcon->setPixmap(icon.scaled(32, 32));
}

void TNewPCForm::ImageIconClick()
{
    const QString file = QFileDialog::getOpenFileName(this, QString(), QString(), Q(kIconFilter) + " (*.ico *.Ico)");
    if (file.isEmpty())
        return;
    // Only an icon replaces the launcher's icon: the generator packs the file as it is.
    constexpr std::uintmax_t kMaxIconBytes = 4u << 20;
    const std::optional<std::string> bytes = common::ReadWholeFile(fs::path(file.toStdString()), kMaxIconBytes);
    // A file that cannot be read within the limit, or that fails IsIconFile, is refused with its
    // name in the message.
    if (!bytes || !IsIconFile(*bytes)) {
        Inform(std::string(kMsgNotAnIcon) + U(file));
        return;
    }
    std::string error;
    // The icon is replaced atomically in the program directory. A failed save reports the error
    // text.
    if (!common::SaveFileAtomic(app_.ProgramDir() / kLauncherIconName, *bytes, common::FileAccess::Normal, &error))
        Inform(std::string(kMsgIconNotSaved) + error);
    // Reloads in every case, so the label shows whatever file is now on disk.
    LoadIcon();
}

void TNewPCForm::ButtonSaveInfoClick()
{
    // Widgets go into the page before the model saves it.
    ReadSettingsPage();
    if (Model().ButtonSaveInfoClick()) {
        // The page shows what the file now holds: values the operator left alone and someone else
        // changed meanwhile come in.
        ShowSettingsPage();
        // The key field is rewritten under showing_ so that setText counts as no edit. It shows
        // the plain key in the plain set-up and the record's stored key otherwise.
        showing_ = true;
        EditGateLoginKey->setText(
            Q(Model().PlainSetup() ? Model().Plain.ListKey : State().Inputs.Record().sGateLoginKey));
        showing_ = false;
    }
    SyncButtons();
}

void TNewPCForm::ButtonSaveGameListClick()
{
    // Both pages are read, because the list save also writes Config.ini.
    ReadListForms();
    ReadSettingsPage();
    // before is the settings as they stood before the save. TakeSettingsFromFile uses it to take
    // in only values that changed in the file.
    const TSettingsPage before = ShowSettings(State());
    if (Model().SaveGameList()) {
        Memo2->setPlainText(Q(Model().SdkBackendText));
        // Config.ini was saved with the list: values it kept from an outside edit show.
        Model().TakeSettingsFromFile(before);
        ShowSettingsPage();
    }
    SyncButtons();
}

void TNewPCForm::ButtonFileRulesClick()
{
    // A refusal from the model stops here, before anything is read or opened.
    if (auto refusal = Model().FileRulesRefusal()) {
        Inform(*refusal);
        return;
    }
    ReadSettingsPage();
    const TSettingsPage before = ShowSettings(State());
    TFrmFileRulesDlg dlg(State(), Prompter(), this);
    dlg.move(pos());
    // The dialog starts with the resources directory as typed, even if it is not saved yet.
    dlg.Rules().ResourcesDir = U(EditResourcesDir->text());
    dlg.Open();
    // Its save writes Config.ini too: values taken from the file then show, and the status tells
    // that save.
    Model().TakeSettingsFromFile(before);
    ShowSettingsPage();
    if (dlg.result() == QDialog::Accepted)
        Model().ShowConfigSaved(State().ConfigSeen.LastReplaced);
}

void TNewPCForm::ButtonSkinEditorClick()
{
    // The skin editor gets the program directory, the skin file name from the settings and the
    // skin property names. It opens over this window.
    skin::TMainForm editor(skin::DefaultSkinEditorDeps(app_.ProgramDir(), State().Settings.SkinFileName,
                                                       State().Lists.SkinPropertyNames(), nullptr),
                           this);
    editor.move(pos());
    editor.Open();
}

void TNewPCForm::ButtonIncludeEnvirDataClick()
{
    TCfgToolDlg dlg(State(), this);
    dlg.move(pos());
    dlg.exec();
}

void TNewPCForm::ButtonGameConfigClick()
{
    TFrmGameConfigDlg dlg(State(), this);
    dlg.move(pos());
    dlg.Open();
    // Only an accepted dialog marks the settings modified.
    if (dlg.exec() == QDialog::Accepted) {
        Model().SetInfoModified();
        SyncButtons();
    }
}

void TNewPCForm::ButtonLaunchSmithClick()
{
    OpenGenerator(app_);
}

void TNewPCForm::ButtonBuildExtraOptClick()
{
    TFrmWriteJuheParams dlg(app_.ProgramDir() / common::kOptFileName, Prompter(), this);
    dlg.move(pos());
    dlg.Open();
}

void TNewPCForm::ListControlChanged()
{
    // Calls made while the form is being filled are ignored.
    if (showing_)
        return;
    Model().Editor.ControlChanged();
    SyncButtons();
}

void TNewPCForm::Memo2DblClick()
{
    bool ok = false;
    // The text is replaced only when decoding succeeds. Otherwise the cipher text stays as it was.
    std::string plain = DecodeSdkBackendText(U(Memo2->toPlainText()), &ok);
    if (ok)
        Memo2->setPlainText(Q(plain));
}

void TNewPCForm::ButtonCryptGameListClick()
{
    QFileDialog dialog(this, Q(kCryptDialogTitle), QString::fromStdString(app_.ProgramDir().string()),
                       QStringLiteral("GameList (*.txt)"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    // A cancelled dialog, or one with no file chosen, does nothing.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    app_.CryptGameList(fs::path(dialog.selectedFiles().front().toStdString()));
    // Shows the MD5 lines the model holds after the crypt.
    MemoMd5->setPlainText(JoinedLines(Model().Md5Memo));
}

void TNewPCForm::ButtonGUIEditorClick()
{
    app_.EditGui();
}

void TNewPCForm::ShowDroppedFileMd5(const std::vector<fs::path>& files)
{
    // Brings the window forward, since files dropped from another application leave it in the
    // background.
    activateWindow();
    Model().ShowDroppedFileMd5(files);
    MemoMd5->setPlainText(JoinedLines(Model().Md5Memo));
}

bool TNewPCForm::eventFilter(QObject* watched, QEvent* event)
{
    // The key toggle works only in the SDK set-up. The plain set-up's key field is edited
    // normally.
    if (watched == EditGateLoginKey && event->type() == QEvent::MouseButtonDblClick && !Model().PlainSetup()) {
        // Shows the plain list key or its stored cipher text in turn; nothing is stored.
        listKeyPlain_ = !listKeyPlain_;
        EditGateLoginKey->setText(Q(ShownListKey(State().Inputs.Record(), listKeyPlain_)));
        // Returning true consumes the double-click, so the edit does not also select a word.
        return true;
    }
    if (Memo2 && watched == Memo2->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        Memo2DblClick();
        return true;
    }
    // A release over the icon acts as a click. It is consumed so nothing else handles it.
    if (watched == ImageIcon && event->type() == QEvent::MouseButtonRelease) {
        ImageIconClick();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TNewPCForm::closeEvent(QCloseEvent* event)
{
    const auto unsaved = [this] { return Model().InfoModified() || Model().ListModified(); };
    // The close goes ahead or not as MayCloseAfterAsking returns. Its save step saves the settings
    // first, then the list, each only if it is still modified.
    event->setAccepted(MayCloseAfterAsking(Prompter(), kMsgSaveBeforeClose, kInfoCaption, unsaved, [this] {
        if (Model().InfoModified())
            ButtonSaveInfoClick();
        if (Model().ListModified())
            ButtonSaveGameListClick();
    }));
}

void TNewPCForm::dragEnterEvent(QDragEnterEvent* event)
{
    // Any drag that carries URLs is accepted here. Non-local ones are filtered out on drop.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TNewPCForm::dropEvent(QDropEvent* event)
{
    // Only local files are collected. A drop with none still reaches ShowDroppedFileMd5, with an
    // empty list.
    std::vector<fs::path> files;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            files.emplace_back(url.toLocalFile().toStdString());
    ShowDroppedFileMd5(files);
    event->acceptProposedAction();
}

} // namespace launchsmith
