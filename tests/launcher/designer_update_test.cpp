#include "launcher/configurator/designer_update.h"
#include "launcher/configurator/download_proof.h"
#include "launcher/configurator/process_run.h"

#include "common/digests.h"
#include "common/paths.h"
#include "common/text_helpers.h"
#include "launcher/constants.h"
#include "launcher/launcher_texts.h"
#include "tests/fixtures/file_util.h"
#include "tests/fixtures/jpk_writer.h"
#include "tests/launcher/support/fake_update_server.h"
#include "tests/launcher/support/posted_tasks.h"
#include "tests/launcher/support/record_edits.h"

#include <deque>
#include <gtest/gtest.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>

namespace launchsmith {
namespace {

namespace fs = std::filesystem;
using testsupport::FakeUpdateServer;

struct PromptAnswer : IPrompter {
    bool answer = true;
    int asked = 0;
    std::vector<std::string> messages;
    void Message(std::string_view text, std::string_view, TMessageIcon) override { messages.emplace_back(text); }
    bool Ask(std::string_view, std::string_view, TMessageIcon) override
    {
        ++asked;
        return answer;
    }
    std::optional<std::string> ChooseFolder(std::string_view, std::string_view) override { return std::nullopt; }
};

std::string UpperMd5(std::string_view bytes)
{
    std::string hex = common::MD5DigestToHex(common::MD5OfString(bytes));
    for (char& c : hex)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return hex;
}

class DesignerUpdateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fixtures::FreshTempDir("designer-update");
        state.SetProgramDir(dir);
        testsupport::EditIdentity(state.Inputs, [](auto& id) { id.nChannel = 0; }); // "SolePC"
        testsupport::EditSettings(state.Inputs, [](auto& s) {
            s.sResourcesDir = "Res1";
            s.sGameUIPack = "NewopUI.Jpk";
        });
    }
    TDesignerUpdate& Make()
    {
        if (!thread)
            thread = std::make_unique<TDownloader>(
                dir, tasks.Dispatcher(), TDownloadTiming {std::chrono::milliseconds(0), std::chrono::milliseconds(1)});
        state.Settings.UpdateBaseUrl = server.Url("");
        TDesignerUpdateDeps deps {state,
                                  requests,
                                  *thread,
                                  prompter,
                                  [] { return std::int64_t {1700000000}; },
                                  [] { return std::string("20261213120000"); },
                                  [this](const fs::path& program, const std::vector<std::string>& args) {
                                      // The suite's own designer is marked as such.
                                      runs.push_back((program == suiteDesigner ? "suite:" : "") +
                                                     program.filename().string());
                                      for (const auto& a : args)
                                          runs.back() += " " + a;
                                      return true;
                                  },
                                  [this](std::string_view s) { status.emplace_back(s); },
                                  [this](std::int64_t p, std::int64_t t) {
                                      progress = {p, t};
                                  }};
        deps.SuiteDesigner = suiteDesigner;
        update = std::make_unique<TDesignerUpdate>(std::move(deps));
        return *update;
    }
    // Runs the user-interface thread's loop (the HTTP requests and the download news) until the
    // update's work is done.
    void Pump(int rounds = 2000)
    {
        for (int i = 0; i < rounds; ++i) {
            tasks.RunOne();
            const bool requesting = requests.Pump(std::chrono::milliseconds(5));
            bool idle = false;
            {
                std::lock_guard g(tasks.lock);
                idle = tasks.tasks.empty();
            }
            if (!requesting && !thread->Running() && idle)
                return;
            if (!requesting)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ADD_FAILURE() << "the update did not end";
    }
    void ServeVersion(const std::string& version, const std::string& build, const std::string& resVer)
    {
        server.Set("/tools/GUI/SolePC/version.dat", {200, R"({"version":")" + version + R"(","build":")" + build +
                                                              R"(","resVer":")" + resVer + R"(","resUI":"ui/"})"});
    }

    fs::path dir;
    TMakerState state;
    FakeUpdateServer server;
    testsupport::PostedTasks tasks;
    THttpRequests requests;
    std::unique_ptr<TDownloader> thread;
    PromptAnswer prompter;
    std::unique_ptr<TDesignerUpdate> update;
    std::vector<std::string> runs;
    fs::path suiteDesigner;
    std::vector<std::string> status;
    std::pair<std::int64_t, std::int64_t> progress;
};

