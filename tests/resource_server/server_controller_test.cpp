// The server window's controller on fakes of the service and the loader and on a fake clock.
#include "resource_server/server_controller.h"
#include "resource_server/window_texts.h"

#include "tests/fixtures/file_util.h"
#include "tests/resource_server/controller_fakes.h"

#include <gtest/gtest.h>

#include <deque>
#include <regex>

namespace microdepot {
namespace {

using namespace microdepot::testing;

// Writes a Config.ini with Port 8800, Count 3, WClientDir Res and a non-default password. Deps
// wires fakes that record what the controller hands them into the fixture's fields.
class ControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fixtures::FreshTempDir("server_controller");
        fixtures::WriteBytes(dir / "Config.ini",
                             "[Setup]\r\nPort=8800\r\nCount=3\r\nWClientDir=Res\r\nWClientPass=secret\r\n");
    }

    // TickMs returns `now`, so time moves only when a test moves it. NowText is fixed, so log
    // lines can be compared exactly. The service and loader fakes share `order`, so tests can
    // check the order in which they are freed.
    TServerDeps Deps()
    {
        TServerDeps d;
        d.WorkDir = dir;
        d.TickMs = [this] { return now; };
        d.NowText = [] { return std::string("2026-01-02 03:04:05"); };
        d.ReadLists = [this](const std::filesystem::path&, TMainLog&) { return lists; };
        d.LoadBlockLists = [this](TMainLog&) { ++blockLoads; };
        d.SaveBlockLists = [this] { ++blockSaves; };
        d.MakeService = [this](const TServerConfig& c, TMainLog&) {
            serviceConfig = c;
            return std::make_unique<FakeService>(service, &order);
        };
        d.MakeLoader = [this](TGameLib::TOptions o) {
            loader.options = std::move(o);
            return std::make_unique<FakeLoader>(loader, &order);
        };
        d.Echo = [this](const std::string& l) { echoed.push_back(l); };
        return d;
    }

    // Updates every 10 ms up to `until`, as a busy window would be.
    void RunUntil(TServerController& c, uint64_t until)
    {
        // Stops at the first update at or past `until`, so the controller sees every refresh that
        // falls due on the way.
        while (now < until) {
            now += 10;
            c.Update();
        }
    }
    // The window's next look at the log and the label.
    void Look(TServerController& c)
    {
        // Advancing by exactly one refresh period makes the next Update due to copy the log into
        // the memo and refresh the panels.
        now += TServerController::kRefreshMs;
        c.Update();
    }

    // Counts only exact matches in the memo.
    std::size_t Count(const std::string& line) const { return std::count(view.memo.begin(), view.memo.end(), line); }

    std::filesystem::path dir;
    uint64_t now = 100000;
    FakeView view;
    ServiceState service;
    LoaderState loader;
    TServerConfig serviceConfig;
    TResourceLists lists;
    int blockLoads = 0, blockSaves = 0;
    std::vector<std::string> order, echoed;
};

