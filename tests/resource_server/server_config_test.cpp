/*
 * Exercises LoadServerConfig and SaveServerConfig against a Config.ini in a fresh temporary folder
 * for each test. Each test writes the file, loads it into a TServerConfig, and checks the fields
 * and the returned warnings; the save tests then reload the file to check the round trip. The
 * warning for the default password comes last, after any warnings about rejected values. Saving
 * must keep the file's other lines, keep its encoding and leave it readable by the owner only.
 */
#include "resource_server/server_config.h"

#include "common/paths.h"
#include "common/text_codec.h"
#include "tests/fixtures/file_util.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;
using namespace microdepot;

namespace {

// SetUp gives each test its own folder and TearDown removes it, so no test sees a file left by
// another.
struct ServerConfigTest : ::testing::Test {
    fs::path dir;
    fs::path file;
    void SetUp() override
    {
        dir = fixtures::FreshTempDir("md-config");
        file = dir / "Config.ini";
    }
    void TearDown() override { fs::remove_all(dir); }
    // Encodes the UTF-8 literal as GBK before writing, so tests that use Write read a GBK file.
    void Write(const std::string& utf8) { fixtures::WriteBytes(file, common::Utf8ToGbk(utf8)); }
};

// Matches substrings rather than whole warnings, so a test only needs a piece of the warning text;
// an empty list gives false.
bool Mentions(const std::vector<std::string>& warnings, const std::string& text)
{
    for (const auto& w : warnings)
        if (w.find(text) != std::string::npos)
            return true;
    return false;
}

} // namespace

TEST_F(ServerConfigTest, MissingFileKeepsDefaultsAndWarnsOfTheDefaultPassword)
{
    TServerConfig c;
    // With no file the loader keeps the defaults of a fresh TServerConfig and, as checked below,
    // does not create the file.
    auto warnings = LoadServerConfig(file, c);
    EXPECT_EQ(c.Title, "岚岐微端");
    EXPECT_EQ(c.Port, 8800);
    EXPECT_EQ(c.Count, 1);
    EXPECT_EQ(c.MaxBandwidth, 100);
    EXPECT_EQ(c.SearchDir, "");
    EXPECT_EQ(c.WClientDir, "Resources");
    EXPECT_EQ(c.WClientPass, "Pl7Tq_v2318");
    // One warning only, because the password is still the default.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], kDefaultPasswordWarning);
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(ServerConfigTest, ReadsTheSevenKeys)
{
    // The lowercase section and key names must still be read. The C literal gives SearchDir the
    // value D:\Game followed by two backslashes, which the loader strips to D:\Game.
    Write("[setup]\r\ntitle=微端一号\r\nPort=9000\r\nCount=3\r\nMaxBandwidth=20\r\n"
          "SearchDir=D:\\Game\\\\\r\nWClientDir=Res\r\nWClientPass=秘密\r\n");
    TServerConfig c;
    auto warnings = LoadServerConfig(file, c);
    // No warnings, because the password is no longer the default.
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(c.Title, "微端一号");
    EXPECT_EQ(c.Port, 9000);
    EXPECT_EQ(c.Count, 3);
    EXPECT_EQ(c.MaxBandwidth, 20);
    EXPECT_EQ(c.SearchDir, "D:\\Game");
    EXPECT_EQ(c.WClientDir, "Res");
    EXPECT_EQ(c.WClientPass, "秘密");
}

TEST_F(ServerConfigTest, NumbersOutOfRangeKeepTheValueHeld)
{
    // A rejected value keeps the default and adds one warning that names the line; an accepted
    // value is taken silently. Count is cut so the last port stays within 65535: with Port=65530
    // and Count=10, Count becomes 6, since 65530 + 6 - 1 = 65535.
    struct Case {
        const char* lines;
        uint16_t port, count, bandwidth;
        const char* warning; // part of the one warning besides the password's, or ""
    } cases[] = {
        {"Port=70000", 8800, 1, 100, "Port=70000"},
        {"Port=0", 8800, 1, 100, "Port=0"},
        {"Port=abc", 8800, 1, 100, "Port=abc"},
        {"Port=65535", 65535, 1, 100, ""},
        {"Port=1\r\nCount=20", 1, 20, 100, ""},
        {"Count=0", 8800, 1, 100, "Count=0"},
        {"Count=-2", 8800, 1, 100, "Count=-2"},
        {"Port=65530\r\nCount=10", 65530, 6, 100, "Count 改为 6"},
        {"Port=65535\r\nCount=1", 65535, 1, 100, ""},
        {"MaxBandwidth=0", 8800, 1, 100, "MaxBandwidth=0"},
        {"MaxBandwidth=65536", 8800, 1, 100, "MaxBandwidth=65536"},
        {"MaxBandwidth=500", 8800, 1, 500, ""},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.lines);
        Write(std::string("[Setup]\r\n") + k.lines + "\r\n");
        TServerConfig c;
        auto warnings = LoadServerConfig(file, c);
        EXPECT_EQ(c.Port, k.port);
        EXPECT_EQ(c.Count, k.count);
        EXPECT_EQ(c.MaxBandwidth, k.bandwidth);
        // Two warnings when a value was rejected, otherwise only the password warning.
        ASSERT_EQ(warnings.size(), *k.warning ? 2u : 1u);
        if (*k.warning) {
            EXPECT_TRUE(Mentions(warnings, k.warning)) << warnings[0];
        }
        // The password warning is always the last entry.
        EXPECT_EQ(warnings.back(), kDefaultPasswordWarning);
    }
}

