/*
 * Tests of the game list: LoadGameList turns text lines into a TGameList of flattened group and
 * server rows, WClient rows, setup settings and patch entries, and BuildGameListLines writes them
 * back as sectioned lines. Loading and then building again must keep every entry, setting and
 * patch. The tests also cover the cipher marker and the files on disk: lines after the marker are
 * deciphered while loading, CryptGameListLines and CryptGameListFile encipher or decipher whole
 * lists, and LoadGameListFile creates the default text when the file is missing. The SDK backend
 * text is built and decoded back.
 */
#include "launcher/configurator/game_list.h"

#include "common/block_ciphers.h"
#include "common/text_codec.h"
#include "common/text_lines.h"
#include "launcher/launcher_texts.h"
#include "tests/fixtures/file_util.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;
using namespace launchsmith;

namespace {

// Key handed to every load and cipher call here; the enciphered lines in these tests are made with
// it, so loading them with any other key would not give the same plain text.
const std::string kKey = "list-key";

// Flattens the entry list into one string per row: "G:" plus the text for a group row, which has
// no Entry, and "S:" plus the text for a server row. A group A holding server a1 reads as {"G:A",
// "S:a1"}.
std::vector<std::string> Rows(const TServerEntries& e)
{
    std::vector<std::string> out;
    for (int i = 0; i < e.Count(); ++i)
        out.push_back((e[i].Entry ? "S:" : "G:") + e[i].Text);
    return out;
}

// Opened in binary mode so line endings and GBK bytes are compared exactly as written, with no
// newline translation.
std::string ReadFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace

TEST(GameList, DefaultTextReadsAsTheFormatPageSays)
{
    const auto& lines = DefaultGameListLines();
    // Indices below are positions in this 55-line vector; changing the default text moves them.
    ASSERT_EQ(lines.size(), 55u);
    EXPECT_EQ(lines[33], ";" + std::string(126, '-'));
    EXPECT_EQ(lines[41], ";保存目录(更新登录器本身时目录名称使用\\斜杠) ");
    // std::string::size counts UTF-8 bytes, so the Chinese text is counted in bytes, not
    // characters.
    EXPECT_EQ(lines[35].size(),
              1 + 24 + 38 + std::string("补丁自动更新配置演示，如果没有补丁更新的，请把以下的内容全部删除").size());

    const TGameList list = LoadGameList(lines, kKey);
    // A server row shows its second field, the title, while Name holds the third field, as the
    // checks below show.
    EXPECT_EQ(Rows(list.Servers), (std::vector<std::string> {"G:电信服务器", "S:热血岚岐7008", "S:岚岐归来7000",
                                                             "G:网通服务器", "S:热血岚岐7008", "S:岚岐归来7000"}));
    // Index 1 is the first server, because index 0 is its group row.
    const TServerItemRec& first = *list.Servers[1].Entry;
    EXPECT_EQ(first.GroupName, "电信服务器");
    EXPECT_EQ(first.Name, "岚岐归来7008");
    EXPECT_EQ(first.Address, "127.0.0.1");
    EXPECT_EQ(first.Port, 7008);
    EXPECT_TRUE(first.Expand);
    EXPECT_EQ(first.WClientUrl, "http://127.0.0.1:8800/WClientdat/");
    // Both WClient rows of the default text carry the same index and address.
    EXPECT_EQ(list.WClientRows, (std::vector<std::string>(2, "0=http://127.0.0.1:8800/WClientdat/")));
    EXPECT_TRUE(list.Patches.empty()); // the samples are comments
    // Starts from default-constructed settings, so every field the default text does not set must
    // stay at its default value for the comparison to pass.
    TGameListSettings expected;
    expected.sGameNoticeUrl = expected.sGameHomeUrl = expected.sGameCustomerServiceUrl = "http://127.0.0.1";
    expected.nRefreshTime = 360;
    expected.boStartupUpgrade = true;
    expected.sAutoSelection = "分组标题|分区标题";
    EXPECT_EQ(list.Settings, expected);
}

TEST(GameList, ServerLines)
{
    struct Case {
        std::vector<std::string> lines;
        std::vector<std::string> rows;
    } cases[] = {
        // Four fields are not enough; an empty field between bars stays empty (and so is missing).
        {{"[Server]", "1=A|t|n|1.2.3.4", "2=A|t||1.2.3.4|7000"}, {}},
        // Servers join the nearest group row above them: the second A server lands under B.
        {{"[server]", "1=A|a1|n|h|1", "2=B|b1|n|h|1", "3=a|a2|n|h|1"}, {"G:A", "S:a1", "G:B", "S:b1", "S:a2"}},
        // A group named like an earlier server title gets no row of its own.
        {{"[Server]", "1=A|X|n|h|1", "2=x|y|n|h|1"}, {"G:A", "S:X", "S:y"}},
        // No "=" or nothing after it: skipped; lines before any section are ignored.
        {{"1=A|a|n|h|1", "[Server]", "1A|a|n|h|1", "1=", "; 1=A|a|n|h|1"}, {}},
    };
    // The last line of each case identifies which case failed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.back());
        EXPECT_EQ(Rows(LoadGameList(c.lines, kKey).Servers), c.rows);
    }
}

