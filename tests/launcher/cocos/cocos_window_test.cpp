// The Cocos window's controller: start-up with and without the SDK parameter file, the two saves
// and what the next start shows of them.
#include "launcher/cocos/launch_smith_cocos_app.h"

#include "common/atomic_file.h"
#include "common/block_ciphers.h"
#include "common/opt_info.h"
#include "common/salted_text.h"
#include "common/text_codec.h"
#include "common/text_lines.h"
#include "launcher/configurator/game_list.h"
#include "launcher/launcher_texts.h"
#include "tests/fixtures/file_util.h"
#include "tests/launcher/support/session_doubles.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace launchsmith {
namespace {

// Reads the whole file in binary mode so CR LF pairs and GBK bytes reach the checks unchanged; a
// file that cannot be opened gives an empty string.
std::string ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

Json OptJson()
{
    // The SDK parameter set most tests start from. The module array has twelve elements, and the
    // record keeps the first eight as bytes: {1, true, 0, 2, false, 1, 1, 300} becomes {1, 1, 0,
    // 2, 0, 1, 1, 44}, since true and false become 1 and 0 and 300 wraps to 300 - 256 = 44. Both
    // module list addresses point to port 1 on the loopback address.
    return Json {{"uid", 5},
                 {"channel", 12},
                 {"extension", 3},
                 {"gamelsturl", ""},
                 {"signkey", "sign-key-1"},
                 {"gamename", "热血测试"},
                 {"cpgameid", "4321"},
                 {"sdkAppid", "app-id"},
                 {"sdkAppkey", "app-key"},
                 {"sdkChannel", "chan"},
                 {"modlist", "http://127.0.0.1:1/api/modlist.json"},
                 {"modlistPlanB", "http://127.0.0.1:1/b/modlist.json"},
                 {"extraParams",
                  {{"gameid", "g1"},
                   {"agentid", "a1"},
                   {"placeid", "p1"},
                   {"promoteid", "pr1"},
                   {"modules", {1, true, 0, 2, false, 1, 1, 300, 9, 9, 9, 9}}}}};
}

// The Cocos application as main builds it, without a window: a test view takes the status texts,
// a prompter the messages.
struct Rig final : ILauncherView, IPrompter {
    // The program folder handed to every app built by Restart, so files written by one run are
    // read by the next.
    fs::path dir;
    // One loop object serves every app built on this rig, across restarts.
    testsupport::ManualLoop loop;
    // Texts in the order they arrived: status from ShowStatus, messages from Message. Tests read
    // status.back() and compare messages whole, and both are cleared on each Restart.
    std::vector<std::string> status, messages;
    // Owns the app under test; Restart destroys it before building the next one.
    std::unique_ptr<TLaunchSmithCocosApp> app;
    // Points into the current app and is taken again after every Restart, because app.reset()
    // destroys what the old pointer referred to.
    TLauncherSession* session = nullptr;
    TCocosWindow* window = nullptr;

    // The rig starts the app at construction, so a test has a running app and filled pages as soon
    // as the Rig exists.
    explicit Rig(const fs::path& folder) : dir(folder) { Restart(); }

    void Restart()
    {
        // The old app is destroyed before the new one is built, so the new start reads the folder
        // as the previous run left it.
        app.reset();
        status.clear();
        messages.clear();
        TLauncherAppDeps deps {.Loop = loop};
        deps.ProgramDir = dir;
        deps.Prompter = this;
        // A fixed tick of 1000 ms makes any time the app reads repeatable from run to run.
        deps.Clocks.TickMs = [] { return std::int64_t {1000}; };
        app = std::make_unique<TLaunchSmithCocosApp>(std::move(deps));
        // The view is attached before Start, so status texts shown during start-up are already
        // recorded in status.
        app->Attach(this);
        app->Start();
        // Both references are taken after Start, from the app that was just built.
        session = &app->Session();
        window = &app->Model();
    }

    void ShowStatus(std::string_view text) override { status.emplace_back(text); }
    void ShowLatency(std::string_view) override {}
    void ShowProgress(std::int64_t, std::int64_t) override {}
    void CommandsChanged() override {}
    // The sync box always reads as unticked.
    bool SyncBoxTicked() const override { return false; }
    IPrompter& ViewPrompter() override { return *this; }
    // Any output file choice is answered as cancelled.
    std::optional<fs::path> ChooseOutputFile(const fs::path&, std::string_view, TOutputForm) override
    {
        return std::nullopt;
    }