TEST_F(ServerConfigTest, SaveWritesTheKeysKeepsOtherLinesAndIsPrivate)
{
    // The comment, the other section and the unknown key Extra must survive the save, and Port
    // must be rewritten in place. The substring check leaves open where the other saved keys
    // appear.
    Write("; operator notes\r\n[Other]\r\nA=1\r\n[Setup]\r\nPort=1\r\nExtra=keep\r\n");
    TServerConfig c;
    c.Port = 8801;
    c.Count = 2;
    c.SearchDir = "/srv/game";
    c.WClientPass = "新密码";
    ASSERT_TRUE(SaveServerConfig(file, c));
    std::string bytes = common::GbkToUtf8(common::ReadWholeFile(file).value());
    EXPECT_NE(bytes.find("; operator notes\r\n[Other]\r\nA=1\r\n[Setup]\r\nPort=8801\r\nExtra=keep\r\n"),
              std::string::npos)
        << bytes;
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    // The saved file must carry owner read and write permission only.
    EXPECT_EQ(st.st_mode & 0777, 0600);

    TServerConfig back;
    // An empty warning list on reload also confirms that the new password was stored.
    EXPECT_TRUE(LoadServerConfig(file, back).empty());
    EXPECT_EQ(back.Port, 8801);
    EXPECT_EQ(back.Count, 2);
    EXPECT_EQ(back.MaxBandwidth, 100);
    EXPECT_EQ(back.SearchDir, "/srv/game");
    EXPECT_EQ(back.WClientDir, "Resources");
    EXPECT_EQ(back.WClientPass, "新密码");
    EXPECT_EQ(back.Title, "岚岐微端");
}

// A UTF-8 file without a byte order mark and a GBK file must each be saved back in their own
// encoding, with the comment and line order intact.
TEST_F(ServerConfigTest, UtfEightAndGbkFilesRoundTripInTheirOwnEncoding)
{
    struct Case {
        const char* name;
        common::TextEncoding encoding;
    } cases[] = {{"UTF-8 without a mark", common::TextEncoding::Utf8}, {"GBK", common::TextEncoding::Gbk}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const std::string original = "; 运营备注\r\n[Setup]\r\nTitle=热血微端\r\nPort=8801\r\nWClientPass=旧密码\r\n";
        fixtures::WriteBytes(file, common::EncodeText(original, k.encoding));
        TServerConfig c;
        EXPECT_TRUE(LoadServerConfig(file, c).empty());
        EXPECT_EQ(c.Title, "热血微端");
        EXPECT_EQ(c.WClientPass, "旧密码");
        c.WClientPass = "新密码";
        ASSERT_TRUE(SaveServerConfig(file, c));
        const std::string bytes = common::ReadWholeFile(file).value();
        // The saved bytes must be detected as the encoding the file was written in.
        EXPECT_EQ(common::DetectEncoding(bytes), k.encoding);
        const std::string text = common::DecodeText(bytes, k.encoding);
        EXPECT_NE(text.find("; 运营备注\r\n[Setup]\r\nTitle=热血微端\r\nPort=8801\r\nWClientPass=新密码\r\n"),
                  std::string::npos)
            << text;
        TServerConfig back;
        LoadServerConfig(file, back);
        EXPECT_EQ(back.Title, "热血微端");
        EXPECT_EQ(back.WClientPass, "新密码");
    }
}
