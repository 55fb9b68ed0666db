/*
 * Checks common's Base64 and zlib helpers with gtest. Base64 is tested on the RFC 4648 vectors in
 * both directions, on the line-broken form of Base64EncodeBytes, and on bad input that decodes to
 * empty with a false flag. Zlib is tested for a proper deflate header, a round trip at each tested
 * level, and failure on oversize, truncated, corrupt or empty input, with the InflateError checked
 * where it is set.
 */
#include "common/base64.h"
#include "common/zlib_util.h"

#include <gtest/gtest.h>

using namespace common;

TEST(Base64, Rfc4648Vectors)
{
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(Base64Encode(plain), encoded);
        bool ok = false;
        EXPECT_EQ(Base64Decode(encoded, &ok), plain);
        EXPECT_TRUE(ok) << encoded;
    }
}

TEST(Base64, PlatformFormBreaksLinesAt76WithCrLf)
{
    std::string bytes;
    for (int i = 0; i < 200; ++i)
        bytes += static_cast<char>(i);
    const std::string text = Base64EncodeBytes(bytes); // 268 characters: 76 + 76 + 76 + 40
    // 200 bytes make 67 groups of 4 characters, 268 in all, which is 76 + 76 + 76 + 40. That gives
    // three CRLF breaks and none after the last line, so the size is 274.
    ASSERT_EQ(text.size(), 268u + 3 * 2);
    EXPECT_EQ(text.substr(76, 2), "\r\n");
    EXPECT_EQ(text.substr(154, 2), "\r\n");
    // The second break sits at 154..155, so the third line runs 156..231 and its break begins at
    // 232.
    EXPECT_EQ(text.find("\r\n", 157), 232u);
    EXPECT_NE(text.substr(text.size() - 2), "\r\n");
    EXPECT_EQ(Base64DecodeBytes(text), bytes);
    // Exactly 57 bytes fill one line: no break at the end.
    EXPECT_EQ(Base64EncodeBytes(bytes.substr(0, 57)).size(), 76u);
}

TEST(Base64, BadInputDecodesToEmptyWithFlag)
{
    // The bad inputs include short padding, a lone character, a non-alphabet character, padding
    // mid-text, a misplaced "=", excess padding and a non-ASCII character. ok starts true so each
    // case shows that Decode writes false.
    for (const char* bad : {"Zg=", "Z", "Zm9v!", "Zg==Zg==", "Zm9=v", "=", "Zm9vY===", "é"}) {
        bool ok = true;
        EXPECT_EQ(Base64Decode(bad, &ok), "") << bad;
        EXPECT_FALSE(ok) << bad;
    }
    bool ok = false;
    EXPECT_EQ(Base64Decode("Zm9v\r\nYmFy\n", &ok), "foobar");
    EXPECT_TRUE(ok);
    EXPECT_EQ(Base64Decode("Zm8", &ok), "fo"); // padding may be left out
    EXPECT_TRUE(ok);
}

TEST(Zlib, CompressIsZlibFormatAndRoundTrips)
{
    std::string text;
    for (int i = 0; i < 5000; ++i)
        text += "line " + std::to_string(i % 97) + "\r\n";
    // Level -1 and 0, 2, 4, 9 are tried. Level 0 stores the data, so the stream is larger than the
    // input; the other levels must shrink this repetitive text below a quarter.
    for (int level : {-1, 0, 2, 4, 9}) {
        const std::string z = ZlibCompress(text, level);
        // Six bytes is the smallest possible stream: a two-byte header plus the four-byte Adler-32
        // trailer.
        ASSERT_GE(z.size(), 6u);
        EXPECT_EQ(static_cast<unsigned char>(z[0]) & 0x0F, 8) << "deflate method";
        // The two header bytes, read as one big-endian number, must be a multiple of 31, as the
        // zlib format requires.
        EXPECT_EQ(((static_cast<unsigned char>(z[0]) << 8) | static_cast<unsigned char>(z[1])) % 31, 0);
        const auto back = ZlibInflate(z, text.size());
        ASSERT_TRUE(back.has_value()) << level;
        EXPECT_EQ(*back, text);
        if (level == 0)
            EXPECT_GT(z.size(), text.size());
        else
            EXPECT_LT(z.size(), text.size() / 4);
    }
    // An empty input round-trips to empty; value_or("x") turns a failure into a visible mismatch.
    EXPECT_EQ(ZlibInflate(ZlibCompress("", 2), 0).value_or("x"), "");
    // Level 10 is out of range and throws std::invalid_argument.
    EXPECT_THROW(ZlibCompress("a", 10), std::invalid_argument);
}

TEST(Zlib, InflateFailsCleanly)
{
    std::string text(100000, 'q');
    const std::string z = ZlibCompress(text, 6);
    InflateError err {};
    // A limit one byte below the real size gives TooLarge.
    EXPECT_FALSE(ZlibInflate(z, text.size() - 1, 0, &err).has_value());
    EXPECT_EQ(err, InflateError::TooLarge);
    // Dropping 5 bytes removes the 4-byte trailer and cuts into the deflate data, so the stream
    // ends early and reports Truncated.
    EXPECT_FALSE(ZlibInflate(z.substr(0, z.size() - 5), text.size(), 0, &err).has_value());
    EXPECT_EQ(err, InflateError::Truncated);
    EXPECT_FALSE(ZlibInflate("", 10, 0, &err).has_value());
    std::string bad = z;
    bad[bad.size() - 1] ^= 0x55; // Adler-32
    EXPECT_FALSE(ZlibInflate(bad, text.size(), 0, &err).has_value());
    EXPECT_EQ(err, InflateError::Corrupt);
    // Plain text with no valid zlib header is reported as Corrupt.
    EXPECT_FALSE(ZlibInflate("not a zlib stream", 1000, 0, &err).has_value());
    EXPECT_EQ(err, InflateError::Corrupt);
    // A small hint grows; bytes after the stream are ignored.
    const auto ok = ZlibInflate(z + "trailing", text.size(), 16, &err);
    ASSERT_TRUE(ok.has_value());
    EXPECT_EQ(*ok, text);
    EXPECT_EQ(err, InflateError::None);
}
