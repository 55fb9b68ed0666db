/*
 * Checks the configurator's settings page helpers: where each read-only SDK text comes from in
 * Opt.txt, how file names and cross-server fields are normalised, the order of MissingSetting's
 * checks and what StoreSettings writes back, and the plain setup kept in Config.ini. The page path
 * is ShowSettings from a TMakerState, then MissingSetting, then StoreSettings into the same state.
 * The plain setup path is CheckPlainSetup, ApplyPlainSetup to the record, SaveConfig with
 * WritePlainSetup as its writer, then LoadPlainSetup reading it back.
 */
#include "launcher/configurator/settings_page.h"
#include "launcher/launcher_texts.h"

#include "common/ini_file.h"
#include "common/paths.h"
#include "common/salted_text.h"
#include "tests/fixtures/file_util.h"
#include "tests/launcher/support/record_edits.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace launchsmith {
namespace {

namespace fs = std::filesystem;

// The SDK set-up's read-only texts name the key of Opt.txt they come from: the list addresses follow
// the module lists when Opt.txt names one, else the SDK keys; the first empty one refuses the save.
TEST(SettingsPage, AnEmptyReadOnlySdkTextNamesItsKeyOfOptTxt)
{
    // With no module list URL the two list texts come from the SDK keys; setting sModListUrl
    // switches them to the module list keys.
    TLauncherConfigRec rec;
    EXPECT_EQ(SdkTextOptKey(TSdkText::GameList1, rec), "sdkAppid");
    EXPECT_EQ(SdkTextOptKey(TSdkText::GameList2, rec), "sdkAppkey");
    rec.sModListUrl = "http://m/list";
    const std::pair<TSdkText, std::string_view> keys[] = {{TSdkText::GameName, "gamename"},
                                                          {TSdkText::GameList1, "modlist"},
                                                          {TSdkText::GameList2, "modlistPlanB"},
                                                          {TSdkText::GateLoginKey, "signkey"}};
    for (const auto& [text, key] : keys) {
        EXPECT_EQ(SdkTextOptKey(text, rec), key);
        EXPECT_NE(SdkTextSource(text, rec).find("Opt.txt中的“" + std::string(key) + "”"), std::string::npos);
    }
    // What the parameter editor cannot change sends the operator to the SDK platform.
    EXPECT_NE(SdkTextSource(TSdkText::GateLoginKey, rec).find("请向SDK平台索取"), std::string::npos);
    EXPECT_NE(SdkTextSource(TSdkText::GameList1, rec).find("可在“联运参数配置”中修改"), std::string::npos);

    // Only GameList2 is left empty, so the message is its constant, the field's label and its
    // source text joined by a line break.
    TSettingsPage page;
    page.GameName = "g";
    page.GameList1 = "l1";
    page.GateLoginKey = "k";
    EXPECT_EQ(EmptySdkText(page, rec),
              std::string(kCocosMsgGameList2Empty) + "\r\n“备用地址”" + SdkTextSource(TSdkText::GameList2, rec));
    page.GameList2 = "l2";
    EXPECT_EQ(EmptySdkText(page, rec), std::nullopt);
}

TEST(SettingsPage, FileNamesAndListCacheServersAreNormalisedAsTheSaveStoresThem)
{
    // The directory part goes with either separator, and the given extension replaces the old one
    // or is appended when there is none.
    EXPECT_EQ(NormalisedFileName("C:\\skins\\blue.skin", ".JSkin"), "blue.JSkin");
    EXPECT_EQ(NormalisedFileName("sub/dir/Default.JSkin", ".JSkin"), "Default.JSkin");
    EXPECT_EQ(NormalisedFileName("NewopUI", ".Jpk"), "NewopUI.Jpk");

    // A missing, non-numeric or too low port becomes 1024 (80 gives 1024) and a port above 65535
    // is cut to 65535.
    const struct {
        const char* field;
        const char* host;
        int port;
    } cases[] = {{"10.0.0.1:9000", "10.0.0.1", 9000},
                 {"host:abc", "host", 1024},
                 {"hostonly", "hostonly", 1024},
                 {"h:70000", "h", 65535},
                 {"h:80", "h", 1024},
                 {"", "", 1024}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        auto [host, port] = SplitCrossServer(c.field);
        EXPECT_EQ(host, c.host);
        EXPECT_EQ(port, c.port);
    }
    // The host alone has 33 characters, so the joined field is cut to 29.
    EXPECT_EQ(JoinCrossServer("a-very-long-host-name.example.org", 8408).size(), 29u);
}

TEST(SettingsPage, SaveChecksRunInOrderAndStoreOnlyWhatThePageOwns)
{
    TMakerState state;
    testsupport::EditIdentity(state.Inputs, [](auto& id) {
        id.sGameName = "游戏";
        id.sGameListUrl1 = "http://l/GameList.txt";
        id.sGameListUrl2 = "http://l/GameList2.txt";
        id.sGateLoginKey = "cipher";
    });
    testsupport::EditSettings(state.Inputs, [](auto& s) {
        s.sResourcesDir = "Resources";
        s.sGameUIPack = "NewopUI.Jpk";
        s.sWClientPass = "pw";
        // An unreadable port in the stored field shows on the page as 1024.
        s.sCrossServer1 = "1.2.3.4:x";
    });
    TSettingsPage page = ShowSettings(state);
    EXPECT_EQ(page.GameList1, "http://l/GameList.txt");
    EXPECT_EQ(page.CrossServerPort, 1024);
    EXPECT_FALSE(MissingSetting(page));

    // Two fields are emptied and the message names the backup list, so that check runs before the
    // password's.
    TSettingsPage empty = page;
    empty.GameList2.clear();
    empty.WClientPass.clear();
    EXPECT_EQ(MissingSetting(empty), "备用列表不能为空！");
    empty = page;
    empty.GameUIPack.clear();
    EXPECT_EQ(MissingSetting(empty), "必备补丁不能为空！");
    // The update server's address comes last: it must be an http:// or https:// address.
    EXPECT_EQ(page.UpdateUrl, kDefaultUpdateBaseUrl);
    // Blank or only spaces and a slash counts as empty; a missing scheme, another scheme or a
    // scheme with no host counts as not http.
    for (const auto& [url, message] :
         std::vector<std::pair<std::string, std::string_view>> {{"", kMsgUpdateUrlEmpty},
                                                                {" / ", kMsgUpdateUrlEmpty},
                                                                {"update.example", kMsgUpdateUrlNotHttp},
                                                                {"ftp://update.example", kMsgUpdateUrlNotHttp},
                                                                {"http://", kMsgUpdateUrlNotHttp}}) {
        empty = page;
        empty.UpdateUrl = url;
        EXPECT_EQ(MissingSetting(empty), message) << url;
    }
    empty = page;
    // Surrounding spaces and the trailing slash are dropped on store while the scheme's case is
    // kept.
    empty.UpdateUrl = " HTTPS://127.0.0.1:8000/ ";
    EXPECT_FALSE(MissingSetting(empty));
    StoreSettings(state, empty);
    EXPECT_EQ(state.Settings.UpdateBaseUrl, "HTTPS://127.0.0.1:8000");

    // The skin keeps only its base name with .JSkin, the pack gains .Jpk, the read-only game name
    // is not written, and the page's booleans become 0 and 1 in Fun.
    page.LoginJSkin = "D:\\x\\mine.bmp";
    page.GameUIPack = "pack";
    page.ClientExtendFlag.clear();
    page.Fun = {true, false, true, false, true, true, false};
    page.GameName = "changed in a read-only edit";
    StoreSettings(state, page);
    EXPECT_EQ(state.Settings.SkinFileName, "mine.JSkin");
    EXPECT_EQ(state.Inputs.Record().sGameUIPack, "pack.Jpk");
    EXPECT_EQ(state.Inputs.Record().sGameName, "游戏");
    EXPECT_TRUE(state.Inputs.Record().boWClientMode);
    EXPECT_EQ(state.Inputs.Record().Fun[1], 0);
    EXPECT_EQ(state.Inputs.Record().Fun[5], 1);
    EXPECT_EQ(state.Inputs.Record().sCrossServer1, "1.2.3.4:1024");
}

TEST(SettingsPage, TheListKeyTogglesBetweenItsCipherAndPlainForms)
{
    // Shown plainly the key is the decoded text; otherwise it is the stored cipher text unchanged.
    TLauncherConfigRec rec;
    rec.sGateLoginKey = common::EncodeSaltedText("secret-key");
    EXPECT_EQ(ShownListKey(rec, true), "secret-key");
    EXPECT_EQ(ShownListKey(rec, false), rec.sGateLoginKey);
}

TEST(PlainSetup, KeptInConfigIniAndAppliedToTheRecord)
{
    fs::path dir = fixtures::FreshTempDir("plain-setup");
    fixtures::WriteBytes(dir / "Config.ini", "[Setup]\r\nJSkin=Blue.JSkin\r\n");
    TMakerState state;
    state.SetProgramDir(dir);
    // LoadConfig gives no error for a Config.ini holding only a skin entry.
    ASSERT_FALSE(LoadConfig(state));
    TPlainSetup s;
    s.GameName = "热血传奇";
    s.HomeHost = "www.example.org";
    s.GameListUrl1 = "http://list.example.org/lists/MyList.txt?v=1";
    s.GameListUrl2 = "http://list2.example.org/MyList.txt";
    s.ListKey = "list-key-123";
    s.GameId = "42";
    s.StartDate = "2024-09-20";
    EXPECT_FALSE(CheckPlainSetup(s));
    ApplyPlainSetup(state, s);
    // SaveConfig lets the caller add sections through the writer; here it stores the plain setup
    // next to what LoadConfig read.
    ASSERT_TRUE(SaveConfig(state, nullptr, [&](common::IniFile& ini, bool) { WritePlainSetup(ini, s); }));

    const TLauncherConfigRec& rec = state.Inputs.Record();
    // The home host becomes the SDK host, the game id and start date become numbers, and the list
    // file name is the last path part of the first list URL without its query.
    EXPECT_EQ(rec.nChannel, 0);
    EXPECT_EQ(rec.nGameId, 42);
    EXPECT_EQ(rec.nStartTime, 1726790400);
    EXPECT_EQ(rec.sSdkHost, "www.example.org");
    EXPECT_EQ(common::DecodeSaltedText(rec.sGateLoginKey), "list-key-123");
    EXPECT_EQ(state.Lists.ListFileName(), "MyList.txt");

    // The file keeps its other sections, stays owner-only, and holds the key only as cipher text.
    std::string text = *common::ReadWholeFile(dir / "Config.ini");
    EXPECT_NE(text.find("JSkin=Blue.JSkin"), std::string::npos);
    EXPECT_EQ(text.find("list-key-123"), std::string::npos);
    struct stat st {};
    ASSERT_EQ(stat((dir / "Config.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // Reading back decodes the key for display and keeps its cipher text alongside it.
    TPlainSetup again = LoadPlainSetup(state);
    EXPECT_EQ(again.GameName, "热血传奇");
    EXPECT_EQ(again.ListKey, "list-key-123");
    EXPECT_EQ(again.ListKeyCipher, rec.sGateLoginKey);
    // An unchanged key keeps its cipher text.
    ApplyPlainSetup(state, again);
    EXPECT_EQ(state.Inputs.Record().sGateLoginKey, again.ListKeyCipher);
}

TEST(PlainSetup, ValuesThatCannotBeKeptAreRefusedWithAMessage)
{
    TPlainSetup good;
    good.GameName = "g";
    good.ListKey = "k";
    // Each case spoils one field of an otherwise valid setup, and each must give a non-empty
    // refusal: 78 ASCII bytes plus one two-byte character is 80 GBK bytes, 26 such characters are
    // 52 bytes against a limit of 50, and the URL is 102 bytes against 100.
    const struct {
        const char* name;
        void (*spoil)(TPlainSetup&);
    } cases[] = {
        {"game name over 50 GBK bytes", [](TPlainSetup& s) { s.GameName = std::string(26 * 3, 'a') + "游"; }},
        {"chinese name of 26 characters (52 bytes)",
         [](TPlainSetup& s) {
             s.GameName.clear();
             for (int i = 0; i < 26; ++i)
                 s.GameName += "游";
         }},
        {"list url over 100 bytes", [](TPlainSetup& s) { s.GameListUrl1 = "http://" + std::string(95, 'x'); }},
        {"key whose salted form does not fit", [](TPlainSetup& s) { s.ListKey = std::string(80, 'k'); }},
        {"game id not a number", [](TPlainSetup& s) { s.GameId = "12a"; }},
        {"negative game id", [](TPlainSetup& s) { s.GameId = "-1"; }},
        {"date without dashes", [](TPlainSetup& s) { s.StartDate = "20240920"; }},
        {"date that does not exist", [](TPlainSetup& s) { s.StartDate = "2025-02-30"; }},
    };
    EXPECT_FALSE(CheckPlainSetup(good));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TPlainSetup s = good;
        c.spoil(s);
        auto message = CheckPlainSetup(s);
        ASSERT_TRUE(message);
        EXPECT_FALSE(message->empty());
    }
    // An empty date gives zero, and a date one day after the epoch gives 86400 seconds.
    EXPECT_EQ(ParseStartDate(""), 0);
    EXPECT_EQ(ParseStartDate("1970-01-02"), 86400);
}

} // namespace
} // namespace launchsmith
