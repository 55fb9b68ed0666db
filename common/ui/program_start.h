#pragma once
// The start of every program's main: its own file, the platform (offscreen without a display), the
// application object with Qt's Chinese texts and file dialogs, and the quit signals. The main then
// builds its program's app object and hands it to its windows.
#include <QApplication>
#include <QSocketNotifier>

#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace common {

// SIGINT and SIGTERM run `onQuit` on the thread that made this object, from its event loop: the
// handler only writes a byte into a pipe that the loop watches, so nothing polls. One such object
// at a time; the handlers in place before it come back when it goes.
class TQuitSignals {
public:
    explicit TQuitSignals(std::function<void()> onQuit);
    ~TQuitSignals();
    TQuitSignals(const TQuitSignals&) = delete;
    TQuitSignals& operator=(const TQuitSignals&) = delete;

private:
    void Drain();

    std::function<void()> onQuit_;
    int pipe_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier_;
    struct sigaction oldInt_ {};
    struct sigaction oldTerm_ {};
};

class TProgramStart {
public:
    // Reads the program's own file first: when it cannot be read the program says why on standard
    // error and ends with kExitNoOwnExecutable, before anything is built. The application font
    // prefers the CJK face for the Chinese texts.
    TProgramStart(int& argc, char** argv);
    ~TProgramStart();

    QApplication& App() { return app_; }
    bool Headless() const { return headless_; }
    // The program's own file (the real one, whatever link it was started through).
    const std::filesystem::path& Executable() const;
    // From now on SIGINT and SIGTERM run `onQuit` on the event loop; empty: the loop ends.
    void QuitOnSignals(std::function<void()> onQuit = {});
    int Exec() { return QApplication::exec(); }

private:
    static bool Prepare(const char* program);

    bool headless_;
    QApplication app_;
    std::optional<TQuitSignals> quit_;
};

} // namespace common
