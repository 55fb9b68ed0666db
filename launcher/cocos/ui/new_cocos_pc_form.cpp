/*
 * The Qt window of the Cocos configurator builds the launcher tab, the SDK back-end tab, a
 * read-only format tab and a status bar, then attaches itself to TLaunchSmithCocosApp and runs its
 * start-up before filling the widgets from the model (TCocosWindow). Widgets only hold what is
 * typed: change handlers set the model's unsaved flags and refresh the buttons. Saves read the
 * widgets into page values (ShownLauncherPage, ShownListPage), hand them to the model, and then
 * show the values the model kept. Handlers are connected only after the first fill, and later
 * refills block the signals that setters would raise.
 */
#include "launcher/cocos/ui/new_cocos_pc_form.h"

#include "launcher/skin_editor/ui/main_form.h"

#include "launcher/configurator/launcher_generation.h"
#include "launcher/launcher_texts.h"
#include "launcher/configurator/ui/named_widget.h"
#include "launcher/configurator/ui/qt_text.h"
#include "launcher/configurator/ui/write_juhe_params.h"
#include "common/ui/elided_label.h"
#include "common/ui/screen_fit.h"
#include "common/ui/plain_tip.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <initializer_list>
#include <memory>
#include <vector>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace launchsmith {

namespace {

// A red, word-wrapped note owned by `parent`; `strong` adds bold and underline for the notes that
// must not be missed.
QLabel* RedNote(std::string_view text, QWidget* parent, bool strong = false)
{
    auto* label = new QLabel(Q(text), parent);
    label->setStyleSheet(strong ? "color: red; font-weight: bold; text-decoration: underline;" : "color: red;");
    label->setWordWrap(true);
    return label;
}

// A named spin box limited to [lo, hi]; QSpinBox clamps any value set outside that range, so the
// pages read from it stay within the range too.
QSpinBox* Spin(const char* name, int lo, int hi, QWidget* parent)
{
    auto* s = MakeNamed<QSpinBox>(name, parent);
    s->setRange(lo, hi);
    return s;
}

} // namespace

TNewCocosPCForm::TNewCocosPCForm(TLaunchSmithCocosApp& app, QWidget* parent)
    : QMainWindow(parent), TLauncherWindowView(this), app_(app)
{
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    PageControl = MakeNamed<QTabWidget>("PageControl", central);
    layout->addWidget(PageControl);
    setCentralWidget(central);

    auto* launcherTab = new QWidget(PageControl);
    auto* listTab = new QWidget(PageControl);
    auto* formatTab = new QWidget(PageControl);
    PageControl->addTab(launcherTab, Q("登陆器配置"));
    // Tab order is launcher (0), SDK back end (1), format (2); the setCurrentIndex(0) call further
    // down relies on the launcher tab coming first.
    PageControl->addTab(new common::TFitScrollArea(listTab), Q("SDK后台配置"));
    PageControl->addTab(formatTab, Q("配置格式"));
    BuildLauncherTab(launcherTab);
    BuildListTab(listTab);
    auto* formatLayout = new QVBoxLayout(formatTab);
    Memo1 = MakeNamed<QPlainTextEdit>("Memo1", formatTab);
    Memo1->setReadOnly(true);
    // The format tab shows the same template lines that are written when the list settings file is
    // missing, joined with newlines.
    QStringList templ;
    for (const std::string& line : CocosSettingsTemplate())
        templ << Q(line);
    Memo1->setPlainText(templ.join('\n'));
    formatLayout->addWidget(Memo1);

    statusBar()->addWidget(new QLabel(Q("进度"), this));
    RzProgressStatus1 = MakeNamed<QProgressBar>("RzProgressStatus1", this);
    RzProgressStatus1->setRange(0, 100);
    RzProgressStatus1->setValue(0);
    RzProgressStatus1->setMaximumWidth(120);
    statusBar()->addWidget(RzProgressStatus1);
    RzStatusPane1 = MakeNamed<common::TElidedLabel>("RzStatusPane1", Q(kCocosStatusReady), this);
    statusBar()->addWidget(RzStatusPane1, 1);
    RzStatusPane3 = MakeNamed<QLabel>("RzStatusPane3", this);
    RzStatusPane3->setTextFormat(Qt::PlainText);
    statusBar()->addPermanentWidget(RzStatusPane3);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    // The panes are set before Attach and Start, since the start-up already reports status through
    // the application's hooks.
    SetPanes({RzStatusPane1, RzStatusPane3, RzProgressStatus1, RzGroupBoxOpenCross});

    // Attach must come before Start: Start reads the settings, the SDK parameters and the list
    // settings and begins the first fetch, and the caption and both pages only hold real values
    // after it.
    app_.Attach(this);
    app_.Start();
    setWindowTitle(Q(Model().Caption()));
    ShowPages();
    // Connected after ShowPages: setValue on a spin box emits valueChanged, which would otherwise
    // mark both tabs modified during the first fill.
    ConnectHandlers();
    PageControl->setCurrentIndex(0);
    // No unsaved flag is set yet, so both save buttons start disabled; the generate button follows
    // the model, which enables it only once a module list has arrived.
    SyncButtons();
    // The requested client size is 816 by 454 plus the status bar's own height, so the tabs keep
    // their full height.
    common::FitToScreen(this, QSize(816, 454 + statusBar()->sizeHint().height()));
}