TEST_F(ControllerTest, StartUpRunsToServingOnAFakeClock)
{
    lists.Jpk = {{"a.jpk", "pw"}};
    TServerController c(Deps(), view);
    // Before the load ends, the panels show placeholders. The title spans Port to Port + Count -
    // 1, which gives 8800-8802. The block lists are loaded once and the loader is started once,
    // and its Lists callback hands back the lists returned by ReadLists.
    c.Start();
    EXPECT_EQ(view.panels[kPanelPort], "[-]");
    EXPECT_EQ(view.panels[kPanelLoaded], "启动中");
    EXPECT_EQ(view.title, "583微端服务 (Res) [8800-8802]");
    EXPECT_EQ(serviceConfig.WClientPass, "secret");
    EXPECT_EQ(blockLoads, 1);
    EXPECT_EQ(loader.loads, 1);
    ASSERT_TRUE(loader.options.Lists);
    EXPECT_EQ(loader.options.Lists().Jpk, lists.Jpk);

    // Log lines reach the memo only on a refresh, and each line is also echoed.
    Look(c);
    ASSERT_GE(view.memo.size(), 3u);
    EXPECT_EQ(view.memo[0], "[2026-01-02 03:04:05] 程序更新:v3.0 2025/05/08");
    EXPECT_EQ(view.memo[2], "[2026-01-02 03:04:05] 程序名称:微端服务(IIS+HTTP)");
    EXPECT_EQ(echoed, view.memo);

    // The loader reports progress, then ends; the service starts at the next look after the last
    // label.
    loader.labels.push_back("\\data\\a.jpk [0/1]");
    // A progress label alone does not start the service.
    RunUntil(c, now + TServerController::kRefreshMs);
    EXPECT_EQ(service.opens, 0);
    EXPECT_EQ(view.panels[kPanelLabel], "\\data\\a.jpk [0/1]");

    // After the load ends, the next refresh opens the service with the loader's snapshot and the
    // configured port, count and bandwidth. 2048 bytes show as 2048 / 1024 = "2.00 KB", and the
    // block lists are loaded a second time.
    loader.FinishLoad(2048);
    RunUntil(c, now + TServerController::kRefreshMs);
    ASSERT_EQ(service.opens, 1);
    EXPECT_EQ(service.store, loader.snapshot);
    EXPECT_EQ(service.port, 8800);
    EXPECT_EQ(service.count, 3);
    EXPECT_EQ(service.bandwidth, 100);
    EXPECT_EQ(view.panels[kPanelPort], "8800");
    EXPECT_EQ(view.panels[kPanelLoaded], "2.00 KB");
    EXPECT_EQ(view.panels[kPanelLabel], "微端资源加载完毕！");
    EXPECT_EQ(blockLoads, 2);

    // Once a second the counters; the per-second bytes are taken.
    service.requests = 7;
    service.errors = 2;
    service.second = 512;
    service.total = 3 * 1048576;
    // The second's counters are shown with the total of 3 * 1048576 bytes as "3.00 MB", and the
    // per-second byte count is reset to 0 after it is read.
    RunUntil(c, now + 1000);
    EXPECT_EQ(view.panels[kPanelRequests], "请求: 7");
    EXPECT_EQ(view.panels[kPanelErrors], "错误: 2");
    EXPECT_EQ(view.panels[kPanelLabel], "发出: 512 B/3.00 MB");
    EXPECT_EQ(service.second, 0);

    // The counters are 64-bit and shown whole.
    service.requests = 5000000007;
    service.errors = 4294967296;
    RunUntil(c, now + 1000);
    EXPECT_EQ(view.panels[kPanelRequests], "请求: 5000000007");
    EXPECT_EQ(view.panels[kPanelErrors], "错误: 4294967296");
}

TEST_F(ControllerTest, LoadWhileServingStopsReloadsAndServesTheNewStore)
{
    TServerController c(Deps(), view);
    c.Start();
    loader.FinishLoad(10);
    RunUntil(c, now + TServerController::kRefreshMs);
    ASSERT_TRUE(c.Running());
    TResourceSnapshot first = service.store;

    // Loading while serving stops the service, saves the block lists once and starts a second
    // load. The stop is logged once, and the port and loaded panels are reset.
    c.LoadCommand();
    EXPECT_FALSE(c.Running());
    EXPECT_EQ(blockSaves, 1);
    EXPECT_EQ(loader.loads, 2);
    Look(c);
    EXPECT_EQ(Count("[2026-01-02 03:04:05] 微端服务器已停止.."), 1u);
    EXPECT_EQ(view.panels[kPanelPort], "----");
    EXPECT_EQ(view.panels[kPanelLoaded], "0");

    // A start command while the store is rebuilt waits for the load.
    c.StartService();
    // No second open until the new load finishes.
    EXPECT_EQ(service.opens, 1);

    loader.FinishLoad(20);
    RunUntil(c, now + TServerController::kRefreshMs);
    EXPECT_TRUE(c.Running());
    EXPECT_EQ(service.opens, 2);
    // The service gets the rebuilt store, not the one it served before.
    EXPECT_NE(service.store, first);
    EXPECT_EQ(service.store, loader.snapshot);
}

