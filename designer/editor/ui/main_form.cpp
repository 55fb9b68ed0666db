/*
 * Builds the designer window: a tree of the manager's nodes on the left, the preview render panel
 * centred in a scroll area in the middle, the inspector on the right, and a status bar with
 * rotating tips and, once any library fails to load, a line naming the missing libraries. A pick
 * in the tree, or one on the preview passed back through app_.OnTreeSelect, goes through
 * TreeViewClick. That hands the node to the controller, reloads the inspector and draws a frame. A
 * 10 ms timer, started by the first show through StartRender, paces frames and tips, and stops
 * while the window is hidden or minimised. The destructor detaches every callback and port it gave
 * the application object before the panel goes.
 */
#include "designer/editor/ui/main_form.h"

#include "common/text_codec.h"
#include "common/ui/elided_label.h"
#include "common/ui/plain_tip.h"
#include "common/ui/qt_text.h"
#include "designer/editor/ui/inspector_view.h"
#include "designer/editor/ui/window_fit.h"
#include "designer/render/soft_engine.h"
#include "designer/widgets/ui/render_panel.h"
#include "designer/widgets/widget_log.h"

#include <QAction>
#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollArea>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <sys/sysinfo.h>
#include <sys/utsname.h>

#include <algorithm>
#include <exception>
#include <functional>