TNewCocosPCForm::~TNewCocosPCForm()
{
    // Detached first so the application no longer reaches this view once its widgets are being
    // destroyed.
    app_.Attach(nullptr);
}

void TNewCocosPCForm::BuildLauncherTab(QWidget* page)
{
    // The groups scroll on a small screen; the buttons below them stay in view.
    auto* groups = new QWidget(page);
    auto* grid = new QGridLayout(groups);
    auto* basic = new QGroupBox(Q("基本设置"), page);
    auto* form = new QFormLayout(basic);
    // Takes a reference to the member pointer, so it both sets the member and returns the edit for
    // addRow. These four fields take their values from the model and are never typed in.
    auto readOnly = [basic](QLineEdit*& edit, const char* name) {
        edit = MakeNamed<QLineEdit>(name, basic);
        edit->setReadOnly(true);
        return edit;
    };
    form->addRow(Q("游戏名称："), readOnly(EditGameName, "EditGameName"));
    form->addRow(Q("列表地址："), readOnly(EditGameList1, "EditGameList1"));
    form->addRow(Q("备用地址："), readOnly(EditGameList2, "EditGameList2"));
    form->addRow(Q("授权密钥："), readOnly(EditGateLoginKey, "EditGateLoginKey"));
    EditLoginJSkin = MakeNamed<QLineEdit>("EditLoginJSkin", basic);
    EditLoginJSkin->setToolTip(common::PlainTip(Q("读取皮肤配置文件，放在登陆器配置器同目录下"), EditLoginJSkin));
    form->addRow(Q("皮肤配置文件："), EditLoginJSkin);
    EditUpdateUrl = MakeNamed<QLineEdit>("EditUpdateUrl", basic);
    EditUpdateUrl->setToolTip(common::PlainTip(Q(kUpdateUrlHint), EditUpdateUrl));
    form->addRow(Q(kUpdateUrlLabel), EditUpdateUrl);
    auto* checks = new QHBoxLayout;
    CheckBoxWhiteList = MakeNamed<QCheckBox>("CheckBoxWhiteList", Q("免杀登陆器"), basic);
    CheckBoxWhiteList->setToolTip(
        common::PlainTip(Q("平台版免杀登陆器，登陆器与配置文件分离，登陆器过白。"), CheckBoxWhiteList));
    CheckBoxRealnameAuth = MakeNamed<QCheckBox>("CheckBoxRealnameAuth", Q("实名认证客户端"), basic);
    CheckBoxRealnameAuth->setToolTip(
        common::PlainTip(Q("上抖音快手等平台，客户端必须采用实名认证。"), CheckBoxRealnameAuth));
    checks->addWidget(CheckBoxWhiteList);
    checks->addWidget(CheckBoxRealnameAuth);
    form->addRow(checks);
    form->addRow(RedNote(kNoteWhiteListIcon, basic, true));
    // Grid: the basic group spans rows 0–1 of column 0; the icon sits at the top right; the
    // start-up group sits below the icon; the cache-server group spans row 2.
    grid->addWidget(basic, 0, 0, 2, 1);

    auto* iconGroup = new QGroupBox(Q("登录器图标"), page);
    auto* iconLayout = new QVBoxLayout(iconGroup);
    ImageIcon = MakeNamed<QLabel>("ImageIcon", iconGroup);
    ImageIcon->setFixedSize(64, 64);
    ImageIcon->setAlignment(Qt::AlignCenter);
    iconLayout->addWidget(ImageIcon);
    grid->addWidget(iconGroup, 0, 1);

    auto* start = new QGroupBox(Q("客户端启动配置"), page);
    auto* sg = new QGridLayout(start);
    ComboBoxScreenMode = MakeNamed<QComboBox>("ComboBoxScreenMode", start);
    for (const std::string_view mode : kScreenModes)
        ComboBoxScreenMode->addItem(Q(mode));
    sg->addWidget(ComboBoxScreenMode, 0, 0, 1, 2);
    SpinEditScreenMinWidth = Spin("SpinEditScreenMinWidth", kScreenWidthMin, kScreenWidthMax, start);
    SpinEditScreenMaxWidth = Spin("SpinEditScreenMaxWidth", kScreenWidthMin, kScreenWidthMax, start);
    SpinEditClientMaxCount = Spin("SpinEditClientMaxCount", kClientCountMin, kClientCountMax, start);
    sg->addWidget(new QLabel(Q("最小宽度"), start), 1, 0);
    sg->addWidget(SpinEditScreenMinWidth, 1, 1);
    sg->addWidget(new QLabel(Q("最大宽度"), start), 2, 0);
    sg->addWidget(SpinEditScreenMaxWidth, 2, 1);
    sg->addWidget(new QLabel(Q("多开控制"), start), 3, 0);
    sg->addWidget(SpinEditClientMaxCount, 3, 1);
    CheckBoxWindowMode = MakeNamed<QCheckBox>("CheckBoxWindowMode", Q("默认窗口模式"), start);
    CheckBoxOpenDoor = MakeNamed<QCheckBox>("CheckBoxOpenDoor", Q("显示开门动画"), start);
    CheckBoxSplashForm = MakeNamed<QCheckBox>("CheckBoxSplashForm", Q("显示启动进度"), start);
    CheckBoxDarkStartBtn = MakeNamed<QCheckBox>("CheckBoxDarkStartBtn", Q("小退开始读秒"), start);
    // These three checks are disabled, but they stay in SettingsWidgets, so they are still shown
    // and read on every save.
    CheckBoxOpenDoor->setEnabled(false);
    CheckBoxSplashForm->setEnabled(false);
    CheckBoxDarkStartBtn->setEnabled(false);
    sg->addWidget(CheckBoxWindowMode, 4, 0);
    sg->addWidget(CheckBoxOpenDoor, 4, 1);
    sg->addWidget(CheckBoxSplashForm, 5, 0);
    sg->addWidget(CheckBoxDarkStartBtn, 5, 1);
    grid->addWidget(start, 1, 1);

    RzGroupBoxOpenCross = MakeNamed<QGroupBox>("RzGroupBoxOpenCross", Q("防劫持区服列表缓存服务器配置"), page);
    // The group's own check box is the list-cache "open" flag in SettingsWidgets; toggling it
    // counts as a launcher-tab edit through its clicked signal.
    RzGroupBoxOpenCross->setCheckable(true);
    auto* cg = new QGridLayout(RzGroupBoxOpenCross);
    EditCrossServerHost = MakeNamed<QLineEdit>("EditCrossServerHost", RzGroupBoxOpenCross);
    EditCrossServerHost2 = MakeNamed<QLineEdit>("EditCrossServerHost2", RzGroupBoxOpenCross);
    SpinEditCrossServerPort = Spin("SpinEditCrossServerPort", kCrossPortMin, kCrossPortMax, RzGroupBoxOpenCross);
    SpinEditCrossServerPort2 = Spin("SpinEditCrossServerPort2", kCrossPortMin, kCrossPortMax, RzGroupBoxOpenCross);
    cg->addWidget(new QLabel(Q("主要："), RzGroupBoxOpenCross), 0, 0);
    cg->addWidget(EditCrossServerHost, 0, 1);
    cg->addWidget(new QLabel(Q("端口"), RzGroupBoxOpenCross), 0, 2);
    cg->addWidget(SpinEditCrossServerPort, 0, 3);
    cg->addWidget(new QLabel(Q("备用："), RzGroupBoxOpenCross), 1, 0);
    cg->addWidget(EditCrossServerHost2, 1, 1);
    cg->addWidget(new QLabel(Q("端口"), RzGroupBoxOpenCross), 1, 2);
    cg->addWidget(SpinEditCrossServerPort2, 1, 3);
    CheckBoxForceCross = MakeNamed<QCheckBox>("CheckBoxForceCross", Q("默认主动开启"), RzGroupBoxOpenCross);
    cg->addWidget(CheckBoxForceCross, 2, 0, 1, 2);
    cg->addWidget(RedNote(kNoteCrossDefault, RzGroupBoxOpenCross), 3, 0, 1, 4);
    cg->addWidget(RedNote(kNoteCrossSync, RzGroupBoxOpenCross), 4, 0, 1, 4);
    grid->addWidget(RzGroupBoxOpenCross, 2, 0, 1, 2);

    auto* buttons = new QHBoxLayout;
    ButtonSkinEditor = MakeNamed<QPushButton>("ButtonSkinEditor", Q("登录器皮肤编辑"), page);
    ButtonSaveInfo = MakeNamed<QPushButton>("ButtonSaveInfo", Q("保存配置"), page);
    ButtonLaunchSmith = MakeNamed<QPushButton>("ButtonLaunchSmith", Q("生成登录器"), page);
    BitBtn1 = MakeNamed<QPushButton>("BitBtn1", Q("通知缓存服务器同步列表"), page);
    ButtonBuildExtraOpt = MakeNamed<QPushButton>("ButtonBuildExtraOpt", Q("联运参数配置"), page);
    // The visual order of the buttons differs from their creation order; only this loop decides
    // it.
    for (QPushButton* b : {ButtonSkinEditor, BitBtn1, ButtonBuildExtraOpt, ButtonSaveInfo, ButtonLaunchSmith})
        buttons->addWidget(b);
    common::ScrollAbove(page, groups, buttons);
}

