// The two launcher programs as an operator runs them, stopped by SIGTERM or SIGINT whatever is
// open: a box of the start (before the main loop runs), a box that opened by itself in the running
// window, the close's "save?" question. Each program runs in a folder of its own on the offscreen
// platform; "with a display" it is told there is one (DISPLAY set), so it asks as it would there.
// Also the start on a Config.ini whose header lacks its "]".
#include "tests/fixtures/child_environment.h"
#include "tests/fixtures/file_util.h"
#include "tests/launcher/support/fake_update_server.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Every wait is bounded far beyond what the program needs.
constexpr auto kDeadline = 20s;

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

template<class Done> bool WaitFor(Done done)
{
    const auto end = std::chrono::steady_clock::now() + kDeadline;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

// One run of a program in `dir`, its output in dir/out.txt; killed if it is still there at the end.
class ProgramRun {
public:
    ProgramRun(const std::string& program, const fs::path& dir, bool display) : dir_(dir)
    {
        std::vector<std::string> envText = fixtures::OffscreenEnvironment(display);
        const std::vector<char*> env = fixtures::ExecArray(envText);
        std::string path = std::string(SUITE_BINARY_DIR) + "/" + program;
        char* argv[] = {path.data(), nullptr};
        const std::string out = (dir / "out.txt").string();

        pid_ = fork();
        if (pid_ == 0) {
            const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (chdir(dir.c_str()) != 0 || fd < 0)
                _exit(120);
            dup2(fd, 1);
            dup2(fd, 2);
            execve(argv[0], argv, env.data());
            _exit(121);
        }
    }
    ~ProgramRun()
    {
        if (pid_ > 0 && !status_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    bool Started() const { return pid_ > 0; }
    void Signal(int sig) const { kill(pid_, sig); }
    // Whether it has ended within the deadline; how, in Status().
    bool Ended()
    {
        return WaitFor([this] { return Poll(); });
    }
    bool Poll()
    {
        int raw = 0;
        if (!status_ && waitpid(pid_, &raw, WNOHANG) == pid_)
            status_ = raw;
        return status_.has_value();
    }
    // "exit 0", "signal 15" ...
    std::string Status() const
    {
        if (!status_)
            return "running";
        if (WIFEXITED(*status_))
            return "exit " + std::to_string(WEXITSTATUS(*status_));
        return "signal " + std::to_string(WTERMSIG(*status_));
    }
    std::string Output() const { return ReadAll(dir_ / "out.txt"); }

private:
    fs::path dir_;
    pid_t pid_ = -1;
    std::optional<int> status_;
};

// The start writes the icon from its own window's constructor, after the stop signals are taken
// over: from then on a signal is the program's to handle.
bool StartedItsWindow(const fs::path& dir)
{
    return WaitFor([&] { return fs::exists(dir / "Login.ico"); });
}

// Settings that the start itself marks unsaved: the plain set-up (no Opt.txt) with the real-name
// flag on.
constexpr std::string_view kUnsavedAtStart = "[Setup]\r\nFun3=1\r\n";

} // namespace

TEST(StopSignal, EndsTheProgramWhileABoxOfTheStartIsOpen)
{
    struct Case {
        const char* name;
        const char* program;
        bool display;
        int signal;
        void (*setUp)(const fs::path& dir);
    } cases[] = {
        {"damaged Config.ini", "LaunchSmith", false, SIGTERM,
         [](const fs::path& d) { fixtures::WriteBytes(d / "Config.ini", "[Setup]\r\nnot a key line\r\n"); }},
        {"GameList.txt a folder", "LaunchSmith", false, SIGTERM,
         [](const fs::path& d) { fs::create_directory(d / "GameList.txt"); }},
        {"Cocos, damaged Config.ini", "LaunchSmithCocos", false, SIGINT,
         [](const fs::path& d) { fixtures::WriteBytes(d / "Config.ini", "[Setup]\r\nnot a key line\r\n"); }},
        // Before the main loop nobody is asked, even with a display and settings the start marked
        // unsaved.
        {"with a display, damaged Config.ini", "LaunchSmith", true, SIGTERM,
         [](const fs::path& d) {
             fixtures::WriteBytes(d / "Config.ini", std::string(kUnsavedAtStart) + "not a key line\r\n");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = fixtures::FreshTempDir("stop_signal_start_box");
        c.setUp(dir);
        const std::string config = fs::exists(dir / "Config.ini") ? ReadAll(dir / "Config.ini") : "";
        ProgramRun run(c.program, dir, c.display);
        ASSERT_TRUE(run.Started());
        ASSERT_TRUE(StartedItsWindow(dir)) << run.Output();
        run.Signal(c.signal);
        EXPECT_TRUE(run.Ended()) << run.Output();
        EXPECT_EQ(run.Status(), "exit 0") << run.Output();
        if (!config.empty()) {
            EXPECT_EQ(ReadAll(dir / "Config.ini"), config);
        }
        fs::remove_all(dir);
    }
}

// LaunchSmith on settings that its start marks unsaved, in its running window: the start fetched
// the missing UI pack, whose download fails, and a box says so.
class RunningWindow {
public:
    RunningWindow(const char* folder, bool display) : dir_(fixtures::FreshTempDir(folder))
    {
        server_.Set("/tools/GUI/SolePC/version.dat", {200, R"({"version":"1","resUI":"pack","resVer":"1"})"});
        config_ = std::string(kUnsavedAtStart) + "UpdateBaseUrl=" + server_.Url("") + "\r\n";
        fixtures::WriteBytes(dir_ / "Config.ini", config_);
        run_.emplace("LaunchSmith", dir_, display);
    }
    ~RunningWindow()
    {
        run_.reset(); // the program goes before its folder
        fs::remove_all(dir_);
    }
    // Started, and the download asked for from the version's answer, on the running main loop.
    bool Reached()
    {
        return run_->Started() && WaitFor([&] { return server_.Hits("/tools/GUI/pack1") > 0; });
    }
    ProgramRun& Run() { return *run_; }
    bool ConfigUnchanged() const { return ReadAll(dir_ / "Config.ini") == config_; }

private:
    fs::path dir_;
    testsupport::FakeUpdateServer server_;
    std::string config_;
    std::optional<ProgramRun> run_;
};

// Without a display nobody can answer: a box that opened by itself in the running window ends, and
// the close asks nothing about the unsaved settings, nor writes them.
TEST(StopSignal, WithoutADisplayEndsTheRunningWindowWithABoxOpenAndAsksNothing)
{
    RunningWindow window("stop_signal_running_box", false);
    ProgramRun& run = window.Run();
    ASSERT_TRUE(window.Reached()) << run.Output();
    std::this_thread::sleep_for(500ms); // the box follows the failed download
    run.Signal(SIGTERM);
    EXPECT_TRUE(run.Ended()) << run.Output();
    EXPECT_EQ(run.Status(), "exit 0") << run.Output();
    EXPECT_TRUE(window.ConfigUnchanged());
}

// With a display the close asks its "save?" question once, also after ending a box that was open;
// a second signal while the question is up ends the program without saving.
TEST(StopSignal, WithADisplayTheCloseAsksAndASecondSignalEndsIt)
{
    RunningWindow window("stop_signal_second", true);
    ProgramRun& run = window.Run();
    ASSERT_TRUE(window.Reached()) << run.Output();
    run.Signal(SIGTERM);
    std::this_thread::sleep_for(1s);
    EXPECT_FALSE(run.Poll()) << "ended without asking: " << run.Status();
    run.Signal(SIGINT);
    EXPECT_TRUE(run.Ended()) << run.Output();
    EXPECT_EQ(run.Status(), "exit 0") << run.Output();
    EXPECT_TRUE(window.ConfigUnchanged());
}

// A Config.ini whose "[Setup" header lacks its "]" is read under that section: the start names no
// line of it as ignored (that box would hold the start before it asks anything), keeps no copy
// aside, asks the update server the file names, and the file stays as it was.
TEST(LaunchSmithStart, AHeaderWithoutItsBracketIsReadAndNotReported)
{
    for (const char* header : {"[Setup", "  [Setup \t "}) {
        SCOPED_TRACE(header);
        testsupport::FakeUpdateServer server;
        const fs::path dir = fixtures::FreshTempDir("start_header_without_bracket");
        const std::string config = std::string(header) + "\r\nUpdateBaseUrl=" + server.Url("") + "\r\n";
        fixtures::WriteBytes(dir / "Config.ini", config);
        {
            ProgramRun run("LaunchSmith", dir, false);
            ASSERT_TRUE(run.Started());
            EXPECT_TRUE(WaitFor([&] { return server.Hits("/tools/GUI/SolePC/version.dat") > 0; })) << run.Output();
            run.Signal(SIGTERM);
            EXPECT_TRUE(run.Ended()) << run.Output();
            EXPECT_EQ(run.Status(), "exit 0") << run.Output();
        }
        EXPECT_FALSE(fs::exists(dir / "Config.ini.bad"));
        EXPECT_EQ(ReadAll(dir / "Config.ini"), config);
        fs::remove_all(dir);
    }
}
