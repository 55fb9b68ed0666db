/*
 * Builds the server window and wires its menus, log memo, status panels and timer to the
 * TServerController it owns; it also implements the IServerView calls the controller uses to draw.
 * The controller asks for work through deps.Wake, which posts a call to Work onto the window's
 * thread. Work runs the controller's Update and rearms the single-shot timer for the next due
 * update, capped at kSecondMs. A given filter supplies the block-list load and save callbacks,
 * sends its log lines to the memo and backs the security dialog. Shutdown runs at close and again
 * in the destructor, with the timer stopped first each time.
 */
#include "resource_server/ui/main_form.h"

#include "common/ui/elided_label.h"
#include "resource_server/ui/config_form.h"
#include "resource_server/ui/file_rules_dlg.h"
#include "resource_server/ui/packet_rule_form.h"
#include "resource_server/ui/qt_prompter.h"
#include "resource_server/ui/qt_text.h"
#include "resource_server/window_texts.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>

namespace microdepot {

TMainForm::TMainForm(TServerDeps deps, TIPAddrFilter* filter, std::shared_ptr<IPrompter> prompter, QWidget* parent)
    : QMainWindow(parent), prompter_(std::move(prompter)), filter_(filter)
{
    setObjectName("MainForm");
    // With no prompter given, message boxes go through a Qt prompter parented to this window.
    if (!prompter_)
        prompter_ = std::make_shared<TQtPrompter>(this);
    // The default show is a blocking exec, and every dialog in this file is shown through
    // ShowModal.
    ShowModal = [](QDialog& dialog) { dialog.exec(); };
    setWindowTitle(Q(texts::kMainCaption));
    // Single border with minimise and the system menu.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    QMenu* control = menuBar()->addMenu(Q(texts::kMenuControl));
    auto add = [this](QMenu* menu, const char* name, std::string_view caption) {
        QAction* a = menu->addAction(Q(caption));
        a->setObjectName(name);
        return a;
    };
    N5 = add(control, "N5", texts::kMenuStart);
    N6 = add(control, "N6", texts::kMenuStop);
    control->addSeparator()->setObjectName("N7");
    N8 = add(control, "N8", texts::kMenuUnload);
    N9 = add(control, "N9", texts::kMenuLoad);
    control->addSeparator()->setObjectName("N10");
    N11 = add(control, "N11", texts::kMenuExit);
    QMenu* options = menuBar()->addMenu(Q(texts::kMenuOptions));
    N4 = add(options, "N4", texts::kMenuSettings);
    S1 = add(options, "S1", texts::kMenuSecurity);
    N13 = add(options, "N13", texts::kMenuViewResources);
    QMenu* help = menuBar()->addMenu(Q(texts::kMenuHelp));
    N12 = add(help, "N12", texts::kMenuAbout);

    MemoLog = new QPlainTextEdit(this);
    MemoLog->setObjectName("MemoLog");
    MemoLog->setReadOnly(true);
    MemoLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemoLog->viewport()->installEventFilter(this);
    setCentralWidget(MemoLog);

    // These are minimum widths in panel-index order. Only the panel at kPanelLabel gets stretch 1,
    // so it takes the spare width while the others keep their size.
    const int widths[kPanelCount] = {50, 80, 110, 110, 50};
    for (int i = 0; i < kPanelCount; ++i) {
        auto* label = new common::TElidedLabel(this);
        label->setObjectName(QString("Panel%1").arg(i));
        label->setMinimumWidth(widths[i]);
        if (i == kPanelPort)
            label->setAlignment(Qt::AlignCenter);
        statusBar()->addWidget(label, i == kPanelLabel ? 1 : 0);
        Panels[i] = label;
    }
    statusBar()->setSizeGripEnabled(false);

    if (filter_) {
        // The lambda keeps the raw filter pointer, so the filter must outlive the controller; both
        // lists are read, with each line routed to the main log passed in.
        deps.LoadBlockLists = [filter](TMainLog& log) {
            const auto toLog = [&log](const std::string& line) { log.AddMainLog(line); };
            filter->LoadBlockIPList(toLog);
            filter->LoadBlockIPAreaList(toLog);
        };
        deps.SaveBlockLists = [filter] { filter->SaveUnsavedEdits(); };
    }
    // Posted, so that any thread may wake the window; a wake still queued when it goes is dropped.
    deps.Wake = [this] { QMetaObject::invokeMethod(this, &TMainForm::Work, Qt::QueuedConnection); };
    // The controller takes deps by move, so it is created only after they are complete. The raw
    // pointer c that the lambdas below capture stays valid as long as controller_ lives.
    controller_ = std::make_unique<TServerController>(std::move(deps), *this);
    TServerController* c = controller_.get();
    // A block list read again before a write says so in the memo.
    if (filter_)
        filter_->SetLog([c](const std::string& line) { c->Log().AddMainLog(line); });
    connect(N5, &QAction::triggered, this, [c] { c->StartService(); });
    connect(N6, &QAction::triggered, this, [c] { c->StopCommand(); });
    connect(N8, &QAction::triggered, this, [c] { c->UnloadCommand(); });
    connect(N9, &QAction::triggered, this, [c] { c->LoadCommand(); });
    connect(N11, &QAction::triggered, this, &QWidget::close);
    connect(N4, &QAction::triggered, this, &TMainForm::OpenSettings);
    connect(S1, &QAction::triggered, this, &TMainForm::OpenSecurity);
    connect(N13, &QAction::triggered, this,
            [this] { OpenViewer(controller_->Config().SearchDir, controller_->Config().WClientDir, pos()); });
    connect(N12, &QAction::triggered, this,
            [this] { prompter_->Message(texts::kAboutText, texts::kAboutCaption, TMessageIcon::Information); });

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &TMainForm::Work);