void TNewCocosPCForm::BuildListTab(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    auto* head = RedNote(kNoteSdkNoRebuild, page);
    head->setAlignment(Qt::AlignCenter);
    layout->addWidget(head);
    auto* form = new QFormLayout;
    EditHome = MakeNamed<QLineEdit>("EditHome", page);
    EditNotIces = MakeNamed<QLineEdit>("EditNotIces", page);
    EditCustomerService = MakeNamed<QLineEdit>("EditCustomerService", page);
    form->addRow(Q("游戏网站："), EditHome);
    form->addRow(Q("游戏公告："), EditNotIces);
    form->addRow(Q("客服支持："), EditCustomerService);
    layout->addLayout(form);

    auto* row = new QHBoxLayout;
    auto* refresh = new QGroupBox(Q("列表自动刷新"), page);
    auto* rl = new QHBoxLayout(refresh);
    CheckBoxAutoRefresh = MakeNamed<QCheckBox>("CheckBoxAutoRefresh", Q("开启"), refresh);
    // The spin box cannot go below kRefreshTimeMin, but the list save still checks the refresh
    // time it would actually write to the file.
    SpinEditRefreshTime = Spin("SpinEditRefreshTime", kRefreshTimeMin, kRefreshTimeMax, refresh);
    CheckBoxRefreshUpgrade = MakeNamed<QCheckBox>("CheckBoxRefreshUpgrade", Q("刷新时强更"), refresh);
    rl->addWidget(CheckBoxAutoRefresh);
    rl->addWidget(new QLabel(Q("刷新间隔"), refresh));
    rl->addWidget(SpinEditRefreshTime);
    rl->addWidget(new QLabel(Q("秒"), refresh));
    rl->addWidget(CheckBoxRefreshUpgrade);
    row->addWidget(refresh);
    auto* select = new QGroupBox(Q("列表自动选区"), page);
    auto* sl = new QHBoxLayout(select);
    EditAutoSelection = MakeNamed<QLineEdit>("EditAutoSelection", select);
    EditAutoSelection->setMinimumWidth(180);
    sl->addWidget(EditAutoSelection);
    row->addWidget(select);
    CheckBoxStartupUpgrade = MakeNamed<QCheckBox>("CheckBoxStartupUpgrade", Q("启动时热更"), page);
    row->addWidget(CheckBoxStartupUpgrade);
    ButtonSaveUpgradeSettings = MakeNamed<QPushButton>("ButtonSaveUpgradeSettings", Q("保存配置 "), page);
    row->addWidget(ButtonSaveUpgradeSettings);
    layout->addLayout(row);

    layout->addWidget(RedNote(kNoteSdkCipherPlace, page));
    // Read-only view of the setup cipher text that the model rebuilds after each list save.
    Memo2 = MakeNamed<QPlainTextEdit>("Memo2", page);
    Memo2->setReadOnly(true);
    layout->addWidget(Memo2);
}