TEST_F(DesignerUpdateTest, UnchangedVersionAndProgramStartTheDesignerWithoutDownloading)
{
    const std::string program = "#!/bin/sh\nexit 0\n";
    fixtures::WriteBytes(dir / "UiForge", program);
    const std::string resVer = "r/" + UpperMd5(program);
    fixtures::WriteBytes(dir / "version.dat", R"({"version":"1.0","build":"b/"})");
    ServeVersion("1.0", "b/", resVer);
    Make().ButtonGUIEditorClick();
    EXPECT_EQ(status.front(), "正在获取版本信息……");
    Pump();
    EXPECT_EQ(runs, (std::vector<std::string> {"UiForge Res1 /583V2"}));
    EXPECT_EQ(server.Hits("/tools/GUI/b/" + resVer), 0);
    EXPECT_NE(std::find(status.begin(), status.end(), "更新完毕"), status.end());
    EXPECT_EQ(server.LastTarget(), "/tools/GUI/SolePC/version.dat?v=1700000000");
    EXPECT_EQ(progress, (std::pair<std::int64_t, std::int64_t> {100, 100}));
    // A resources folder that begins with "-" reaches the designer as a folder, not as an option.
    testsupport::EditSettings(state.Inputs, [](auto& s) { s.sResourcesDir = "-Res1"; });
    runs.clear();
    update->ButtonGUIEditorClick();
    Pump();
    EXPECT_EQ(runs, (std::vector<std::string> {"UiForge ./-Res1 /583V2"}));
}

TEST_F(DesignerUpdateTest, TheUpdateServerIsTheOneTheSettingsNameWhenTheCommandRuns)
{
    // The window makes the update before it reads Config.ini: the address read later counts.
    fixtures::WriteBytes(dir / "UiForge", "#!/bin/sh\n");
    ServeVersion("1.0", "b/", "r/x");
    auto& update = Make();
    state.Settings.UpdateBaseUrl = std::string(kDefaultUpdateBaseUrl);
    update.ButtonGUIEditorClick();
    Pump();
    EXPECT_EQ(server.Hits("/tools/GUI/SolePC/version.dat"), 0);
    state.Settings.UpdateBaseUrl = server.Url("");
    update.ButtonGUIEditorClick();
    Pump();
    EXPECT_EQ(server.Hits("/tools/GUI/SolePC/version.dat"), 1);
}

// Over plain HTTP the version file's digest proves nothing: a changed program is installed and
// started only when its SHA-256 is one the operator pinned (any letter case, among others);
// otherwise the program folder keeps its designer, the operator is told why, and the suite's own
// designer runs.
TEST_F(DesignerUpdateTest, AChangedProgramIsInstalledAndStartedOnlyWhenProven)
{
    const std::string fresh = "#!/bin/sh\necho new\n";
    const std::string resVer = "r/" + UpperMd5(fresh);
    suiteDesigner = fixtures::FreshTempDir("designer-update-suite") / "UiForge";
    fixtures::WriteBytes(suiteDesigner, "#!/bin/sh\n");
    std::string upperSha = Sha256Hex(fresh);
    for (char& c : upperSha)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    struct Case {
        std::string name, pinned;
        bool installed;
    };
    const Case cases[] {
        {"nothing pinned", "", false},
        {"another program pinned", Sha256Hex("another program"), false},
        {"pinned", Sha256Hex("another program") + ", " + upperSha, true},
    };
    ServeVersion("1.0", "b/", resVer);
    server.Set("/tools/GUI/b/" + resVer, {200, fresh});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fixtures::WriteBytes(dir / "UiForge", "old program");
        fixtures::WriteBytes(dir / "version.dat", R"({"version":"1.0","build":"b/"})");
        state.Settings.PinnedDesignerSha256 = c.pinned;
        runs.clear();
        status.clear();
        prompter.messages.clear();
        Make().ButtonGUIEditorClick();
        Pump();
        if (c.installed) {
            EXPECT_EQ(common::ReadWholeFile(dir / "UiForge"), fresh);
            struct stat st {};
            ASSERT_EQ(stat((dir / "UiForge").c_str(), &st), 0);
            EXPECT_TRUE(st.st_mode & S_IXUSR);
            EXPECT_EQ(runs, std::vector<std::string> {"UiForge Res1 /583V2"});
            EXPECT_TRUE(prompter.messages.empty());
        } else {
            EXPECT_EQ(common::ReadWholeFile(dir / "UiForge"), "old program");
            EXPECT_EQ(runs, std::vector<std::string> {"suite:UiForge Res1 /583V2"});
            if (c.pinned.empty()) {
                EXPECT_EQ(prompter.messages, std::vector<std::string> {std::string(kMsgDesignerUnproven)});
                EXPECT_NE(std::find(status.begin(), status.end(), kMsgDesignerUnproven), status.end());
            } else {
                // A pin that does not match is not "nothing pinned": both digests are named.
                const std::string refusal =
                    PinMismatchText(kDesignerPartName, kPinnedDesignerKey, c.pinned, Sha256Hex(fresh));
                ASSERT_EQ(prompter.messages.size(), 1u);
                EXPECT_EQ(prompter.messages[0].rfind(refusal, 0), 0u) << prompter.messages[0];
                EXPECT_NE(prompter.messages[0].find(Sha256Hex(fresh)), std::string::npos);
                EXPECT_NE(std::find(status.begin(), status.end(), refusal), status.end());
            }
        }
        // The answer replaced the local version file.
        EXPECT_EQ(common::ReadWholeFile(dir / "version.dat"),
                  R"({"version":"1.0","build":"b/","resVer":")" + resVer + R"(","resUI":"ui/"})");
    }
}

