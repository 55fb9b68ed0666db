#include "common/token_split.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace common;

namespace {

enum class Member { SplitToken, SplitTokenSkipEmpty, UiForgeSkipEmpty, CutToken };

std::string RunMember(Member m, const std::string& source, std::string& token, const char* dividers)
{
    switch (m) {
    case Member::SplitToken: return SplitToken(source, token, dividers);
    case Member::SplitTokenSkipEmpty: return SplitTokenSkipEmpty(source, token, dividers);
    case Member::UiForgeSkipEmpty:
        return SplitTokenSkipEmpty(source, token, dividers, kUiForgeSplitTokenLimit, Charset::Gbk);
    case Member::CutToken: return CutToken(source, token, dividers);
    }
    return {};
}

struct SplitCase {
    Member member;
    std::string source;
    const char* dividers;
    std::string token;
    std::string rest;
};

} // namespace

TEST(TokenSplit, MembersTable)
{
    const std::vector<SplitCase> cases = {
        // A leading non-blank divider gives an empty token with SplitToken only.
        {Member::SplitToken, ",a,b", ",", "", "a,b"},
        {Member::SplitTokenSkipEmpty, ",,a,b", ",", "a", "b"},
        {Member::CutToken, ",,a,b", ",", "a", "b"},
        {Member::UiForgeSkipEmpty, ",,a,b", ",", "a", "b"},
        // TAB and blank dividers in leading position are skipped by SplitToken too.
        {Member::SplitToken, "  a b", " ", "a", "b"},
        {Member::SplitToken, "\t a,b", "\t ,", "a", "b"},
        // ...but a blank that is not a divider is part of the token.
        {Member::SplitToken, " a,b", ",", " a", "b"},
        // Only one divider is consumed after the token.
        {Member::SplitToken, "a,,b", ",", "a", ",b"},
        {Member::SplitTokenSkipEmpty, "a,,b", ",", "a", ",b"},
        // No divider at all: the whole text, nothing left.
        {Member::SplitToken, "abc", ",", "abc", ""},
        {Member::SplitToken, "abc,", ",", "abc", ""},
        // Only dividers, and empty input: both empty with every member.
        {Member::SplitToken, "  \t ", " \t", "", ""},
        {Member::SplitTokenSkipEmpty, ",,,", ",", "", ""},
        {Member::UiForgeSkipEmpty, ",,,", ",", "", ""},
        {Member::CutToken, ";;", ";", "", ""},
        {Member::SplitToken, "", ",", "", ""},
        {Member::CutToken, "", ",", "", ""},
        // Several divider bytes, and bytes above 0x7F compared by value.
        {Member::SplitTokenSkipEmpty, "|\xB5\xC7|x", "|", "\xB5\xC7", "x"},
        {Member::SplitToken, "a/b\\c", "/\\", "a", "b\\c"},
    };
    for (const SplitCase& c : cases) {
        std::string token = "stale";
        const std::string rest = RunMember(c.member, c.source, token, c.dividers);
        EXPECT_EQ(token, c.token) << "source '" << c.source << "' member " << int(c.member);
        EXPECT_EQ(rest, c.rest) << "source '" << c.source << "' member " << int(c.member);
    }
}

TEST(TokenSplit, NulInsideTokenEndsIt)
{
    std::string token;
    const std::string source("ab\0cd,ef", 8);
    EXPECT_EQ(SplitToken(source, token, ","), "ef");
    EXPECT_EQ(token, "ab");
}

TEST(TokenSplit, InputLimitsAtLMinusOneAndL)
{
    struct LimitCase {
        Member member;
        std::size_t limit;
    };
    const LimitCase cases[] = {
        {Member::SplitToken, 204799},
        {Member::SplitTokenSkipEmpty, 204799},
        {Member::UiForgeSkipEmpty, 153599},
        {Member::CutToken, 32766},
    };
    for (const LimitCase& c : cases) {
        // L - 1 bytes: split as usual.
        std::string below(c.limit - 1, 'x');
        below[2] = ',';
        std::string token;
        std::string rest = RunMember(c.member, below, token, ",");
        EXPECT_EQ(token, "xx") << int(c.member);
        EXPECT_EQ(rest.size(), c.limit - 4) << int(c.member);
        // L bytes and more: both empty.
        for (std::size_t size : {c.limit, c.limit + 1}) {
            std::string at(size, 'x');
            at[2] = ',';
            token = "stale";
            rest = RunMember(c.member, at, token, ",");
            EXPECT_EQ(token, "") << int(c.member) << " size " << size;
            EXPECT_EQ(rest, "") << int(c.member) << " size " << size;
        }
    }
}

