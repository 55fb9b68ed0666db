/*
 * Tests that TModinfo reads a mod-info JSON document into top-level, customData and first-module
 * values, whether the bytes arrive as UTF-8, as GBK or with characters swapped for look-alike
 * members of common::kLookAlikeGroups. ExpectDocumentValues is the shared check for everything
 * kDocument must yield, and it runs after plain, disguised and failed loads alike. Several tests
 * load kDocument first and then feed bad input, relying on a refused load leaving the earlier
 * values in place. The exception is a well-formed document without modules: it still takes its
 * top-level values but keeps the old sub-modules.
 */
#include "launcher/configurator/modinfo.h"

#include "common/block_ciphers.h"
#include "common/cipher_keys.h"
#include "common/client_text_keys.h"
#include "common/text_codec.h"

#include <gtest/gtest.h>

using namespace launchsmith;

namespace {

// The second module "m2" carries platformId 999 so the tests can show that only the first module's
// sub-modules are read. gameType "lq3" and npOpenStatus 2 are chosen to give GameType 2 and NeedNP
// false.
const std::string kDocument = R"({
  "resURL_pc": "http://res/pc", "resURL": "http://res", "resVer": "1.0.7", "refer": "r", "urlsuffix": ".x",
  "currVersion": 12, "reviewVersion": 11, "runtime": 1700000000123, "gameType": "lq3",
  "customData": {"isEncrypt": 1, "npOpenStatus": 2, "newEngineVersion": true, "npConfigName": "np.cfg"},
  "modData": [
    {"id": "m1", "name": "岚岐", "logo_mini": {"url": "http://logo"}, "srvlist": "http://list", "operid": 9,
     "winURL": "w", "noticeURL": "n", "homeURL": "h", "helpURL": "p", "UpgradeSetting": "",
     "UpgradeEnvir": "env", "pcStatus": 1, "pcCocosStatus": 0, "pcDefaultType": "pc",
     "subMod": [{"id": "s1", "name": "a", "srvlist": "l1", "operid": 1, "platformId": 101},
                {"id": "s2", "name": "b", "srvlist": "l2", "operid": 2, "platformId": 102}]},
    {"id": "m2", "subMod": [{"platformId": 999}]}
  ]})";

// The document in look-alike characters: every character with a group becomes the group's member.
std::string Disguise(const std::string& utf8, std::size_t member)
{
    // Builds the result as UTF-16 code units, so each character is matched against a group's
    // symbol as one unit rather than as UTF-8 bytes.
    std::u16string out;
    const std::string le = common::Utf8ToUtf16Le(utf8);
    // Steps two bytes per code unit; the i + 1 guard drops a trailing odd byte instead of reading
    // past the end.
    for (std::size_t i = 0; i + 1 < le.size(); i += 2) {
        char16_t c =
            static_cast<char16_t>(static_cast<unsigned char>(le[i]) | (static_cast<unsigned char>(le[i + 1]) << 8));
        // Each group is compared against the current c, which may already have been replaced by an
        // earlier group. member must be a valid index into every group's chars.
        for (const auto& g : common::kLookAlikeGroups)
            if (g.symbol == c)
                c = g.chars[member];
        out += c;
    }
    std::string bytes;
    // Writes the low byte first to rebuild the little-endian layout that Utf16LeToUtf8 reads.
    for (char16_t c : out) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return common::Utf16LeToUtf8(bytes);
}

void ExpectDocumentValues(const TModinfo& m)
{
    EXPECT_EQ(m.ResVer(), "1.0.7");
    EXPECT_EQ(m.ResURLPc(), "http://res/pc");
    EXPECT_EQ(m.CurrVersion(), 12);
    EXPECT_EQ(m.ReviewVersion(), 11);
    // 1700000000123 is beyond the 32-bit range, so this only passes if Runtime keeps a wider
    // integer.
    EXPECT_EQ(m.Runtime(), 1700000000123);
    EXPECT_EQ(m.GameType(), 2);
    EXPECT_TRUE(m.IsEncrypt());
    EXPECT_FALSE(m.NeedNP()); // 2 is not 1
    EXPECT_TRUE(m.NewEngine());
    EXPECT_EQ(m.NameNpConifg(), "np.cfg");
    EXPECT_EQ(m.Name(), "岚岐");
    EXPECT_EQ(m.LogoUrl(), "http://logo");
    EXPECT_EQ(m.ServerLstUrl(), "http://list");
    // operid comes from the first module, not from its sub-modules.
    EXPECT_EQ(m.Module().operid, 9);
    EXPECT_TRUE(m.PcStatus());
    EXPECT_FALSE(m.PcCocosStatus());
    EXPECT_EQ(m.UpgradeEnvir(), "env");
    // Only the first module's sub-modules.
    ASSERT_EQ(m.SubModCount(), 2);
    // GetItem is zero-based: index 1 is "s2", and index 2 equals the count, so it yields nullptr
    // just as a negative index does.
    EXPECT_EQ(m.GetItem(1)->platformId, 102);
    EXPECT_EQ(m.GetItem(2), nullptr);
    EXPECT_EQ(m.GetItem(-1), nullptr);
    // FindItem looks sub-modules up by platformId, so 999 from the second module is not found.
    EXPECT_TRUE(m.FindItem(101));
    EXPECT_FALSE(m.FindItem(999));
}

} // namespace

TEST(Modinfo, EmptyAfterCreation)
{
    TModinfo m;
    EXPECT_EQ(m.Runtime(), 0);
    // 1 is also what any unrecognised gameType string gives, as the GameTypes test shows.
    EXPECT_EQ(m.GameType(), 1);
    EXPECT_EQ(m.SubModCount(), 0);
    EXPECT_FALSE(m.IsEncrypt());
}