TEST(GameList, TenFieldsAreKeptAndOnlySevenWritten)
{
    // The fifth field, "70x", is not a number, and the sixth, "5", is nonzero and so reads as
    // expanded.
    const TGameList list = LoadGameList({"[Server]", "9=G|T|N|h|70x|5|u|extra|11|-2"}, kKey);
    ASSERT_EQ(list.Servers.Count(), 2);
    const TServerItemRec& e = *list.Servers[1].Entry;
    EXPECT_EQ(e.Port, 0); // not a number
    EXPECT_TRUE(e.Expand);
    EXPECT_EQ(e.ExtraText, "extra");
    EXPECT_EQ(e.Extra1, 11);
    EXPECT_EQ(e.Extra2, -2);
    // With a single group, lines[0] is "[Server]", lines[1] is the header comment and lines[2] is
    // the first server, numbered from 0. The port is written as 0, Expand as 1, and the three
    // extra fields are dropped.
    const auto lines = BuildGameListLines({{"G", {&e}}}, {}, {}, {});
    EXPECT_EQ(lines[2], "0=G|T|N|h|0|1|u");
}

// Fields of a file read as GBK: in GBK text a character whose second byte is "|" stays whole; a
// line that is not GBK text is cut at every "|" byte, as the launcher cuts it.
TEST(GameList, BarsOfLinesReadAsGbk)
{
    // Each case gives raw GBK bytes; the loader gets them as UTF-8 and is told that the file was
    // GBK.
    struct Case {
        std::string bytes; // after "0="
        std::string group, title; // the bytes of the first two fields
    } cases[] = {
        {"\xC9\xBD\x96\x7C|T|N|h|7000|1|u", "\xC9\xBD\x96\x7C", "T"}, // 山東: 東 ends in "|"
        {"\x83\x7C\x8C\xD3|T|N|h|7000|1|u", "\x83\x7C\x8C\xD3", "T"}, // 億層
        {"\xED\x95\x9C|T|N|h|7000|1|u", "\xED\x95\x9C", "T"}, // 한, UTF-8 text read as GBK
        {"G\xFF\xC0|T|N|h|7000|1|u", "G\xFF\xC0", "T"}, // a byte no GBK character holds
        {"G\xC0|\xFFT|N|h|7000|1|u", "G\xC0", "\xFFT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        const TGameList list =
            LoadGameList({"[Server]", common::GbkToUtf8("0=" + c.bytes)}, kKey, common::TextEncoding::Gbk);
        ASSERT_EQ(list.Servers.Count(), 2);
        const TServerItemRec& e = *list.Servers[1].Entry;
        EXPECT_EQ(e.FileFields[0], common::GbkToUtf8(c.group));
        EXPECT_EQ(e.FileFields[1], common::GbkToUtf8(c.title));
        EXPECT_EQ(e.Address, "h");
        EXPECT_EQ(e.Port, 7000);
        EXPECT_EQ(e.WClientUrl, "u");
        // Unedited, the line comes back with its bytes.
        const auto lines = BuildGameListLines({{list.Servers[0].Text, {&e}}}, {}, {}, {});
        // Converting the written line back to GBK must give the original bytes, so the field split
        // has to be reversible.
        EXPECT_EQ(common::Utf8ToGbk(lines[2]), "0=" + c.bytes);
    }
    // The same bytes in a patch line.
    const TGameList patch =
        LoadGameList({"[Upgrade]", common::GbkToUtf8("0=2|\xED\x95\x9C|f|m|u")}, kKey, common::TextEncoding::Gbk);
    // A patch line is split the same way, so the 3-byte sequence stays one directory field.
    ASSERT_EQ(patch.Patches.size(), 1u);
    EXPECT_EQ(common::Utf8ToGbk(patch.Patches[0].sDir), "\xED\x95\x9C");
}

// Caps are measured in GBK bytes: 25 two-byte characters (50 bytes) are cut to 40 bytes, and 60
// ASCII address characters are cut to 40.
TEST(GameList, TextsAreCutToTheirCapacityInGbk)
{
    const std::string longName(30, 'x');
    const std::string han = "汉"; // two bytes in GBK
    std::string name;
    for (int i = 0; i < 25; ++i)
        name += han; // 50 GBK bytes
    const TGameList list = LoadGameList({"[Server]", "1=G|T|" + name + "|" + longName + longName + "|1"}, kKey);
    const TServerItemRec& e = *list.Servers[1].Entry;
    EXPECT_EQ(common::Utf8ToGbk(e.Name).size(), 40u);
    EXPECT_EQ(e.Address.size(), 40u);
}

TEST(GameList, SetupKeys)
{
    // The value is split at the first "=" only, so the URL keeps "=b". A non-number refresh time
    // reads as 360 here, a nonzero switch counts as on, and a key with no "=" leaves its field
    // empty.
    const TGameList list = LoadGameList(
        {"[Setup]", "官方首页=http://a=b", "刷新速度=fast", "自动刷新=2", "刷新时强更=0", "unknown=1", "客户服务"},
        kKey);
    EXPECT_EQ(list.Settings.sGameHomeUrl, "http://a=b");
    EXPECT_EQ(list.Settings.nRefreshTime, 360);
    EXPECT_TRUE(list.Settings.boAutoRefresh);
    EXPECT_FALSE(list.Settings.boRefreshUpgrade);
    EXPECT_EQ(list.Settings.sGameCustomerServiceUrl, "");
    // A key missing from the file keeps its zero value.
    EXPECT_EQ(LoadGameList({"[Setup]"}, kKey).Settings.nRefreshTime, 0);
}

TEST(GameList, SetupSwitchesKeepTheLow32Bits)
{
    // The three switches read like the refresh time: 2^32 is off, 2^32 + 1 is on.
    struct Case {
        std::string value;
        bool on;
    };
    // 4294967296 is 2^32, whose low 32 bits are 0, so it is off; 2^32 + 1 leaves 1, so it is on.
    // -2^32 also leaves 0 and reads as off, and a non-number reads as off.
    for (const Case& c : {Case {"4294967296", false}, Case {"4294967297", true}, Case {"-4294967296", false},
                          Case {"1", true}, Case {"x", false}}) {
        const TGameList list =
            LoadGameList({"[Setup]", "自动刷新=" + c.value, "刷新时强更=" + c.value, "启动时热更=" + c.value}, kKey);
        EXPECT_EQ(list.Settings.boAutoRefresh, c.on) << c.value;
        EXPECT_EQ(list.Settings.boRefreshUpgrade, c.on) << c.value;
        EXPECT_EQ(list.Settings.boStartupUpgrade, c.on) << c.value;
    }
}

TEST(GameList, UpgradeLines)
{
    struct Case {
        std::string line;
        bool read;
        TUpdateInfo info;
    } cases[] = {
        {"0=2\tData\tdata.zip\tabc\thttp://h/data.zip", true, {2, "Data", "data.zip", "abc", "http://h/data.zip"}},
        {"0=1     \\     登录器.exe     6cb5     http://h/登录器.exe",
         true,
         {1, "\\", "登录器.exe", "6cb5", "http://h/登录器.exe"}},
        {"0=x|d|f|m|u", true, {0, "d", "f", "m", "u"}},
        // A bar after a blank starts an empty field.
        {"0=2 | d | f | m | u", false, {}},
        {"0=2\td\tf\tm", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const TGameList list = LoadGameList({"[Upgrade]", c.line}, kKey);
        ASSERT_EQ(list.Patches.size(), c.read ? 1u : 0u);
        if (c.read) {
            EXPECT_EQ(list.Patches[0], c.info);
        }
    }
    // A section header ends the patch lines.
    EXPECT_TRUE(LoadGameList({"[Upgrade]", "[Setup]", "0=2 d f m u"}, kKey).Patches.empty());
}

TEST(GameList, LinesAfterTheMarkerAreDeciphered)
{
    // Lines are encoded to GBK before DES enciphering, matching the bytes a file on disk would
    // hold.
    auto enc = [](const std::string& s) { return common::DesEncryptText(common::Utf8ToGbk(s), kKey); };
    const std::vector<std::string> lines {
        "[WClient]",
        "0=http://plain/",
        ";%%%%qlink~~~~", // the marker in lower case still counts
        enc("1=http://secret/"),
        enc("[Server]"),
        enc("1=组|标题|名|h|7000|0|u"),
        "@@not base64@@",
        enc("; comment"),
    };
    const TGameList list = LoadGameList(lines, kKey);
    // The plain row before the marker and the deciphered row after it both count. The line that is
    // not base64 and the enciphered comment add nothing.
    EXPECT_EQ(list.WClientRows, (std::vector<std::string> {"0=http://plain/", "1=http://secret/"}));
    EXPECT_EQ(Rows(list.Servers), (std::vector<std::string> {"G:组", "S:标题"}));
}

TEST(GameList, WriterLinesAndRoundTrip)
{
    TGameList source = LoadGameList(DefaultGameListLines(), kKey);
    source.Patches.push_back({2, "Data", "data.zip", "m5", "http://h/d.zip"});
    std::vector<TListGroup> groups;
    // Rebuilds the grouped form from the flat rows: each group row opens a new group and each
    // server joins the last one opened. This relies on the first row being a group.
    for (int i = 0; i < source.Servers.Count(); ++i) {
        if (!source.Servers[i].Entry)
            groups.push_back({source.Servers[i].Text, {}});
        else
            groups.back().Servers.push_back(source.Servers[i].Entry.get());
    }
    // A group without servers must not be written, as the loop at the end checks.
    groups.push_back({"empty group", {}});
    const auto lines = BuildGameListLines(groups, source.WClientRows, source.Settings, source.Patches);

    ASSERT_GE(lines.size(), 40u);
    EXPECT_EQ(lines[0], "[Server]");
    EXPECT_EQ(lines[1], kServerHeaderComment);
    EXPECT_EQ(lines[2], "0=电信服务器|热血岚岐7008|岚岐归来7008|127.0.0.1|7008|1|http://127.0.0.1:8800/WClientdat/");
    // Servers are numbered on from 0 across groups, so the fourth server is "3=".
    EXPECT_EQ(lines[5].substr(0, 2), "3=");
    EXPECT_EQ(lines[6], "");
    EXPECT_EQ(lines[7], "[WClient]");
    EXPECT_EQ(lines[10], "");
    EXPECT_EQ(lines[11], "[Setup]");
    EXPECT_EQ(lines[12], "官方首页=http://127.0.0.1");
    EXPECT_EQ(lines[15], "自动刷新=0");
    EXPECT_EQ(lines[17], "刷新速度=360");
    EXPECT_EQ(lines[23], "自动选择游戏区=分组标题|分区标题");
    EXPECT_EQ(lines[27], "");
    EXPECT_EQ(lines[28], "");
    EXPECT_EQ(lines[29], "[Upgrade]");
    EXPECT_EQ(lines[30], DefaultGameListLines()[33]);
    // Written comment lines lose the trailing blank that the default text has.
    EXPECT_EQ(lines[38], ";保存目录(更新登录器本身时目录名称使用\\斜杠)"); // without the trailing blank
    EXPECT_EQ(lines[42], "");
    EXPECT_EQ(lines[43], "");
    // Patches are written tab-separated, after the sample comment block.
    EXPECT_EQ(lines[44], "0=2\tData\tdata.zip\tm5\thttp://h/d.zip");
    EXPECT_EQ(lines.size(), 45u);
    for (const auto& l : lines)
        EXPECT_EQ(l.find("empty group"), std::string::npos);

    // Reading the written lines back must reproduce the same rows, entries, WClient rows, settings
    // and patches.
    const TGameList back = LoadGameList(lines, kKey);
    EXPECT_EQ(Rows(back.Servers), Rows(source.Servers));
    for (int i = 0; i < back.Servers.Count(); ++i)
        if (back.Servers[i].Entry) {
            EXPECT_EQ(*back.Servers[i].Entry, *source.Servers[i].Entry);
        }
    EXPECT_EQ(back.WClientRows, source.WClientRows);
    EXPECT_EQ(back.Settings, source.Settings);
    EXPECT_EQ(back.Patches, source.Patches);
}

TEST(GameList, SdkBackendText)
{
    TGameListSettings s;
    s.sGameHomeUrl = "h";
    s.nRefreshTime = 120;
    const std::string cipher = BuildSdkBackendText({"0=http://w/"}, s, {{1, "\\", "a.exe", "m", "u"}});
    // The result must hold only base64 characters.
    EXPECT_EQ(cipher.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    // The decoded text has CRLF line ends and only the WClient, Setup and Upgrade sections, with
    // the comment lines between the setup keys.
    EXPECT_EQ(
        DecodeSdkBackendText(cipher),
        "[WClient]\r\n0=http://w/\r\n[Setup]\r\n官方首页=h\r\n公告地址=\r\n客户服务=\r\n自动刷新=0\r\n;0不自动刷新 "
        "1自动刷新\r\n刷新速度=120\r\n;时间秒，参数不小于30\r\n刷新时强更=0\r\n;"
        "只在免杀模式下有效，登陆器自动刷新列表时强制更新登陆器配置文件\r\n启动时热更=0\r\n;"
        "免杀模式下登陆器打开后自动更新登陆器配置文件，非免杀模式下更新登陆器自身\r\n自动选择游戏区=\r\n["
        "Upgrade]\r\n0=1\t\\\ta.exe\tm\tu\r\n");
}

TEST(GameList, CryptToolRoundTrip)
{
    const std::vector<std::string> plain {"[Server]", "", "1=组|t|n|h|1", "; 注释"};
    const TListCryptResult enc = CryptGameListLines(plain, kKey);
    // Without a marker every line is enciphered, and Decrypted stays false.
    EXPECT_FALSE(enc.Decrypted);
    ASSERT_EQ(enc.Lines.size(), 4u);
    // Empty lines stay empty rather than being enciphered.
    EXPECT_EQ(enc.Lines[1], "");
    EXPECT_EQ(enc.Lines[0], common::RijndaelEncryptHex("[Server]", kKey));
    // Enciphered lines are upper-case hex.
    EXPECT_EQ(enc.Lines[2].find_first_not_of("0123456789ABCDEF"), std::string::npos);

    // Putting the marker first makes the tool decipher the lines after it.
    std::vector<std::string> withMarker {std::string(kListMarkerLine)};
    withMarker.insert(withMarker.end(), enc.Lines.begin(), enc.Lines.end());
    const TListCryptResult dec = CryptGameListLines(withMarker, kKey);
    EXPECT_TRUE(dec.Decrypted);
    EXPECT_EQ(dec.Lines, plain);

    // Lines before a marker are enciphered, those after it deciphered.
    const TListCryptResult mixed = CryptGameListLines({"a", ";%%%%QLINK~~~~", enc.Lines[0]}, kKey);
    EXPECT_TRUE(mixed.Decrypted);
    // The marker line itself is dropped from the output.
    EXPECT_EQ(mixed.Lines, (std::vector<std::string> {common::RijndaelEncryptHex("a", kKey), "[Server]"}));
}

TEST(GameList, CryptToolFiles)
{
    const fs::path dir = fixtures::FreshTempDir("game-list-crypt");
    const fs::path in = dir / "GameList.txt";
    ASSERT_TRUE(common::WriteTextLines(in, {"[Server]", "1=组|t|n|h|1"}, common::TextEncoding::Gbk));
    std::int64_t now = 1000;
    // Each call adds 7, so the time between the two readings of one run is 7, as the log lines
    // show.
    auto clock = [&] { return now += 7; };

    const TListCryptFileResult enc = CryptGameListFile(in, kKey, clock);
    ASSERT_TRUE(enc.Ok) << enc.Error;
    // The output file takes the input's name with "_加密" added; deciphering adds "_解密" to that.
    EXPECT_EQ(enc.OutPath, dir / "GameList_加密.txt");
    EXPECT_EQ(enc.LogLine, "2行 加密耗时: 7");
    EXPECT_EQ(enc.Message, kMsgListEncrypted);
    const auto encLines = common::ReadTextLines(enc.OutPath);
    ASSERT_TRUE(encLines);
    // Marker line plus the two enciphered lines.
    ASSERT_EQ(encLines->lines.size(), 3u);
    EXPECT_EQ(encLines->lines[0], kListMarkerLine);

    const TListCryptFileResult dec = CryptGameListFile(enc.OutPath, kKey, clock);
    ASSERT_TRUE(dec.Ok) << dec.Error;
    EXPECT_EQ(dec.OutPath, dir / "GameList_加密_解密.txt");
    EXPECT_EQ(dec.LogLine, "2行 解密耗时: 7");
    // The deciphered file must be byte-identical to the GBK input.
    EXPECT_EQ(ReadFile(dec.OutPath), ReadFile(in));

    EXPECT_FALSE(CryptGameListFile(dir / "missing.txt", kKey, clock).Ok);
    fs::remove_all(dir);
}

TEST(ServerEntries, ReleaseFreesOnlyWhatTheListHolds)
{
    TServerEntries entries;
    entries.AddGroup("g");
    TServerItemRec& a = entries.AddServer("a", std::make_unique<TServerItemRec>());
    TServerItemRec stranger;
    // A record not held by the list, or null, releases nothing and reports false.
    EXPECT_FALSE(entries.Release(&stranger));
    EXPECT_FALSE(entries.Release(nullptr));
    EXPECT_TRUE(entries.Release(&a));
    EXPECT_EQ(entries.Count(), 1);
    // Only the group row remains, found when asked for "G" although it was added as "g".
    EXPECT_TRUE(entries.HasRowText("G"));
}

TEST(GameList, MissingFileGetsTheDefaultText)
{
    const fs::path dir = fixtures::FreshTempDir("game-list-file");
    const fs::path file = dir / "GameList.txt";
    const auto created = LoadGameListFile(file, kKey);
    ASSERT_TRUE(created);
    EXPECT_EQ(created->Servers.Count(), 6);
    // The created file holds the default lines joined and encoded as GBK.
    EXPECT_EQ(ReadFile(file), common::JoinLines(DefaultGameListLines(), common::TextEncoding::Gbk));

    // An existing file is read as it is, a UTF-8 byte-order mark honoured.
    fixtures::WriteBytes(file, "\xEF\xBB\xBF[WClient]\r\n0=http://汉/\r\n");
    const auto read = LoadGameListFile(file, kKey);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->WClientRows, std::vector<std::string> {"0=http://汉/"});
    EXPECT_EQ(read->Servers.Count(), 0);

    std::string error;
    // A path under directories that do not exist fails.
    EXPECT_FALSE(LoadGameListFile(dir / "no" / "such" / "dir" / "x.txt", kKey, &error));
    fs::remove_all(dir);
}