    // Only the text is kept; the title and icon are dropped, so message checks compare texts
    // alone.
    void Message(std::string_view text, std::string_view, TMessageIcon) override { messages.emplace_back(text); }
    // Every question is answered no.
    bool Ask(std::string_view, std::string_view, TMessageIcon) override { return false; }
    // Every folder choice is answered as cancelled.
    std::optional<std::string> ChooseFolder(std::string_view, std::string_view) override { return std::nullopt; }
};

TEST(CocosWindow, StartWithSdkParametersFillsTheRecordAndStartsTheFetch)
{
    const fs::path dir = fixtures::FreshTempDir("cocos_start_opt");
    // Opt.txt is written through WriteOptJson, in the form the app reads at start.
    ASSERT_TRUE(common::WriteOptJson(dir / "Opt.txt", OptJson()));
    // Config.ini in CR LF lines: a cross server text without a port, and Fun3 and Fun4 switched
    // off.
    fixtures::WriteBytes(dir / "Config.ini", "[Setup]\r\nGameListCross1=10.0.0.9\r\nFun3=0\r\nFun4=0\r\n");
    Rig rig(dir);
    // The record is filled during Start, so it can be read straight after the Rig is built.
    const TLauncherConfigRec& rec = rig.app->State().Inputs.Record();
    EXPECT_EQ(rec.nChannel, 12);
    // cpgameid is the text "4321" in Opt.txt and becomes the number 4321.
    EXPECT_EQ(rec.nGameId, 4321);
    EXPECT_EQ(rec.nExtension, 3);
    EXPECT_EQ(rec.sGameName, "热血测试");
    EXPECT_EQ(rec.sModListUrl, "http://127.0.0.1:1/api/modlist.json");
    EXPECT_EQ(rec.sModList2, "http://127.0.0.1:1/b/modlist.json");
    // The four extraParams values go to four fields; concatenated they read g1 + a1 + p1 + pr1.
    EXPECT_EQ(rec.sSdkGameId + rec.sSdkAgentId + rec.sSdkPlaceId + rec.sSdkPromoteId, "g1a1p1pr1");
    // sdkAppid, sdkAppkey and sdkChannel end up in sGameListUrl1, sGameListUrl2 and
    // sClientExtendFlag respectively.
    EXPECT_EQ(rec.sGameListUrl1, "app-id");
    EXPECT_EQ(rec.sGameListUrl2, "app-key");
    EXPECT_EQ(rec.sClientExtendFlag, "chan");
    // Config.ini has no SdkStatHost line, so the record holds the default host, whose length is
    // fixed at 16 bytes.
    EXPECT_EQ(rec.sSdkHost, kDefaultSdkStatHost);
    EXPECT_EQ(kDefaultSdkStatHost.size(), 16u);
    // Twelve module elements: the first eight, cut to a byte.
    EXPECT_EQ(rec.ModuleFlags, (std::array<std::uint8_t, 8> {1, 1, 0, 2, 0, 1, 1, 44}));
    // The record keeps signkey salted; decoding it gives the Opt.txt text back.
    EXPECT_EQ(common::DecodeSaltedText(rec.sGateLoginKey), "sign-key-1");
    EXPECT_EQ(rec.nUIVersion, 2);
    EXPECT_EQ(rec.nBrandWord, 583u);
    // Shown switched on, and so they are in the record from the start.
    EXPECT_EQ(rec.Fun[kFunRealName], 1);
    EXPECT_EQ(rec.Fun[kFunWhiteList], 1);

    // The game name from Opt.txt is appended to the caption in square brackets.
    EXPECT_EQ(rig.window->Caption(), "LaunchSmithCocos v3.1 [热血测试]");
    const TSettingsPage& page = rig.window->LauncherPage();
    // The page shows the record's two list addresses unchanged.
    EXPECT_EQ(page.GameList1, rec.sModList1);
    EXPECT_EQ(page.GameList2, rec.sModList2);
    // A server text without ":" is all host, port 1024.
    EXPECT_EQ(page.CrossServerHost, "10.0.0.9");
    EXPECT_EQ(page.CrossServerPort, 1024);
    // Right after start nothing counts as edited. Generating stays off while the module list fetch
    // is pending, and that fetch shows as an active reconnect timer and the last status text.
    EXPECT_FALSE(rig.window->InfoModified());
    EXPECT_FALSE(rig.window->ListModified());
    EXPECT_FALSE(rig.window->GenerateButtonEnabled());
    EXPECT_TRUE(rig.session->ListCache().ReconnectTimerActive());
    EXPECT_EQ(rig.status.back(), kStatusPrepareModFetch);
}

TEST(CocosWindow, SdkParameterEdgeCases)
{
    // One start-up per case: the Opt.txt values that change, the Config.ini line, and the expected
    // results.
    struct Case {
        const char* name;
        Json extra;
        const char* cpgameid;
        const char* modlist;
        const char* statHostLine;
        std::int32_t gameId;
        bool generateAtOnce;
        std::string statHost;
    };
    // empty_extra: "12ab" is not wholly a number, so nGameId is 0; an /api/ list means a fetch
    // first and no generating. dev_list: "7" gives 7; a list path with list-new-dev allows
    // generating at once without a fetch; the SdkStatHost line replaces the default host.
    const Case cases[] = {
        {"empty_extra", Json::object(), "12ab", "http://h/api/modlist.json", "", 0, false,
         std::string(kDefaultSdkStatHost)},
        {"dev_list", Json::object(), "7", "http://h/list-new-dev/modlist.json", "SdkStatHost=stats.other.org\r\n", 7,
         true, "stats.other.org"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own folder, so no file carries over from the previous case.
        const fs::path dir = fixtures::FreshTempDir(std::string("cocos_edge_") + c.name);
        Json opt = OptJson();
        // An empty extraParams object gives empty SDK ids and all-zero module flags. The other SDK
        // texts still come from OptJson.
        opt["extraParams"] = c.extra;
        opt["cpgameid"] = c.cpgameid;
        opt["modlist"] = c.modlist;
        ASSERT_TRUE(common::WriteOptJson(dir / "Opt.txt", opt));
        fixtures::WriteBytes(dir / "Config.ini", std::string("[Setup]\r\n") + c.statHostLine);
        Rig rig(dir);
        const TLauncherConfigRec& rec = rig.app->State().Inputs.Record();
        EXPECT_EQ(rec.nGameId, c.gameId);
        EXPECT_EQ(rec.sSdkGameId, "");
        EXPECT_EQ(rec.ModuleFlags, (std::array<std::uint8_t, 8> {}));
        EXPECT_EQ(rec.sGameListUrl1, "app-id");
        EXPECT_EQ(rec.sClientExtendFlag, "chan");
        EXPECT_EQ(rec.sSdkHost, c.statHost);
        EXPECT_EQ(rig.window->GenerateButtonEnabled(), c.generateAtOnce);
        // The reconnect timer runs exactly when generating is not yet allowed.
        EXPECT_EQ(rig.session->ListCache().ReconnectTimerActive(), !c.generateAtOnce);
    }
}

TEST(CocosWindow, StartWithoutSdkParametersStillReadsTheListSettings)
{
    // A missing Opt.txt and an unreadable one take the same path; they differ only in the status
    // text.
    for (const bool broken : {false, true}) {
        SCOPED_TRACE(broken);
        const fs::path dir = fixtures::FreshTempDir(broken ? "cocos_start_broken" : "cocos_start_none");
        if (broken)
            fixtures::WriteBytes(dir / "Opt.txt", "not base64 at all\r\n");
        Rig rig(dir);
        // The settings file is created from the template and shown, with its cipher text.
        ASSERT_TRUE(fs::exists(dir / "GameSettings.txt"));
        const auto lines = common::ReadTextLines(dir / "GameSettings.txt");
        ASSERT_TRUE(lines);
        // With no GameSettings.txt in the folder, start writes the template and reads back what it
        // wrote.
        EXPECT_EQ(lines->lines, CocosSettingsTemplate());
        const TCocosListPage& l = rig.window->ListPage();
        EXPECT_EQ(l.Home, "http://127.0.0.1");
        EXPECT_EQ(l.RefreshTime, 360);
        EXPECT_TRUE(l.StartupUpgrade);
        EXPECT_EQ(l.AutoSelection, "分组标题|分区标题");
        // The cipher text is rebuilt from the loaded list settings rather than read from a file.
        EXPECT_EQ(rig.window->SetupCipherText(), BuildSetupCipherText(rig.app->State().Lists.GameListSettings()));
        EXPECT_FALSE(rig.window->SetupCipherText().empty());
        // The record keeps these values even without SDK parameters.
        EXPECT_EQ(rig.app->State().Inputs.Record().Fun[kFunRealName], 1);
        EXPECT_EQ(rig.app->State().Inputs.Record().nUIVersion, 2);
        // With no module list address there is no fetch to schedule.
        EXPECT_FALSE(rig.session->ListCache().ReconnectTimerActive());
        ASSERT_FALSE(rig.status.empty());
        // rfind with position 0 equals 0 only when the status begins with the expected text, so
        // extra detail after it is allowed.
        EXPECT_EQ(rig.status.back().rfind(broken ? kCocosStatusOptInvalid : kCocosStatusOptMissing, 0), 0u)
            << rig.status.back();
    }
}

TEST(CocosWindow, SetupCipherTextIsTheThirteenLinesUnderTheMarkerKey)
{
    // Settings built in memory only; no file is involved.
    TGameListSettings s;
    s.sGameHomeUrl = "http://home";
    s.boAutoRefresh = true;
    s.nRefreshTime = 600;
    s.sAutoSelection = "组|区";
    bool ok = false;
    // The cipher text is decrypted with Cast256 under the same key text that marks the enciphered
    // part of GameSettings.txt, then converted from GBK to UTF-8 before the lines are compared.
    const std::string plain =
        common::GbkToUtf8(common::Cast256DecryptText(BuildSetupCipherText(s), ";%%%%Qlink~~~~", &ok));
    ASSERT_TRUE(ok);
    const std::vector<std::string> lines = common::SplitLines(plain);
    // Exactly thirteen lines: index 0 is the header, 1 the home page, 4 auto refresh, 6 the
    // refresh time and 12 the auto selection.
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[0], "[Setup]");
    EXPECT_EQ(lines[1], "官方首页=http://home");
    EXPECT_EQ(lines[4], "自动刷新=1");
    EXPECT_EQ(lines[6], "刷新速度=600");
    EXPECT_EQ(lines[12], "自动选择游戏区=组|区");
    // Lines are joined with CR LF, and the text ends with one as well.
    EXPECT_NE(plain.find("\r\n"), std::string::npos);
    EXPECT_EQ(plain.substr(plain.size() - 2), "\r\n");
}

TEST(CocosWindow, ListSaveRoundTrip)
{
    const fs::path dir = fixtures::FreshTempDir("cocos_list_save");
    ASSERT_TRUE(common::WriteOptJson(dir / "Opt.txt", OptJson()));
    // A settings file with another section, part of it enciphered under the list key.
    const std::string key = "sign-key-1";
    // A file in GBK: a plain [Setup] with an old home page and refresh 50, a [WClient] section,
    // the marker line, then one DES-enciphered line per text line holding a customer service
    // address and one upgrade row.
    fixtures::WriteBytes(
        dir / "GameSettings.txt",
        common::Utf8ToGbk("[Setup]\r\n官方首页=http://old\r\n刷新速度=50\r\n[WClient]\r\nw1=http://w1\r\n"
                          ";%%%%Qlink~~~~\r\n") +
            common::DesEncryptText(common::Utf8ToGbk("[Setup]"), key) + "\r\n" +
            common::DesEncryptText(common::Utf8ToGbk("客户服务=http://cipher"), key) + "\r\n" +
            common::DesEncryptText(common::Utf8ToGbk("[Upgrade]"), key) + "\r\n" +
            common::DesEncryptText(common::Utf8ToGbk("1=0\tdata\ta.txt\tmd5\thttp://u"), key) + "\r\n");
    Rig rig(dir);
    // The plain part has no customer service line, so the value shown comes from the enciphered
    // lines.
    EXPECT_EQ(rig.window->ListPage().CustomerService, "http://cipher");
    // The file says 50; the page shows 120.
    EXPECT_EQ(rig.window->ListPage().RefreshTime, 120); // shown at least 120

    // The page is copied and edited, then handed to SaveListPage.
    TCocosListPage page = rig.window->ListPage();
    page.Home = "http://new-home";
    page.Notices = "http://notice";
    page.CustomerService = "http://cs";
    page.AutoRefresh = true;
    page.RefreshTime = 900;
    page.AutoSelection = "电信|一区";
    // The flag is set first so the test can see that a successful save clears it.
    rig.window->SetListModified();
    ASSERT_TRUE(rig.window->SaveListPage(page));
    EXPECT_FALSE(rig.window->ListModified());
    ASSERT_EQ(rig.messages.size(), 1u);
    // One message: the saved text, CR LF, then the full path of GameList.txt.
    EXPECT_EQ(rig.messages[0], std::string(kCocosMsgListSettingsSaved) + "\r\n" + (dir / "GameList.txt").string());

    const auto list = common::ReadTextLines(dir / "GameList.txt");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->lines.size(), 17u);
    EXPECT_EQ(list->lines[1], "官方首页=http://new-home");
    EXPECT_EQ(list->lines[13], kAutoSelectionComment1);
    EXPECT_EQ(list->lines[16], "");
    const std::string cipherAfterSave = rig.window->SetupCipherText();
    // After the save the shown cipher text matches the settings now held.
    EXPECT_EQ(cipherAfterSave, BuildSetupCipherText(rig.app->State().Lists.GameListSettings()));

