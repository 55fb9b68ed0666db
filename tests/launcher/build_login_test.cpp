/*
 * Tests the launcher-generator controller against a fake update server that serves the version
 * documents and part downloads. HTTP answers are queued in Posted and run by the test as if on the
 * user-interface thread, while PumpUntil drives the controller's three timers. TBuildLoginDeps
 * injects fixed clock values, a fixed random number and collectors for status lines, messages and
 * the suggested file name. The tests cover a full build read back with TakeApartFile, refresh
 * throttling, the pass phrase length limit, choices made from the version document, and answers
 * arriving after the controller is gone.
 */
#include "launcher/configurator/build_login.h"
#include "launcher/configurator/download_proof.h"

#include "common/paths.h"
#include "tests/fixtures/file_util.h"
#include "tests/launcher/support/fake_update_server.h"
#include "tests/launcher/support/launcher_reader.h"

#include <deque>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace launchsmith {
namespace {

namespace fs = std::filesystem;
using testsupport::FakeUpdateServer;

// Stands in for the event loop. Dispatcher's lambda is called from request workers and only queues
// the task; RunOne runs one task on the test thread. `lock` guards `tasks` across those threads.
struct Posted {
    std::mutex lock;
    std::deque<std::function<void()>> tasks;
    TUiDispatcher Dispatcher()
    {
        return [this](std::function<void()> t) {
            std::lock_guard g(lock);
            tasks.push_back(std::move(t));
        };
    }
    bool RunOne()
    {
        std::function<void()> t;
        {
            std::lock_guard g(lock);
            if (tasks.empty())
                return false;
            // The task is moved out under the lock and run after the lock is released, so a task
            // that posts another does not block on the mutex.
            t = std::move(tasks.front());
            tasks.pop_front();
        }
        t();
        return true;
    }
};

class BuildLoginTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = fixtures::FreshTempDir("build-login");
        program = root / "program";
        fixtures::WriteBytes(program / "Default.JSkin", "skin bytes");
        fixtures::WriteBytes(program / "NewopUI.Jpk", "ui pack");
        fixtures::WriteBytes(program / "NewUI" / "周年新界面.JUI", "layout");
        fs::create_directories(root / "out");
        state.GProgramDir = program.string() + "/";
        state.SetWorkDir(program);
        TLauncherConfigRec& rec = state.GLauncherConfig;
        rec.sGameName = "热血";
        rec.sGameUIPack = "NewopUI.Jpk";
        rec.sResourcesDir = "Resources";
        rec.nUIVersion = 2;
        downloads = std::make_unique<TStartThread>(
            program, TDownloadTiming {std::chrono::milliseconds(0), std::chrono::milliseconds(1)});
    }
    TBuildLoginController& Make(TGeneratorModule module = {})
    {
        // `tick` is read through `this`, so a test that changes it, as the refresh test adds 2999,
        // is seen by the controller. The returns 1700000000 and 12345 are fixed; 12345 comes back
        // as parts->random. The file-name callback records the suggested name and always returns
        // root/out/launcher.exe.
        controller = std::make_unique<TBuildLoginController>(
            TBuildLoginDeps {state, requests, *downloads, server.Url(""), module, [this] { return tick; },
                             [] { return std::int64_t {1700000000}; }, [] { return 12345; },
                             [this](std::string_view s) { status.emplace_back(s); }, [](std::int64_t, std::int64_t) {},
                             [this](std::string_view text, std::string_view) { messages.emplace_back(text); },
                             [this](std::string_view name) -> std::optional<fs::path> {
                                 suggested = std::string(name);
                                 return root / "out" / "launcher.exe";
                             }});
        return *controller;
    }
    // Runs posted answers and the timers until `done` holds (bounded).
    template<typename F> bool PumpUntil(F done)
    {
        // At most 4000 rounds of 5 ms, about 20 s, before PumpUntil gives up.
        for (int i = 0; i < 4000; ++i) {
            posted.RunOne();
            // Timer2 and Timer3 run only while the controller reports them enabled; Timer1 runs
            // every round.
            if (controller->Timer2Enabled())
                controller->Timer2();
            if (controller->Timer3Enabled())
                controller->Timer3();
            controller->Timer1();
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    fs::path root, program;
    MakerState state;
    FakeUpdateServer server;
    Posted posted;
    // `posted` is declared before `requests`, so its dispatcher exists when `requests` is
    // constructed. Answers reach the controller only when RunOne runs them.
    THttpRequests requests {posted.Dispatcher()};
    std::unique_ptr<TStartThread> downloads;
    std::unique_ptr<TBuildLoginController> controller;
    std::int64_t tick = 100000;
    std::vector<std::string> status, messages;
    std::string suggested;
};

TEST_F(BuildLoginTest, AFullRunBuildsALauncherThatReadsBack)
{
    server.Set("/client/BuildLogin/version.dat",
               {200, R"({"version":"3.1.0","build":"w/","resVer":"r1","version2":"2.0","build2":"plain/",
                         "resVer2":"r2","resURL-sole-pc":")" +
                         server.Url("/k") + R"(","suffix-sole-pc":["24.08.07.0",";old",""]})"});
    server.Set("/k24.08.07.0/version.dat", {200, R"({"version":"k9","build":"realname","make":"kmake"})"});
    // The template comes from build2 plus resVer2 under /client/BuildLogin/, here "plain/" then
    // "r2".
    server.Set("/client/BuildLogin/plain/r2", {200, "TEMPLATE"});
    server.Set("/k/24.08.07.0/kmake", {200, "KERNEL"});

    TBuildLoginController& c = Make();
    c.Open();
    EXPECT_EQ(c.Caption(), "登陆器生成");
    EXPECT_FALSE(c.MakeUpdateEnabled());
    EXPECT_EQ(c.CheckedParts, (std::array<bool, 6> {true, true, true, true, true, true}));
    ASSERT_TRUE(PumpUntil([&] { return !c.KernelEntries.empty(); }));
    EXPECT_EQ(c.KernelEntries, (std::vector<std::string> {"24.08.07.0"}));
    EXPECT_EQ(c.SelectedKernel, 0);
    EXPECT_EQ(c.BuildLoginBuild(), "plain/");

    // Parts 1 and 5 are left out of this build. The read-back checks only parts 0, 1 and 3.
    c.CheckedParts = {true, false, true, true, true, false};
    c.Generate(false);
    ASSERT_TRUE(PumpUntil([&] { return !messages.empty(); }));
    EXPECT_EQ(c.LastBuild().Status, TBuildStatus::Built) << c.LastBuild().sMessage;
    // The suggested file name is the game name from sGameName.
    EXPECT_EQ(suggested, "热血");
    // After the build the entry gains " (build: k9)" from the kernel's version.dat.
    EXPECT_EQ(c.KernelEntries[0], "24.08.07.0 (build: k9)");

    std::string error;
    // The written launcher is split back into its parts with the state's RecordPassPhrase; error
    // explains a failure.
    auto parts = testsupport::TakeApartFile(*common::ReadWholeFile(root / "out" / "launcher.exe"),
                                            state.RecordPassPhrase, &error);
    ASSERT_TRUE(parts) << error;
    EXPECT_EQ(parts->parts[0], "TEMPLATE");
    EXPECT_EQ(parts->parts[1], "KERNEL");
    EXPECT_EQ(parts->parts[3], "skin bytes");
    EXPECT_EQ(parts->random, 12345);

    // Template and kernel came over plain HTTP and nothing is pinned: the report warns of each, by
    // its Config.ini key. With the kernel's SHA-256 pinned only the template is named.
    const std::string templateWarning = UnprovenPartWarning(kUnprovenTemplateName, kPinnedTemplateKey);
    const std::string kernelWarning = UnprovenPartWarning(kUnprovenKernelName, kPinnedKernelKey);
    EXPECT_NE(messages.back().find("\r\n" + templateWarning), std::string::npos) << messages.back();
    EXPECT_NE(messages.back().find("\r\n" + kernelWarning), std::string::npos) << messages.back();
    EXPECT_NE(std::find(status.begin(), status.end(), templateWarning), status.end());
    // With the kernel's SHA-256 pinned, the second build must warn only of the template.
    state.PinnedKernelSha256 = Sha256Hex("KERNEL");
    messages.clear();
    c.Generate(false);
    ASSERT_TRUE(PumpUntil([&] { return !messages.empty(); }));
    EXPECT_EQ(c.LastBuild().Status, TBuildStatus::Built) << c.LastBuild().sMessage;
    EXPECT_NE(messages.back().find(templateWarning), std::string::npos) << messages.back();
    EXPECT_EQ(messages.back().find(kernelWarning), std::string::npos) << messages.back();
}

TEST_F(BuildLoginTest, RefreshIsRefusedWithin3000MsAndFailuresAreShown)
{
    server.Set("/client/BuildLogin/version.dat", {500, ""});
    TBuildLoginController& c = Make();
    c.Open();
    // 2999 ms after Open is under the 3000 ms limit, so Refresh is refused. The single hit at 740
    // shows the refused refresh made no request.
    tick += 2999;
    c.Refresh();
    EXPECT_EQ(status.back(), "刷新过快！！！");
    // The status names the address the operator can correct.
    ASSERT_TRUE(
        PumpUntil([&] { return status.back() == "获取登陆器版本信息异常！（更新服务器：" + server.Url("") + "）"; }));
    EXPECT_EQ(server.Hits("/client/BuildLogin/version.dat"), 1);
    EXPECT_TRUE(c.KernelEntries.empty());
    // Offline, no kernel to choose: the operator is told why nothing can be generated.
    c.Generate(false);
    EXPECT_EQ(server.Hits("/client/BuildLogin/version.dat"), 1);
    EXPECT_EQ(messages, std::vector<std::string> {WithUpdateServer(kMsgNoKernelList, server.Url(""))});
    EXPECT_FALSE(downloads->GDownloadRunning());
}

TEST_F(BuildLoginTest, APassPhraseLongerThanItsFieldIsRefusedBeforeAnyDownload)
{
    server.Set("/client/BuildLogin/version.dat",
               {200, R"({"version2":"2.0","build2":"plain/","resVer2":"r2","resURL-sole-pc":")" + server.Url("/k") +
                         R"(","suffix-sole-pc":["24.08.07.0"]})"});
    server.Set("/k24.08.07.0/version.dat", {200, R"({"version":"k9","make":"kmake"})"});
    // 26 bytes in GBK: the launcher would keep 20 and never open its layout.
    state.GGuiPassword = "界面密码583界面密码583界面";
    // The layout part is checked by default, so the over-long pass phrase is refused before the
    // kernel's version.dat is fetched.
    TBuildLoginController& c = Make();
    c.Open();
    ASSERT_TRUE(PumpUntil([&] { return !c.KernelEntries.empty(); }));
    c.Generate(false);
    EXPECT_EQ(messages, std::vector<std::string> {std::string(kMsgGuiPasswordTooLong)});
    EXPECT_EQ(server.Hits("/k24.08.07.0/version.dat"), 0);
    // Without the layout part the pass phrase is not stored, so nothing is refused.
    messages.clear();
    c.CheckedParts[kCheckLayout] = false;
    c.Generate(false);
    ASSERT_TRUE(PumpUntil([&] { return server.Hits("/k24.08.07.0/version.dat") == 1; }));
    EXPECT_TRUE(messages.empty());
    // The assembly refuses it too, whoever calls it.
    EXPECT_EQ(LayoutPassPhraseRefusal("界面密码583界面密码5"), std::nullopt); // 20 bytes fit
    EXPECT_EQ(LayoutPassPhraseRefusal(state.GGuiPassword), kMsgGuiPasswordTooLong);
}