    // Without a filter no security dialog exists, and OpenSecurity returns at once. The dialog's
    // list of online peers comes from the controller each time it asks.
    if (filter_)
        packetRule_ = new TfrmPacketRule(
            *filter_, *prompter_, [c] { return c->OnlinePeers(); }, this);

    // Client area 550 x 225 below the menu.
    setFixedSize(550, 225 + menuBar()->sizeHint().height());
}

TMainForm::~TMainForm()
{
    // The timer is stopped and the filter's log callback cleared before Shutdown, so no timer tick
    // or filter log line reaches the controller after this point.
    Timer1->stop();
    if (filter_)
        filter_->SetLog({});
    controller_->Shutdown();
}

void TMainForm::Start()
{
    controller_->Start();
    Work();
}

void TMainForm::Work()
{
    controller_->Update();
    // An empty optional means nothing is due, so the timer stops. Otherwise the timer waits for
    // the due time but no longer than kSecondMs; if that is 1000, a due time of 2500 arms it for
    // 1000, and Work re-asks then.
    if (const std::optional<uint64_t> ms = controller_->MsUntilUpdate())
        Timer1->start(static_cast<int>(std::min<uint64_t>(*ms, TServerController::kSecondMs)));
    else
        Timer1->stop();
}

// The timer and controller stop before the final save, so no update runs while edits are written.
// The event is always accepted, so a close is never refused.
void TMainForm::closeEvent(QCloseEvent* event)
{
    Timer1->stop();
    controller_->Shutdown();
    // Edits whose save failed are tried once more (every other edit is in its file already).
    if (filter_)
        filter_->SaveUnsavedEdits();
    event->accept();
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    // A double-click on the memo's viewport, where Qt delivers the memo's mouse events, clears the
    // log through the controller and is consumed.
    if (watched == MemoLog->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        controller_->ClearMemo();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::SetTitle(const std::string& title)
{
    setWindowTitle(Q(title));
}

void TMainForm::SetPanel(int index, const std::string& text)
{
    // An index outside the panel array is ignored.
    if (index >= 0 && index < kPanelCount)
        Panels[index]->SetStatus(Q(text));
}

void TMainForm::AppendLog(const std::vector<std::string>& lines)
{
    for (const std::string& line : lines) {
        QString text = Q(line);
        // CRLF is replaced first and a lone CR second, so each \r\n becomes one line break, not
        // two.
        text.replace("\r\n", "\n");
        text.replace('\r', '\n');
        MemoLog->appendPlainText(text);
    }
}

void TMainForm::ClearLog()
{
    MemoLog->clear();
}

void TMainForm::OpenSettings()
{
    // The viewer opens where the dialog is when its button is pressed.
    TFormConfig dialog(
        controller_->ConfigFile(), controller_->WorkDir(), *prompter_,
        [this, &dialog](const std::string& searchDir, const std::string& resourcesDir) {
            // The dialog's position is read when its button is pressed, while the dialog is still
            // alive in this frame.
            OpenViewer(searchDir, resourcesDir, dialog.pos());
        },
        this);
    // The dialog starts at the main window's position.
    dialog.move(pos());
    // A value the operator changed in the file and in the dialog alike is named in the memo.
    dialog.Model().SetLog([this](const std::string& line) { controller_->Log().AddMainLog(line); });
    dialog.Open(controller_->Config(), controller_->ConfigRead());
    ShowModal(dialog);
    // The controller receives the saved config and its read values only on an accepted close,
    // which TFormConfig gives after a successful save.
    if (dialog.result() == QDialog::Accepted)
        controller_->SettingsSaved(dialog.Model().Config(), dialog.Model().Read());
}

void TMainForm::OpenSecurity()
{
    if (!packetRule_)
        return;
    // The dialog is placed 20 pixels below the main window. It is one dialog reused across calls,
    // so Open reloads it each time.
    packetRule_->move(pos().x(), pos().y() + 20);
    packetRule_->Open();
    ShowModal(*packetRule_);
}

void TMainForm::OpenViewer(const std::string& searchDir, const std::string& resourcesDir, QPoint at)
{
    // Each call builds a new viewer from the controller's lists and work folder, and it is
    // destroyed when the modal show returns.
    TFrmFileRulesDlg viewer(controller_->Lists(), controller_->WorkDir(), this);
    viewer.move(at);
    viewer.Open(searchDir, resourcesDir, controller_->ProgramDir());
    ShowModal(viewer);
}

} // namespace microdepot