    // The next start shows what was saved, and keeps the other sections.
    rig.Restart();
    const TCocosListPage& l = rig.window->ListPage();
    EXPECT_EQ(l.Home, "http://new-home");
    EXPECT_EQ(l.CustomerService, "http://cs");
    EXPECT_EQ(l.RefreshTime, 900);
    EXPECT_TRUE(l.AutoRefresh);
    EXPECT_EQ(l.AutoSelection, "电信|一区");
    EXPECT_EQ(rig.window->SetupCipherText(), cipherAfterSave);
    // Loaded again with the sign key, GameSettings.txt still holds the [WClient] row and the
    // upgrade row, so the save rewrote [Setup] without dropping them.
    const TGameList kept = LoadGameList(common::ReadTextLines(dir / "GameSettings.txt")->lines, key);
    EXPECT_EQ(kept.WClientRows, std::vector<std::string> {"w1=http://w1"});
    ASSERT_EQ(kept.Patches.size(), 1u);
    // The upgrade row is tab separated, and its third field "a.txt" is the file name.
    EXPECT_EQ(kept.Patches[0].sFileName, "a.txt");
}

// Runs the list save in a child process that is killed once `renames` of its files are in place;
// whether it died so.
bool ListSaveKilledAfter(Rig& rig, const TCocosListPage& page, std::size_t renames)
{
    // The hook lambda captures nothing, so the kill count reaches it through this static, which is
    // set before fork so the child inherits it.
    static std::size_t killAfter;
    killAfter = renames;
    // The child does the save and dies; the parent's app and the Rig are untouched, since the
    // child works on its own copy.
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        // The hook is installed only in the child. After each rename it gets the number of files
        // already in place, and SIGKILL then ends the process at once with no cleanup.
        common::SetSaveStepHookForTest([](common::SaveStep step, std::size_t renamed) {
            if (step == common::SaveStep::Renamed && renamed == killAfter)
                raise(SIGKILL);
        });
        // If the save finishes without the hook firing, the child exits with 0 and the function
        // returns false.
        rig.window->SaveListPage(page);
        // _exit ends the child without running exit handlers or gtest teardown a second time.
        _exit(0);
    }
    int status = 0;
    // True only when this child ended by SIGKILL. A failed fork, a wait error or a normal exit all
    // give false.
    return waitpid(child, &status, 0) == child && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

