// The two programs' application objects without a window, as their mains build them: a list the
// list cache brings reaches the edition's model and the attached view, and the boxes go where the
// application says.
#include "launcher/cocos/launch_smith_cocos_app.h"
#include "launcher/configurator/launch_smith_app.h"

#include "common/block_ciphers.h"
#include "common/opt_info.h"
#include "common/text_codec.h"
#include "launcher/launcher_texts.h"
#include "tests/fixtures/file_util.h"
#include "tests/launcher/support/fake_update_server.h"
#include "tests/launcher/support/session_doubles.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace launchsmith {
namespace {

using testsupport::RecordingPrompter;

// A view that keeps every status text, counts CommandsChanged calls and hands out its own
// RecordingPrompter for boxes. It always reports the sync box as ticked and cancels any save
// dialog by returning no path.
struct RecordingView : ILauncherView {
    std::vector<std::string> status;
    int commandsChanged = 0;
    RecordingPrompter prompter;
    void ShowStatus(std::string_view text) override { status.emplace_back(text); }
    void ShowLatency(std::string_view) override {}
    void ShowProgress(std::int64_t, std::int64_t) override {}
    void CommandsChanged() override { ++commandsChanged; }
    bool SyncBoxTicked() const override { return true; }
    IPrompter& ViewPrompter() override { return prompter; }
    std::optional<fs::path> ChooseOutputFile(const fs::path&, std::string_view, TOutputForm) override
    {
        return std::nullopt;
    }
};

// Runs both editions through the same start-up. Opt.txt supplies the sign key the list is
// enciphered with, Config.ini names the game-list server and an update address on a closed port,
// and a NewopUI.Jpk that is already present keeps start-up from downloading it.
TEST(LauncherApp, AModuleListFromTheListCacheEnablesGeneratingInEitherEdition)
{
    for (const bool cocos : {false, true}) {
        SCOPED_TRACE(cocos ? "LaunchSmithCocos" : "LaunchSmith");
        const fs::path dir = fixtures::FreshTempDir("launcher_app_fetch");
        ASSERT_TRUE(common::WriteOptJson(dir / "Opt.txt", Json {{"channel", 1},
                                                                {"signkey", "SignKey1"},
                                                                {"gamename", "游戏"},
                                                                {"cpgameid", "88"},
                                                                {"sdkAppid", "id"},
                                                                {"sdkAppkey", "key"},
                                                                {"modlist", "http://h/api/modlist.json"},
                                                                {"modlistPlanB", "http://b/modlist.json"},
                                                                {"extraParams", Json::object()}}));
        const std::string closed = "http://127.0.0.1:" + std::to_string(testsupport::ClosedPort());
        fixtures::WriteBytes(dir / "Config.ini",
                             "[Setup]\r\nFun5=1\r\nGameListCross1=10.0.0.1:8408\r\nUpdateBaseUrl=" + closed + "\r\n");
        fixtures::WriteBytes(dir / "NewopUI.Jpk", "present: no download at start-up");

        testsupport::ManualLoop loop;
        // The session's clock, which the test moves by hand.
        std::int64_t now = 700000;
        TLauncherAppDeps deps {.Loop = loop};
        deps.ProgramDir = dir;
        deps.Clocks.TickMs = [&] { return now; };
        std::unique_ptr<TLauncherApp> app;
        std::function<bool()> generateEnabled;
        // Each edition exposes a different enable flag, so a lambda hides the difference for the
        // checks below.
        if (cocos) {
            auto a = std::make_unique<TLaunchSmithCocosApp>(std::move(deps));
            generateEnabled = [m = &a->Model()] { return m->GenerateButtonEnabled(); };
            app = std::move(a);
        } else {
            auto a = std::make_unique<TLaunchSmithApp>(std::move(deps));
            generateEnabled = [m = &a->Model()] { return m->LaunchSmithEnabled; };
            app = std::move(a);
        }
        RecordingView view;
        app->Attach(&view);
        // Start begins the session, which ManualLoop records as the one it drives.
        cocos ? static_cast<TLaunchSmithCocosApp&>(*app).Start() : static_cast<TLaunchSmithApp&>(*app).Start();
        ASSERT_EQ(loop.session, &app->Session());
        EXPECT_FALSE(generateEnabled());

        // The loop wakes the session at each deadline it names until it connects.
        for (int i = 0; i < 10 && loop.socket.opens.empty(); ++i) {
            // Jump the fake clock straight to the named deadline so that each Work call has
            // something due; ten rounds bound the wait.
            const auto due = app->Session().MsUntilWork();
            ASSERT_TRUE(due.has_value());
            now += *due;
            app->Session().Work();
        }
        ASSERT_EQ(loop.socket.opens, std::vector<std::string> {"10.0.0.1:8408"});
        // Pretend the socket is up and hand the list cache a reply: the JSON is turned into GBK,
        // enciphered with the sign key and framed between # and !.
        loop.socket.connected = true;
        app->Session().ListCache().OnConnect();
        app->Session().ListCache().OnRead(
            "#" +
            common::Cast256EncryptText(
                common::Utf8ToGbk(
                    R"({"resVer": "7.2", "runtime": 5, "gameType": "lq3", "modData": [{"id": "1", "name": "m"}]})"),
                "SignKey1") +
            "!");
        // One more Work lets the session act on what was read.
        now += *app->Session().MsUntilWork();
        app->Session().Work();

        // The module list turns generating on, the view is told exactly once, the last status
        // carries the resVer, and no box was raised.
        EXPECT_TRUE(generateEnabled());
        EXPECT_EQ(view.commandsChanged, 1);
        ASSERT_FALSE(view.status.empty());
        EXPECT_EQ(view.status.back(), std::string(kStatusModListFetched) + "7.2");
        EXPECT_TRUE(view.prompter.shown.empty());

        // The program's one generation takes the module as it is when the generator opens; the
        // Cocos edition packs kernel, patch and skin only.
        TLauncherGeneration& generation = app->Generation();
        // Open takes the module list as it stands, so the caption carries the module name "m".
        generation.Open();
        EXPECT_EQ(generation.Caption(), "岚3登陆器生成[m]");
        const std::array<bool, 6> parts = cocos ? std::array<bool, 6> {true, true, true, false, false, false}
                                                : std::array<bool, 6> {true, true, true, true, true, true};
        EXPECT_EQ(generation.CheckedParts(), parts);
        generation.Cancel();
        // Detach before the view on the stack goes out of scope.
        app->Attach(nullptr);
    }
}

// Runs offline, with and without a prompter in deps. StartSync before any view is attached shows
// nothing and returns. After the settings are marked modified, it returns SaveFirst and raises
// exactly one box: on the given prompter if there is one, otherwise on the view's.
TEST(LauncherApp, BoxesGoToTheGivenPrompterElseToTheAttachedView)
{
    for (const bool given : {false, true}) {
        SCOPED_TRACE(given ? "a prompter given" : "the view's");
        const fs::path dir = fixtures::FreshTempDir("launcher_app_boxes");
        testsupport::ManualLoop loop;
        RecordingPrompter own;
        TLauncherAppDeps deps {.Loop = loop};
        deps.ProgramDir = dir;
        deps.Offline = true;
        deps.Prompter = given ? &own : nullptr;
        TLaunchSmithApp app(std::move(deps));
        app.StartSync(); // no view, nothing given: no box, and nothing waits for one
        RecordingView view;
        app.Attach(&view);
        app.Start();
        app.Model().SetInfoModified();
        EXPECT_EQ(app.StartSync(), TSyncStart::SaveFirst);
        const std::vector<std::string> expected {std::string(kMsgSaveSettingsFirst)};
        EXPECT_EQ(given ? own.shown : view.prompter.shown, expected);
        EXPECT_TRUE((given ? view.prompter.shown : own.shown).empty());
        app.Attach(nullptr);
    }
}

} // namespace
} // namespace launchsmith
