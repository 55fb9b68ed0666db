#include "common/ui/program_start.h"

#include "common/program_start.h"
#include "common/ui/program_font.h"
#include "common/ui/chinese_file_dialogs.h"
#include "common/ui/context_menu_on_release.h"
#include "common/ui/qt_translations.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace common {
namespace {

// The write end of the live TQuitSignals' pipe; -1 while there is none.
volatile std::sig_atomic_t gQuitPipe = -1;

extern "C" void OnQuitSignal(int)
{
    const int saved = errno;
    const int fd = gQuitPipe;
    if (fd >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t n = write(fd, &byte, 1); // a full pipe already says it
    }
    errno = saved;
}

// Set once on the UI thread; read by every box and dialog of the program.
bool gQuitWithoutAsking = false;

bool ModalOrPopup(const QWidget* w)
{
    return w->isWindow() && (w->isModal() || w->windowType() == Qt::Popup);
}

// Ends `w` as cancelled: a dialog's own loop returns, a popup menu closes.
void EndAsCancelled(QWidget* w)
{
    if (auto* dialog = qobject_cast<QDialog*>(w))
        dialog->reject();
    else
        w->close();
}

// Ends every modal dialog, box and popup that is open; false when one stays open (it asked, and
// the person chose to stay).
bool EndOpenModals()
{
    std::vector<QPointer<QWidget>> open;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && ModalOrPopup(w))
            open.emplace_back(w);
    for (const QPointer<QWidget>& w : open)
        if (w)
            EndAsCancelled(w);
    return std::none_of(open.begin(), open.end(), [](const QPointer<QWidget>& w) { return w && w->isVisible(); });
}

// Once the program ends without asking, a modal dialog or popup that opens anyway (through its
// own exec()) is ended as soon as its loop runs.
class TModalEnder final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (gQuitWithoutAsking && event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (ModalOrPopup(w))
                QMetaObject::invokeMethod(
                    w, [w] { EndAsCancelled(w); }, Qt::QueuedConnection);
        }
        return false;
    }
};

bool AWindowStaysOpen()
{
    const QWidgetList tops = QApplication::topLevelWidgets();
    return std::any_of(tops.begin(), tops.end(), [](const QWidget* w) {
        return w->isVisible() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip;
    });
}

} // namespace

bool QuitWithoutAsking()
{
    return gQuitWithoutAsking;
}

TQuitSignals::TQuitSignals(std::function<void()> onQuit) : onQuit_(std::move(onQuit))
{
    if (gQuitPipe >= 0)
        throw std::logic_error("only one TQuitSignals at a time");
    if (pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::runtime_error(std::string("quit signals: pipe: ") + std::strerror(errno));
    notifier_ = std::make_unique<QSocketNotifier>(pipe_[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] { Drain(); });
    gQuitPipe = pipe_[1];

    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, &oldInt_);
    sigaction(SIGTERM, &action, &oldTerm_);
}

TQuitSignals::~TQuitSignals()
{
    sigaction(SIGINT, &oldInt_, nullptr);
    sigaction(SIGTERM, &oldTerm_, nullptr);
    gQuitPipe = -1;
    notifier_.reset();
    close(pipe_[0]);
    close(pipe_[1]);
}

void TQuitSignals::Drain()
{
    char bytes[64];
    bool signalled = false;
    while (read(pipe_[0], bytes, sizeof bytes) > 0)
        signalled = true;
    if (signalled && onQuit_)
        onQuit_();
}

bool TProgramStart::Prepare(const char* program)
{
    const TOwnExecutable& self = OwnExecutable();
    if (self.Path.empty()) {
        std::cerr << (program ? std::filesystem::path(program).filename().string() : std::string("program")) << ": "
                  << self.Error << std::endl;
        std::exit(kExitNoOwnExecutable);
    }
    return UseOffscreenWithoutDisplay();
}

TProgramStart::TProgramStart(int& argc, char** argv)
    : headless_(Prepare(argc > 0 ? argv[0] : nullptr)), app_(argc, argv)
{
    LoadQtTranslations(app_);
    UseChineseFileDialogs(app_);
    UseProgramFont();
    OpenContextMenusOnRelease(app_);
}

TProgramStart::~TProgramStart() = default;

const std::filesystem::path& TProgramStart::Executable() const
{
    return OwnExecutable().Path;
}

void TProgramStart::QuitOnSignals(std::function<void()> onQuit)
{
    onQuit_ = std::move(onQuit);
    if (quit_)
        return;
    modalEnder_ = std::make_unique<TModalEnder>();
    app_.installEventFilter(modalEnder_.get());
    quit_.emplace([this] { StopSignal(); });
}

void TProgramStart::StopSignal()
{
    ++signals_;
    // A person at a display may still answer the close's "save?" question; nobody can without
    // one, nor before the main loop runs (a box in a window's constructor), nor after a second
    // signal.
    const bool mayAsk = !headless_ && looping_ && signals_ == 1;
    if (!mayAsk)
        gQuitWithoutAsking = true;
    if (!EndOpenModals() && mayAsk) {
        signals_ = 0; // the person chose to stay
        return;
    }
    if (!looping_)
        return; // Exec() returns at once
    onQuit_ ? onQuit_() : QCoreApplication::quit();
    if (gQuitWithoutAsking)
        QCoreApplication::exit(0); // whatever the close said
    else if (AWindowStaysOpen())
        signals_ = 0; // the person answered Cancel: the next signal asks again
}

int TProgramStart::Exec()
{
    if (gQuitWithoutAsking) {
        // Stopped before the loop ran: the program's own close still runs, asking nothing.
        if (onQuit_)
            onQuit_();
        return 0;
    }
    looping_ = true;
    const int code = QApplication::exec();
    looping_ = false;
    return code;
}

} // namespace common
