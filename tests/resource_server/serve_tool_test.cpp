// The microdepot-serve program as an operator runs it: its exit status for bad options, a missing
// folder and a port that is taken; it and the MicroDepot window program stopped by a signal; the
// window program with its port taken, and on a settings file whose "[Setup" header lacks its "]".
#include "common/paths.h"
#include "resource_server/app/headless_service.h"
#include "resource_server/window_texts.h"
#include "tests/fixtures/child_environment.h"
#include "tests/fixtures/file_util.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

#include <boost/asio.hpp>

namespace fs = std::filesystem;

namespace {

int ExitStatus(const std::string& command)
{
    const int raw = std::system((command + " > /dev/null 2>&1").c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

} // namespace

TEST(ServeTool, ExitStatusSaysWhatWentWrong)
{
    const std::string tool = std::string(SUITE_BINARY_DIR) + "/tools/microdepot-serve";
    ASSERT_TRUE(fs::exists(tool));
    const fs::path dir = fixtures::FreshTempDir("serve-tool");
    boost::asio::io_context io;
    boost::asio::ip::tcp::acceptor holder(io, {boost::asio::ip::make_address("127.0.0.1"), 0});
    const std::string taken = std::to_string(holder.local_endpoint().port());
    const std::string folder = " --folder '" + dir.string() + "'";

    struct Case {
        std::string args;
        int status;
    } cases[] = {
        {" --help", 0},
        {"", 2}, // no folder
        {folder + " --port abc", 2},
        {folder + " --port 70000", 2},
        {folder + " --unknown", 2},
        {" --folder '" + (dir / "missing").string() + "'", 3},
        {folder + " --bind 127.0.0.1 --port " + taken, 4},
    };
    for (const Case& k : cases)
        EXPECT_EQ(ExitStatus(tool + k.args), k.status) << k.args;
    EXPECT_FALSE(fs::exists(dir / "missing")); // nothing is created for a missing folder
    fs::remove_all(dir);
}

namespace {

// A client folder whose start takes long without any fault: every one of its many JpkList.txt
// lines names a package that is missing from a folder of many files, so each line costs a scan of
// that folder.
fs::path SlowStartFolder(std::uint16_t port)
{
    const fs::path dir = fixtures::FreshTempDir("serve-slow-start");
    for (int i = 0; i < 300; ++i)
        fixtures::WriteBytes(dir / "Data" / ("present" + std::to_string(i) + ".bin"), "");
    std::string list;
    for (int i = 0; i < 200000; ++i)
        list += "Data\\missing" + std::to_string(i) + ".jpk|pw\r\n";
    fixtures::WriteBytes(dir / "JpkList.txt", list);
    fixtures::WriteBytes(dir / "Config.ini", "[Setup]\r\nPort=" + std::to_string(port) + "\r\n");
    return dir;
}

std::uint16_t FreePort()
{
    boost::asio::io_context io;
    boost::asio::ip::tcp::acceptor probe(io, {boost::asio::ip::make_address("127.0.0.1"), 0});
    return probe.local_endpoint().port();
}

struct TStopRun {
    bool exited = false; // ended by itself (not left running, not killed by the signal)
    int status = -1;
    std::string output;
};

// Starts `argv` in `dir` without a display, sends SIGTERM once its output shows `sendAt`, and
// reports how it ended. Every wait is bounded far beyond what the program needs.
TStopRun StartThenStop(const std::vector<std::string>& argv, const fs::path& dir, std::string_view sendAt)
{
    TStopRun run;
    int out[2];
    if (pipe(out) != 0)
        return run;
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<std::string> envText = fixtures::OffscreenEnvironment();
    const std::vector<char*> env = fixtures::ExecArray(envText);

    const pid_t child = fork();
    if (child == 0) {
        if (chdir(dir.c_str()) != 0)
            _exit(120);
        dup2(out[1], 1);
        dup2(out[1], 2);
        close(out[0]);
        execve(args[0], args.data(), env.data());
        _exit(121);
    }
    close(out[1]);
    if (child < 0) {
        close(out[0]);
        return run;
    }

    using Clock = std::chrono::steady_clock;
    bool sent = false;
    const auto readUntil = [&](Clock::time_point deadline) {
        char buffer[4096];
        while (Clock::now() < deadline) {
            pollfd p {out[0], POLLIN, 0};
            if (poll(&p, 1, 100) <= 0)
                continue;
            const ssize_t got = read(out[0], buffer, sizeof buffer);
            if (got <= 0)
                return; // the program has ended
            run.output.append(buffer, std::size_t(got));
            if (!sent && run.output.find(sendAt) != std::string::npos) {
                kill(child, SIGTERM);
                sent = true;
            }
        }
    };
    readUntil(Clock::now() + std::chrono::seconds(120));
    close(out[0]);
    int raw = 0;
    pid_t done = 0;
    for (int i = 0; i < 600 && (done = waitpid(child, &raw, WNOHANG)) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (done == 0) {
        kill(child, SIGKILL);
        waitpid(child, &raw, 0);
        return run;
    }
    run.exited = sent && WIFEXITED(raw);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

} // namespace

// A stop signal ends either program at any moment: in the middle of loading a long list (before
// any port is open) and while serving.
TEST(ServeTool, AStopSignalEndsTheProgramWhileItStartsAndWhileItServes)
{
    const std::string serve = std::string(SUITE_BINARY_DIR) + "/tools/microdepot-serve";
    const std::string window = std::string(SUITE_BINARY_DIR) + "/MicroDepot";
    ASSERT_TRUE(fs::exists(serve));
    ASSERT_TRUE(fs::exists(window));
    const std::string loading(microdepot::texts::kLoadJpk.substr(0, microdepot::texts::kLoadJpk.find('[')));
    const std::string started(microdepot::texts::kServiceStarted);

    struct Case {
        std::string name;
        bool windowProgram;
        bool emptyList; // a start that finishes, so that the signal comes while serving
    } cases[] = {
        {"microdepot-serve while loading", false, false},
        {"MicroDepot while loading", true, false},
        {"microdepot-serve while serving", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint16_t port = FreePort();
        const fs::path dir = SlowStartFolder(port);
        if (c.emptyList)
            fixtures::WriteBytes(dir / "JpkList.txt", "");
        std::vector<std::string> argv {serve, "--folder", dir.string(), "--bind", "127.0.0.1"};
        if (c.windowProgram)
            argv = {window};
        const TStopRun run = StartThenStop(argv, dir, c.emptyList ? microdepot::texts::kDeployedAt : loading);
        EXPECT_TRUE(run.exited) << run.output;
        EXPECT_EQ(run.status, 0) << run.output;
        if (c.emptyList) {
            EXPECT_NE(run.output.find("requests 0"), std::string::npos) << run.output; // the orderly stop's report
        } else {
            EXPECT_EQ(run.output.find(started), std::string::npos) << run.output; // stopped before serving
        }
        fs::remove_all(dir);
    }
}

// MicroDepot whose port another program holds: it says that no port is free, never that the
// service started, and ends with its status (nobody is there to change the port).
namespace {

// A set-up of empty lists whose Config.ini, under `header`, names `port` and the folder itself;
// the file's bytes.
std::string WriteSetUp(const fs::path& dir, std::string_view header, const std::string& port)
{
    const std::string config = std::string(header) + "\r\nPort=" + port + "\r\nSearchDir=" + dir.string() + "\r\n";
    fixtures::WriteBytes(dir / "Config.ini", config);
    for (const char* list : {"JpkList.txt", "WzlList.txt", "MapList.txt", "WavList.txt"})
        fixtures::WriteBytes(dir / list, "");
    return config;
}

} // namespace

TEST(ServeTool, MicroDepotWithItsPortTakenNeverSaysItStarted)
{
    const std::string window = std::string(SUITE_BINARY_DIR) + "/MicroDepot";
    ASSERT_TRUE(fs::exists(window));
    boost::asio::io_context io;
    boost::asio::ip::tcp::acceptor holder(io, {boost::asio::ip::address_v4::any(), 0});
    const std::string taken = std::to_string(holder.local_endpoint().port());
    const fs::path dir = fixtures::FreshTempDir("microdepot-port-taken");
    WriteSetUp(dir, "[Setup]", taken);

    // Nothing to stop: it ends by itself.
    const TStopRun run = StartThenStop({window}, dir, "no line says this");
    EXPECT_EQ(run.status, microdepot::kExitNoPort) << run.output;
    EXPECT_NE(run.output.find("没有可用端口，微端服务未启动（端口 " + taken + "）"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find(std::string(microdepot::texts::kServiceStarted)), std::string::npos) << run.output;
    fs::remove_all(dir);
}

// A Config.ini whose "[Setup" header lacks its "]" is read under that section: the window program
// takes the port the file names (here one that is taken, so it ends by itself) and names no line
// of the file as ignored.
TEST(ServeTool, MicroDepotReadsASetupHeaderWithoutItsBracket)
{
    const std::string window = std::string(SUITE_BINARY_DIR) + "/MicroDepot";
    ASSERT_TRUE(fs::exists(window));
    boost::asio::io_context io;
    boost::asio::ip::tcp::acceptor holder(io, {boost::asio::ip::address_v4::any(), 0});
    const std::string taken = std::to_string(holder.local_endpoint().port());
    const fs::path dir = fixtures::FreshTempDir("microdepot-header-without-bracket");
    const std::string config = WriteSetUp(dir, "[Setup \t", taken);

    const TStopRun run = StartThenStop({window}, dir, "no line says this");
    EXPECT_EQ(run.status, microdepot::kExitNoPort) << run.output;
    EXPECT_NE(run.output.find("（端口 " + taken + "）"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("无法识别"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("[Setup]"), std::string::npos) << run.output; // no "section missing" line
    EXPECT_EQ(common::ReadWholeFile(dir / "Config.ini"), config);
    fs::remove_all(dir);
}
