// Texts the suite writes in GBK read back as written, and UTF-8 files of Linux editors stay UTF-8.
#include <gtest/gtest.h>

#include "common/ini_file.h"
#include "common/paths.h"
#include "common/resource_lists.h"
#include "common/text_codec.h"
#include "common/text_lines.h"
#include "tests/fixtures/file_util.h"
#include "tests/fixtures/gb2312_texts.h"

#include <filesystem>
#include <random>

namespace common {
namespace {

namespace fs = std::filesystem;

// Every GB2312 character alone, and random pairs and triples of common ones.
std::vector<std::string> SampleTexts()
{
    // Each GB2312 character becomes its own text, then 3000 random texts of two and of three
    // common characters are added, seeded 9 and 10 so every run samples the same texts.
    std::vector<std::string> texts = fixtures::Gb2312Characters();
    for (std::size_t length : {2, 3}) {
        const auto runs = fixtures::RandomCommonTexts(3000, length, 7 + static_cast<unsigned>(length));
        texts.insert(texts.end(), runs.begin(), runs.end());
    }
    return texts;
}

TEST(Encoding, EveryGbkTextTheSuiteWritesReadsBackIdentical)
{
    const auto texts = SampleTexts();
    // The 6000 random texts alone cannot pass this, so the character list must hold more than 7000
    // entries.
    ASSERT_GT(texts.size(), 7000u + 6000u);
    std::vector<std::string> failures;
    for (const std::string& text : texts) {
        IniFile ini;
        // A fresh file is written in memory, serialized and parsed again: detection must choose
        // GBK and the value must read back as the same UTF-8 text.
        ini.WriteString("Setup", "ClientExtendFlag", text);
        const IniFile back = IniFile::FromBytes(ini.ToBytes());
        if (back.Encoding() != TextEncoding::Gbk || back.ReadString("Setup", "ClientExtendFlag", "") != text)
            failures.push_back("ini: " + text);

        const std::string line = "D:\\" + text + "\\Data\\Prguse.wzl";
        // The same text sits inside a path line, joined in GBK the way resource lists store it and
        // then decoded again.
        const TextLines lines = DecodeTextLines(JoinLines({line}, TextEncoding::Gbk));
        if (lines.encoding != TextEncoding::Gbk || lines.lines != std::vector<std::string> {line})
            failures.push_back("list: " + text);
    }
    // The streamed message is built only when the expectation fails, so failures.front() is never
    // reached on an empty vector.
    EXPECT_TRUE(failures.empty()) << failures.size() << " texts change, the first: " << failures.front();
}

TEST(Encoding, UnmarkedUtf8WithChineseStaysUtf8)
{
    const auto texts = fixtures::RandomCommonTexts(500, 1, 3);
    for (const std::string& text : texts) {
        // The file has no byte-order mark and LF endings; saving rewrites every line with CRLF,
        // the untouched Title included.
        const std::string bytes = "[Setup]\nTitle=" + text + "\n"; // as a Linux editor saves it
        IniFile ini = IniFile::FromBytes(bytes);
        ASSERT_EQ(ini.Encoding(), TextEncoding::Utf8) << text;
        EXPECT_EQ(ini.ReadString("Setup", "Title", ""), text);
        ini.WriteString("Setup", "Dir", "D:\\" + text);
        EXPECT_EQ(ini.ToBytes(), "[Setup]\r\nTitle=" + text + "\r\nDir=D:\\" + text + "\r\n");
    }
}

TEST(Encoding, ShortGbkTextsThatAreWellFormedUtf8)
{
    struct Case {
        std::string bytes;
        std::string text;
    };
    const Case cases[] = {
        {"[Setup]\r\nClientExtendFlag=\xD1\xAA\r\n", "[Setup]\r\nClientExtendFlag=血\r\n"},
        {"[Setup]\r\nClientExtendFlag=\xCF\xB7\xD4\xBA\r\n", "[Setup]\r\nClientExtendFlag=戏院\r\n"},
        {"D:\\\xD1\xAA\\Data\\Prguse.wzl\r\n", "D:\\血\\Data\\Prguse.wzl\r\n"},
        {"[Setup]\r\nGUIPassword=\xCF\xB7\r\n", "[Setup]\r\nGUIPassword=戏\r\n"},
        {"[Setup\r\nEnvirDataDir=\xD1\xAA\r\n", "[Setup\r\nEnvirDataDir=血\r\n"},
    };
    for (const auto& c : cases) {
        // Each byte string is also well-formed UTF-8, yet detection must choose GBK, and the
        // unclosed section header in the last case must not change that.
        EXPECT_EQ(DetectEncoding(c.bytes), TextEncoding::Gbk) << c.text;
        EXPECT_EQ(DecodeTextBytes(c.bytes), c.text);
    }
}

TEST(Encoding, GbkTextsThatOnceReadAsUtf8ComeBackAsWritten)
{
    for (const std::string text : {"蠓姜", "於時", "鍊愸暏朰", "閱沒"}) {
        IniFile ini;
        ini.WriteString("Setup", "ClientExtendFlag", text);
        // Both the INI round trip and the WzlList save and load must keep these texts unchanged.
        const IniFile back = IniFile::FromBytes(ini.ToBytes());
        EXPECT_EQ(back.Encoding(), TextEncoding::Gbk) << text;
        EXPECT_EQ(back.ReadString("Setup", "ClientExtendFlag", ""), text);

        const fs::path d = fixtures::FreshTempDir("enc-wzl-list");
        ResourceLists lists(d);
        lists.WzlFileList = {text};
        ASSERT_TRUE(lists.SaveResListFile(kResListWzl));
        // The list file must hold the GBK bytes of the text followed by a CRLF, not its UTF-8
        // form.
        EXPECT_EQ(ReadWholeFile(d / "WzlList.txt").value(), Utf8ToGbk(text) + "\r\n");
        ResourceLists again(d);
        ASSERT_TRUE(again.LoadResListFile(kResListWzl));
        EXPECT_EQ(again.WzlFileList, std::vector<std::string> {text});
        fs::remove_all(d);
    }
}

// Any bytes, valid GBK, valid UTF-8 or neither, read and saved through the INI file and the
// resource lists come back byte for byte: unedited, and copied into a new key or line.
TEST(Encoding, AnyBytesSurviveReadingAndSaving)
{
    // A fixed seed makes each failing byte string reproducible from the message.
    std::mt19937 random(44);
    for (int kind = 0; kind < 3; ++kind) {
        for (int i = 0; i < 400; ++i) {
            const std::string bytes = fixtures::RandomLineBytes(random, kind);
            const std::string file = "[Setup]\r\nK=" + bytes + "\r\n";
            IniFile ini = IniFile::FromBytes(file);
            const std::string value = ini.ReadString("Setup", "K", "");
            // Writing back the value just read must leave the file bytes unchanged.
            ini.WriteString("Setup", "K", value);
            ASSERT_EQ(ini.ToBytes(), file) << kind << ": " << bytes;
            ini.WriteString("Setup", "Copy", value);
            // A new key is appended after the last one with the original bytes, so the value must
            // decode and re-encode in the file's encoding without loss.
            ASSERT_EQ(ini.ToBytes(), file + "Copy=" + bytes + "\r\n") << kind << ": " << bytes;
            // The codec alone must keep the same property, using the encoding it detects for the
            // bytes.
            ASSERT_EQ(EncodeTextBytes(DecodeTextBytes(bytes), DetectEncoding(bytes)), bytes) << kind;
        }

        const fs::path d = fixtures::FreshTempDir("enc-any-lists");
        for (int i = 0; i < 40; ++i) {
            std::string wzl, jpk;
            for (int line = 0; line < 3; ++line) {
                wzl += fixtures::RandomLineBytes(random, kind) + "\r\n";
                // Each JpkList line is two random parts joined by a bar.
                jpk += fixtures::RandomLineBytes(random, kind) + "|" + fixtures::RandomLineBytes(random, kind) + "\r\n";
            }
            // The files are written directly, so loading meets the raw random bytes rather than
            // text that a save produced.
            ASSERT_TRUE(SaveFileAtomic(d / "WzlList.txt", wzl));
            ASSERT_TRUE(SaveFileAtomic(d / "JpkList.txt", jpk));
            ResourceLists lists(d);
            ASSERT_TRUE(lists.LoadAll());
            ASSERT_TRUE(lists.SaveAll());
            EXPECT_EQ(ReadWholeFile(d / "WzlList.txt").value(), wzl) << kind;
            // A repeated path collapses lines, so the saved JpkList would differ from what was
            // written; it is compared only when all three entries stayed, while WzlList is always
            // compared.
            if (lists.JpkPassList.Count() == 3) { // a path that came twice is one entry
                EXPECT_EQ(ReadWholeFile(d / "JpkList.txt").value(), jpk) << kind;
            }
        }
        fs::remove_all(d);
    }
}

} // namespace
} // namespace common