void TNewCocosPCForm::ShowPages()
{
    ShowSettingsWidgets(SettingsWidgets(), Model().LauncherPage());
    // Given the loaded record, so the SDK-derived fields can show where their values come from.
    ShowSdkTextSources(SettingsWidgets().Texts, &app_.State().Inputs.Record());
    // A missing or unreadable icon file gives a null pixmap, and the label is then left empty.
    const QPixmap icon(QString::fromStdString(Model().ProgramFile(kLauncherIconName).string()));
    if (!icon.isNull())
        ImageIcon->setPixmap(icon.scaled(ImageIcon->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    // Both checks are forced on and locked. Because ShownLauncherPage reads them, every launcher
    // save stores both Fun flags as true.
    CheckBoxRealnameAuth->setChecked(true);
    CheckBoxRealnameAuth->setEnabled(false);
    CheckBoxWhiteList->setChecked(true);
    CheckBoxWhiteList->setEnabled(false);

    ShowListTab();
}

void TNewCocosPCForm::ShowLauncherTab(const TSettingsPage& page)
{
    // Shown, not edited: no change handler runs.
    const TSettingsWidgets w = SettingsWidgets();
    // Each blocker lives until the function returns, so all listed widgets stay silent during
    // ShowSettingsWidgets and fire again afterwards. Null entries are skipped. Without the
    // blockers, setValue on the spin boxes would set InfoModified right after a save.
    std::vector<std::unique_ptr<QSignalBlocker>> quiet;
    for (QObject* o : std::initializer_list<QObject*> {
             w.Texts.GameName,  w.Texts.GameList1, w.Texts.GameList2, w.Texts.GateLoginKey, w.Texts.LoginJSkin,
             w.Texts.UpdateUrl, w.Screen.Mode,     w.Screen.MinWidth, w.Screen.MaxWidth,    w.Screen.ClientMaxCount,
             w.Startup[0],      w.Startup[1],      w.Startup[2],      w.Startup[3],         w.ListCache.Open,
             w.ListCache.Force, w.ListCache.Host,  w.ListCache.Port,  w.ListCache.Host2,    w.ListCache.Port2})
        if (o)
            quiet.push_back(std::make_unique<QSignalBlocker>(o));
    ShowSettingsWidgets(w, page);
}

void TNewCocosPCForm::ShowListTab()
{
    const TCocosListPage& l = Model().ListPage();
    EditHome->setText(Q(l.Home));
    EditNotIces->setText(Q(l.Notices));
    EditCustomerService->setText(Q(l.CustomerService));
    CheckBoxAutoRefresh->setChecked(l.AutoRefresh);
    {
        // Only the spin box needs blocking: setText raises no textEdited and setChecked raises no
        // clicked, but setValue raises valueChanged, which would set ListModified.
        const QSignalBlocker quiet(SpinEditRefreshTime);
        SpinEditRefreshTime->setValue(l.RefreshTime);
    }
    CheckBoxRefreshUpgrade->setChecked(l.RefreshUpgrade);
    EditAutoSelection->setText(Q(l.AutoSelection));
    CheckBoxStartupUpgrade->setChecked(l.StartupUpgrade);
    Memo2->setPlainText(Q(Model().SetupCipherText()));
}

void TNewCocosPCForm::ConnectHandlers()
{
    // Edits on the launcher tab. Only the operator's own changes reach it, through textEdited,
    // clicked and valueChanged while the widgets are not blocked.
    auto info = [this] {
        Model().SetInfoModified();
        SyncButtons();
    };
    auto list = [this] {
        Model().SetListModified();
        SyncButtons();
    };
    // textEdited rather than textChanged, so text set by the program never marks the tab modified.
    connect(EditLoginJSkin, &QLineEdit::textEdited, this, info);
    connect(EditUpdateUrl, &QLineEdit::textEdited, this, info);
    connect(CheckBoxRealnameAuth, &QCheckBox::clicked, this, info);
    for (QSpinBox* s : {SpinEditScreenMinWidth, SpinEditScreenMaxWidth, SpinEditClientMaxCount, SpinEditCrossServerPort,
                        SpinEditCrossServerPort2})
        connect(s, &QSpinBox::valueChanged, this, info);
    connect(RzGroupBoxOpenCross, &QGroupBox::clicked, this, info);
    connect(EditCrossServerHost, &QLineEdit::textEdited, this, info);
    connect(EditCrossServerHost2, &QLineEdit::textEdited, this, info);
    connect(CheckBoxForceCross, &QCheckBox::clicked, this, info);

    // Edits on the SDK back-end tab, handled the same way through the list flag.
    for (QLineEdit* e : {EditHome, EditNotIces, EditCustomerService, EditAutoSelection})
        connect(e, &QLineEdit::textEdited, this, list);
    for (QCheckBox* c : {CheckBoxAutoRefresh, CheckBoxRefreshUpgrade, CheckBoxStartupUpgrade})
        connect(c, &QCheckBox::clicked, this, list);
    connect(SpinEditRefreshTime, &QSpinBox::valueChanged, this, list);

    connect(ButtonSaveInfo, &QPushButton::clicked, this, &TNewCocosPCForm::ButtonSaveInfoClick);
    connect(ButtonSaveUpgradeSettings, &QPushButton::clicked, this, &TNewCocosPCForm::ButtonSaveUpgradeSettingsClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TNewCocosPCForm::BitBtn1Click);
    connect(ButtonLaunchSmith, &QPushButton::clicked, this, &TNewCocosPCForm::ButtonLaunchSmithClick);
    connect(ButtonBuildExtraOpt, &QPushButton::clicked, this, &TNewCocosPCForm::ButtonBuildExtraOptClick);
    connect(ButtonSkinEditor, &QPushButton::clicked, this, &TNewCocosPCForm::ButtonSkinEditorClick);
}

void TNewCocosPCForm::ButtonSkinEditorClick()
{
    TMakerState& state = app_.State();
    // The skin editor works on the program folder and the skin file named in the current settings,
    // and is placed at this window's position.
    skin::TMainForm editor(skin::DefaultSkinEditorDeps(state.ProgramDir(), state.Settings.SkinFileName,
                                                       state.Lists.SkinPropertyNames(), nullptr),
                           this);
    editor.move(pos());
    editor.Open();
}

void TNewCocosPCForm::SyncButtons()
{
    // The save buttons follow the model's flags, whatever a save left them at. The generate button
    // follows EnableGenerate, which the application calls when a list arrives.
    ButtonSaveInfo->setEnabled(Model().InfoModified());
    ButtonSaveUpgradeSettings->setEnabled(Model().ListModified());
    ButtonLaunchSmith->setEnabled(Model().GenerateButtonEnabled());
}

TSettingsWidgets TNewCocosPCForm::SettingsWidgets() const
{
    // The brace groups are, in order, texts, screen, start-up checks and list cache (open, force,
    // host, port, host2, port2). ShowLauncherTab names its fields in the same order.
    return {{EditGameName, EditGameList1, EditGameList2, EditGateLoginKey, EditLoginJSkin, EditUpdateUrl},
            {ComboBoxScreenMode, SpinEditScreenMinWidth, SpinEditScreenMaxWidth, SpinEditClientMaxCount},
            {CheckBoxWindowMode, CheckBoxOpenDoor, CheckBoxSplashForm, CheckBoxDarkStartBtn},
            {RzGroupBoxOpenCross, CheckBoxForceCross, EditCrossServerHost, SpinEditCrossServerPort,
             EditCrossServerHost2, SpinEditCrossServerPort2}};
}

TSettingsPage TNewCocosPCForm::ShownLauncherPage() const
{
    // Starts from the model's page so any field no widget holds keeps its value. The widgets then
    // overwrite their own fields, and the two locked checks set their Fun entries.
    TSettingsPage p = Model().LauncherPage();
    ReadSettingsWidgets(SettingsWidgets(), p);
    p.Fun[kFunRealName] = CheckBoxRealnameAuth->isChecked();
    p.Fun[kFunWhiteList] = CheckBoxWhiteList->isChecked();
    return p;
}

TCocosListPage TNewCocosPCForm::ShownListPage() const
{
    TCocosListPage l;
    // U converts the widget texts back into the strings that the model compares and writes.
    l.Home = U(EditHome->text());
    l.Notices = U(EditNotIces->text());
    l.CustomerService = U(EditCustomerService->text());
    l.AutoRefresh = CheckBoxAutoRefresh->isChecked();
    l.RefreshTime = SpinEditRefreshTime->value();
    l.RefreshUpgrade = CheckBoxRefreshUpgrade->isChecked();
    l.AutoSelection = U(EditAutoSelection->text());
    l.StartupUpgrade = CheckBoxStartupUpgrade->isChecked();
    return l;
}

void TNewCocosPCForm::ButtonSaveInfoClick()
{
    // The typed page is kept so the update address can be compared with what the model stored.
    const TSettingsPage typed = ShownLauncherPage();
    if (Model().SaveLauncherPage(typed)) {
        // The normalised skin name and the values Config.ini kept from an outside edit show; the
        // update server's address keeps the text typed.
        TSettingsPage shown = Model().LauncherPage();
        // If the model stored the normalised form of exactly what was typed, the field keeps the
        // operator's spelling. Any other stored value, such as one kept from an outside edit of
        // Config.ini, is shown instead.
        if (NormalisedUpdateUrl(typed.UpdateUrl) == shown.UpdateUrl)
            shown.UpdateUrl = typed.UpdateUrl;
        ShowLauncherTab(shown);
    }
    // Runs after a refused save as well, so the buttons always match the model's flags.
    SyncButtons();
}

void TNewCocosPCForm::ButtonSaveUpgradeSettingsClick()
{
    // The tab then shows what the settings file holds: values changed there by hand and left alone
    // here come in.
    TSettingsPage typed = ShownLauncherPage();
    // Snapshots taken before the save, because the list save also writes Config.ini and may refill
    // both of the model's pages.
    const TSettingsPage before = Model().LauncherPage();
    const TCocosListPage listBefore = Model().ListPage();
    if (Model().SaveListPage(ShownListPage())) {
        ShowListTab();
        // Values Config.ini kept from an outside edit show on the launcher tab; what the operator
        // typed there and has not saved stays.
        TakeChangedSettings(typed, before, Model().LauncherPage());
        ShowLauncherTab(typed);
    } else if (!(Model().ListPage() == listBefore)) {
        // Refused for a value of the file: the tab shows the file's values with the operator's edits.
        ShowListTab();
    }
    SyncButtons();
}

void TNewCocosPCForm::closeEvent(QCloseEvent* event)
{
    const auto unsaved = [this] { return Model().InfoModified() || Model().ListModified(); };
    // The close goes ahead or stops by MayCloseAfterAsking's answer. Its save step runs the
    // launcher save, then the list save, each only while its own flag is still set.
    event->setAccepted(MayCloseAfterAsking(app_.Prompter(), kMsgSaveBeforeClose, kInfoCaption, unsaved, [this] {
        if (Model().InfoModified())
            ButtonSaveInfoClick();
        if (Model().ListModified())
            ButtonSaveUpgradeSettingsClick();
    }));
}

void TNewCocosPCForm::BitBtn1Click()
{
    // The sync itself belongs to the application object; the window only starts it.
    app_.StartSync();
}

void TNewCocosPCForm::ButtonLaunchSmithClick()
{
    // The application first asks MayOpenGenerator, which calls the model's MayGenerate, so unsaved
    // launcher changes show a message instead of opening the generator.
    OpenGenerator(app_);
}

void TNewCocosPCForm::ButtonBuildExtraOptClick()
{
    {
        // The dialog lives in its own scope, so it is destroyed before ReloadOpt compares Opt.txt
        // with the text last taken.
        TFrmWriteJuheParams dlg(Model().ProgramFile(common::kOptFileName), app_.Prompter(), this);
        dlg.move(pos());
        dlg.Open();
    }
    // A written Opt.txt counts at once: fields, caption, status bar and buttons follow it.
    if (Model().ReloadOpt()) {
        setWindowTitle(Q(Model().Caption()));
        const TSettingsPage& p = Model().LauncherPage();
        // Only the four read-only fields are refilled. Other widgets keep the operator's unsaved
        // edits, and setText raises no textEdited, so no flag changes here.
        EditGameName->setText(Q(p.GameName));
        EditGameList1->setText(Q(p.GameList1));
        EditGameList2->setText(Q(p.GameList2));
        EditGateLoginKey->setText(Q(p.GateLoginKey));
        ShowSdkTextSources(SettingsWidgets().Texts, &app_.State().Inputs.Record());
        SyncButtons();
    }
}

} // namespace launchsmith
