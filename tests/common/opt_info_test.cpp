/*
 * Tests the Opt.txt parameter file, which holds compact JSON converted to GBK, enciphered with
 * DES-ECB, Base64-encoded and ended by CRLF. WriteOptJson and EncodeOptText produce that form.
 * LoadOptInfo fills a TOptInfoRec and reports an OptStatus with error text, while ReadOptJson and
 * DecodeOptText give back JSON in member order. The cases cover a round trip with Chinese text,
 * the nesting limit, missing keys and broken files, padding written by other DES tools, and a
 * wrong key.
 */
#include "common/atomic_file.h"
#include "common/base64.h"
#include "common/des_ecb.h"
#include "common/json_depth.h"
#include "common/opt_info.h"
#include "common/paths.h"
#include "common/text_codec.h"
#include "tests/fixtures/file_util.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;
using namespace common;
using Json = nlohmann::ordered_json;

namespace {

// The file form built independently: GBK JSON, DES-ECB under the key text, Base64 in lines of 76.
std::string OptFileOf(std::string_view utf8Json)
{
    // The enciphered body is Base64-encoded as a whole and followed by a single CRLF; the
    // long-name case below relies on the encoder wrapping a long body over several lines.
    return Base64EncodeBytes(DesEcbEncrypt(Utf8ToGbk(utf8Json), "roundtabkeyqz")) + "\r\n";
}

} // namespace

TEST(OptInfo, RoundTripWithAChineseGameNameKeepsMemberOrder)
{
    fs::path d = fixtures::FreshTempDir("opt-round");
    Json j = Json::parse(R"({"uid":7,"channel":3,"extension":-5,"gamelsturl":"http://l/x","signkey":"k",
        "gamename":"热血岚岐","cpgameid":"1001","sdkAppid":"app","sdkAppkey":"key","sdkChannel":"ch",
        "modlist":"http://m/1","modlistPlanB":"http://m/2",
        "extraParams":{"gameid":"g","agentid":"a","modules":[true,false,true,false,false]},"zzz":1})");
    ASSERT_TRUE(WriteOptJson(d / "Opt.txt", j));
    struct stat st {};
    ASSERT_EQ(stat((d / "Opt.txt").c_str(), &st), 0);
    // The saved file is private to its owner, mode 0600.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // One line, and the plain text is the compact GBK JSON in member order.
    std::string file = *ReadWholeFile(d / "Opt.txt");
    // A short document gives one line, so the only CRLF ends the file.
    ASSERT_EQ(file.find("\r\n"), file.size() - 2);
    std::string plain = DesEcbDecrypt(Base64Decode(file), "roundtabkeyqz");
    EXPECT_EQ(GbkToUtf8(plain), j.dump());
    EXPECT_NE(plain.find("\xC8\xC8\xD1\xAA"), std::string::npos); // 热血 in GBK

    TOptInfoRec rec;
    OptResult r = LoadOptInfo(d / "Opt.txt", rec);
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(rec.nUID, 7);
    EXPECT_EQ(rec.nChannel, 3);
    EXPECT_EQ(rec.nExtension, -5);
    EXPECT_EQ(rec.sGameUrl, "http://l/x");
    EXPECT_EQ(rec.sSignKey, "k");
    EXPECT_EQ(rec.sGameName, "热血岚岐");
    EXPECT_EQ(rec.sCpGameId, "1001");
    EXPECT_EQ(rec.sdkAppid, "app");
    EXPECT_EQ(rec.sdkAppkey, "key");
    EXPECT_EQ(rec.sdkChannel, "ch");
    EXPECT_EQ(rec.sModlist, "http://m/1");
    EXPECT_EQ(rec.sModlist2, "http://m/2");
    // extraParams comes back as compact JSON text, not as separate fields.
    EXPECT_EQ(rec.extraParams, R"({"gameid":"g","agentid":"a","modules":[true,false,true,false,false]})");

    OptJson back = ReadOptJson(d / "Opt.txt");
    ASSERT_TRUE(back);
    // Because ordered_json keeps insertion order, the first key is uid and the last is zzz, even
    // though zzz is no field of the record.
    EXPECT_EQ(back.json, j);
    EXPECT_EQ(back.json.begin().key(), "uid");
    EXPECT_EQ((--back.json.end()).key(), "zzz");
    fs::remove_all(d);
}

