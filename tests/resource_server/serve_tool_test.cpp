// The microdepot-serve program as an operator runs it: its exit status for bad options, a missing
// folder and a port that is taken; it and the MicroDepot window program stopped by a signal; the
// window program with its port taken, and on a settings file whose "[Setup" header lacks its "]";
// both with hand-edited block lists.
#include "common/paths.h"
#include "common/text_codec.h"
#include "resource_server/app/headless_service.h"
#include "resource_server/window_texts.h"
#include "tests/fixtures/child_environment.h"
#include "tests/fixtures/file_util.h"
#include "tests/resource_server/http_test_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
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

const std::string kServe = std::string(SUITE_BINARY_DIR) + "/tools/microdepot-serve";
const std::string kWindow = std::string(SUITE_BINARY_DIR) + "/MicroDepot";

// A client folder that starts at once: settings with the port and empty resource lists.
fs::path QuickStartFolder(const std::string& name, const std::string& port, std::string_view header = "[Setup]")
{
    const fs::path dir = fixtures::FreshTempDir(name);
    fixtures::WriteBytes(dir / "Config.ini",
                         std::string(header) + "\r\nPort=" + port + "\r\nSearchDir=" + dir.string() + "\r\n");
    for (const char* list : {"JpkList.txt", "WzlList.txt", "MapList.txt", "WavList.txt"})
        fixtures::WriteBytes(dir / list, "");
    return dir;
}

struct TStopRun {
    bool exited = false; // ended by itself (not left running, not killed by the signal)
    int status = -1;
    std::string output;
};