TEST(CocosWindow, AListSaveKilledBetweenItsTwoFilesIsCompletedAtTheNextStart)
{
    const fs::path dir = fixtures::FreshTempDir("cocos_list_kill");
    Rig rig(dir);
    TCocosListPage page = rig.window->ListPage();
    page.Home = "http://after-the-kill";
    // Killed once the list file is in place and the settings file is not yet.
    ASSERT_TRUE(ListSaveKilledAfter(rig, page, 1));
    // The kill left GameSettings.txt with the template's home page.
    EXPECT_NE(ReadAll(dir / "GameSettings.txt").find("http://127.0.0.1"), std::string::npos);

    // Start finishes the interrupted save, so both the page and GameList.txt show the new home
    // page.
    rig.Restart();
    EXPECT_EQ(rig.window->ListPage().Home, "http://after-the-kill");
    EXPECT_NE(ReadAll(dir / "GameList.txt").find("http://after-the-kill"), std::string::npos);
    // No file whose name starts with a dot is left in the folder after the restart.
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_NE(e.path().filename().string().front(), '.') << e.path();
    // The folder is removed, since forked saves leave files behind.
    fs::remove_all(dir);
}

// The list save writes Config.ini with its two list files, as one save: a kill once both list
// files are in place and Config.ini is not yet leaves a save that the next start completes.
TEST(CocosWindow, AListSaveKilledBeforeConfigIniIsCompletedAtTheNextStart)
{
    const fs::path dir = fixtures::FreshTempDir("cocos_list_kill_config");
    // A line the operator wrote, which the save must keep.
    fixtures::WriteBytes(dir / "Config.ini", "[Setup]\r\nOperatorNote=kept\r\n");
    Rig rig(dir);
    TCocosListPage page = rig.window->ListPage();
    page.Home = "http://after-the-kill";
    // A count of 2: both list files are in place and Config.ini is not yet.
    ASSERT_TRUE(ListSaveKilledAfter(rig, page, 2));

    rig.Restart();
    EXPECT_NE(ReadAll(dir / "GameList.txt").find("http://after-the-kill"), std::string::npos);
    const std::string config = ReadAll(dir / "Config.ini");
    // The completed Config.ini keeps the operator's line and carries the save's own keys as well.
    EXPECT_NE(config.find("OperatorNote=kept"), std::string::npos);
    EXPECT_NE(config.find("Checked0="), std::string::npos) << config; // the save's, completed
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_NE(e.path().filename().string().front(), '.') << e.path();
    fs::remove_all(dir);
}

