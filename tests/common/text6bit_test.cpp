/*
 * Tests the six-bit text codec. Each source byte is substituted, and every three resulting bytes
 * are packed into four characters, each a 6-bit value added to '<'. A tail of one or two bytes
 * gives two or three characters. The tests cover round trips, output length and range, packing
 * worked by hand, buffer limits, the maximum source length, and rejection of characters below '<'.
 * The last test checks that DecodeSymbolText maps each member of a look-alike group back to its
 * plain symbol.
 */
#include "common/client_text_keys.h"
#include "common/symbol_text.h"
#include "common/text6bit.h"
#include "common/text_codec.h"

#include <gtest/gtest.h>

using namespace common;

namespace {

// 101 is odd, so i * 101 + 1 runs through all 256 byte values in every 256 positions. The 1136
// bytes used below cover each value, zero included, several times.
std::string AllBytes(std::size_t n)
{
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>((i * 101 + 1) & 0xFF);
    return s;
}

// The output is prefilled with 0x7F and has one extra byte, so the test can confirm that a
// terminator was written right after the n decoded bytes.
std::string Decode(std::string_view text, std::size_t capacity)
{
    std::string out(capacity + 1, '\x7F');
    const std::size_t n = Decode6BitBuffer(text.data(), text.size(), out.data(), capacity);
    EXPECT_EQ(out[n], '\0');
    return out.substr(0, n);
}

} // namespace

TEST(Text6Bit, RoundTripTable)
{
    const std::string cases[] = {
        "",
        "a",
        "ab",
        "abc",
        "abcd",
        "Hello, world!",
        "登录器",
        "€5 英雄合击",
        "tab\tand \"quotes\" / slash",
        "😀 outside GBK",
        "ends in high byte \xFF",
        AllBytes(1136),
    };
    for (const std::string& text : cases) {
        const std::string enc = EncodeText6Bit(text);
        // The length (4n + 2) / 3 gives 1 byte -> 2 chars, 2 -> 3, 3 -> 4 and 4 -> 6.
        EXPECT_EQ(enc.size(), (4 * text.size() + 2) / 3) << text;
        for (char c : enc) {
            // Each character is '<' plus a value from 0 to 63, so it stays between '<' and '{'.
            EXPECT_GE(c, '<');
            EXPECT_LE(c, '{');
        }
        EXPECT_EQ(enc.find('/'), std::string::npos);
        EXPECT_EQ(Decode(enc, 1 << 20), text);
        if (text.find('\0') == std::string::npos && text != AllBytes(1136)) {
            EXPECT_EQ(DecodeText6Bit(enc), text);
        }
    }
    // The GBK variant returns the decoded bytes as GBK rather than UTF-8.
    EXPECT_EQ(DecodeText6BitGbk(EncodeText6Bit("登录器")), Utf8ToGbk("登录器"));
}

TEST(Text6Bit, PackingByHand)
{
    // s = T[x] ^ K1 ^ K2 ^ w with w = ((W >> 8) + W) & 0xFF.
    const int w = ((k6BitW >> 8) + k6BitW) & 0xFF;
    auto sub = [&](unsigned char x) { return k6BitTable[x] ^ k6BitK1 ^ k6BitK2 ^ w; };
    const int s1 = sub('A'), s2 = sub('B'), s3 = sub('C');
    // The three substituted bytes form 24 bits, split high bits first into four 6-bit values.
    std::string expect = {static_cast<char>('<' + (s1 >> 2)), static_cast<char>('<' + (((s1 & 3) << 4) | (s2 >> 4))),
                          static_cast<char>('<' + (((s2 & 15) << 2) | (s3 >> 6))), static_cast<char>('<' + (s3 & 63))};
    EXPECT_EQ(EncodeText6Bit("ABC"), expect);
    // A lone byte leaves its low 2 bits at the top of a second character, and two bytes leave the
    // low 4 bits of the second byte at the top of a third.
    EXPECT_EQ(EncodeText6Bit("A"), expect.substr(0, 1) + static_cast<char>('<' + ((s1 & 3) << 4)));
    EXPECT_EQ(EncodeText6Bit("AB"), expect.substr(0, 2) + static_cast<char>('<' + ((s2 & 15) << 2)));
}

