// What an operator sees when the set-up is broken: one log line per problem, naming the file or
// folder; and the headless service's exit status and clean stop.
#include "common/paths.h"
#include "resource_server/app/headless_service.h"
#include "resource_server/game_lib_loader.h"
#include "resource_server/server_controller.h"
#include "tests/fixtures/file_util.h"
#include "tests/resource_server/controller_fakes.h"
#include "tests/resource_server/http_test_client.h"

#include <boost/asio.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace microdepot {
namespace {

namespace fs = std::filesystem;
using namespace microdepot::testing;

// A client folder that is healthy until a case breaks it.
void WriteHealthyFolder(const fs::path& dir)
{
    fixtures::WriteBytes(dir / "Map" / "0.map", std::string(100, 'm'));
    // Sets SearchDir to the folder itself and WClientPass to "pw"; the serving test below derives
    // its request key from that password.
    fixtures::WriteBytes(dir / "Config.ini", "[Setup]\r\nSearchDir=" + dir.string() + "\r\nWClientPass=pw\r\n");
    fixtures::WriteBytes(dir / "JpkList.txt", "");
    fixtures::WriteBytes(dir / "WzlList.txt", "");
    // Lists the one map by its full path, ending in CRLF, so the healthy folder has no missing
    // resource.
    fixtures::WriteBytes(dir / "MapList.txt", (dir / "Map" / "0.map").string() + "\r\n");
    fixtures::WriteBytes(dir / "WavList.txt", "");
}

// Runs the window's controller on the folder until the service was started (or could not be).
std::vector<std::string> StartUpLog(const fs::path& dir, bool portsTaken)
{
    FakeView view;
    ServiceState service;
    // When the ports are taken, the fake service fails to bind; the controller should then call
    // NoPortBound instead of serving.
    service.bindFails = portsTaken;
    bool noPort = false;
    TServerDeps deps;
    deps.WorkDir = dir;
    deps.NowText = [] { return std::string("T"); };
    // Uses the real list reader so that missing, unreadable or dangling list entries produce their
    // real log lines.
    deps.ReadLists = [](const fs::path& d, TMainLog& log) { return ReadResourceLists(d, log); };
    deps.MakeService = [&](const TServerConfig&, TMainLog&) { return std::make_unique<FakeService>(service, nullptr); };
    deps.MakeLoader = MakeGameLibLoader;
    deps.NoPortBound = [&] { noPort = true; };
    // Each call returns one second more than the last (kSecondMs, 2×kSecondMs, …), so every Update
    // finds its once-a-second work due.
    deps.TickMs = [t = uint64_t(0)]() mutable { return t += TServerController::kSecondMs; }; // always due
    TServerController c(deps, view);
    c.Start();
    // Polls at most 2000 times, 10 ms apart (about 20 s), until the real loader has finished and
    // the controller has tried to open the service.
    for (int i = 0; i < 2000 && service.opens == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        c.Update();
    }
    // Gives the controller one more pass after the open before its memo is read.
    c.Update();
    // One open attempt is expected even when binding fails, so opens counts attempts, not
    // successes.
    EXPECT_EQ(service.opens, 1);
    // NoPortBound must fire exactly when binding was made to fail, and never otherwise.
    EXPECT_EQ(noPort, portsTaken);
    return view.memo;
}

TEST(SetupProblems, EachBrokenSetupGivesOneLineNamingItsFileOrFolder)
{
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> breakIt;
        std::function<std::string(const fs::path&)> line; // the expected memo line, after its time
        // Only the last case sets this, to make the bind fail.
        bool portsTaken = false;
    };
    const Case cases[] = {
        {"missing Config.ini", [](const fs::path& d) { fs::remove(d / "Config.ini"); },
         [](const fs::path& d) { return (d / "Config.ini").string() + " 不存在，使用默认设置"; }},
        {"garbled Config.ini",
         [](const fs::path& d) {
             // The 30 bytes are four CRLF lines: control bytes, [Setup], Port=8800 and @@@. The
             // first and fourth lines are unrecognised and the other two parse.
             fixtures::WriteBytes(d / "Config.ini", std::string("\x01\x02\xFF\r\n[Setup]\r\nPort=8800\r\n@@@\r\n", 30));
         },
         [](const fs::path& d) { return (d / "Config.ini").string() + " 第 1、4 行无法识别，已忽略（共 2 行）"; }},
        {"Config.ini without [Setup]",
         [](const fs::path& d) { fixtures::WriteBytes(d / "Config.ini", "[Setpu]\r\nPort=8800\r\n"); },
         [](const fs::path& d) { return (d / "Config.ini").string() + " 中没有 [Setup] 节，使用默认设置"; }},
        {"unreadable Config.ini",
         [](const fs::path& d) {
             fs::remove(d / "Config.ini");
             // A folder in the file's place makes reading fail, which must be reported differently
             // from a missing file.
             fs::create_directories(d / "Config.ini");
         },
         [](const fs::path& d) {
             return "Config.ini 读取失败：无法读取 " + (d / "Config.ini").string() + "：该位置是一个文件夹";
         }},
        {"Config.ini a link to nothing",
         [](const fs::path& d) {
             fs::remove(d / "Config.ini");
             // The link points into a shared folder that is never created, so the name exists but
             // nothing is behind it.
             fs::create_symlink(d / "shared" / "Config.ini", d / "Config.ini");
         },
         [](const fs::path& d) {
             return "Config.ini 读取失败：无法读取 " + (d / "Config.ini").string() + "：链接指向的文件不存在";
         }},
        {"SearchDir missing",
         [](const fs::path& d) {
             // The SearchDir names a subfolder that is never created.
             fixtures::WriteBytes(d / "Config.ini", "[Setup]\r\nSearchDir=" + (d / "gone").string() + "\r\n");
         },
         [](const fs::path& d) { return "岚岐目录(SearchDir)不存在：" + (d / "gone").string(); }},
        {"SearchDir empty", [](const fs::path& d) { fixtures::WriteBytes(d / "Config.ini", "[Setup]\r\nPort=1\r\n"); },
         [](const fs::path&) { return std::string("岚岐目录(SearchDir)未设置，资源无法按请求找到"); }},
        {"list missing", [](const fs::path& d) { fs::remove(d / "WavList.txt"); },
         [](const fs::path& d) { return (d / "WavList.txt").string() + " 不存在，列表为空"; }},
        {"list unreadable",
         [](const fs::path& d) {
             fs::remove(d / "JpkList.txt");
             // A folder under the list's name makes the list unreadable rather than missing.
             fs::create_directories(d / "JpkList.txt");
         },
         [](const fs::path& d) { return (d / "JpkList.txt").string() + " 读取失败，列表为空"; }},
        {"resource files deleted",
         [](const fs::path& d) {
             // Four lines: 1.map, an empty line, 0.map and 2.map. Only 1.map and 2.map are absent,
             // so the count is 2 and the first named is 1.map; the empty line is not counted.
             fixtures::WriteBytes(d / "MapList.txt", (d / "Map" / "1.map").string() + "\r\n\r\n" +
                                                         (d / "Map" / "0.map").string() + "\r\n" +
                                                         (d / "Map" / "2.map").string() + "\r\n");
         },
         [](const fs::path& d) {
             return "MapList.txt：2 个文件不存在，已跳过（首个：" + (d / "Map" / "1.map").string() + "）";
         }},
        {"every port taken", [](const fs::path&) {},
         [](const fs::path&) { return std::string("没有可用端口，微端服务未启动（端口 8800）"); }, true},
    };
    // The healthy folder gives none of these lines.
    const std::vector<std::string> problemWords = {"不存在", "无法识别", "没有", "读取失败", "未设置"};
    {
        const fs::path dir = fixtures::FreshTempDir("setup-healthy");
        WriteHealthyFolder(dir);
        // The baseline must contain no line holding any problem word, or the cases below could
        // match noise.
        for (const std::string& line : StartUpLog(dir, false))
            for (const std::string& word : problemWords)
                EXPECT_EQ(line.find(word), std::string::npos) << line;
        fs::remove_all(dir);
    }
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const fs::path dir = fixtures::FreshTempDir("setup-broken");
        WriteHealthyFolder(dir);
        // Each case starts from the healthy folder, so it differs from it by one break.
        k.breakIt(dir);
        const std::vector<std::string> memo = StartUpLog(dir, k.portsTaken);
        // The "[T] " prefix comes from the NowText fake, which always returns "T".
        const std::string expected = "[T] " + k.line(dir);
        // The expected line must appear exactly once; a duplicate fails as surely as an absence.
        // The lambda below prints the whole memo on failure.
        EXPECT_EQ(std::count(memo.begin(), memo.end(), expected), 1) << "expected: " << expected << "\nlog:\n"
                                                                     << [&] {
                                                                            std::string all;
                                                                            for (const std::string& l : memo)
                                                                                all += l + "\n";
                                                                            return all;
                                                                        }();
        // Only a name with nothing at it is a missing settings file.
        const std::string missing = "[T] " + (dir / "Config.ini").string() + " 不存在";
        // Except in the missing-file case, no line may start with the missing prefix. A folder or
        // dangling link at the name is then never reported as missing.
        if (expected.find(missing) == std::string::npos) {
            for (const std::string& line : memo)
                EXPECT_NE(line.find(missing), 0u) << line;
        }
        fs::remove_all(dir);
    }
}