namespace uiforge {

namespace {

// Each tree item stores the address of its TDesignTreeNode under this role, and ItemOf and
// TreeViewClick read it back; the address means something only while the manager's nodes live, so
// RebuildTree must run whenever they are rebuilt.
constexpr int kNodeRole = Qt::UserRole;
constexpr int kTreeWidth = 185;
constexpr int kInspectorWidth = 215;
// The client size asked of FitWindowToScreen, which shrinks it to the screen's available area when
// it does not fit.
constexpr int kClientWidth = 1521;
constexpr int kClientHeight = 891;
constexpr const char* kSkyBlue = "#A6CAF0";

// The report of a failed render start, as the user pastes it to the game's administrator.
std::string RenderFailureReport(const std::string& error)
{
    // The error comes first, and each section is separated by CRLF line ends so the pasted text
    // keeps its lines.
    std::string r = "--------------------错误信息--------------------\r\n" + error + "\r\n\r\n";
    r += "--------------------系统信息--------------------\r\n";
    // When uname fails, the system section is simply left out and the report is still built.
    utsname u {};
    if (uname(&u) == 0) {
        r += std::string("操作系统：") + u.sysname + "\r\n";
        r += std::string("系统版本：") + u.release + "\r\n";
        r += std::string("补丁版本：") + u.version + "\r\n";
    }
    struct sysinfo info {};
    if (sysinfo(&info) == 0) {
        // Counts are in units of mem_unit, so they are multiplied in 64 bits before the shift by
        // 20 truncates to MiB; for example, totalram 4194304 with mem_unit 4096 gives 17179869184
        // bytes, shown as 16384M.
        auto mib = [&](unsigned long v) { return std::to_string((uint64_t(v) * info.mem_unit) >> 20) + "M\r\n"; };
        r += "\r\n--------------------内存信息--------------------\r\n";
        r += "物理内存：" + mib(info.totalram);
        r += "可用物理内存：" + mib(info.freeram);
        r += "虚拟内存：" + mib(info.totalswap);
        r += "可用虚拟内存：" + mib(info.freeswap);
    }
    return r;
}

} // namespace

TMainForm::TMainForm(TDesignerApp& app, TDesignerPrompter prompter, QWidget* parent)
    : QWidget(parent, Qt::Window), app_(app), prompter_(std::move(prompter))
{
    setWindowTitle(common::Q(kDesignerTitle));

    // 1-2. The collaborators are the application object's; a selection on the preview moves the
    // tree view's current node and runs its click. In design mode the tree then takes the keys
    // (arrows, type-ahead); in preview mode they stay with the preview control that was clicked.
    app_.OnTreeSelect = [this](TDesignTreeNode* node) {
        // A node with no item in the tree (or null) selects nothing.
        if (QTreeWidgetItem* item = ItemOf(node)) {
            TreeView->setCurrentItem(item);
            TreeViewClick(item);
            FocusTreeAfterPick();
        }
    };

    // The three columns and the status bar.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* columns = new QHBoxLayout();
    // The columns take all the height left over by the status bar; only the scroll area stretches,
    // because both side groups have fixed widths.
    outer->addLayout(columns, 1);
    auto* treeGroup = new QGroupBox(QString::fromUtf8("UI列表"), this);
    treeGroup->setFixedWidth(kTreeWidth);
    auto* treeLayout = new QVBoxLayout(treeGroup);
    treeLayout->setContentsMargins(2, 2, 2, 2);
    TreeView = new QTreeWidget(treeGroup);
    TreeView->setHeaderHidden(true);
    TreeView->setIndentation(19);
    TreeView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    TreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView->setFrameShape(QFrame::NoFrame);
    treeLayout->addWidget(TreeView);
    columns->addWidget(treeGroup);

    // The preview scrolls where the screen is too small for it beside the tree and the inspector.
    auto* scroller = new QScrollArea(this);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    // Created without a parent; setWidget below reparents it to the scroll area. Its minimum size
    // is the preview's, so the area scrolls instead of shrinking it below the panel.
    middle_ = new QWidget();
    middle_->setAutoFillBackground(true);
    QPalette sky = middle_->palette();
    sky.setColor(QPalette::Window, QColor(kSkyBlue));
    middle_->setPalette(sky);
    middle_->setMinimumSize(kPreviewWidth, kPreviewHeight);
    // Watched for resizes, so the panel is re-centred whenever the area around it changes.
    middle_->installEventFilter(this);
    scroller->setWidget(middle_);
    scroller->setPalette(sky);
    columns->addWidget(scroller, 1);

    auto* inspectorGroup = new QGroupBox(QString::fromUtf8("属性"), this);
    inspectorGroup->setFixedWidth(kInspectorWidth);
    auto* inspectorLayout = new QVBoxLayout(inspectorGroup);
    inspectorLayout->setContentsMargins(2, 2, 2, 2);
    ComponentInspector = new TInspectorView(inspectorGroup);
    inspectorLayout->addWidget(ComponentInspector);
    columns->addWidget(inspectorGroup);

    // The panes cut what does not fit, so that no status widens the window past the screen.
    auto* status = new QStatusBar(this);
    TipLabel = new common::TElidedLabel(status);
    TipLabel->setMinimumWidth(300);
    TipLabel->setStyleSheet("color: red;");
    // A press on the tip goes to the controller and is consumed in eventFilter.
    TipLabel->installEventFilter(this);
    status->addWidget(TipLabel, 1);
    auto* second = new QLabel(status);
    // An empty fixed-width label that keeps a gap between the tip and the library pane.
    second->setFixedWidth(50);
    status->addWidget(second);
    LibraryLabel = new common::TElidedLabel(status);
    LibraryLabel->setStyleSheet("color: red;");
    // Shown only by ReportMissingLibraries.
    LibraryLabel->hide();
    status->addWidget(LibraryLabel, 1);
    outer->addWidget(status);

    // 3. The nudge keys act only while this window has the focus.
    const std::pair<QKeySequence, TNudgeKey> keys[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_Up), TNudgeKey::Up},
        {QKeySequence(Qt::CTRL | Qt::Key_Left), TNudgeKey::Left},
        {QKeySequence(Qt::CTRL | Qt::Key_Down), TNudgeKey::Down},
        {QKeySequence(Qt::CTRL | Qt::Key_Right), TNudgeKey::Right},
        {QKeySequence(Qt::Key_F2), TNudgeKey::SizeToImage},
    };
    for (const auto& [sequence, key] : keys) {
        auto* shortcut = new QShortcut(sequence, this);
        shortcut->setContext(Qt::WindowShortcut);
        // The structured binding is copied into a plain local because lambdas cannot capture
        // structured bindings before C++20.
        const TNudgeKey k = key;
        connect(shortcut, &QShortcut::activated, this, [this, k] { Nudge(k); });
    }

    // 4. Tips.
    TipLabel->SetStatus(common::Q(Controller().TipAt(app_.Tick()())));

    // 5-6. The render panel and its engine.
    Panel1 = new TRenderPanel(app_.Router(), middle_);
    Panel1->setFixedSize(kPreviewWidth, kPreviewHeight);
    Panel1->installEventFilter(this);
    // A press ended, released or not: a drag on the preview moved the selection, and the inspector
    // shows where it is now.
    connect(Panel1, &TRenderPanel::PressEnded, this, [this] {
        // Deferred to the next event-loop pass so the controller and inspector run after the press
        // has been fully handled; the inspector switches instance when the selection changed, and
        // otherwise just reloads its values.
        QTimer::singleShot(0, this, [this] {
            app_.PreviewReleased();
            if (ComponentInspector->Instance() != app_.Selected())
                ComponentInspector->SetInstance(app_.Selected());
            else
                ComponentInspector->RefreshValues();
        });
    });
    // The engine hands each finished frame to the panel; the handler is cleared in the destructor
    // before the panel is deleted.
    Render().SetPresentHandler([this](const uint32_t* pixels, int32_t w, int32_t h, int32_t stride) {
        Panel1->PresentFrame(pixels, w, h, stride);
    });
    // The window owns both ports, and the window manager only holds their pointers; the destructor
    // unregisters them.
    clipboard_ = std::make_unique<TQtClipboard>();
    capture_ = std::make_unique<TQtMouseCapture>(Panel1);
    app_.WindowManager().SetClipboardPort(clipboard_.get());
    app_.WindowManager().SetMouseCapturePort(capture_.get());

    PopupMenu1 = new QMenu(this);
    N1 = PopupMenu1->addAction(QString::fromUtf8("预览模式"));
    N1->setCheckable(true);
    UI1 = PopupMenu1->addAction(QString::fromUtf8("还原选中UI的所有修改"));
    UI2 = PopupMenu1->addAction(QString::fromUtf8("初始化选中UI"));
    UI3 = PopupMenu1->addAction(QString::fromUtf8("初始化选中UI及其子节点"));
    Panel1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Panel1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(Panel1->mapToGlobal(at)); });
    // The check mark is set from PreviewOn after the toggle, not from the click, so a refused
    // toggle leaves it matching the controller.
    connect(N1, &QAction::triggered, this, [this] {
        Guarded("Preview", [this] {
            TMenuResult r = Controller().TogglePreview();
            N1->setChecked(Controller().PreviewOn());
            // A failed toggle with no message stays silent.
            if (!r.ok && !r.message.empty())
                prompter_.Info(r.message, "信息提示");
        });
    });
    connect(UI1, &QAction::triggered, this, [this] { MenuAction(&TDesignerWindowController::RevertSelected); });
    connect(UI2, &QAction::triggered, this, [this] { MenuAction(&TDesignerWindowController::InitSelected); });
    connect(UI3, &QAction::triggered, this, [this] { MenuAction(&TDesignerWindowController::InitSelectedTree); });

    TreeView->installEventFilter(this);
    connect(TreeView, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { TreeViewClick(item); });
    // Only an accepted value marks the document modified, but a frame is drawn after every apply.
    ComponentInspector->OnValueApplied = [this] {
        if (ComponentInspector->LastAccepted())
            Manager().MarkModified();
        DrawFrameNow();
    };

    TimerRun = new QTimer(this);
    // The timer fires every 10 ms, but whether a frame is drawn on a tick is up to
    // Controller().FrameDue.
    TimerRun->setInterval(10);
    connect(TimerRun, &QTimer::timeout, this, [this] { Guarded("Timer", [this] { TimerRunTimer(); }); });

    // Done last, once the layout exists.
    FitWindowToScreen(*this, QSize(kClientWidth, kClientHeight));
}

