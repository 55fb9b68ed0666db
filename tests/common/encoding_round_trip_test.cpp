// Texts the suite writes in GBK read back as written, and UTF-8 files of Linux editors stay UTF-8.
#include <gtest/gtest.h>

#include "common/ini_file.h"
#include "common/text_codec.h"
#include "common/text_lines.h"
#include "tests/fixtures/gb2312_texts.h"

namespace common {
namespace {

// Every GB2312 character alone, and random pairs and triples of common ones.
std::vector<std::string> SampleTexts()
{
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
    ASSERT_GT(texts.size(), 7000u + 6000u);
    std::vector<std::string> failures;
    for (const std::string& text : texts) {
        IniFile ini;
        ini.WriteString("Setup", "ClientExtendFlag", text);
        const IniFile back = IniFile::FromBytes(ini.ToBytes());
        if (back.Encoding() != TextEncoding::Gbk || back.ReadString("Setup", "ClientExtendFlag", "") != text)
            failures.push_back("ini: " + text);

        const std::string line = "D:\\" + text + "\\Data\\Prguse.wzl";
        const TextLines lines = DecodeTextLines(JoinLines({line}, TextEncoding::Gbk));
        if (lines.encoding != TextEncoding::Gbk || lines.lines != std::vector<std::string> {line})
            failures.push_back("list: " + text);
    }
    EXPECT_TRUE(failures.empty()) << failures.size() << " texts change, the first: " << failures.front();
}

TEST(Encoding, UnmarkedUtf8WithChineseStaysUtf8)
{
    const auto texts = fixtures::RandomCommonTexts(500, 1, 3);
    for (const std::string& text : texts) {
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
        EXPECT_EQ(DetectEncoding(c.bytes), TextEncoding::Gbk) << c.text;
        EXPECT_EQ(DecodeTextBytes(c.bytes), c.text);
    }
}

} // namespace
} // namespace common