struct HeadlessRun {
    // Stays -1 until RunHeadlessService returns its exit status.
    int status = -1;
    std::vector<std::string> log;
};

HeadlessRun RunHeadless(const THeadlessOptions& options, const std::function<void(TMcHttpServer&)>& whileServing)
{
    HeadlessRun run;
    // Each log line reaches the callback in order; whileServing runs only while the server is
    // serving.
    run.status = RunHeadlessService(
        options, [&](const std::string& line) { run.log.push_back(line); }, whileServing);
    return run;
}

bool Logged(const HeadlessRun& run, const std::string& line)
{
    // Matches a whole line exactly, not a substring.
    return std::find(run.log.begin(), run.log.end(), line) != run.log.end();
}

TEST(HeadlessService, AMissingFolderEndsWithItsStatusAndCreatesNothing)
{
    const fs::path base = fixtures::FreshTempDir("headless-missing");
    THeadlessOptions options;
    options.Folder = base / "nowhere";
    bool served = false;
    HeadlessRun run = RunHeadless(options, [&](TMcHttpServer&) { served = true; });
    EXPECT_EQ(run.status, kExitNoFolder);
    // whileServing must never run when the folder is absent.
    EXPECT_FALSE(served);
    EXPECT_TRUE(Logged(run, "客户端目录不存在：" + options.Folder.string()));
    // The missing folder must not be created by the run.
    EXPECT_FALSE(fs::exists(options.Folder));
    fs::remove_all(base);
}