TEST(TokenSplit, LimitCountsTheGbkBytesOfAUtf8Text)
{
    // "中" is three bytes in UTF-8 and two in GBK: the text below is far over the limit in UTF-8
    // bytes but one byte short of it in GBK bytes, so it is split.
    std::string text = "ab,";
    for (int i = 0; i < 50000; ++i)
        text += "中";
    text.append(kSplitTokenLimit - 1 - (3 + 2 * 50000), 'x');
    ASSERT_GE(text.size(), kSplitTokenLimit);
    std::string token;
    EXPECT_EQ(SplitToken(text, token, ",").size(), text.size() - 3);
    EXPECT_EQ(token, "ab");
    EXPECT_EQ(SplitTokenSkipEmptyView(text, ",").token, "ab");
    // One more byte reaches the limit.
    text += 'x';
    token = "stale";
    EXPECT_EQ(SplitToken(text, token, ","), "");
    EXPECT_EQ(token, "");
    EXPECT_TRUE(SplitTokenSkipEmptyView(text, ",").token.empty());
    // GBK texts of the designer are measured as they are ("\xC4\xE3" would be one shorter two-byte
    // character if it were taken for UTF-8).
    std::string gbk = "ab,";
    while (gbk.size() + 2 <= kUiForgeSplitTokenLimit)
        gbk += "\xC4\xE3";
    gbk.resize(kUiForgeSplitTokenLimit, 'x');
    EXPECT_TRUE(SplitTokenSkipEmptyView(gbk, ",", kUiForgeSplitTokenLimit, Charset::Gbk).token.empty());
    gbk.pop_back();
    EXPECT_EQ(SplitTokenSkipEmptyView(gbk, ",", kUiForgeSplitTokenLimit, Charset::Gbk).token, "ab");
}

TEST(TokenSplit, SameStringAsSourceAndToken)
{
    std::string s = "first,second";
    const std::string rest = SplitToken(s, s, ",");
    EXPECT_EQ(s, "first");
    EXPECT_EQ(rest, "second");
}

TEST(TokenSplit, ViewLoopWalksAllTokens)
{
    const DividerSet dividers(", ");
    std::string_view rest = "a, b,,c d";
    std::vector<std::string> tokens;
    while (!rest.empty()) {
        const TokenCut cut = SplitTokenSkipEmptyView(rest, dividers);
        tokens.emplace_back(cut.token);
        rest = cut.rest;
    }
    EXPECT_EQ(tokens, (std::vector<std::string> {"a", "b", "c", "d"}));
}

TEST(ExtractBetween, Table)
{
    struct Case {
        std::string source, left, right;
        bool nested;
        std::string inner, rest;
    };
    const std::vector<Case> cases = {
        {"x#abc!def", "#", "!", false, "abc", "def"},
        {"x#abc", "#", "!", false, "", "#abc"},
        {"#abc!", "#", "!", false, "abc", ""},
        {"#!", "#", "!", false, "", ""},
        {"", "#", "!", false, "", ""},
        // No left marker: both empty.
        {"abc!def", "#", "!", false, "", ""},
        // A one-character text equal to the left marker keeps it as the rest.
        {"#", "#", "!", false, "", "#"},
        // Only the first character of a longer right marker is skipped.
        {"[a]]b", "[", "]]", false, "a", "]b"},
        {"<<in>>tail", "<<", ">>", false, "in", ">tail"},
        // First right marker after the first left marker wins without nesting.
        {"x<a<b>c>d", "<", ">", false, "a<b", "c>d"},
        {"x<a<b>c>d", "<", ">", true, "a<b>c", "d"},
        {"<a<b<c>>>d", "<", ">", true, "a<b<c>>", "d"},
        {"<a><b>", "<", ">", true, "a", "<b>"},
        // An unclosed inner pair falls back to the first right marker.
        {"x<a<b>c", "<", ">", true, "a<b", "c"},
        // Empty markers are never found.
        {"abc", "", "!", false, "", ""},
        {"#abc", "#", "", false, "", "#abc"},
    };
    for (const Case& c : cases) {
        std::string inner = "stale";
        const std::string rest = c.nested ? ExtractBetweenGbk(c.source, c.left, c.right, inner, true)
                                          : ExtractBetween(c.source, c.left, c.right, inner);
        EXPECT_EQ(inner, c.inner) << c.source << " nested " << c.nested;
        EXPECT_EQ(rest, c.rest) << c.source << " nested " << c.nested;
    }
}

TEST(ExtractBetween, GbkMarkerNeverMatchesInsideADoubleByteCharacter)
{
    // 0xB1 0x7B is one character whose second byte is "{".
    const std::string source = "a\xB1{b{in}c";
    std::string inner;
    EXPECT_EQ(ExtractBetweenGbk(source, "{", "}", inner, false), "c");
    EXPECT_EQ(inner, "in");
    // A byte search would have cut there.
    EXPECT_EQ(std::string(ExtractBetweenView(source, "{", "}").inner), "b{in");
}

TEST(ExtractBetween, SkipsTheWholeFirstCharacterOfAMultiByteRightMarker)
{
    std::string inner;
    EXPECT_EQ(ExtractBetween("【值】后", "【", "】", inner), "后");
    EXPECT_EQ(inner, "值");
    EXPECT_EQ(ExtractBetweenGbk("\xA1\xBE"
                                "v"
                                "\xA1\xBF"
                                "z",
                                "\xA1\xBE", "\xA1\xBF", inner, false),
              "z");
    EXPECT_EQ(inner, "v");
}

TEST(UrlFileName, Table)
{
    const std::pair<std::string, std::string> cases[] = {
        {"http://host:80/files/version.dat?t=1", "version.dat"},
        {"http://host/a/b/folder/", "folder"},
        {"C:\\game\\data\\Prguse.wzl", "Prguse.wzl"},
        {"mixed/sep\\name.txt", "name.txt"},
        {"plain.exe", "plain.exe"},
        {"name?x=1", "name"},
        {"", ""},
    };
    for (const auto& [url, name] : cases)
        EXPECT_EQ(UrlFileName(url), name) << url;
}