TEST(CocosWindow, RequiredListFieldsAndAFailedListSave)
{
    const fs::path dir = fixtures::FreshTempDir("cocos_list_fail");
    Rig rig(dir);
    const TCocosListPage good = rig.window->ListPage();
    // Each required text field, as a member pointer, paired with the message its emptiness must
    // give.
    const std::pair<std::string TCocosListPage::*, std::string_view> required[] = {
        {&TCocosListPage::Home, kMsgHomeEmpty},
        {&TCocosListPage::Notices, kMsgNoticeEmpty},
        {&TCocosListPage::CustomerService, kMsgCustomerServiceEmpty},
    };
    for (const auto& [field, message] : required) {
        TCocosListPage page = good;
        // Only this one field is emptied; the others keep valid values.
        page.*field = "";
        rig.messages.clear();
        rig.window->SetListModified();
        // Each refusal shows exactly its own message, keeps the modified flag and writes nothing.
        EXPECT_FALSE(rig.window->SaveListPage(page));
        EXPECT_EQ(rig.messages, std::vector<std::string> {std::string(message)});
        EXPECT_TRUE(rig.window->ListModified());
    }
    // No refused save created the list file.
    EXPECT_FALSE(fs::exists(dir / "GameList.txt"));

    // A folder where the list file goes: reported, nothing replaced, the changes still unsaved.
    fs::create_directory(dir / "GameList.txt");
    const std::string before = ReadAll(dir / "GameSettings.txt");
    TCocosListPage page = good;
    page.Home = "http://changed";
    rig.messages.clear();
    EXPECT_FALSE(rig.window->SaveListPage(page));
    ASSERT_EQ(rig.messages.size(), 1u);
    // The failure message begins with the save-failed text; details may follow.
    EXPECT_EQ(rig.messages[0].rfind(kCocosMsgSaveFailed, 0), 0u);
    EXPECT_TRUE(rig.window->ListModified());
    // GameSettings.txt is unchanged byte for byte, and the settings in memory keep the template
    // home page.
    EXPECT_EQ(ReadAll(dir / "GameSettings.txt"), before);
    EXPECT_EQ(rig.app->State().Lists.GameListSettings().sGameHomeUrl, "http://127.0.0.1");
}