TEST(HeadlessService, NoFreePortEndsWithItsStatus)
{
    const fs::path dir = fixtures::FreshTempDir("headless-busy");
    WriteHealthyFolder(dir);
    boost::asio::io_context io;
    // Binding to port 0 on loopback takes a free port from the system and holds it for the whole
    // test. The service's bind on that port then fails.
    boost::asio::ip::tcp::acceptor holder(io, {boost::asio::ip::make_address("127.0.0.1"), 0});
    THeadlessOptions options;
    options.Folder = dir;
    options.BindAddress = "127.0.0.1";
    options.Port = holder.local_endpoint().port();
    options.Threads = 2;
    bool served = false;
    HeadlessRun run = RunHeadless(options, [&](TMcHttpServer&) { served = true; });
    EXPECT_EQ(run.status, kExitNoPort);
    EXPECT_FALSE(served);
    // Port is an optional here; the logged text names the held port.
    EXPECT_TRUE(Logged(run, "没有可用端口，微端服务未启动（端口 " + std::to_string(*options.Port) + "）"));
    fs::remove_all(dir);
}

TEST(HeadlessService, ServesUntilToldToStopThenFlushesTheErrorLogAndSavesTheBlockLists)
{
    const fs::path dir = fixtures::FreshTempDir("headless-serve");
    WriteHealthyFolder(dir);
    THeadlessOptions options;
    options.Folder = dir;
    options.BindAddress = "127.0.0.1";
    options.Port = 0; // any free port
    options.Threads = 2;
    std::optional<HttpAnswer> map, malformed;
    HeadlessRun run = RunHeadless(options, [&](TMcHttpServer& server) {
        // With Port 0, the real port is read from the first binding.
        const std::uint16_t port = server.Bindings().at(0).BoundPort;
        // The key comes from "pw", the WClientPass of the healthy Config.ini, so the token names
        // Map/0.map.
        const std::string token = EncodeRequestToken("map|0.map", RequestKeyFromPassword("pw"));
        map = FetchOnce(port, GetRequest("/wclientdat/" + token + "/3.html"));
        // A path without a token form is refused with 403 and is expected to be written to the
        // error log.
        malformed = FetchOnce(port, GetRequest("/wclientdat/abc/no-form"));
    });
    // kExitServed is returned once whileServing has returned and the service has stopped.
    EXPECT_EQ(run.status, kExitServed);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->Status, 200);
    EXPECT_FALSE(map->Body.empty());
    ASSERT_TRUE(malformed);
    EXPECT_EQ(malformed->Status, 403);
    // The error line reached its file at the stop, not five seconds later.
    std::string errors;
    // Reads every file under Logs, since the log file's name is not fixed here.
    for (const auto& entry : fs::directory_iterator(dir / "Logs"))
        errors += common::ReadWholeFile(entry.path()).value_or("");
    EXPECT_NE(errors.find("/wclientdat/abc/no-form"), std::string::npos) << errors;
    // Neither block list existed before the run, so their presence shows the stop saved them.
    EXPECT_TRUE(fs::exists(dir / "BlockIPList.txt"));
    EXPECT_TRUE(fs::exists(dir / "BlockIPAreaList.txt"));
    fs::remove_all(dir);
}

} // namespace
} // namespace microdepot