// Only a transfer over HTTPS with a verified certificate counts as verified; a plain HTTP body never
// does, and an HTTPS request to a server that does not speak TLS fails.
TEST(DesignerUpdateProof, OnlyVerifiedTlsOrAPinnedDigestProves)
{
    FakeUpdateServer server;
    server.Set("/p", {200, "program"});
    std::string body;
    const THttpGetResult plain = HttpGet(server.Url("/p"), body, {});
    EXPECT_TRUE(plain.Ok);
    EXPECT_FALSE(plain.VerifiedTls);
    std::string secureBody;
    const THttpGetResult secure = HttpGet("https://127.0.0.1:" + std::to_string(server.Port()) + "/p", secureBody, {});
    EXPECT_FALSE(secure.Ok);
    EXPECT_FALSE(secure.VerifiedTls);

    const std::string sha = Sha256Hex("program");
    EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(ProveDownload(true, "program", ""), TDownloadProof::VerifiedTls);
    EXPECT_EQ(ProveDownload(false, "program", ""), TDownloadProof::Unproven);
    EXPECT_EQ(ProveDownload(false, "program", " ; " + sha + " "), TDownloadProof::PinnedDigest);
    EXPECT_EQ(ProveDownload(false, "program", sha.substr(1)), TDownloadProof::PinMismatch);
    EXPECT_EQ(ProveDownload(false, "program", sha + "0"), TDownloadProof::PinMismatch);
    // The operator's pin outweighs HTTPS; blanks and separators alone pin nothing.
    EXPECT_EQ(ProveDownload(true, "program", Sha256Hex("other")), TDownloadProof::PinMismatch);
    EXPECT_EQ(ProveDownload(true, "program", sha), TDownloadProof::PinnedDigest);
    EXPECT_EQ(ProveDownload(false, "program", " ;, "), TDownloadProof::Unproven);
    EXPECT_EQ(ProveDownload(true, "", ""), TDownloadProof::Unproven);
}