TEST_F(ControllerTest, StopTwiceLogsOnceAndUnloadEmptiesTheStore)
{
    TServerController c(Deps(), view);
    c.Start();
    loader.FinishLoad(10);
    RunUntil(c, now + TServerController::kRefreshMs);
    ASSERT_TRUE(c.Running());

    // A second stop must not stop the service again, log again or save the block lists again.
    c.StopCommand();
    c.StopCommand();
    Look(c);
    EXPECT_EQ(Count("[2026-01-02 03:04:05] 微端服务器已停止.."), 1u);
    EXPECT_EQ(service.stops, 1);
    EXPECT_EQ(blockSaves, 1);

    // Stopped with resources: no new label, so the timer does not start it again.
    RunUntil(c, now + 500);
    EXPECT_FALSE(c.Running());

    // Unloading clears the loader once and logs it. It adds no second stop line, since the service
    // was already stopped.
    c.UnloadCommand();
    Look(c);
    EXPECT_EQ(loader.clears, 1);
    EXPECT_EQ(Count("[2026-01-02 03:04:05] 卸载资源完毕.."), 1u);
    EXPECT_EQ(view.panels[kPanelLabel], "微端服务器停止，卸载资源完毕....");
    EXPECT_EQ(Count("[2026-01-02 03:04:05] 微端服务器已停止.."), 1u);

    // The start command serves the empty store.
    c.StartService();
    EXPECT_TRUE(c.Running());
    // The store the service gets after unloading holds no libraries.
    EXPECT_EQ(service.store->LibCount(), 0u);
}

TEST_F(ControllerTest, NoPortBoundLeavesTheServiceStoppedAndThePanelSaysSo)
{
    // Each bind fails, so the single open attempt leaves the service not running and the port
    // panel empty.
    service.bindFails = true;
    TServerController c(Deps(), view);
    c.Start();
    loader.FinishLoad(10);
    RunUntil(c, now + TServerController::kRefreshMs);
    EXPECT_EQ(service.opens, 1);
    EXPECT_FALSE(c.Running());
    EXPECT_EQ(view.panels[kPanelPort], "----");

    // Once a port is free the start command serves.
    service.bindFails = false;
    // A later start command retries the open, and it succeeds now that binding works.
    c.StartService();
    EXPECT_TRUE(c.Running());
    EXPECT_EQ(view.panels[kPanelPort], "8800");
}

TEST_F(ControllerTest, MoreThan2000MemoLinesClearTheMemo)
{
    TServerController c(Deps(), view);
    c.Start();
    Look(c);
    // Clears the startup lines so the count below starts from zero.
    c.ClearMemo();
    for (int i = 0; i < 2000; ++i)
        c.Log().AddMainLog("line");
    // 2000 lines are still kept.
    Look(c);
    EXPECT_EQ(view.memo.size(), 2000u);
    EXPECT_EQ(c.MemoLineCount(), 2000);

    c.Log().AddMainLog("line 2001");
    int clears = view.clears;
    // The 2001st line clears the view and resets the line count.
    Look(c);
    EXPECT_EQ(view.clears, clears + 1);
    EXPECT_TRUE(view.memo.empty());
    EXPECT_EQ(c.MemoLineCount(), 0);

    // A line with breaks inside counts as the memo lines it makes.
    for (int i = 0; i < 1000; ++i)
        c.Log().AddMainLog("a\r\nb");
    c.Log().AddMainLog("x");
    Look(c);
    EXPECT_TRUE(view.memo.empty());
}

TEST_F(ControllerTest, ShutdownFreesTheServiceBeforeTheLoader)
{
    {
        TServerController c(Deps(), view);
        c.Start();
        // Shutdown must free the service before the loader. Updates and commands after it free
        // nothing, and the destructor frees nothing again, so `order` keeps exactly two entries.
        c.Shutdown();
        EXPECT_EQ(order, (std::vector<std::string> {"service", "loader"}));
        Look(c); // harmless afterwards
        c.StopCommand();
    }
    EXPECT_EQ(order.size(), 2u);
}

