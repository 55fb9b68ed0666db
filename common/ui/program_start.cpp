#include "common/ui/program_start.h"

#include "common/program_start.h"
#include "common/ui/program_font.h"
#include "common/ui/chinese_file_dialogs.h"
#include "common/ui/qt_translations.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>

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

} // namespace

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
}

TProgramStart::~TProgramStart() = default;

const std::filesystem::path& TProgramStart::Executable() const
{
    return OwnExecutable().Path;
}

void TProgramStart::QuitOnSignals(std::function<void()> onQuit)
{
    quit_.reset();
    if (!onQuit)
        onQuit = [] { QCoreApplication::quit(); };
    quit_.emplace(std::move(onQuit));
}

} // namespace common