TEST(Text6Bit, BufferCapacities)
{
    const std::string src = "abcdefg";
    char out[16];
    std::fill(std::begin(out), std::end(out), 'x');
    // Room for 5 characters: three bytes (4 chars) and nothing that would need 6.
    EXPECT_EQ(Encode6BitBuffer(src.data(), src.size(), out, 5), 4u);
    EXPECT_EQ(out[4], '\0');
    EXPECT_EQ(std::string(out, 4), EncodeText6Bit("abc"));
    EXPECT_EQ(Encode6BitBuffer(src.data(), src.size(), out, 7), 7u); // five bytes -> 7 chars
    EXPECT_EQ(std::string(out, 7), EncodeText6Bit("abcde"));
    // One byte already needs 2 characters, so nothing fits and only the terminator is written.
    EXPECT_EQ(Encode6BitBuffer(src.data(), src.size(), out, 1), 0u);
    EXPECT_EQ(out[0], '\0');
    // Decoding stops at the capacity.
    EXPECT_EQ(Decode(EncodeText6Bit("abcdefg"), 4), "abcd");
}

TEST(Text6Bit, LongTextIsCutAt196608Bytes)
{
    // The 'y' marks the last byte that is kept, so the decoded text shows that the cut falls right
    // after it.
    std::string text(k6BitMaxSourceBytes + 5, 'z');
    text[k6BitMaxSourceBytes - 1] = 'y';
    const std::string enc = EncodeText6Bit(text);
    EXPECT_EQ(enc.size(), k6BitTextCapacity);
    EXPECT_EQ(DecodeText6Bit(enc), text.substr(0, k6BitMaxSourceBytes));
}

TEST(Text6Bit, DecodeRejectsCharactersBelowBaseAnywhere)
{
    const std::string enc = EncodeText6Bit("some text");
    for (std::size_t pos : {std::size_t {0}, enc.size() / 2, enc.size()}) {
        // Each of these is below '<', and one of them anywhere, even at the very end, makes the
        // whole decode empty.
        for (char bad : {' ', ';', '/', '\t'}) {
            std::string t = enc;
            t.insert(t.begin() + static_cast<std::ptrdiff_t>(pos), bad);
            EXPECT_EQ(DecodeText6Bit(t), "") << pos << bad;
        }
    }
    // Characters above '{' count with their low 6 bits; bits left over are dropped.
    std::string high = enc;
    // '|' is '<' + 64, so its low 6 bits give 0, the same value as '<'.
    for (char& c : high)
        if (c == '<')
            c = '|';
    EXPECT_EQ(DecodeText6Bit(high), "some text");
    // One more character adds only 6 bits, less than a byte, so it is dropped.
    EXPECT_EQ(DecodeText6Bit(enc + "<"), "some text");
    EXPECT_EQ(DecodeText6Bit(""), "");
}

TEST(SymbolText, GroupsDecodeToTheirSymbols)
{
    const std::u16string ascii = u"{\"list\":[1,2],\"url\":\"http://x.y/z\"}";
    EXPECT_EQ(DecodeSymbolText(ascii), ascii);
    const std::u16string expected = u"0123456789\",[]abcdefghijklmnopqrstuvwxyz.:/";
    ASSERT_EQ(kLookAlikeGroups.size(), expected.size());
    // Each group has four members. A string made of the same member of every group must decode to
    // the plain symbols in group order.
    for (std::size_t member = 0; member < 4; ++member) {
        std::u16string disguised;
        for (const auto& g : kLookAlikeGroups)
            disguised += g.chars[member];
        EXPECT_EQ(DecodeSymbolText(disguised), expected) << member;
    }
    // Characters of no group stay as they are.
    EXPECT_EQ(DecodeSymbolText(u"登录\uFF10x"), u"登录0x");
}