TEST(ControllerTexts, TitleAndSizes)
{
    TServerConfig config;
    config.WClientDir = "Resources";
    config.Count = 1;
    // With Count 1 the title shows no port range; with Port 8800 and Count 3 it shows [8800-8802].
    EXPECT_EQ(TServerController::TitleText(config), "583微端服务 (Resources)");
    config.Port = 8800;
    config.Count = 3;
    EXPECT_EQ(TServerController::TitleText(config), "583微端服务 (Resources) [8800-8802]");
    // Sizes below 1024 are shown in bytes, and from 1024 up in KB with two decimals.
    EXPECT_EQ(TServerController::SizeText(1023), "1023 B");
    EXPECT_EQ(TServerController::SizeText(1024), "1.00 KB");
}

TEST(MainLog, LinesCarryTheLocalDateTime)
{
    TMainLog log;
    log.AddMainLog("hello");
    std::vector<std::string> lines = log.TakeLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(std::regex_match(lines[0], std::regex(R"(\[\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\] hello)"))) << lines[0];
    // TakeLines drains the log, so a second call returns nothing.
    EXPECT_TRUE(log.TakeLines().empty());
}

} // namespace
} // namespace microdepot

// --- With the real loader and the list files of a folder ---------------------------------------

#include "resource_server/game_lib_loader.h"
#include "tests/fixtures/jpk_writer.h"

#include <chrono>
#include <thread>

namespace microdepot {
namespace {

using namespace microdepot::testing;

TEST(ControllerWithLoader, ListFilesAreLoadedAndTheStoreReachesTheService)
{
    namespace fs = std::filesystem;
    // Builds a folder with a JPK package holding the password "pw", a 3000-byte map file, list
    // files naming both by full path, and a Config.ini whose SearchDir points at the folder.
    fs::path dir = fixtures::FreshTempDir("controller_loader");
    fs::create_directories(dir / "Data");
    fs::create_directories(dir / "Map");
    fixtures::JpkPackage package;
    package.Password = "pw";
    fixtures::WriteJpk(dir / "Data" / "A.jpk", package);
    fixtures::WriteBytes(dir / "Map" / "0.map", std::string(3000, 'm'));
    fixtures::WriteBytes(dir / "JpkList.txt", (dir / "Data" / "A.jpk").string() + "|pw\r\n");
    fixtures::WriteBytes(dir / "MapList.txt", (dir / "Map" / "0.map").string() + "\r\n");
    fixtures::WriteBytes(dir / "Config.ini", "[Setup]\r\nSearchDir=" + dir.string() + "\r\n");

    FakeView view;
    ServiceState service;
    TServerDeps deps;
    deps.WorkDir = dir;
    deps.ReadLists = ReadResourceLists;
    deps.MakeService = [&](const TServerConfig&, TMainLog&) { return std::make_unique<FakeService>(service, nullptr); };
    deps.MakeLoader = MakeGameLibLoader;
    // Each call moves the clock one full second ahead, so every Update finds both the refresh and
    // the second due.
    deps.TickMs = [t = uint64_t(0)]() mutable { return t += TServerController::kSecondMs; }; // always due
    TServerController c(deps, view);
    c.Start();
    ASSERT_EQ(c.Lists().Jpk.size(), 1u);
    ASSERT_EQ(c.Lists().Map.size(), 1u);
    // Polls the real loader's thread every 10 ms, up to 3000 times, until the service runs.
    for (int i = 0; i < 3000 && !c.Running(); ++i) { // up to 30 s: a loaded machine with sanitizers
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        c.Update();
    }
    ASSERT_TRUE(c.Running());
    ASSERT_TRUE(service.store);
    // The index tables must start with the package's lowercase, backslash path relative to
    // SearchDir, followed by "|".
    EXPECT_EQ(service.store->IndexesTables().rfind("\\data\\a.jpk|", 0), 0u) << service.store->IndexesTables();
    EXPECT_NE(service.store->GetMap("\\map\\0.map"), nullptr);
    EXPECT_EQ(view.panels[kPanelLabel], "微端资源加载完毕！");
    // Stamped with the local time of its own moment (the load may cross a second).
    const std::regex mapsDone(R"(\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\] Map 资源全部加载完成!)");
    EXPECT_TRUE(std::any_of(view.memo.begin(), view.memo.end(),
                            [&](const std::string& line) { return std::regex_match(line, mapsDone); }));
}

} // namespace
} // namespace microdepot