TEST(CocosWindow, LauncherSaveRoundTrip)
{
    const fs::path dir = fixtures::FreshTempDir("cocos_launcher_save");
    ASSERT_TRUE(common::WriteOptJson(dir / "Opt.txt", OptJson()));
    Rig rig(dir);
    TSettingsPage page = rig.window->LauncherPage();
    // A path with a folder and a .png extension is stored as its file name with the last extension
    // replaced: "skins/My.Skin.png" becomes "My.Skin.JSkin", keeping the inner dot.
    page.LoginJSkin = "skins/My.Skin.png";
    page.ScreenMode = 7;
    page.ClientMaxCount = 5;
    page.Fun[kFunListCache] = true;
    page.Fun[kFunForceListCache] = true;
    // Host and port are edited separately and read back separately after the restart.
    page.CrossServerHost = "10.1.1.1";
    page.CrossServerPort = 9000;
    // The flag is set as an edit would, so the save can be seen to clear it.
    rig.window->SetInfoModified();
    ASSERT_TRUE(rig.window->SaveLauncherPage(page));
    EXPECT_FALSE(rig.window->InfoModified());
    EXPECT_EQ(rig.app->State().Settings.SkinFileName, "My.Skin.JSkin");

    // A restart shows what Config.ini now holds.
    rig.Restart();
    const TSettingsPage& shown = rig.window->LauncherPage();
    EXPECT_EQ(shown.LoginJSkin, "My.Skin.JSkin");
    EXPECT_EQ(shown.ScreenMode, 7);
    EXPECT_EQ(shown.ClientMaxCount, 5);
    EXPECT_TRUE(shown.Fun[kFunListCache]);
    EXPECT_TRUE(shown.Fun[kFunForceListCache]);
    EXPECT_EQ(shown.CrossServerHost, "10.1.1.1");
    EXPECT_EQ(shown.CrossServerPort, 9000);
    // The read-only fields come from Opt.txt again.
    EXPECT_EQ(shown.GameName, "热血测试");
}