TEST(OptInfo, DeeplyNestedParametersAreRefusedBeforeTheyReachTheParser)
{
    // {"a":{"a":...{}}} with `levels` objects inside "extraParams".
    auto nested = [](std::size_t levels) {
        std::string s;
        for (std::size_t i = 0; i < levels; ++i)
            s += R"({"a":)";
        s += "{}";
        return s + std::string(levels, '}');
    };
    fs::path d = fixtures::FreshTempDir("opt-deep");
    TOptInfoRec rec;
    // 20000 levels lie far beyond kMaxJsonDepth, so the load is refused as Invalid and the error
    // carries the depth message.
    ASSERT_TRUE(SaveFileAtomic(d / "Opt.txt", OptFileOf(R"({"extraParams":)" + nested(20000) + "}")));
    OptResult r = LoadOptInfo(d / "Opt.txt", rec);
    EXPECT_EQ(r.status, OptStatus::Invalid);
    EXPECT_NE(r.error.find("层次过深"), std::string::npos) << r.error;

    // At the limit (the document, "extraParams" and 98 levels in it) it loads; brackets inside
    // strings do not count.
    const std::string atLimit = R"({"gamename":"[[{{\"[[","extraParams":)" + nested(kMaxJsonDepth - 2) + "}";
    ASSERT_TRUE(SaveFileAtomic(d / "Opt.txt", OptFileOf(atLimit)));
    r = LoadOptInfo(d / "Opt.txt", rec);
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(rec.sGameName, "[[{{\"[[");
    EXPECT_EQ(rec.extraParams, nested(kMaxJsonDepth - 2));
    // One bracket more than the limit is refused.
    EXPECT_FALSE(JsonDepthWithin(std::string(kMaxJsonDepth + 1, '[')));
    fs::remove_all(d);
}

TEST(OptInfo, MissingKeysBrokenLinesAndBadFiles)
{
    fs::path d = fixtures::FreshTempDir("opt-cases");
    TOptInfoRec rec;
    // A sentinel that shows which failures leave the record untouched.
    rec.nUID = 99;

    // Missing file: False, record untouched.
    OptResult r = LoadOptInfo(d / "Opt.txt", rec);
    EXPECT_EQ(r.status, OptStatus::Missing);
    EXPECT_EQ(rec.nUID, 99);

    // Zero lines: False and the record cleared.
    ASSERT_TRUE(SaveFileAtomic(d / "Opt.txt", ""));
    r = LoadOptInfo(d / "Opt.txt", rec);
    EXPECT_EQ(r.status, OptStatus::NoLines);
    // An empty file resets the record to its default value.
    EXPECT_EQ(rec, TOptInfoRec {});

    // Missing keys give 0, empty texts and "{}"; Base64 broken over several lines is joined.
    ASSERT_TRUE(SaveFileAtomic(
        d / "Opt.txt",
        OptFileOf(R"({"gamename":"这是一个相当长的游戏名称用来让密文超过七十六个字符的一行","uid":"12"})")));
    // The CRLF is neither first nor only at the end, so the Base64 body spans several lines that
    // the loader must join.
    ASSERT_GT(ReadWholeFile(d / "Opt.txt")->find("\r\n"), 0u);
    ASSERT_LT(ReadWholeFile(d / "Opt.txt")->find("\r\n"), ReadWholeFile(d / "Opt.txt")->size() - 2);
    r = LoadOptInfo(d / "Opt.txt", rec);
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(rec.sGameName, "这是一个相当长的游戏名称用来让密文超过七十六个字符的一行");
    // uid stored as the string "12" still loads as the number 12.
    EXPECT_EQ(rec.nUID, 12);
    EXPECT_EQ(rec.nChannel, 0);
    EXPECT_EQ(rec.sModlist, "");
    EXPECT_EQ(rec.extraParams, "{}");

    // Errors are answered, not thrown.
    struct Bad {
        std::string file;
    };
    // The bad files are: not JSON, an array, extraParams not an object, text that is not Base64,
    // and 7 bytes that are not a whole 8-byte DES block.
    const Bad bad[] = {
        {OptFileOf("not json")},
        {OptFileOf("[1,2]")},
        {OptFileOf(R"({"extraParams":"x"})")},
        {"@@@not base64@@@\r\n"},
        {Base64Encode("1234567") + "\r\n"}, // not whole DES blocks
    };
    for (const Bad& b : bad) {
        ASSERT_TRUE(SaveFileAtomic(d / "Opt.txt", b.file));
        r = LoadOptInfo(d / "Opt.txt", rec);
        EXPECT_EQ(r.status, OptStatus::Invalid) << b.file;
        EXPECT_FALSE(r.error.empty()) << b.file;
    }
    fs::remove_all(d);
}

// Files from other DES tools may be zero-padded or not padded at all; this suite writes PKCS#5.
TEST(OptInfo, PaddingOfOtherToolsAndOfThisSuite)
{
    const std::string key8("roundtab", 8);
    // Enciphers without any padding, so the text must fill whole blocks; {"uid":12345678} is 16
    // bytes.
    auto rawFile = [&](std::string plain) {
        std::string cipher(plain.size(), '\0');
        DesEcbTransform(true, key8.data(), plain.data(), cipher.data(), plain.size());
        return Base64Encode(cipher) + "\r\n";
    };
    struct Case {
        const char* what;
        std::string file;
        std::string plain; // what the body deciphers to
        OptStatus status;
        int32_t uid;
    };
    const Case cases[] = {
        {"PKCS#5, as this suite writes", EncodeOptText(Json::parse(R"({"uid":1})")) + "\r\n", R"({"uid":1})",
         OptStatus::Loaded, 1},
        {"zero-padded by another tool", "mzML9/3Mv4hDL7tFttXPuw==\r\n", R"({"uid":1})", OptStatus::Loaded, 1},
        {"unpadded at a block boundary", rawFile(R"({"uid":12345678})"), R"({"uid":12345678})", OptStatus::Loaded,
         12345678},
        {"a text ending in bytes 1..8, written by this suite", OptFileOf("{\"uid\":3}\x02\x01"), "{\"uid\":3}\x02\x01",
         OptStatus::Invalid, 0},
    };
    fs::path d = fixtures::FreshTempDir("opt-padding");
    for (const Case& c : cases) {
        // Each body deciphers to the text shown, with PKCS#5 or zero padding removed and the
        // unpadded body left whole.
        EXPECT_EQ(DesEcbDecrypt(Base64Decode(c.file), kDefaultSdkParamKey), c.plain) << c.what;
        ASSERT_TRUE(SaveFileAtomic(d / "Opt.txt", c.file));
        TOptInfoRec rec;
        OptResult r = LoadOptInfo(d / "Opt.txt", rec);
        EXPECT_EQ(r.status, c.status) << c.what << ": " << r.error;
        // A refused file leaves uid at 0.
        EXPECT_EQ(rec.nUID, c.uid) << c.what;
    }
    fs::remove_all(d);
}

// Each of 64 other keys is refused as Invalid with one fixed message, so nothing deciphered under
// a wrong key is passed on.
TEST(OptInfo, AnotherKeySaysTheTextDoesNotDecipher)
{
    const auto json = Json::parse(R"({"gamename":"热血传奇","uid":12,"modules":[true,false]})");
    for (int k = 0; k < 64; ++k) {
        const OptJson r = DecodeOptText(EncodeOptText(json, "other key " + std::to_string(k)));
        EXPECT_EQ(r.status, OptStatus::Invalid) << k;
        // The deciphered bytes never reach the user's text.
        EXPECT_EQ(r.error, "参数文本无法解密（密钥不符或文件已损坏）") << k;
    }
}