// Starts `argv` in `dir` without a display, sends SIGTERM once its output shows `sendAt` (after
// `beforeStop` has run), and reports how it ended. Every wait is bounded far beyond what the
// program needs.
TStopRun StartThenStop(const std::vector<std::string>& argv, const fs::path& dir, std::string_view sendAt,
                       const std::function<void()>& beforeStop = {})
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
                if (beforeStop)
                    beforeStop();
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
    ASSERT_TRUE(fs::exists(kServe));
    ASSERT_TRUE(fs::exists(kWindow));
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
        std::vector<std::string> argv {kServe, "--folder", dir.string(), "--bind", "127.0.0.1"};
        if (c.windowProgram)
            argv = {kWindow};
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
TEST(ServeTool, MicroDepotWithItsPortTakenNeverSaysItStarted)
{
    ASSERT_TRUE(fs::exists(kWindow));
    boost::asio::io_context io;
    boost::asio::ip::tcp::acceptor holder(io, {boost::asio::ip::address_v4::any(), 0});
    const std::string taken = std::to_string(holder.local_endpoint().port());
    const fs::path dir = QuickStartFolder("microdepot-port-taken", taken);

    // Nothing to stop: it ends by itself.
    const TStopRun run = StartThenStop({kWindow}, dir, "no line says this");
    EXPECT_EQ(run.status, microdepot::kExitNoPort) << run.output;
    EXPECT_NE(run.output.find("没有可用端口，微端服务未启动（端口 " + taken + "）"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find(std::string(microdepot::texts::kServiceStarted)), std::string::npos) << run.output;
    fs::remove_all(dir);
}

namespace {

std::size_t Occurrences(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

} // namespace

// Hand-edited block lists: an address or range with blanks around it refuses its peers; the lines
// that block nothing (comments, a host name, an empty line) are named once in the log and, when a
// stop saves the lists, written back in their places, so both files keep every byte.
TEST(ServeTool, BlockListsRefuseAddressesWithBlanksAndKeepEveryLine)
{
    ASSERT_TRUE(fs::exists(kServe));
    ASSERT_TRUE(fs::exists(kWindow));
    // "# 办公室" in GBK, as a Windows editor saves it.
    const std::string blockFile = "# \xB0\xEC\xB9\xAB\xCA\xD2\r\n127.0.0.3 \r\n\r\n\t127.0.0.4\r\nhost.example\r\n"
                                  "127.0.0.5 # office\r\n";
    const std::string areaFile = "; ranges\r\n127.0.0.10 - 127.0.0.20\r\n\t127.0.1.1-127.0.1.9 \r\nnot a range\r\n";

    struct Case {
        std::string name;
        bool windowProgram;
    } cases[] = {{"microdepot-serve", false}, {"MicroDepot", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint16_t port = FreePort();
        const fs::path dir = QuickStartFolder("serve-block-lines", std::to_string(port));
        fixtures::WriteBytes(dir / "BlockIPList.txt", blockFile);
        fixtures::WriteBytes(dir / "BlockIPAreaList.txt", areaFile);

        std::vector<std::pair<std::string, int>> answers;
        const auto ask = [&] {
            for (const char* peer : {"127.0.0.3", "127.0.0.4", "127.0.0.15", "127.0.1.5", "127.0.0.5", "127.0.0.2"}) {
                const auto answer =
                    microdepot::testing::FetchOnce(port, microdepot::testing::GetRequest("/wclientdat"), peer);
                answers.emplace_back(peer, answer ? answer->Status : 0);
            }
        };
        std::vector<std::string> argv {kServe, "--folder", dir.string(), "--bind", "127.0.0.1"};
        if (c.windowProgram)
            argv = {kWindow};
        const TStopRun run = StartThenStop(argv, dir, microdepot::texts::kDeployedAt, ask);
        EXPECT_TRUE(run.exited) << run.output;

        // Refused: the three addresses and ranges with blanks; the line with a comment after its
        // address is no address, and an address on no list gets the root's not-found page.
        const std::vector<std::pair<std::string, int>> expected {{"127.0.0.3", 403},  {"127.0.0.4", 403},
                                                                 {"127.0.0.15", 403}, {"127.0.1.5", 403},
                                                                 {"127.0.0.5", 404},  {"127.0.0.2", 404}};
        EXPECT_EQ(answers, expected);
        const std::string blockLine = (dir / "BlockIPList.txt").string() + " 第 1、5、6 行无法识别";
        const std::string areaLine = (dir / "BlockIPAreaList.txt").string() + " 第 1、4 行无法识别";
        EXPECT_EQ(Occurrences(run.output, blockLine), 1u) << run.output;
        EXPECT_EQ(Occurrences(run.output, areaLine), 1u) << run.output;
        EXPECT_EQ(common::ReadWholeFile(dir / "BlockIPList.txt"), blockFile);
        EXPECT_EQ(common::ReadWholeFile(dir / "BlockIPAreaList.txt"), areaFile);
        fs::remove_all(dir);
    }
}

// An operator adds an address to BlockIPList.txt by hand while microdepot-serve serves, then
// restarts it: the stop leaves the file as the operator wrote it, and the new start refuses the
// address. The same for a file saved as UTF-16 without its byte-order mark, whose addresses block.
TEST(ServeTool, AnAddressAddedByHandWhileServingIsKeptAndBlocksAfterARestart)
{
    ASSERT_TRUE(fs::exists(kServe));
    struct Case {
        std::string name;
        std::string before, after; // the file at the start, and as the operator saves it while serving
    } cases[] = {
        {"GBK", "127.0.0.3\r\n", "127.0.0.3\r\n127.0.0.4\r\n# \xCA\xD6\xB9\xA4\xBC\xD3\xC8\xEB\n"},
        {"UTF-16 without a mark", common::EncodeText("127.0.0.3\r\n", common::TextEncoding::Utf16LeBom),
         common::EncodeText("127.0.0.3\r\n127.0.0.4\r\n", common::TextEncoding::Utf16LeBom)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint16_t port = FreePort();
        const fs::path dir = QuickStartFolder("serve-hand-edit", std::to_string(port));
        const fs::path file = dir / "BlockIPList.txt";
        fixtures::WriteBytes(file, c.before);
        const std::vector<std::string> argv {kServe, "--folder", dir.string(), "--bind", "127.0.0.1"};
        std::vector<int> answers;
        const auto ask = [&] {
            for (const char* peer : {"127.0.0.3", "127.0.0.4"}) {
                const auto answer =
                    microdepot::testing::FetchOnce(port, microdepot::testing::GetRequest("/wclientdat"), peer);
                answers.push_back(answer ? answer->Status : 0);
            }
        };

        const TStopRun first = StartThenStop(argv, dir, microdepot::texts::kDeployedAt, [&] {
            ask();
            fixtures::WriteBytes(file, c.after);
        });
        EXPECT_TRUE(first.exited) << first.output;
        EXPECT_EQ(common::ReadWholeFile(file), c.after);

        const TStopRun second = StartThenStop(argv, dir, microdepot::texts::kDeployedAt, ask);
        EXPECT_TRUE(second.exited) << second.output;
        EXPECT_EQ(answers, (std::vector<int> {403, 404, 403, 403}));
        EXPECT_EQ(common::ReadWholeFile(file), c.after);
        fs::remove_all(dir);
    }
}

// A Config.ini whose "[Setup" header lacks its "]" is read under that section: the window program
// takes the port the file names (here one that is taken, so it ends by itself) and names no line
// of the file as ignored.
TEST(ServeTool, MicroDepotReadsASetupHeaderWithoutItsBracket)
{
    ASSERT_TRUE(fs::exists(kWindow));
    boost::asio::io_context io;
    boost::asio::ip::tcp::acceptor holder(io, {boost::asio::ip::address_v4::any(), 0});
    const std::string taken = std::to_string(holder.local_endpoint().port());
    const fs::path dir = QuickStartFolder("microdepot-header-without-bracket", taken, "[Setup \t");
    const auto config = common::ReadWholeFile(dir / "Config.ini");
    ASSERT_TRUE(config);

    const TStopRun run = StartThenStop({kWindow}, dir, "no line says this");
    EXPECT_EQ(run.status, microdepot::kExitNoPort) << run.output;
    EXPECT_NE(run.output.find("（端口 " + taken + "）"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("无法识别"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("[Setup]"), std::string::npos) << run.output; // no "section missing" line
    EXPECT_EQ(common::ReadWholeFile(dir / "Config.ini"), config);
    fs::remove_all(dir);
}

const std::string kFolder = "<folder>", kLinkToNothing = "<link to nothing>";

// microdepot-serve on block lists with stray bytes: one NUL after the last line, or NUL padding
// (as a crash or a full disk leaves a file), costs only the line it sits in, so both addresses
// are refused; a list that cannot be read (a folder has its name, or a link to a file that is not
// there) is named in the output and left as it is, and every address of the other list is refused.
TEST(ServeTool, StrayBytesInABlockListCostOnlyTheirLinesAndAnUnreadableListIsNamed)
{
    ASSERT_TRUE(fs::exists(kServe));
    const std::string two = "127.0.0.5\r\n127.0.0.1\r\n";
    const std::string areas = "127.0.0.5-127.0.0.5\r\n127.0.0.1-127.0.0.1\r\n";
    struct Case {
        std::string name;
        std::string block; // kFolder, kLinkToNothing: what has the file's name
        std::string areas;
    } cases[] = {
        {"one NUL", two + std::string(1, '\0'), ""},
        {"NUL padding", two + std::string(512, '\0'), ""},
        {"a list that cannot be read", kFolder, areas},
        {"a link to nothing", kLinkToNothing, areas},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint16_t port = FreePort();
        const fs::path dir = QuickStartFolder("serve-stray-bytes", std::to_string(port));
        const fs::path block = dir / "BlockIPList.txt", shared = dir / "shared" / "BlockIPList.txt";
        if (c.block == kFolder)
            fs::create_directories(block);
        else if (c.block == kLinkToNothing)
            fs::create_symlink(shared, block);
        else
            fixtures::WriteBytes(block, c.block);
        fixtures::WriteBytes(dir / "BlockIPAreaList.txt", c.areas);

        std::vector<int> answers;
        const auto ask = [&] {
            for (const char* peer : {"127.0.0.1", "127.0.0.5", "127.0.0.2"}) {
                const auto answer =
                    microdepot::testing::FetchOnce(port, microdepot::testing::GetRequest("/wclientdat"), peer);
                answers.push_back(answer ? answer->Status : 0);
            }
        };
        const TStopRun run = StartThenStop({kServe, "--folder", dir.string(), "--bind", "127.0.0.1"}, dir,
                                           microdepot::texts::kDeployedAt, ask);
        EXPECT_TRUE(run.exited) << run.output;
        EXPECT_EQ(answers, (std::vector<int> {403, 403, 404})) << run.output;
        if (c.block == kFolder) {
            EXPECT_NE(run.output.find("无法读取 " + block.string() + "（"), std::string::npos) << run.output;
            EXPECT_NE(run.output.find("），未用于过滤"), std::string::npos) << run.output;
            EXPECT_TRUE(fs::is_directory(block));
        } else if (c.block == kLinkToNothing) {
            EXPECT_NE(run.output.find("无法读取 " + block.string() + "（链接指向的文件不存在），未用于过滤\n"),
                      std::string::npos)
                << run.output;
            EXPECT_TRUE(fs::is_symlink(block));
            EXPECT_EQ(fs::read_symlink(block), shared);
            EXPECT_FALSE(fs::exists(fs::symlink_status(shared)));
        } else {
            EXPECT_NE(run.output.find(block.string() + " 第 3 行无法识别"), std::string::npos) << run.output;
            EXPECT_EQ(common::ReadWholeFile(block), c.block);
        }
        fs::remove_all(dir);
    }
}

// microdepot-serve on block lists saved as UTF-16 that a crash or a full disk damaged: NUL
// padding, a last byte of an odd length or a line of U+0000, without a byte-order mark, and one
// byte too many with a mark of either byte order. The damage costs only its own line of each list
// (named in the output); every listed address and range is refused, and both files keep every byte.
TEST(ServeTool, DamagedUtf16BlockListsCostOnlyTheirDamagedLines)
{
    ASSERT_TRUE(fs::exists(kServe));
    using common::TextEncoding;
    const auto le = [](const std::string& t) { return common::EncodeText(t, TextEncoding::Utf16LeBom); };
    const auto be = [](const std::string& t) { return common::EncodeText(t, TextEncoding::Utf16BeBom); };
    const std::string nul(1, '\0');
    struct Case {
        std::string name;
        std::function<std::string(const std::string& first, const std::string& second)> bytes;
        std::string named; // the line of each list named
    } cases[] = {
        {"NUL padding",
         [&](const std::string& a, const std::string& b) {
             return le(a + "\r\n" + b + "\r\n") + std::string(4096, '\0');
         },
         "3"},
        {"an odd last byte",
         [&](const std::string& a, const std::string& b) { return le(a + "\r\n" + b + "\r\n") + "1"; }, "3"},
        {"a U+0000 line",
         [&](const std::string& a, const std::string& b) { return be(a + "\r\n" + nul + "\r\n" + b + "\r\n"); }, "2"},
        {"a little-endian mark and one byte too many",
         [&](const std::string& a, const std::string& b) { return "\xFF\xFE" + le(a + "\r\n" + b + "\r\n") + "1"; },
         "3"},
        {"a big-endian mark and one byte too many",
         [&](const std::string& a, const std::string& b) { return "\xFE\xFF" + be(a + "\r\n" + b + "\r\n") + "1"; },
         "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint16_t port = FreePort();
        const fs::path dir = QuickStartFolder("serve-damaged-utf16", std::to_string(port));
        const fs::path block = dir / "BlockIPList.txt", areas = dir / "BlockIPAreaList.txt";
        const std::string blockBytes = c.bytes("127.0.0.5", "127.0.0.1");
        const std::string areaBytes = c.bytes("127.0.0.10-127.0.0.20", "127.0.0.30-127.0.0.40");
        fixtures::WriteBytes(block, blockBytes);
        fixtures::WriteBytes(areas, areaBytes);

        std::vector<int> answers;
        const auto ask = [&] {
            for (const char* peer : {"127.0.0.1", "127.0.0.5", "127.0.0.15", "127.0.0.35", "127.0.0.2"}) {
                const auto answer =
                    microdepot::testing::FetchOnce(port, microdepot::testing::GetRequest("/wclientdat"), peer);
                answers.push_back(answer ? answer->Status : 0);
            }
        };
        const TStopRun run = StartThenStop({kServe, "--folder", dir.string(), "--bind", "127.0.0.1"}, dir,
                                           microdepot::texts::kDeployedAt, ask);
        EXPECT_TRUE(run.exited) << run.output;
        EXPECT_EQ(answers, (std::vector<int> {403, 403, 403, 403, 404})) << run.output;
        for (const fs::path& file : {block, areas})
            EXPECT_EQ(Occurrences(run.output, file.string() + " 第 " + c.named + " 行无法识别，"), 1u) << run.output;
        EXPECT_EQ(common::ReadWholeFile(block), blockBytes);
        EXPECT_EQ(common::ReadWholeFile(areas), areaBytes);
        fs::remove_all(dir);
    }
}