TEST(CocosWindow, LauncherSaveChecksAndFailures)
{
    const fs::path dir = fixtures::FreshTempDir("cocos_launcher_fail");
    Rig rig(dir); // no Opt.txt: the read-only fields are empty
    rig.window->SetInfoModified();
    // Without Opt.txt the game name is empty, and the save is refused.
    EXPECT_FALSE(rig.window->SaveLauncherPage(rig.window->LauncherPage()));
    // The operator cannot type it: the refusal says where it comes from.
    ASSERT_EQ(rig.messages.size(), 1u);
    // The message is the refusal text, CR LF, the quoted field name, then the text that says where
    // its value comes from.
    EXPECT_EQ(rig.messages[0], std::string(kCocosMsgGameNameEmpty) + "\r\n“游戏名称”" +
                                   SdkTextSource(TSdkText::GameName, rig.app->State().Inputs.Record()));
    EXPECT_TRUE(rig.window->InfoModified());
    // With unsaved changes neither the sync nor the generator starts.
    rig.messages.clear();
    // Both commands are refused while changes are unsaved, each with one "save first" message, so
    // two in all.
    EXPECT_EQ(rig.app->StartSync(), TSyncStart::SaveFirst);
    EXPECT_FALSE(rig.window->MayGenerate());
    EXPECT_EQ(rig.messages,
              (std::vector<std::string> {std::string(kMsgSaveSettingsFirst), std::string(kMsgSaveSettingsFirst)}));
    // The refused sync started no list fetch.
    EXPECT_FALSE(rig.session->ListCache().ReconnectTimerActive());

    // Config.ini cannot be written: reported, the record keeps its values, still unsaved.
    ASSERT_TRUE(common::WriteOptJson(dir / "Opt.txt", OptJson()));
    rig.Restart();
    // A folder in Config.ini's place makes writing it fail.
    fs::create_directory(dir / "Config.ini");
    TSettingsPage page = rig.window->LauncherPage();
    page.ClientMaxCount = 8;
    rig.window->SetInfoModified();
    rig.messages.clear();
    EXPECT_FALSE(rig.window->SaveLauncherPage(page));
    ASSERT_EQ(rig.messages.size(), 1u);
    EXPECT_EQ(rig.messages[0].rfind(kCocosMsgSaveFailed, 0), 0u);
    EXPECT_TRUE(rig.window->InfoModified());
    // The record still holds the old client count, since the failed save did not apply the page.
    EXPECT_NE(rig.app->State().Inputs.Record().btClientMaxCount, 8);
}

} // namespace
} // namespace launchsmith