TMainForm::~TMainForm()
{
    // Stopped first, so that no tick reaches the application object during teardown.
    TimerRun->stop();
    // The application object stays: nothing of this window may be reached from it afterwards.
    app_.OnTreeSelect = nullptr;
    Render().SetPresentHandler(nullptr);
    TDWinManager& winManager = app_.WindowManager();
    // A port is unregistered only if it is still this window's, so one installed later by someone
    // else is left in place.
    if (winManager.ClipboardPort() == clipboard_.get())
        winManager.SetClipboardPort(nullptr);
    if (winManager.MouseCapturePort() == capture_.get())
        winManager.SetMouseCapturePort(nullptr);
    // The panel routes its events into the application object, which goes before this window's
    // children would: the panel goes first, so that no hide or focus step reaches it later.
    delete Panel1;
    // Cleared so that CentrePanel, which checks for null, does nothing if it is reached
    // afterwards.
    Panel1 = nullptr;
}

bool TMainForm::StartRender()
{
    // Cleared before the attempt, so a later show never retries a failed start.
    firstActivation_ = false;
    const std::string error = app_.StartRender();
    if (error.empty()) {
        TimerRun->start();
        return true;
    }
    const std::string report = RenderFailureReport(error);
    // The report goes on the system clipboard before the dialog, so the user can paste it as the
    // dialog text asks.
    QGuiApplication::clipboard()->setText(common::Q(report));
    prompter_.Error(report + "\r\n请使用 Ctrl + V 粘贴以上信息发送给游戏管理员        ", "游戏初始化失败");
    Render().Stop();
    // The close is deferred because this runs from showEvent; the window closes after the show has
    // been handled.
    QTimer::singleShot(0, this, [this] { close(); });
    return false;
}

void TMainForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // After the first show, the timer restarts only if the render did start; a failed start leaves
    // it stopped.
    if (firstActivation_)
        StartRender();
    else if (Render().Started())
        TimerRun->start();
    CentrePanel();
}

void TMainForm::hideEvent(QHideEvent* event)
{
    // Nobody sees the preview: no frames until the window shows again.
    TimerRun->stop();
    QWidget::hideEvent(event);
}

void TMainForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    // Un-minimising restarts the timer only when the window is visible and the render has started.
    if (isMinimized())
        TimerRun->stop();
    else if (isVisible() && Render().Started())
        TimerRun->start();
}

void TMainForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    CentrePanel();
}

void TMainForm::CentrePanel()
{
    if (Panel1 == nullptr || middle_ == nullptr)
        return;
    // Centres the panel in middle_; max(0) pins it to the top-left corner when middle_ is smaller.
    // For example, an 1100-wide middle and a 1024-wide panel give x = 38.
    Panel1->move(std::max(0, (middle_->width() - Panel1->width()) / 2),
                 std::max(0, (middle_->height() - Panel1->height()) / 2));
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    // Not consumed; the resize still reaches middle_.
    if (watched == middle_ && event->type() == QEvent::Resize)
        CentrePanel();
    if (watched == TipLabel && event->type() == QEvent::MouseButtonPress) {
        Controller().TipClicked();
        return true;
    }
    // Tree keys are forwarded to the manager but not consumed, so the tree still handles them
    // itself afterwards.
    if (watched == TreeView && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool down = event->type() == QEvent::KeyPress;
        TShiftState shift = ShiftOf(key->modifiers(), Qt::NoButton);
        // Pressing Ctrl holds it, releasing it does not, whatever the platform reports.
        if (key->key() == Qt::Key_Control)
            shift = down ? TShiftState(shift | ssCtrl) : TShiftState(shift & ~ssCtrl);
        Guarded("Key", [&] { Manager().DesignKey(down, VirtualKeyOf(key->key()), shift); });
    }
    // Only the press is seen here; its end comes through the panel's PressEnded signal.
    if (watched == Panel1 && event->type() == QEvent::MouseButtonPress)
        app_.PreviewPressed();
    return QWidget::eventFilter(watched, event);
}

void TMainForm::TimerRunTimer()
{
    // One tick value serves both the frame pacing and the tip.
    const uint32_t now = app_.Tick()();
    // Libraries are checked only after a frame was actually drawn.
    if (Controller().FrameDue(now) && app_.DrawFrame())
        ReportMissingLibraries();
    const QString tip = common::Q(Controller().TipAt(now));
    // The label is set only when the text changes, not on every 10 ms tick.
    if (TipLabel->text() != tip)
        TipLabel->SetStatus(tip);
}

void TMainForm::DrawFrameNow()
{
    if (app_.DrawFrame())
        ReportMissingLibraries();
}