TEST(Modinfo, ReadsTheDocumentAndItsLookAlikeForm)
{
    TModinfo plain;
    ASSERT_TRUE(plain.InitModinfo(kDocument));
    ExpectDocumentValues(plain);
    // Loading again replaces the sub-modules instead of adding to them.
    ASSERT_TRUE(plain.InitModinfo(kDocument));
    EXPECT_EQ(plain.SubModCount(), 2);

    for (std::size_t member = 0; member < 4; ++member) {
        SCOPED_TRACE(member);
        const std::string disguised = Disguise(kDocument, member);
        // Guards against a disguise that changes nothing, which would let the look-alike check
        // pass trivially.
        ASSERT_NE(disguised, kDocument);
        TModinfo m;
        ASSERT_TRUE(m.InitModinfo(disguised));
        ExpectDocumentValues(m);
    }
}

TEST(Modinfo, FailuresKeepOrTakeWhatTheyShould)
{
    TModinfo m;
    ASSERT_TRUE(m.InitModinfo(kDocument));
    // Covers empty, blank, non-JSON, a top-level array and a truncated object; each must return
    // false and leave every value from kDocument intact.
    for (const char* bad : {"", "   ", "not json", "[1,2]", "{\"resVer\": "}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(m.InitModinfo(bad));
        ExpectDocumentValues(m);
    }
    // No modules: false, but the top-level values are taken.
    EXPECT_FALSE(m.InitModinfo(R"({"resVer": "2.0", "modData": []})"));
    EXPECT_EQ(m.ResVer(), "2.0");
    // Runtime is absent from the new document and falls back to 0, while the sub-modules keep the
    // two from kDocument.
    EXPECT_EQ(m.Runtime(), 0);
    EXPECT_EQ(m.SubModCount(), 2);
}

TEST(Modinfo, GameTypes)
{
    // Matching is case-sensitive: "LQ3" and "lq25d" fall back to 1, as does the empty string.
    const std::pair<const char*, int> cases[] = {{"xxgame", 5}, {"lq25D", 4}, {"lq3", 2},
                                                 {"LQ3", 1},    {"lq25d", 1}, {"", 1}};
    for (const auto& [type, expected] : cases) {
        TModinfo m;
        // The result is ignored because a document without modData returns false even though
        // gameType is still read.
        m.InitModinfo(std::string(R"({"gameType": ")") + type + "\"}");
        EXPECT_EQ(m.GameType(), expected) << type;
    }
}

TEST(Modinfo, UpgradeSettingsAreDeciphered)
{
    // Builds the field as InitModinfo expects it: the text is converted to GBK and then enciphered
    // with Cast256EncryptText under kDefaultListMarkerKey. UpgradeSettings must hand back the
    // original UTF-8 text.
    const std::string secret =
        common::Cast256EncryptText(common::Utf8ToGbk("[Setup]\r\n官方首页=h"), common::kDefaultListMarkerKey);
    TModinfo m;
    ASSERT_TRUE(m.InitModinfo(R"({"modData": [{"UpgradeSetting": ")" + secret + "\"}]}"));
    EXPECT_EQ(m.UpgradeSettings(), "[Setup]\r\n官方首页=h");
}

TEST(Modinfo, TheReadingDoesNotDependOnWhichCharactersTheDocumentHolds)
{
    // Fetched bytes as they came: UTF-8 (any Chinese text), GBK, or the look-alike form.
    // "一十" and "沙省" in GBK are also well-formed UTF-8 (two-byte sequences).
    for (const char* name : {"电信一区", "热血模块", "岚岐网通二区", "ｗ", "一十", "沙省"}) {
        SCOPED_TRACE(name);
        const std::string utf8 = std::string(R"({"resVer":"3","modData":[{"name":")") + name + R"("}]})";
        const std::string gbk = common::Utf8ToGbk(utf8);
        // The same document as raw UTF-8 and as GBK must yield the same UTF-8 name.
        for (const std::string& bytes : {utf8, gbk}) {
            TModinfo m;
            ASSERT_TRUE(m.InitModinfo(bytes));
            EXPECT_EQ(m.Name(), name);
            EXPECT_EQ(m.ResVer(), "3");
        }
        // The look-alike form reads its characters back to their plain ones.
        TModinfo m;
        // Only ResVer is checked for the disguised form.
        ASSERT_TRUE(m.InitModinfo(Disguise(utf8, 2)));
        EXPECT_EQ(m.ResVer(), "3");
    }
}

TEST(Modinfo, ADocumentNestedTooDeepIsRefusedWithoutHarm)
{
    TModinfo m;
    ASSERT_TRUE(m.InitModinfo(kDocument));
    // Both depths must be refused without crashing, and kDocument's values must survive.
    for (std::size_t depth : {40000u, 100000u}) {
        SCOPED_TRACE(depth);
        const std::string deep = R"({"a":)" + std::string(depth, '[') + std::string(depth, ']') + R"(,"b":1})";
        EXPECT_FALSE(m.InitModinfo(deep));
        ExpectDocumentValues(m);
    }
    // Nesting within the limit is read as before.
    const std::string nested =
        R"({"resVer":"4","x":)" + std::string(90, '[') + std::string(90, ']') + R"(,"modData":[{"name":"n"}]})";
    EXPECT_TRUE(m.InitModinfo(nested));
    EXPECT_EQ(m.ResVer(), "4");
}
