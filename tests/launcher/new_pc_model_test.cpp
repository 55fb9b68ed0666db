// The main window's start-up in plain and SDK set-up, its dirty flags and refusals, the app secret
// and the dropped-file MD5 page, without a display.
#include "common/base64.h"
#include "common/opt_info.h"
#include "common/salted_text.h"
#include "launcher/launcher_texts.h"
#include "launcher/configurator/new_pc_model.h"
#include "tests/fixtures/file_util.h"
#include "tests/launcher/support/record_edits.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace launchsmith {
namespace {

// Reads the whole file as raw bytes; a file that cannot be opened yields an empty string.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A start-up harness with a fresh temporary directory and a shared TMakerState, whose hooks record
// messages, skin writes and started downloads instead of showing any UI. Files such as Opt.txt or
// Config.ini must be written before Run, because Startup reads them. The hook lambdas capture
// this, so a Startup must not be moved or copied once Run has been called.
struct Startup {
    fs::path dir;
    TMakerState state;
    std::vector<std::string> informed, statuses;
    std::vector<fs::path> skinsWritten;
    int fetches = 0, packDownloads = 0;
    std::unique_ptr<TNewPCModel> model;

    explicit Startup(std::string_view name) : dir(fixtures::FreshTempDir(name)) {}

    // Writes Opt.txt into the directory; whether this file exists decides between plain and SDK
    // set-up. The extra object lands under extraParams, which is where gameid, modules and similar
    // SDK values are placed.
    void WriteOpt(int channel, const std::string& modlist, Json extra = Json::object())
    {
        Json j {{"uid", 7},
                {"channel", channel},
                {"extension", 3},
                {"gamelsturl", ""},
                {"signkey", "SignKey1"},
                {"gamename", "测试游戏"},
                {"cpgameid", "4321"},
                {"sdkAppid", "app-id"},
                {"sdkAppkey", "app-key"},
                {"sdkChannel", "ch"},
                {"modlist", modlist},
                {"modlistPlanB", "http://b/list"},
                {"extraParams", extra}};
        // A fatal failure here returns only from WriteOpt, so the calling test carries on after
        // it.
        ASSERT_TRUE(common::WriteOptJson(dir / "Opt.txt", j));
    }