TEST_F(DesignerUpdateTest, ADownloadThatDoesNotMatchTheVersionFileNeverReplacesTheProgram)
{
    fixtures::WriteBytes(dir / "UiForge", "old program");
    const std::string resVer = "r/" + UpperMd5("the real program");
    ServeVersion("2.0", "b/", resVer);
    // A body that is not the program the version file names is refused as such; one that never
    // arrived was not checked at all, and the status gives the address and the server's answer.
    const std::string url = server.Url("/tools/GUI/b/" + resVer);
    const struct {
        int httpStatus;
        std::string body, shown;
    } cases[] {
        {200, "tampered program", "设计器下载校验失败，未替换原程序"},
        {200, "", "设计器未更新，下载失败：" + url + "（服务器答复的内容为空）"},
        {200, "\xEF\xBB\xBF \r\n", "设计器未更新，下载失败：" + url + "（服务器答复的内容为空）"},
        {404, "not found", "设计器未更新，下载失败：" + url + "（服务器答复错误（HTTP状态 404））"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        server.Set("/tools/GUI/b/" + resVer, {c.httpStatus, c.body});
        status.clear();
        runs.clear();
        Make().ButtonGUIEditorClick();
        Pump();
        EXPECT_EQ(common::ReadWholeFile(dir / "UiForge"), "old program");
        EXPECT_NE(std::find(status.begin(), status.end(), c.shown), status.end());
        EXPECT_EQ(runs, std::vector<std::string> {"UiForge Res1 /583V2"}); // the old program still runs
        for (const auto& e : fs::directory_iterator(dir)) // the refused download is gone
            EXPECT_NE(e.path().filename().string().rfind(".UiForge", 0), 0u) << e.path();
    }
}

TEST_F(DesignerUpdateTest, NoEditionFolderSendsNothingAndAFailedRequestIsShown)
{
    testsupport::EditIdentity(state.Inputs, [](auto& id) { id.nChannel = 1; });
    testsupport::EditSettings(state.Inputs, [](auto& s) { s.nUIVersion = 0; });
    Make().ButtonGUIEditorClick();
    EXPECT_EQ(status, (std::vector<std::string> {"正在获取版本信息……"}));
    EXPECT_EQ(requests.Count(), 0u);

    testsupport::EditIdentity(state.Inputs, [](auto& id) { id.nChannel = 0; });
    status.clear();
    server.Set("/tools/GUI/SolePC/version.dat", {500, "down"});
    update->ButtonGUIEditorClick();
    Pump();
    EXPECT_EQ(status.back(), "获取工具版本信息异常！（" + server.Url("/tools/GUI/SolePC/version.dat") +
                                 "：服务器答复错误（HTTP状态 500））");
    EXPECT_TRUE(runs.empty());
}

TEST_F(DesignerUpdateTest, OfflineTheDesignerAtHandStartsOrTheOperatorIsToldWhyNot)
{
    server.Set("/tools/GUI/SolePC/version.dat", {500, "down"});
    const fs::path suite = fixtures::FreshTempDir("designer-update-suite") / "UiForge";
    // Neither in the program folder nor beside this program: said, nothing started.
    Make().ButtonGUIEditorClick();
    Pump();
    EXPECT_TRUE(runs.empty());
    EXPECT_EQ(prompter.messages, std::vector<std::string> {std::string(kMsgNoDesigner)});
    // The suite's own designer, built beside this program.
    fixtures::WriteBytes(suite, "#!/bin/sh\n");
    update.reset();
    TDesignerUpdateDeps deps {state, requests, *thread, prompter};
    deps.UnixSeconds = [] { return std::int64_t {1700000000}; };
    deps.ShowStatus = [this](std::string_view s) { status.emplace_back(s); };
    deps.ShowProgress = [](std::int64_t, std::int64_t) {};
    deps.RunAndWait = [this](const fs::path& program, const std::vector<std::string>& args) {
        runs.push_back(program.string() + " " + args.at(0));
        return true;
    };
    deps.SuiteDesigner = suite;
    update = std::make_unique<TDesignerUpdate>(std::move(deps));
    update->ButtonGUIEditorClick();
    Pump();
    EXPECT_EQ(runs, std::vector<std::string> {suite.string() + " Res1"});
    // A designer in the program folder comes first.
    fixtures::WriteBytes(dir / "UiForge", "#!/bin/sh\n");
    runs.clear();
    update->ButtonGUIEditorClick();
    Pump();
    EXPECT_EQ(runs, std::vector<std::string> {(dir / "UiForge").string() + " Res1"});
    EXPECT_EQ(prompter.messages.size(), 1u);
}

TEST_F(DesignerUpdateTest, AVersionAnswerNestedTooDeepStartsNothingAndKeepsTheLocalCopy)
{
    // Once a stack overflow when the answer was written out as the local copy.
    const std::string deep = R"({"version":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
    fixtures::WriteBytes(dir / "version.dat", R"({"version":"1"})");
    Make().GetGUIResVersionCallBack(deep, 0);
    update->GetUiForgesVersionCallBack(deep, 0);
    EXPECT_FALSE(thread->Running());
    EXPECT_EQ(common::ReadWholeFile(dir / "version.dat").value_or(""), R"({"version":"1"})");
    EXPECT_TRUE(runs.empty());
}

// A package under the default package password, as the UI pack comes.
std::string PackBytes()
{
    fixtures::JpkPackage pkg;
    pkg.Password = std::string(kDefaultPackagePassword);
    return fixtures::BuildJpk(pkg).Bytes;
}

TEST_F(DesignerUpdateTest, TheUiPackGoesUnderAStampedNameWhenTheFileExists)
{
    ServeVersion("1.0", "b/", "v9");
    const std::string pack = PackBytes();
    server.Set("/tools/GUI/ui/v9", {200, pack});
    prompter.answer = false;
    Make().LabelUIPackDownloadClick(true);
    EXPECT_EQ(prompter.asked, 1);
    EXPECT_EQ(requests.Count(), 0u);

    fixtures::WriteBytes(dir / "NewopUI.Jpk", "existing pack");
    prompter.answer = true;
    update->LabelUIPackDownloadClick(true);
    EXPECT_EQ(update->UIPackVersion(), "NewopUI-20261213120000.Jpk");
    Pump();
    EXPECT_EQ(common::ReadWholeFile(dir / "NewopUI-20261213120000.Jpk"), pack);
    EXPECT_EQ(common::ReadWholeFile(dir / "NewopUI.Jpk"), "existing pack");
    EXPECT_EQ(state.Inputs.Record().sGameUIPack, "NewopUI.Jpk");
    EXPECT_TRUE(runs.empty());

    // Start-up fetches the missing pack without asking.
    fs::remove(dir / "NewopUI.Jpk");
    update->LabelUIPackDownloadClick(false);
    Pump();
    EXPECT_EQ(prompter.asked, 2);
    EXPECT_EQ(common::ReadWholeFile(dir / "NewopUI.Jpk"), pack);
}

// Only a package is kept as the UI pack: its header must open under a password this program keeps
// for packages (GUI_Config.ini's, else the default). A package under another password, a web page
// or a short text is refused with what came; nothing is written.
TEST(UiPackRefusal, OnlyAPackageUnderAKnownPasswordIsKept)
{
    const fs::path dir = fixtures::FreshTempDir("ui-pack-refusal");
    fixtures::JpkPackage other;
    other.Password = "other-pass";
    const std::string html = "<html><body>parked</body></html>" + std::string(100, ' ');
    const struct {
        std::string name, bytes, refusal;
    } cases[] {
        {"default password", PackBytes(), ""},
        {"GUI_Config.ini's password", fixtures::BuildJpk(other).Bytes, ""},
        {"a web page", html, AnswerNotWords(kAnswerUiPack, common::PrintableHead(html, kAnswerHeadChars))},
        {"short", "GameLib", AnswerNotWords(kAnswerUiPack, "GameLib")},
        // A page is quoted as the update server's texts are read, from its first character.
        {"a GBK page", common::Utf8ToGbk("404 页面不存在"), AnswerNotWords(kAnswerUiPack, "404 页面不存在")},
        {"a page after blank lines", std::string(200, '\n') + "<html>gone</html>",
         AnswerNotWords(kAnswerUiPack, "<html>gone</html>")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fixtures::WriteBytes(dir / "pack", c.bytes);
        EXPECT_EQ(UiPackRefusal(dir / "pack", {std::string(kDefaultPackagePassword), "other-pass"}), c.refusal);
    }
    fixtures::WriteBytes(dir / "pack", fixtures::BuildJpk(other).Bytes);
    EXPECT_NE(UiPackRefusal(dir / "pack", {std::string(kDefaultPackagePassword)}), "");
}

} // namespace
} // namespace launchsmith

namespace launchsmith {
namespace {

TEST(ProcessRun, StartsWithAnArgumentListAndReportsAProgramThatCannotStart)
{
    fs::path dir = fixtures::FreshTempDir("process-run");
    // The arguments arrive as they are, blanks and shell characters included.
    EXPECT_TRUE(RunProgramAndWait(
        "/bin/sh", {"-c", "printf '%s|%s' \"$0\" \"$1\" > \"$2\"", "a b", "$(x);", (dir / "out").string()}));
    EXPECT_EQ(common::ReadWholeFile(dir / "out"), "a b|$(x);");
    EXPECT_FALSE(RunProgramAndWait(dir / "missing-program", {}));
}

} // namespace
} // namespace launchsmith
