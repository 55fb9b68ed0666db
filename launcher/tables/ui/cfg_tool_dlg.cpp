/*
 * Builds the dialog's widgets at fixed positions and runs TCfgTool's export on a std::thread that
 * shares a TStopSignal with the window. The tool's log lines go through PostLine, which queues
 * them onto the window's thread. The thread's last act queues RunEnded with its run number.
 * RunEnded or StopRun then joins the thread, drops the signal and calls Complete when the export
 * returned true. run_ is raised on every run and every stop, so a late RunEnded from a stopped run
 * is ignored.
 */
#include "launcher/tables/ui/cfg_tool_dlg.h"

#include "launcher/launcher_texts.h"
#include "common/ui/qt_boxes.h"
#include "launcher/tables/ui/table_qt.h"
#include "common/ui/screen_fit.h"
#include "launcher/tables/ui/write_client_files_dlg.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include <exception>

namespace launchsmith {

namespace {

constexpr int kClientWidth = 494;
constexpr int kClientHeight = 319;

} // namespace

// The tool's callbacks reach Memo1 and Message through this, and both are set only in the body
// below, so the tool must not call them while it is being constructed.
TCfgToolDlg::TCfgToolDlg(TMakerState& state, QWidget* parent)
    : QDialog(parent),
      state_(state),
      tool_(state, {[this](const std::string& line) { PostLine(line); }, [this] { Memo1->clear(); },
                    [this](const std::string& text, std::string_view caption) { Message(text, caption); }})
{
    setWindowTitle(Q(kCfgToolCaption));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    common::FitToScreen(this, QSize(kClientWidth, kClientHeight));
    setFont(DialogFont(QStringLiteral("Tahoma"), 8));

    Label1 = new QLabel(Q(kCfgToolDataDirLabel), this);
    Label1->setGeometry(8, 12, 92, 16);
    RzButtonEdit1 = new QLineEdit(this);
    RzButtonEdit1->setGeometry(100, 9, 282, 22);
    RzButtonEdit1Button = new QToolButton(this);
    RzButtonEdit1Button->setText(QStringLiteral("..."));
    RzButtonEdit1Button->setGeometry(383, 9, 22, 22);
    Button1 = new QPushButton(Q(kCfgToolRunButton), this);
    Button1->setGeometry(412, 8, 74, 24);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setGeometry(8, 38, 478, 238);
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    Label2 = new QLabel(Q(kCfgToolSensitiveLabel), this);
    Label2->setGeometry(8, 290, 92, 16);
    RzEdit1 = new QLineEdit(this);
    RzEdit1->setGeometry(100, 287, 200, 22);
    Button2 = new QPushButton(Q(kCfgToolClientFilesButton), this);
    Button2->setGeometry(412, 286, 74, 24);

    connect(RzButtonEdit1Button, &QToolButton::clicked, this, [this] { RzButtonEdit1ButtonClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });

    ChooseFolder = [this](const std::string& title, const std::string& start) {
        return common::ChooseFolderBox(this, title, start);
    };
    Message = [this](const std::string& text, std::string_view caption) {
        common::ButtonBox(this, common::TMessageIcon::Information, caption, text, QMessageBox::Ok);
    };
    OpenClientFiles = [](TFrmWriteClientFiles& dialog) { dialog.Open(); };

    // FormCreate
    RzButtonEdit1->setText(Q(tool_.InitialDataDir()));
    RzEdit1->setText(Q(kDefaultSensitiveWordsFile));
    Memo1->clear();
}

TCfgToolDlg::~TCfgToolDlg()
{
    // The thread uses tool_ and this, so it must be stopped and joined before any member is
    // destroyed.
    StopRun();
}

void TCfgToolDlg::RzButtonEdit1ButtonClick()
{
    if (const auto dir = ChooseFolder(std::string(kCfgToolFolderDialogTitle), U(RzButtonEdit1->text())))
        RzButtonEdit1->setText(Q(*dir));
}

void TCfgToolDlg::Button1Click()
{
    // A click while a run is going is ignored, and so is one where Prepare turns the inputs down;
    // in both cases nothing starts.
    if (Running() || !tool_.Prepare(U(RzButtonEdit1->text()), U(RzEdit1->text())))
        return;
    // The thread carries this number, so RunEnded can tell whether it still belongs to the current
    // run.
    const unsigned run = ++run_;
    // Cleared before the thread starts; the thread writes it, and the window reads it only after
    // join.
    exported_ = false;
    try {
        // The lambda holds its own copy of the shared pointer, so the signal outlives
        // stop_.reset() in StopRun or RunEnded.
        stop_ = std::make_shared<TStopSignal>();
        runThread_ = std::thread([this, run, stop = stop_] {
            // Nothing may leave the thread function.
            try {
                try {
                    exported_ = tool_.Export(stop.get());
                } catch (const std::exception& e) {
                    PostLine(FormatText(kLogRunBroken, {e.what()}));
                } catch (...) {
                    PostLine(FormatText(kLogRunBroken, {"?"}));
                }
                // Queued, so RunEnded runs on the window's thread, behind every log line the run
                // has already posted.
                QMetaObject::invokeMethod(
                    this, [this, run] { RunEnded(run); }, Qt::QueuedConnection);
            } catch (...) {} // out of memory even for that: the window ends the run when it closes
        });
    } catch (const std::exception& e) { // no thread to be had
        // make_shared or the thread constructor threw: stop_ is dropped so that it matches
        // Running() being false, and Button1 stays enabled.
        stop_.reset();
        Memo1->appendPlainText(Q(FormatText(kLogRunBroken, {e.what()})));
        return;
    }
    // RunEnded or StopRun enables it again.
    Button1->setEnabled(false);
}

void TCfgToolDlg::PostLine(const std::string& line)
{
    // Queued when called from the run's thread, at once on the window's own.
    QMetaObject::invokeMethod(
        this, [this, text = Q(line)] { Memo1->appendPlainText(text); }, Qt::AutoConnection);
}

void TCfgToolDlg::RunEnded(unsigned run)
{
    // A run number that is out of date, or a thread already joined, leaves everything as it is.
    if (run != run_ || !runThread_.joinable())
        return; // a stopped run, already ended
    runThread_.join(); // its last act was to post this
    stop_.reset();
    // Read after join, so the thread's write is seen.
    if (exported_)
        tool_.Complete();
    Button1->setEnabled(true);
}

void TCfgToolDlg::StopRun()
{
    if (!runThread_.joinable())
        return;
    // stop_ is set whenever the thread is joinable, because Button1Click sets both together and
    // every join resets it.
    stop_->Stop();
    runThread_.join();
    stop_.reset();
    ++run_; // its end, still queued, is not this dialog's business any more
    if (exported_) // it had ended of itself before the stop
        tool_.Complete();
    Button1->setEnabled(true);
}

void TCfgToolDlg::done(int result)
{
    // accept, reject and the close button all pass through done, so the run stops before the
    // dialog closes.
    StopRun();
    QDialog::done(result);
}

void TCfgToolDlg::Button2Click()
{
    // The dialog lives on the stack for the modal call and opens at this dialog's position.
    TFrmWriteClientFiles dialog(state_, this);
    dialog.move(pos());
    OpenClientFiles(dialog);
}

} // namespace launchsmith