void TMainForm::ReportMissingLibraries()
{
    // Take returns only the reports since the last call, so each report is logged once and
    // appended once.
    std::vector<TMissingLibraryReport> reports = app_.Sources().TakeMissingLibraryReports();
    if (reports.empty())
        return;
    for (TMissingLibraryReport& report : reports) {
        WidgetLog(report.Line);
        missingLibraries_.push_back(std::move(report));
    }
    // The pane names the files, which a long client folder would push out of sight; the folder
    // and the pictures that could not be drawn are in the tooltip, one library a line.
    std::string names;
    std::string lines;
    // The pane and tooltip are rebuilt from every report so far, not only the new ones; with three
    // reports the pane reads the count form with the three names.
    for (const TMissingLibraryReport& report : missingLibraries_) {
        names += (names.empty() ? "" : "、") + report.FileName;
        lines += (lines.empty() ? "" : "\n") + report.Line;
    }
    const std::size_t count = missingLibraries_.size();
    const std::string shown = count == 1 ? "图片库缺失或无法读取：" + names
                                         : "图片库缺失或无法读取（" + std::to_string(count) + " 个）：" + names;
    LibraryLabel->SetStatus(common::Q(shown));
    LibraryLabel->setToolTip(common::PlainTip(common::Q(lines), LibraryLabel));
    LibraryLabel->show();
}

void TMainForm::RebuildTree()
{
    // Clearing deletes every item; all node addresses are stored again below.
    TreeView->clear();
    // A std::function rather than a plain lambda, so that the lambda can call itself for the
    // children.
    std::function<void(const TDesignTreeNode&, QTreeWidgetItem*)> add = [&](const TDesignTreeNode& node,
                                                                            QTreeWidgetItem* parent) {
        auto* item = parent != nullptr ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(TreeView);
        // Node texts are held as GBK and converted to UTF-8 for Qt.
        item->setText(0, common::Q(common::GbkToUtf8(node.Text)));
        item->setData(0, kNodeRole, QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(&node)));
        for (const auto& child : node.Children)
            add(*child, item);
    };
    for (const auto& root : Manager().Tree().Roots())
        add(*root, nullptr);
}

QTreeWidgetItem* TMainForm::ItemOf(const TDesignTreeNode* node) const
{
    if (node == nullptr)
        return nullptr;
    const auto wanted = reinterpret_cast<quintptr>(node);
    // A linear scan of every item in tree order; the first item whose stored address matches wins.
    for (QTreeWidgetItemIterator it(TreeView); *it != nullptr; ++it)
        if ((*it)->data(0, kNodeRole).value<quintptr>() == wanted)
            return *it;
    return nullptr;
}

void TMainForm::SelectNode(TDesignTreeNode* node)
{
    if (QTreeWidgetItem* item = ItemOf(node)) {
        TreeView->setCurrentItem(item);
        TreeViewClick(item);
    }
}

void TMainForm::TreeViewClick(QTreeWidgetItem* item)
{
    Guarded("Tree", [&] {
        if (item == nullptr)
            return;
        // An item without stored data reads back 0, giving a null node and an empty inspector.
        auto* node = reinterpret_cast<TDesignTreeNode*>(item->data(0, kNodeRole).value<quintptr>());
        Controller().TreeClicked(node);
        // Reset to null first, so the inspector reloads even when the same control is picked
        // again.
        ComponentInspector->SetInstance(nullptr);
        ComponentInspector->SetInstance(node != nullptr ? node->Control : nullptr);
        DrawFrameNow();
    });
}

void TMainForm::FocusTreeAfterPick()
{
    // Once the click that picked is over: the panel losing the focus ends its presses, which must
    // not happen inside the click's own dispatch.
    QTimer::singleShot(0, this, [this] {
        // The focus moves only when the window is visible and preview mode is off.
        if (isVisible() && !Controller().PreviewOn())
            TreeView->setFocus(Qt::OtherFocusReason);
    });
}

void TMainForm::MenuAction(TMenuResult (TDesignerWindowController::*action)())
{
    Guarded("Menu", [&] {
        TMenuResult r = (Controller().*action)();
        // A refused action marks nothing modified and leaves the inspector as it is.
        if (!r.ok) {
            if (!r.message.empty())
                prompter_.Info(r.message, "信息提示");
            return;
        }
        Manager().MarkModified();
        // Reset to null first, so the inspector reloads the selected control even when it is the
        // same one.
        ComponentInspector->SetInstance(nullptr);
        ComponentInspector->SetInstance(app_.Selected());
        DrawFrameNow();
    });
}

void TMainForm::Nudge(TNudgeKey key)
{
    Guarded("Nudge", [&] {
        // No frame is drawn here; a refused nudge changes nothing.
        if (!Controller().Nudge(key))
            return;
        Manager().MarkModified();
        ComponentInspector->SetInstance(nullptr);
        ComponentInspector->SetInstance(app_.Selected());
    });
}

} // namespace uiforge
