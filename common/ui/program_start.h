#pragma once
// The start of every program's main: its own file, the platform (offscreen without a display), the
// application object with Qt's Chinese texts, file dialogs and context menus opened on the right
// button's release, and the quit signals. The main then builds its program's app object and hands
// it to its windows.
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

// Whether a stop signal has asked the program to end without waiting for a person: the second
// signal, any signal without a display, or one that came before the main loop ran. From then on
// no box or dialog waits for an answer (boxes return their "no" answer at once, a "save?" question
// answers Discard). Process-wide; false in a program that never had a TProgramStart.
bool QuitWithoutAsking();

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
    // From now on SIGINT and SIGTERM end the program: every modal dialog and box that is open
    // ends as cancelled, and `onQuit` closes the program (empty: the application quits, closing
    // its windows). With a display the close may still ask its "save?" question once; a second
    // signal ends the program whatever is open. A later call only changes `onQuit`.
    void QuitOnSignals(std::function<void()> onQuit = {});
    // The main loop; at once when a stop signal has already ended the program before it ran.
    int Exec();

private:
    static bool Prepare(const char* program);
    void StopSignal();

    bool headless_;
    QApplication app_;
    std::function<void()> onQuit_;
    std::optional<TQuitSignals> quit_;
    std::unique_ptr<QObject> modalEnder_;
    bool looping_ = false;
    int signals_ = 0;
};

} // namespace common