TEST_F(BuildLoginTest, TemplateAndKernelChoicesFollowTheModeAndTheDocumentOrder)
{
    const std::string doc = R"({"version":"d","build":"db","resVer":"dr",
        "white-list":[{"maketool":"v9"},{"maketool":"v2.1","version":"21","build":"b21","resVer":"r21"},
                      {"maketool":"v3.1","version":"31","build":"b31","resVer":"r31","update":"u31"}],
        "resURL-pc":"http://cdn/pc","suffix-pc":["a","b"],"resURL-lua-pc":"http://cdn/lua","suffix-lua-pc":["x"]})";
    state.GLauncherConfig.Fun[kFunWhiteList] = 1;
    state.GLauncherConfig.nChannel = 1;
    // The caption below includes the module name "模块" in brackets, and the build-update button
    // becomes enabled.
    TBuildLoginController& c = Make(TGeneratorModule {7, 2, "模块", true});
    c.MakeNewLogin = true;
    c.Open();
    EXPECT_EQ(c.Caption(), "岚3登陆器生成[模块]");
    EXPECT_TRUE(c.MakeUpdateEnabled());
    EXPECT_EQ(c.CheckedParts, (std::array<bool, 6> {true, true, true, false, false, false}));
    // The version document is fed straight to the callback; no server route is set in this test.
    c.GetVersionCallBack(doc, 0);
    // Array order decides: "v2.1" comes first (the "-lq3" forms are accepted in this mode, "v3.1" is not).
    EXPECT_EQ(c.BuildLoginBuild(), "b21");
    EXPECT_EQ(c.BuildLoginUpdate(), "");
    ASSERT_EQ(c.ClientVersions().size(), 1u);
    EXPECT_EQ(c.ClientVersions()[0].URL, "http://cdn/luax/version.dat");
    c.Timer2();
    EXPECT_EQ(c.SelectedKernel, 0); // no "24.08.07.0": the last entry

    state.GLauncherConfig.nUIVersion = 0; // no kernel list in this edition
    // Make replaces `controller`, so `edition0` is a new controller built with nUIVersion 0.
    TBuildLoginController& edition0 = Make(TGeneratorModule {7, 2, "模块", true});
    edition0.GetVersionCallBack(doc, 0);
    edition0.Timer2();
    EXPECT_TRUE(edition0.KernelEntries.empty());

    // Plain mode, service from 2024-09-20: "-lq2" forms, which also give the update name.
    state.GLauncherConfig.nChannel = 0;
    state.GLauncherConfig.nStartTime = kNewListStartTime;
    edition0.GetVersionCallBack(R"({"white-list":[{"maketool":"v3.1-lq2","build":"b","resVer":"r","update":"u"}]})", 0);
    EXPECT_EQ(edition0.BuildLoginUpdate(), "u");
}

TEST_F(BuildLoginTest, AnAnswerAfterTheDialogClosedIsDropped)
{
    // Delayed by 200 ms, so the answer arrives after the controller is reset below.
    server.Set("/client/BuildLogin/version.dat",
               {200, "{}", testsupport::Delivery::Delayed, std::chrono::milliseconds(200)});
    Make().Open();
    controller.reset();
    // The worker waits until its answer has been run on the user-interface thread.
    for (int i = 0; i < 4000 && requests.Count() > 0; ++i) {
        posted.RunOne();
        requests.Reap();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(requests.Count(), 0u);
    // Only the status line from Open is present; the dropped answer added nothing.
    EXPECT_EQ(status, (std::vector<std::string> {"正在获取版本信息……"}));
}

} // namespace
} // namespace launchsmith
