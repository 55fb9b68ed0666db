#include "launcher/configurator/launcher_generation.h"
#include "launcher/configurator/download_proof.h"

#include "common/paths.h"
#include "tests/fixtures/file_util.h"
#include "tests/launcher/support/fake_update_server.h"
#include "tests/launcher/support/launcher_reader.h"
#include "tests/launcher/support/record_edits.h"

#include <deque>
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <thread>

namespace launchsmith {
namespace {

namespace fs = std::filesystem;
using testsupport::FakeUpdateServer;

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
            t = std::move(tasks.front());
            tasks.pop_front();
        }
        t();
        return true;
    }
};

class LauncherGenerationTest : public ::testing::Test, private IGenerationView {
protected:
    void SetUp() override
    {
        root = fixtures::FreshTempDir("launcher-generation");
        program = root / "program";
        fixtures::WriteBytes(program / "Default.JSkin", "skin bytes");
        fixtures::WriteBytes(program / "NewopUI.Jpk", "ui pack");
        fixtures::WriteBytes(program / "NewUI" / "周年新界面.JUI", "layout");
        fs::create_directories(root / "out");
        state.SetProgramDir(program);
        testsupport::EditIdentity(state.Inputs, [](auto& id) { id.sGameName = "热血"; });
        testsupport::EditSettings(state.Inputs, [](auto& s) {
            s.sGameUIPack = "NewopUI.Jpk";
            s.sResourcesDir = "Resources";
            s.nUIVersion = 2;
        });
        downloads = std::make_unique<TDownloader>(
            program, posted.Dispatcher(), TDownloadTiming {std::chrono::milliseconds(0), std::chrono::milliseconds(1)});
    }
    TLauncherGeneration& Make(TGeneratorModule module = {})
    {
        state.Settings.UpdateBaseUrl = server.Url("");
        TGenerationDeps deps {state, requests, *downloads};
        deps.Module = [module] { return module; };
        deps.TickMs = [this] { return tick; };
        deps.UnixSeconds = [] { return std::int64_t {1700000000}; };
        deps.Random = [] { return 12345; };
        deps.ChooseOutput = [this](std::string_view name, TOutputForm) -> std::optional<fs::path> {
            suggested = std::string(name);
            if (!chooseFile)
                return std::nullopt;
            return root / "out" / "launcher.exe";
        };
        generation = std::make_unique<TLauncherGeneration>(std::move(deps));
        generation->Attach(&view);
        return *generation;
    }
    // Runs the loop of the user-interface thread (the HTTP requests and what the downloader
    // posted) until `done` holds (bounded). The generation moves only on answers and download news.
    template<typename F> bool PumpUntil(F done)
    {
        for (int i = 0; i < 4000; ++i) {
            while (posted.RunOne()) {}
            if (done())
                return true;
            if (!requests.Pump(std::chrono::milliseconds(5)))
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    // Lets every request still under way end.
    void DrainRequests() { EXPECT_TRUE(requests.RunUntilIdle(std::chrono::seconds(20))); }
    void ServeVersionList()
    {
        server.Set("/client/BuildLogin/version.dat",
                   {200, R"({"version":"3.1.0","build":"w/","resVer":"r1","version2":"2.0","build2":"plain/",
                         "resVer2":"r2","resURL-sole-pc":")" +
                             server.Url("/k") + R"(","suffix-sole-pc":["24.08.07.0",";old",""]})"});
        server.Set("/k24.08.07.0/version.dat", {200, R"({"version":"k9","build":"realname","make":"kmake"})"});
    }

    fs::path root, program;
    TMakerState state;
    FakeUpdateServer server;
    Posted posted;
    THttpRequests requests;
    std::unique_ptr<TDownloader> downloads;
    std::unique_ptr<TLauncherGeneration> generation;
    std::int64_t tick = 100000;
    bool chooseFile = true;
    std::vector<TGenerationState> states;
    int kernelNotices = 0;
    std::vector<std::string> status, messages;
    std::vector<std::pair<std::int64_t, std::int64_t>> progress;
    std::string suggested;

private:
    void StateChanged(TGenerationState s) override { states.push_back(s); }
    void KernelsChanged() override { ++kernelNotices; }
    void ShowStatus(std::string_view s) override { status.emplace_back(s); }
    void ShowProgress(std::int64_t pos, std::int64_t total) override { progress.emplace_back(pos, total); }
    void Message(std::string_view text, std::string_view) override { messages.emplace_back(text); }

protected:
    IGenerationView& view = *this;
};

using S = TGenerationState;

TEST_F(LauncherGenerationTest, AFullRunBuildsALauncherThatReadsBack)
{
    ServeVersionList();
    server.Set("/client/BuildLogin/plain/r2", {200, "MZTEMPLATE"});
    server.Set("/k/24.08.07.0/kmake", {200, "KERNEL"});

    TLauncherGeneration& c = Make();
    EXPECT_EQ(c.State(), S::Idle);
    EXPECT_FALSE(c.GenerateEnabled());
    c.Open();
    EXPECT_EQ(c.Caption(), "登陆器生成");
    EXPECT_FALSE(c.MakeUpdateEnabled());
    EXPECT_EQ(c.CheckedParts(), (std::array<bool, 6> {true, true, true, true, true, true}));
    EXPECT_FALSE(c.GenerateEnabled()); // the version request is under way
    ASSERT_TRUE(PumpUntil([&] { return c.State() == S::Ready; }));
    EXPECT_EQ(kernelNotices, 1);
    EXPECT_EQ(c.KernelEntries(), (std::vector<std::string> {"24.08.07.0"}));
    EXPECT_EQ(c.SelectedKernel(), 0);
    EXPECT_EQ(c.BuildLoginBuild(), "plain/");
    EXPECT_EQ(status.back(), "准备就绪……");
    EXPECT_TRUE(c.GenerateEnabled());

    c.SetCheckedParts({true, false, true, true, true, false});
    c.Generate(false);
    EXPECT_EQ(c.State(), S::FetchingKernel);
    EXPECT_FALSE(c.GenerateEnabled());
    ASSERT_TRUE(PumpUntil([&] { return !messages.empty(); }));
    EXPECT_EQ(c.State(), S::Done);
    EXPECT_EQ(states, (std::vector<S> {S::FetchingVersions, S::Ready, S::FetchingKernel, S::Downloading, S::Building,
                                       S::Done}));
    EXPECT_EQ(c.LastBuild().Status, TBuildStatus::Built) << c.LastBuild().Message;
    EXPECT_EQ(suggested, "热血");
    EXPECT_EQ(c.KernelEntries()[0], "24.08.07.0 (build: k9)");
    EXPECT_EQ(kernelNotices, 2);
    EXPECT_FALSE(downloads->Running()); // the end was handled
    // The download thread's news reached the view: its last status, then the whole bar.
    EXPECT_NE(std::find(status.begin(), status.end(), std::string(kStatusFinished)), status.end());
    EXPECT_EQ(progress.back(), (std::pair<std::int64_t, std::int64_t> {100, 100}));

    std::string error;
    auto parts = testsupport::TakeApartFile(*common::ReadWholeFile(root / "out" / "launcher.exe"),
                                            state.Inputs.RecordPassPhrase(), &error);
    ASSERT_TRUE(parts) << error;
    EXPECT_EQ(parts->parts[0], "MZTEMPLATE");
    EXPECT_EQ(parts->parts[1], "KERNEL");
    EXPECT_EQ(parts->parts[3], "skin bytes");
    EXPECT_EQ(parts->random, 12345);
    // What the generation completed stays in the record, byte for byte as this launcher read it.
    EXPECT_EQ(state.Inputs.Record().ToBytes(), parts->plainRecord);

    // Template and kernel came over plain HTTP and nothing is pinned: the report warns of each, by
    // its Config.ini key. With the kernel's SHA-256 pinned only the template is named.
    const std::string templateWarning = UnprovenPartWarning(kUnprovenTemplateName, kPinnedTemplateKey);
    const std::string kernelWarning = UnprovenPartWarning(kUnprovenKernelName, kPinnedKernelKey);
    EXPECT_NE(messages.back().find("\r\n" + templateWarning), std::string::npos) << messages.back();
    EXPECT_NE(messages.back().find("\r\n" + kernelWarning), std::string::npos) << messages.back();
    EXPECT_NE(std::find(status.begin(), status.end(), templateWarning), status.end());
    state.Settings.PinnedKernelSha256 = Sha256Hex("KERNEL");
    messages.clear();
    c.Generate(false); // from Done the operator may generate again
    ASSERT_TRUE(PumpUntil([&] { return !messages.empty(); }));
    EXPECT_EQ(c.LastBuild().Status, TBuildStatus::Built) << c.LastBuild().Message;
    EXPECT_NE(messages.back().find(templateWarning), std::string::npos) << messages.back();
    EXPECT_EQ(messages.back().find(kernelWarning), std::string::npos) << messages.back();

    // A pinned digest the kernel does not have: it is not the kernel the operator chose, so no
    // launcher is written, and the message gives both digests.
    const fs::path out = root / "out" / "launcher.exe";
    fs::remove(out);
    state.Settings.PinnedKernelSha256 = Sha256Hex("ANOTHER KERNEL");
    messages.clear();
    c.Generate(false);
    ASSERT_TRUE(PumpUntil([&] { return !messages.empty(); }));
    EXPECT_EQ(c.State(), S::Failed);
    EXPECT_EQ(messages.back(),
              PinMismatchText(kUnprovenKernelName, kPinnedKernelKey, Sha256Hex("ANOTHER KERNEL"), Sha256Hex("KERNEL")));
    EXPECT_NE(messages.back().find(Sha256Hex("KERNEL")), std::string::npos);
    EXPECT_NE(messages.back().find(Sha256Hex("ANOTHER KERNEL")), std::string::npos);
    EXPECT_FALSE(fs::exists(out));
}

TEST_F(LauncherGenerationTest, AKernelBaseAddressEndingInASlashIsJoinedWithOne)
{
    server.Set("/client/BuildLogin/version.dat",
               {200, R"({"version2":"2.0","build2":"plain/","resVer2":"r2","resURL-sole-pc":")" + server.Url("/k/") +
                         R"(","suffix-sole-pc":["24.08.07.0"]})"});
    server.Set("/k/24.08.07.0/version.dat", {200, R"({"version":"k9","make":"kmake"})"});
    server.Set("/client/BuildLogin/plain/r2", {200, "MZTEMPLATE"});
    server.Set("/k/24.08.07.0/kmake", {200, "KERNEL"});
    TLauncherGeneration& c = Make();
    c.Open();
    ASSERT_TRUE(PumpUntil([&] { return c.State() == S::Ready; }));
    c.Generate(false);
    ASSERT_TRUE(PumpUntil([&] { return !messages.empty(); }));
    EXPECT_EQ(server.Hits("/k/24.08.07.0/kmake"), 1);
    EXPECT_EQ(server.Hits("/k//24.08.07.0/kmake"), 0);
    EXPECT_EQ(c.LastBuild().Status, TBuildStatus::Built) << c.LastBuild().Message;
}

TEST_F(LauncherGenerationTest, RefreshIsRefusedWithin3000MsAndFailuresAreShown)
{
    server.Set("/client/BuildLogin/version.dat", {500, ""});
    TLauncherGeneration& c = Make();
    c.Open();
    tick += 2999;
    c.Refresh();
    EXPECT_EQ(status.back(), "刷新过快！！！");
    // The status names the address the operator can correct.
    ASSERT_TRUE(PumpUntil([&] { return c.State() == S::Failed; }));
    EXPECT_EQ(status.back(), "获取登陆器版本信息异常！（" + server.Url("/client/BuildLogin/version.dat") +
                                 "：服务器答复错误（HTTP状态 500））");
    EXPECT_EQ(server.Hits("/client/BuildLogin/version.dat"), 1);
    EXPECT_TRUE(c.KernelEntries().empty());
    // Offline, no kernel to choose: the operator is told why nothing can be generated.
    EXPECT_TRUE(c.GenerateEnabled());
    c.Generate(false);
    EXPECT_EQ(server.Hits("/client/BuildLogin/version.dat"), 1);
    EXPECT_EQ(messages, std::vector<std::string> {WithUpdateServer(kMsgNoKernelList, server.Url(""))});
    EXPECT_EQ(c.State(), S::Failed);
    EXPECT_FALSE(downloads->Running());
}

// One kernel name more than the generator takes, after two entries that name none.
std::string ManyNames()
{
    std::string list = R"([";old","")";
    for (std::size_t i = 0; i <= kMaxKernelNames; ++i)
        list += ",\"k" + std::to_string(i) + "\"";
    return list + "]";
}

// A version file whose kernel keys hold values of another kind lists no kernel: the status says so
// with its address instead of "准备就绪……", and "生成" says the same rather than blaming the network.
TEST_F(LauncherGenerationTest, AVersionFileWithoutAUsableKernelSaysSo)
{
    const std::string url = server.Url("/client/BuildLogin/version.dat");
    const struct {
        const char* name;
        std::string members, why;
    } cases[] {
        {"the list is a text", R"("resURL-sole-pc":"http://k/","suffix-sole-pc":"24.08.07.0")",
         "“suffix-sole-pc”不是内核名称的数组"},
        {"the address is a number", R"("resURL-sole-pc":5,"suffix-sole-pc":["24.08.07.0"])",
         "“resURL-sole-pc”不是内核的下载地址"},
        {"no name in the list", R"("resURL-sole-pc":"http://k/","suffix-sole-pc":[1,";old",{}])",
         "“suffix-sole-pc”中没有可用的内核名称"},
        {"more names than the generator takes", R"("resURL-sole-pc":"http://k/","suffix-sole-pc":)" + ManyNames(),
         "“suffix-sole-pc”中的内核名称过多（" + std::to_string(kMaxKernelNames + 1) + "个，上限" +
             std::to_string(kMaxKernelNames) + "个）"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.Set("/client/BuildLogin/version.dat",
                   {200, R"({"version2":"2.0","build2":"plain/","resVer2":"r2",)" + c.members + "}"});
        messages.clear();
        TLauncherGeneration& g = Make();
        g.Open();
        ASSERT_TRUE(PumpUntil([&] { return g.State() == S::Ready; }));
        const std::string detail = ListFetchFailureDetail(url, c.why);
        EXPECT_EQ(status.back(), std::string(kStatusNoUsableKernel) + detail);
        EXPECT_TRUE(g.KernelEntries().empty());
        g.Generate(false);
        EXPECT_EQ(messages, std::vector<std::string> {NoUsableKernelText(detail)});
        EXPECT_FALSE(downloads->Running());
    }
}

TEST_F(LauncherGenerationTest, EachStepThatFailsEndsInFailedAndTheOperatorMayTryAgain)
{
    ServeVersionList();
    server.Set("/k24.08.07.0/version.dat", {500, ""});
    TLauncherGeneration& c = Make();
    c.Open();
    ASSERT_TRUE(PumpUntil([&] { return c.State() == S::Ready; }));

    // The kernel's version file cannot be had.
    c.Generate(false);
    ASSERT_TRUE(PumpUntil([&] { return c.State() == S::Failed; }));
    EXPECT_EQ(status.back(), std::string(kStatusClientVersionFailed) + "（" + server.Url("/k24.08.07.0/version.dat") +
                                 "：服务器答复错误（HTTP状态 500））");
    EXPECT_FALSE(downloads->Running());

    // The downloads fail (no template, no kernel on the server): the assembly refuses, with its
    // message, and nothing is written.
    server.Set("/k24.08.07.0/version.dat", {200, R"({"version":"k9","make":"kmake"})"});
    c.Generate(false);
    ASSERT_TRUE(PumpUntil([&] { return !messages.empty(); }));
    EXPECT_EQ(c.State(), S::Failed);
    EXPECT_EQ(c.LastBuild().Status, TBuildStatus::InputMissing);
    EXPECT_EQ(messages, std::vector<std::string> {c.LastBuild().Message});
    EXPECT_FALSE(fs::exists(root / "out" / "launcher.exe"));

    // Everything there, but the operator chooses no file: Cancelled, and no message.
    server.Set("/client/BuildLogin/plain/r2", {200, "MZTEMPLATE"});
    server.Set("/k/24.08.07.0/kmake", {200, "KERNEL"});
    chooseFile = false;
    messages.clear();
    c.Generate(false);
    ASSERT_TRUE(PumpUntil([&] { return c.State() == S::Cancelled; }));
    EXPECT_EQ(c.LastBuild().Status, TBuildStatus::Cancelled);
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(c.GenerateEnabled());
}

TEST_F(LauncherGenerationTest, CancelDropsTheAnswersAndStopsTheDownload)
{
    ServeVersionList();
    TLauncherGeneration& c = Make();
    // While the versions are asked for: the answer is dropped.
    c.Open();
    c.Cancel();
    EXPECT_EQ(c.State(), S::Cancelled);
    DrainRequests();
    EXPECT_EQ(c.State(), S::Cancelled);
    EXPECT_TRUE(c.KernelEntries().empty());
    EXPECT_EQ(status, (std::vector<std::string> {"正在获取版本信息……"}));

    tick += kRefreshIntervalMs;
    c.Refresh();
    ASSERT_TRUE(PumpUntil([&] { return c.State() == S::Ready; }));
    // While the kernel downloads (the server holds its answer back): the thread is stopped, the
    // download no longer counts as running, and nothing is built.
    server.Set("/client/BuildLogin/plain/r2", {200, "MZTEMPLATE"});
    server.Set("/k/24.08.07.0/kmake", {200, "KERNEL", testsupport::Delivery::Delayed, std::chrono::seconds(2)});
    c.Generate(false);
    ASSERT_TRUE(PumpUntil([&] { return c.State() == S::Downloading && server.Hits("/k/24.08.07.0/kmake") == 1; }));
    EXPECT_FALSE(c.RefreshEnabled()); // the lists stay as the run uses them
    const int asked = server.Hits("/client/BuildLogin/version.dat");
    tick += kRefreshIntervalMs;
    c.Refresh();
    EXPECT_EQ(server.Hits("/client/BuildLogin/version.dat"), asked);
    c.Cancel();
    EXPECT_EQ(c.State(), S::Cancelled);
    EXPECT_FALSE(downloads->Running());
    while (posted.RunOne()) {}
    EXPECT_EQ(c.State(), S::Cancelled);
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(c.GenerateEnabled());
    EXPECT_TRUE(c.RefreshEnabled());
}

TEST_F(LauncherGenerationTest, APassPhraseLongerThanItsFieldIsRefusedBeforeAnyDownload)
{
    server.Set("/client/BuildLogin/version.dat",
               {200, R"({"version2":"2.0","build2":"plain/","resVer2":"r2","resURL-sole-pc":")" + server.Url("/k") +
                         R"(","suffix-sole-pc":["24.08.07.0"]})"});
    server.Set("/k24.08.07.0/version.dat", {200, R"({"version":"k9","make":"kmake"})"});
    // 26 bytes in GBK: the launcher would keep 20 and never open its layout.
    state.Settings.GuiPassword = "界面密码583界面密码583界面";
    TLauncherGeneration& c = Make();
    c.Open();
    ASSERT_TRUE(PumpUntil([&] { return !c.KernelEntries().empty(); }));
    c.Generate(false);
    EXPECT_EQ(messages, std::vector<std::string> {std::string(kMsgGuiPasswordTooLong)});
    EXPECT_EQ(server.Hits("/k24.08.07.0/version.dat"), 0);
    EXPECT_EQ(c.State(), S::Ready);
    // Without the layout part the pass phrase is not stored, so nothing is refused.
    messages.clear();
    std::array<bool, 6> parts = c.CheckedParts();
    parts[kCheckLayout] = false;
    c.SetCheckedParts(parts);
    c.Generate(false);
    ASSERT_TRUE(PumpUntil([&] { return server.Hits("/k24.08.07.0/version.dat") == 1; }));
    // The run goes on (its later steps may report their own ends); the pass phrase is not refused.
    EXPECT_EQ(std::count(messages.begin(), messages.end(), std::string(kMsgGuiPasswordTooLong)), 0);
    // The assembly refuses it too, whoever calls it.
    EXPECT_EQ(LayoutPassPhraseRefusal("界面密码583界面密码5"), std::nullopt); // 20 bytes fit
    EXPECT_EQ(LayoutPassPhraseRefusal(state.Settings.GuiPassword), kMsgGuiPasswordTooLong);
}

TEST_F(LauncherGenerationTest, TemplateAndKernelChoicesFollowTheModeAndTheDocumentOrder)
{
    const std::string doc = R"({"version":"d","build":"db","resVer":"dr",
        "white-list":[{"maketool":"v9"},{"maketool":"v2.1","version":"21","build":"b21","resVer":"r21"},
                      {"maketool":"v3.1","version":"31","build":"b31","resVer":"r31","update":"u31"}],
        "resURL-pc":"http://cdn/pc","suffix-pc":["a","b"],"resURL-lua-pc":"http://cdn/lua","suffix-lua-pc":["x"]})";
    testsupport::EditSettings(state.Inputs, [](auto& s) { s.Fun[kFunWhiteList] = 1; });
    testsupport::EditIdentity(state.Inputs, [](auto& id) { id.nChannel = 1; });
    TLauncherGeneration& c = Make(TGeneratorModule {7, 2, "模块", true});
    c.SetMakeNewLogin(true);
    c.Open();
    EXPECT_EQ(c.Caption(), "岚3登陆器生成[模块]");
    EXPECT_TRUE(c.MakeUpdateEnabled());
    EXPECT_EQ(c.CheckedParts(), (std::array<bool, 6> {true, true, true, false, false, false}));
    c.VersionsAnswered(doc, 0);
    // Array order decides: "v2.1" comes first (the "-lq3" forms are accepted in this mode, "v3.1" is not).
    EXPECT_EQ(c.BuildLoginBuild(), "b21");
    EXPECT_EQ(c.BuildLoginUpdate(), "");
    ASSERT_EQ(c.ClientVersions().size(), 1u);
    EXPECT_EQ(c.KernelVersionFileUrl(c.ClientVersions()[0]), "http://cdn/luax/version.dat");
    EXPECT_EQ(c.SelectedKernel(), 0); // no "24.08.07.0": the last entry

    testsupport::EditSettings(state.Inputs, [](auto& s) { s.nUIVersion = 0; }); // no kernel list in this edition
    TLauncherGeneration& edition0 = Make(TGeneratorModule {7, 2, "模块", true});
    edition0.VersionsAnswered(doc, 0);
    EXPECT_TRUE(edition0.KernelEntries().empty());
    EXPECT_EQ(edition0.SelectedKernel(), -1);

    // Plain mode, service from 2024-09-20: "-lq2" forms, which also give the update name.
    testsupport::EditIdentity(state.Inputs, [](auto& id) {
        id.nChannel = 0;
        id.nStartTime = kNewListStartTime;
    });
    edition0.VersionsAnswered(R"({"white-list":[{"maketool":"v3.1-lq2","build":"b","resVer":"r","update":"u"}]})", 0);
    EXPECT_EQ(edition0.BuildLoginUpdate(), "u");
}

TEST_F(LauncherGenerationTest, AnAnswerAfterTheGenerationEndedIsDropped)
{
    server.Set("/client/BuildLogin/version.dat",
               {200, "{}", testsupport::Delivery::Delayed, std::chrono::milliseconds(200)});
    Make().Open();
    generation.reset();
    DrainRequests();
    EXPECT_EQ(requests.Count(), 0u);
    EXPECT_EQ(status, (std::vector<std::string> {"正在获取版本信息……"}));
}

} // namespace
} // namespace launchsmith
