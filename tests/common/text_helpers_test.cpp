/*
 * Pins down, case by case, how the common text helpers parse numbers, split paths, fold case,
 * search, format byte sizes and render raw bytes, and how TSysRunTick turns counter readings into
 * milliseconds. Most tests run a table of inputs and expected outputs through one helper and print
 * the input on failure, so a changed rule shows up as the exact case that moved. The tick tests
 * replace the counter with a function that reads a global, so the conversion can be checked with
 * chosen numbers.
 */
#include "common/ascii_case.h"
#include "common/sys_run_tick.h"
#include "common/text_helpers.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <string>
#include <vector>

using namespace common;

TEST(TextHelpers, HexTextToInt)
{
    const std::pair<std::string, std::int32_t> cases[] = {
        {"fF", 255},
        {"g1", 1},
        {"00", 0},
        {"7f", 127},
        {"A", 10},
        {"", 0},
        // Eight digits fill 32 bits; a ninth wraps its shift around.
        {"FFFFFFFF", -1},
        {"1000000001", 17},
        // One digit per character, not per byte.
        {"é1", 1},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(HexTextToInt(text), value) << text;
}

TEST(TextHelpers, TextToInt64Def)
{
    struct Case {
        std::string text;
        std::int64_t value;
    };
    // The default 7 comes back for any text that is not a bare signed decimal: a leading or
    // trailing blank, a lone or doubled sign, a hex prefix, or a value one past the int64 maximum.
    const std::vector<Case> cases = {
        {" 12", 7},
        {"12x", 7},
        {"-12", -12},
        {"+12", 12},
        {"", 7},
        {"x", 7},
        {"+", 7},
        {"-", 7},
        {"+-1", 7},
        {"12 ", 7},
        {"0", 0},
        {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
        {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
        {"9223372036854775808", 7},
        {"0x10", 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextToInt64Def(c.text, 7), c.value) << "'" << c.text << "'";
}

TEST(TextHelpers, TextToInt64DefLow32KeepsTheLowBits)
{
    // 4294967297 is 2^32 + 1, so its low 32 bits leave 1; 2147483648 is 2^31, whose low 32 bits
    // read as the int32 minimum.
    EXPECT_EQ(TextToInt64DefLow32("4294967297", 7), 1);
    EXPECT_EQ(TextToInt64DefLow32("2147483648", 7), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(TextToInt64DefLow32("-3", 7), -3);
    EXPECT_EQ(TextToInt64DefLow32("0", 7), 0);
    EXPECT_EQ(TextToInt64DefLow32("abc", 7), 7);
}

TEST(TextHelpers, ExtractFileTitle)
{
    // The title drops everything up to the last "\\", "/" or drive colon and everything from the
    // first dot after it, so ".hidden" and "folder\\" give an empty title.
    const std::pair<std::string, std::string> cases[] = {
        {"a.txt", "a"},
        {"a.txt.txt", "a"},
        {"Data\\Prguse.wzl", "Prguse"},
        {"/srv/data/Objects2.wzx", "Objects2"},
        {"C:name.wil", "name"},
        {"noext", "noext"},
        {"dir.d/noext", "noext"},
        {".hidden", ""},
        {"folder\\", ""},
    };
    for (const auto& [path, title] : cases)
        EXPECT_EQ(ExtractFileTitle(path), title) << path;
    // 0x95 0x5C is one GBK character: its "\" is not a separator.
    EXPECT_EQ(ExtractFileTitle("Data\\\x95\x5C.wil", Charset::Gbk), "\x95\x5C");
    // Read as UTF-8, the 0x5C byte is a separator and leaves only ".wil", whose title is empty.
    EXPECT_EQ(ExtractFileTitle("Data\\\x95\x5C.wil", Charset::Utf8), "");
}

TEST(TextHelpers, RemoveAllText)
{
    // Matching ignores case and removal runs left to right without overlap, so "aaaa" minus "aa"
    // is empty; an empty pattern leaves the text unchanged.
    EXPECT_EQ(RemoveAllText("a<B>b<b>c", "<b>"), "abc");
    EXPECT_EQ(RemoveAllText("aaaa", "aa"), "");
    EXPECT_EQ(RemoveAllText("abc", ""), "abc");
    // Full-width and Greek letters fold to their capitals: "ａ" (A3E1) matches "Ａ" (A3C1).
    EXPECT_EQ(RemoveAllText("x\xA3\xE1y", "\xA3\xC1"), "xy");
    EXPECT_EQ(RemoveAllText("\xA6\xC1\xA6\xA1", "\xA6\xA1"), "");
    // "Z" as the second byte of a double-byte character is not a match.
    EXPECT_EQ(RemoveAllText("\xB1Zz", "z"), "\xB1Z");
}

TEST(TextHelpers, SameLeadingText)
{
    // The first n characters are compared without case; n of zero or less gives false, and so does
    // an n longer than either text.
    EXPECT_TRUE(SameLeadingText("DButton1", "dbutton2", 7));
    EXPECT_FALSE(SameLeadingText("DButton1", "dbutton2", 8));
    EXPECT_FALSE(SameLeadingText("ab", "ab", 0));
    EXPECT_FALSE(SameLeadingText("ab", "ab", -1));
    EXPECT_FALSE(SameLeadingText("ab", "abc", 3));
    EXPECT_TRUE(SameLeadingText("abc", "ABC", 3));
}

TEST(TextHelpers, ReplaceCharFillMemLesserGreater)
{
    EXPECT_EQ(ReplaceChar("a\\b\\", '\\', '/'), "a/b/");
    EXPECT_EQ(ReplaceChar("", 'a', 'b'), "");
    std::array<std::uint8_t, 6> buf {1, 2, 3, 4, 5, 6};
    // FillMem writes exactly count bytes from the pointer, so the first and last elements must
    // keep their values.
    FillMem(buf.data() + 1, 4, 0xAB);
    EXPECT_EQ(buf, (std::array<std::uint8_t, 6> {1, 0xAB, 0xAB, 0xAB, 0xAB, 6}));
    EXPECT_EQ(LesserOf(-3, 2), -3);
    EXPECT_EQ(GreaterOf(-3, 2), 2);
}

TEST(TextHelpers, PosText)
{
    // The pattern comes first and the result is one-based, with 0 for no match or an empty
    // pattern: "\\DATA\\" starts at byte 8 of the path.
    EXPECT_EQ(PosText("\\data\\", "D:\\Game\\DATA\\x.wzl"), 8u);
    EXPECT_EQ(PosText("abc", "xxABC"), 3u);
    EXPECT_EQ(PosText("zz", "abc"), 0u);
    EXPECT_EQ(PosText("", "abc"), 0u);
    // Non-ASCII letters fold too; the answer is a byte position in the text.
    EXPECT_EQ(PosText("ä", "xÄy"), 2u);
    // The two three-byte characters before it take bytes 1 to 6, so the match starts at byte 7.
    EXPECT_EQ(PosText("\\数据\\", "游戏\\数据\\x"), 7u);
    EXPECT_EQ(PosText("привет", "ПРИВЕТ"), 1u);
}

// A peer's first bytes in a status line: nothing in them may break the line, hide or reorder what
// follows, or make it long.
TEST(TextHelpers, PrintableHead)
{
    // Each case gives the bytes, the most characters to keep and the expected line; CR and LF each
    // become one blank, and the result ends with "…" when characters are dropped.
    const struct {
        std::string bytes;
        std::size_t max;
        std::string shown;
    } cases[] {
        {"<html>", 40, "<html>"},
        {"<!DOCTYPE html>\r\n<html>", 40, "<!DOCTYPE html>  <html>"},
        {"版本信息", 2, "版本…"},
        {"ab\x01\x7F", 40, "ab\\x01\\x7F"},
        {"\xC1\x81\xFFz", 40, "\\xC1\\x81\\xFFz"}, // not UTF-8: each byte told
        {"\xE4\xBD", 40, "\\xE4\\xBD"}, // a character cut off at the end
        {"a\u202Eb\u200Bc", 40, "a\\xE2\\x80\\xAEb\\xE2\\x80\\x8Bc"}, // direction and invisible marks
        {std::string(100, 'x'), 3, "xxx…"},
        {"", 40, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PrintableHead(c.bytes, c.max), c.shown) << c.bytes;
}

TEST(AsciiCase, OnlyAsciiLettersFold)
{
    // "@" and "`", "[" and "{" sit next to the letters; GBK bytes 0xC1/0xE1 differ by 32 as well.
    EXPECT_TRUE(EqualsNoCase("Data\\Prguse.WZL", "data\\PRGUSE.wzl"));
    EXPECT_FALSE(EqualsNoCase("@[", "`{"));
    EXPECT_FALSE(EqualsNoCase("\xC1", "\xE1"));
    EXPECT_FALSE(EqualsNoCase("abc", "abcd"));
    EXPECT_EQ(ToUpperAscii("a\xE1z_@"), "A\xE1Z_@");
    EXPECT_EQ(ToLowerAscii("A\xC1Z[`"), "a\xC1z[`");

    EXPECT_TRUE(StartsWithNoCase("HTTPS://x", "https"));
    EXPECT_FALSE(StartsWithNoCase("http", "https"));
    // Unlike PosText, the text comes first and the result is a zero-based offset or npos:
    // "\\DATA\\" starts at offset 9 here, and an empty pattern is found at 0.
    EXPECT_EQ(FindNoCase("E:\\Client\\DATA\\x", "\\data\\"), 9u);
    EXPECT_EQ(FindNoCase("abc", ""), 0u);
    EXPECT_EQ(FindNoCase("ab", "abc"), std::string_view::npos);
    EXPECT_EQ(FindNoCase("aab", "AB"), 1u);
}

TEST(TextHelpers, FormatByteSize)
{
    // Below 1024 the count is printed as is; from there each factor of 1024 moves up one unit, up
    // to TB, with two decimals, so 1048575 rounds to "1024.00 KB" and not to "1.00 MB".
    const std::pair<std::int64_t, std::string> cases[] = {
        {0, "0 bytes"},
        {1023, "1023 bytes"},
        {-5, "-5 bytes"},
        {1024, "1.00 KB"},
        {1536, "1.50 KB"},
        {1048575, "1024.00 KB"},
        {1048576, "1.00 MB"},
        {1073741824, "1.00 GB"},
        {1099511627775, "1024.00 GB"},
        {1099511627776, "1.00 TB"},
        // Exact halves of a hundredth round up, as the display format does, not to even.
        {1152, "1.13 KB"},
        {1664, "1.63 KB"},
        {1048570, "1023.99 KB"},
        {1048571, "1024.00 KB"},
        {1179648, "1.13 MB"},
        {1207959552, "1.13 GB"},
        {1236950581248, "1.13 TB"},
        {std::numeric_limits<std::int64_t>::max(), "8388608.00 TB"},
    };
    for (const auto& [size, text] : cases)
        EXPECT_EQ(FormatByteSize(size), text) << size;
    // ByteSizeStyle::B changes only the unit word below 1 KB.
    EXPECT_EQ(FormatByteSize(1023, ByteSizeStyle::B), "1023 B");
    EXPECT_EQ(FormatByteSize(2048, ByteSizeStyle::B), "2.00 KB");
}

namespace {
std::int64_t g_counter = 0;
// Hands TSysRunTick whatever g_counter holds, so each step sets the reading before it calls the
// tick.
std::int64_t ReadFakeCounter()
{
    return g_counter;
}
} // namespace

TEST(SysRunTick, MillisecondsOnTheCountersTimeBaseRoundedHalfToEven)
{
    g_counter = 5000;
    // The result is the latest reading, kept in FT2, times 1000 divided by FCC, not the time since
    // FT1: 5000 gives 2500, and 1, 3 and 5 give halves that round to 0, 2 and 2.
    TSysRunTick tick(PerformanceCounter {2000, &ReadFakeCounter});
    EXPECT_EQ(tick.FCC, 2000);
    EXPECT_EQ(tick.FT1, 5000);
    const std::pair<std::int64_t, std::int64_t> cases[] = {
        {5000, 2500}, {1, 0} /* 0.5 -> 0 */, {3, 2} /* 1.5 -> 2 */, {5, 2} /* 2.5 -> 2 */, {7, 4}, {0, 0},
    };
    for (const auto& [counter, ms] : cases) {
        g_counter = counter;
        EXPECT_EQ(tick.GetSysRunTick(), ms) << counter;
        EXPECT_EQ(tick.FT2, counter);
    }
}

TEST(SysRunTick, SystemClockAdvances)
{
    TSysRunTick tick;
    const std::int64_t a = tick.GetSysRunTick();
    // b is read after a, from the object that GSysRunTick() returns, and the test expects it to be
    // no smaller than a.
    const std::int64_t b = GSysRunTick().GetSysRunTick();
    EXPECT_GT(tick.FCC, 0);
    EXPECT_GE(b, a);
}