    TNewPCModel& Run()
    {
        TNewPCHooks hooks;
        hooks.Inform = [this](std::string_view t) { informed.emplace_back(t); };
        hooks.ShowStatus = [this](std::string_view t) { statuses.emplace_back(t); };
        // Returns true to report a successful write, and records the path so the skin test can
        // check the file name.
        hooks.WriteDefaultSkin = [this](const fs::path& p) {
            skinsWritten.push_back(p);
            return true;
        };
        hooks.StartFetch = [this] { ++fetches; };
        hooks.StartUiPackDownload = [this] { ++packDownloads; };
        // Each Run replaces any earlier model with one built on the same state.
        model = std::make_unique<TNewPCModel>(state, std::move(hooks));
        model->Startup(dir);
        return *model;
    }
};

TEST(NewPCModel, PagesFetchAndGenerateFollowTheChannel)
{
    struct Case {
        const char* name;
        std::optional<int> channel; // nothing: no Opt.txt (plain set-up)
        std::string modlist;
        bool sdkPage, fetch, generate;
        std::string_view status;
    };
    // channel 0 reads like plain set-up except for PlainSetup itself; channel 1 shows the SDK page
    // and fetches the module list. "list-new-dev" in the modlist URL skips the fetch, clears the
    // status and keeps generation enabled. That match is case-sensitive, so "List-New-Dev" behaves
    // like an ordinary URL.
    const Case cases[] = {
        {"plain", std::nullopt, "", false, true, true, kStatusPrepareFetch},
        {"sdk0", 0, "", false, true, true, kStatusPrepareFetch},
        {"sdk1", 1, "http://h/modlist/1", true, true, false, kStatusPrepareModFetch},
        {"newdev", 1, "http://h/list-new-dev/1", true, false, true, ""},
        {"newdevcase", 1, "http://h/List-New-Dev/1", true, true, false, kStatusPrepareModFetch},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Startup s(std::string("newpc_pages_") + c.name);
        if (c.channel)
            s.WriteOpt(*c.channel, c.modlist);
        TNewPCModel& m = s.Run();
        EXPECT_EQ(m.PlainSetup(), !c.channel.has_value());
        EXPECT_EQ(m.PageVisible[kPageSdk], c.sdkPage);
        EXPECT_EQ(m.PageVisible[kPageList], !c.sdkPage);
        EXPECT_EQ(m.PageVisible[kPagePatch], !c.sdkPage);
        EXPECT_TRUE(m.PageVisible[kPageSettings] && m.PageVisible[kPageFormat] && m.PageVisible[kPageMd5]);
        EXPECT_EQ(s.fetches, c.fetch ? 1 : 0);
        EXPECT_EQ(m.LaunchSmithEnabled, c.generate);
        // The include-environment option is shown only for a positive channel, so both plain and
        // channel 0 hide it.
        EXPECT_EQ(m.IncludeEnvirVisible, c.channel.value_or(0) > 0);
        if (c.status.empty())
            EXPECT_TRUE(s.statuses.empty());
        else
            EXPECT_EQ(s.statuses, std::vector<std::string> {std::string(c.status)});
        // The streamed front() is evaluated only when the expectation fails, which is when
        // informed is non-empty.
        EXPECT_TRUE(s.informed.empty()) << s.informed.front();
        // The record's client edition is fixed, whatever Config.ini held.
        EXPECT_EQ(s.state.Inputs.Record().nUIVersion, 2);
        EXPECT_TRUE(fs::exists(s.dir / "GameList.txt"));
        // Start-up writes Login.ico with the default launcher icon bytes.
        EXPECT_EQ(ReadFile(s.dir / "Login.ico"), DefaultLauncherIcon());
    }
}

TEST(NewPCModel, AnUnreadableConfigIniIsNamedAtStartUpAndKeptAside)
{
    Startup s("newpc_bad_config");
    fixtures::WriteBytes(s.dir / "Config.ini", "[Setup]\r\nJSkin=Default.JSkin\r\ngarbage line\r\n");
    s.Run();
    ASSERT_EQ(s.informed.size(), 1u);
    // The unrecognised line is the third line of the written file, and the message names that line
    // number; the file is then kept aside as Config.ini.bad.
    EXPECT_NE(s.informed[0].find("Config.ini 第 3 行无法识别"), std::string::npos) << s.informed[0];
    EXPECT_TRUE(fs::exists(s.dir / "Config.ini.bad"));
}

TEST(NewPCModel, BooleanModulesFromTheParameterEditorCountAsOne)
{
    // What "联运参数配置" writes: five Booleans, mixed here with the older number forms.
    const std::vector<std::pair<Json, std::array<std::uint8_t, 8>>> cases {
        {Json::array({true, false, false, true, false}), {1, 0, 0, 1, 0, 0, 0, 0}},
        {Json::array({true, 1, "1", false, 2.0, nullptr}), {1, 1, 1, 0, 2, 0, 0, 0}},
    };
    for (const auto& [modules, expected] : cases) {
        Startup s("newpc_bool_modules");
        s.WriteOpt(1, "http://h/modlist/1", Json {{"gameid", "g1"}, {"modules", modules}});
        s.Run();
        EXPECT_EQ(s.state.Inputs.Record().ModuleFlags, expected) << modules.dump();
    }
}

TEST(NewPCModel, SdkSetUpFillsTheRecordAndTheFirstEightModules)
{
    Startup s("newpc_sdk_record");
    s.WriteOpt(1, "http://h/modlist/1",
               Json {{"gameid", "g1"},
                     {"agentid", "a1"},
                     {"placeid", "p1"},
                     {"promoteid", "r1"},
                     {"modules", {1, 2, 3, 4, 5, 6, 7, 0x1FF, 9, 10}}});
    s.Run();
    const TLauncherConfigRec& rec = s.state.Inputs.Record();
    // 0x1FF keeps only its low byte, 0xFF, in the eight-bit flag.
    EXPECT_EQ(rec.ModuleFlags, (std::array<std::uint8_t, 8> {1, 2, 3, 4, 5, 6, 7, 0xFF}));
    EXPECT_EQ(rec.sSdkGameId, "g1");
    EXPECT_EQ(rec.sSdkPromoteId, "r1");
    // sdkAppid, sdkAppkey and sdkChannel are stored in the fields named sGameListUrl1,
    // sGameListUrl2 and sClientExtendFlag.
    EXPECT_EQ(rec.sGameListUrl1, "app-id");
    EXPECT_EQ(rec.sGameListUrl2, "app-key");
    EXPECT_EQ(rec.sClientExtendFlag, "ch");
    EXPECT_EQ(rec.sGameName, "测试游戏");
    EXPECT_EQ(rec.sSdkHost, kSdkBackendHost);
    EXPECT_EQ(rec.sModListUrl, "http://h/modlist/1");
    EXPECT_EQ(rec.sModList2, "http://b/list");
    EXPECT_EQ(rec.nChannel, 1);
    EXPECT_EQ(rec.nGameId, 4321);
    EXPECT_EQ(rec.nExtension, 3);
    EXPECT_EQ(rec.nBrandWord, s.state.Inputs.BrandNumber());
    // signkey is stored salted, so it is compared only after DecodeSaltedText.
    EXPECT_EQ(common::DecodeSaltedText(rec.sGateLoginKey), "SignKey1");
    // The page shows the module-list URLs.
    EXPECT_EQ(s.model->Page.GameList1, "http://h/modlist/1");
    ASSERT_EQ(s.model->OptFile.size(), 1u);
}

TEST(NewPCModel, RealNameFlagDecidesWhetherSavingIsNeeded)
{
    struct Case {
        std::optional<int> channel;
        int storedFlag;
        bool checked, modified;
    };
    // SDK set-up turns the real-name flag on and plain set-up turns it off. The record counts as
    // modified exactly when the stored Fun3 differs: with a channel and Fun3=0 it is modified, and
    // without Opt.txt and Fun3=1 it is modified too.
    const Case cases[] = {
        {1, 0, true, true}, {1, 1, true, false}, {std::nullopt, 1, false, true}, {std::nullopt, 0, false, false}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        Startup s("newpc_realname_" + std::to_string(n++));
        fixtures::WriteBytes(s.dir / "Config.ini", "[Setup]\r\nFun3=" + std::to_string(c.storedFlag) + "\r\n");
        if (c.channel)
            s.WriteOpt(*c.channel, "http://h/list-new-dev/");
        TNewPCModel& m = s.Run();
        EXPECT_EQ(m.RealnameChecked, c.checked);
        EXPECT_EQ(m.InfoModified(), c.modified); // "保存配置" enabled
        EXPECT_FALSE(m.ListModified());
    }
}

TEST(NewPCModel, DirtyFlagsAndTheChecksInFrontOfTheCommands)
{
    Startup s("newpc_dirty");
    // Fun3=1 already matches SDK set-up, so start-up leaves nothing unsaved.
    s.WriteOpt(2, "http://h/list-new-dev/");
    fixtures::WriteBytes(s.dir / "Config.ini", "[Setup]\r\nFun3=1\r\n");
    TNewPCModel& m = s.Run();
    EXPECT_FALSE(m.InfoModified());
    EXPECT_EQ(m.FileRulesRefusal(), std::nullopt);
    EXPECT_EQ(m.GenerateRefusal(false), std::nullopt);
    // An empty message rather than nullopt means generation is refused without telling the user.
    EXPECT_EQ(m.GenerateRefusal(true), std::string_view()); // a download runs: silently nothing

    m.SetInfoModified();
    EXPECT_EQ(m.FileRulesRefusal(), kMsgSaveSettingsFirst);
    EXPECT_EQ(m.GenerateRefusal(false), kMsgSaveSettingsFirst);
    m.ClearInfoModified();
    testsupport::EditSettings(s.state.Inputs, [](auto& r) { r.Fun[kFunRealName] = 0; });
    // With the info flag cleared and the real-name flag turned off, the refusal names the
    // real-name requirement.
    EXPECT_EQ(m.GenerateRefusal(false), kMsgRealnameRequired);

    // A list edit marks the list; clearing it clears the editor's flag too.
    m.Editor.ControlChanged();
    EXPECT_TRUE(m.ListModified());
    m.ClearListModified();
    EXPECT_FALSE(m.ListModified());
    EXPECT_FALSE(m.Editor.ListModified());

    // The start-up check boxes write at once.
    testsupport::EditSettings(s.state.Inputs, [](auto& r) { r.boOpenDoor = true; });
    // Check box 1 maps to boOpenDoor; the click writes false into the record at once and marks the
    // info as modified.
    m.StartupCheckClick(1, false);
    EXPECT_FALSE(s.state.Inputs.Record().boOpenDoor);
    EXPECT_TRUE(m.InfoModified());
}

TEST(NewPCModel, AppSecretIsReadOrReportedWithTheFieldsLeftEmpty)
{
    struct Case {
        std::string secret;
        bool ok;
        std::int32_t appId;
        std::string appKey;
    };
    // A good secret is base64 of a JSON object with a numeric appId and an appKey. Text that is
    // not base64, an array and a string appId all count as unreadable, and they leave nAppId at 0
    // and sAppKey empty.
    const Case cases[] = {
        {common::Base64Encode(R"({"appId":66,"appKey":"k-1"})"), true, 66, "k-1"},
        {"not base64 !!", false, 0, ""},
        {common::Base64Encode("[1,2]"), false, 0, ""},
        {common::Base64Encode(R"({"appId":"x"})"), false, 0, ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        Startup s("newpc_secret_" + std::to_string(n++));
        fixtures::WriteBytes(s.dir / "Config.ini", "[Setup]\r\nExchangeAppSecret=" + c.secret + "\r\n");
        s.Run();
        EXPECT_EQ(s.state.Inputs.Record().nAppId, c.appId);
        EXPECT_EQ(s.state.Inputs.Record().sAppKey, c.appKey);
        EXPECT_EQ(s.informed.size(), c.ok ? 0u : 1u);
        if (!c.ok && !s.informed.empty()) {
            // rfind at position 0 is a prefix check: the message must begin with
            // kMsgAppSecretUnreadable.
            EXPECT_EQ(s.informed[0].rfind(kMsgAppSecretUnreadable, 0), 0u);
        }
    }
}

TEST(NewPCModel, DefaultSkinIsWrittenUnderItsOwnNameBeforeTheConfigurationIsRead)
{
    Startup s("newpc_skin");
    fixtures::WriteBytes(s.dir / "Config.ini", "[Setup]\r\nJSkin=Other.JSkin\r\n");
    s.Run();
    // The default skin is written exactly once under Default.JSkin, even though Config.ini then
    // selects a different skin.
    EXPECT_EQ(s.skinsWritten, std::vector<fs::path> {s.dir / "Default.JSkin"});
    EXPECT_EQ(s.state.Settings.SkinFileName, "Other.JSkin");
}

TEST(NewPCModel, DroppedFilesAddThreeLinesEach)
{
    Startup s("newpc_md5");
    TNewPCModel& m = s.Run();
    fixtures::WriteBytes(s.dir / "a.bin", "abc");
    // The memo starts with a hint line; each file then adds its path, "MD5:" with the uppercase
    // hex digest, and a line of 72 dashes. A missing file still gets all three lines, with nothing
    // after "MD5:".
    m.ShowDroppedFileMd5({s.dir / "a.bin", s.dir / "missing.bin"});
    const std::string dashes(72, '-');
    const std::vector<std::string> expected {
        std::string(kMd5MemoHint),
        (s.dir / "a.bin").string(),
        "MD5:900150983CD24FB0D6963F7D28E17F72",
        dashes,
        (s.dir / "missing.bin").string(),
        "MD5:",
        dashes,
    };
    EXPECT_EQ(m.Md5Memo, expected);
    // A path longer than 255 bytes is cut.
    const auto lines = DroppedFileMd5Lines(fs::path("/" + std::string(300, 'x')));
    EXPECT_EQ(lines[0].size(), 255u);
}

TEST(NewPCModel, PlainSetUpIsSavedAndReadBack)
{
    Startup s("newpc_plain_save");
    TNewPCModel& m = s.Run();
    m.Plain.GameName = "我的游戏";
    m.Plain.HomeHost = "game.example.org";
    m.Plain.GameListUrl1 = "http://game.example.org/list/Main.txt?v=1";
    m.Plain.GameListUrl2 = "http://game.example.org/list/Spare.txt";
    m.Plain.ListKey = "ListKey42";
    m.Plain.GameId = "77";
    m.Plain.StartDate = "2025-01-02";
    m.Page.ResourcesDir = "Res2";
    m.SetInfoModified();
    ASSERT_TRUE(m.ButtonSaveInfoClick()) << (s.informed.empty() ? "" : s.informed.back());
    EXPECT_FALSE(m.InfoModified());

    // A bad date is refused and nothing changes.
    m.Plain.StartDate = "02.01.2025";
    m.SetInfoModified();
    EXPECT_FALSE(m.ButtonSaveInfoClick());
    EXPECT_TRUE(m.InfoModified());

    Startup again("newpc_plain_save_again");
    // Only Config.ini is copied into a fresh directory, so the read-back values must come from
    // that file alone.
    fs::copy_file(s.dir / "Config.ini", again.dir / "Config.ini");
    TNewPCModel& m2 = again.Run();
    EXPECT_EQ(m2.Plain.GameName, "我的游戏");
    EXPECT_EQ(m2.Plain.ListKey, "ListKey42");
    EXPECT_EQ(m2.Plain.StartDate, "2025-01-02");
    EXPECT_EQ(m2.Page.ResourcesDir, "Res2");
    // The list file name is the last segment of GameListUrl1 with its query string dropped.
    EXPECT_EQ(again.state.Lists.ListFileName(), "Main.txt");
    EXPECT_EQ(again.state.Inputs.Record().nGameId, 77);
    // HomeHost is saved as sSdkHost, and ListKey is stored salted in sGateLoginKey.
    EXPECT_EQ(again.state.Inputs.Record().sSdkHost, "game.example.org");
    EXPECT_EQ(common::DecodeSaltedText(again.state.Inputs.Record().sGateLoginKey), "ListKey42");
    // The saved Config.ini must grant no permissions to the group.
    EXPECT_EQ(fs::status(again.dir / "Config.ini").permissions() & fs::perms::group_all, fs::perms::none);
}

} // namespace
} // namespace launchsmith
