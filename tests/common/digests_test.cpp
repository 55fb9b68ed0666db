/*
 * Checks the MD5 and SHA-1 helpers against fixed expected hex digests. It also checks that MD5 fed
 * in pieces through a context matches the one-shot result, and checks the range and failure rules
 * of BufferMD5Hex and FileMD5Hex, including the upper-case output of the file form.
 */
#include "common/ascii_case.h"
#include "common/digests.h"
#include "tests/fixtures/file_util.h"

#include <gtest/gtest.h>

using namespace common;

TEST(Digests, KnownAnswers)
{
    EXPECT_EQ(MD5DigestToHex(MD5OfString("abc")), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(MD5DigestToHex(MD5OfString("")), "d41d8cd98f00b204e9800998ecf8427e");
    // BytesToHex with false must give lower-case hex here, the same case as the MD5 strings above.
    const Sha1Digest sha = Sha1OfBytes("abc");
    EXPECT_EQ(BytesToHex(sha.data(), sha.size(), false), "a9993e364706816aba3e25717850c26c9cd0d89d");
}

TEST(Digests, IncrementalMatchesOneShotAcrossBlockBoundaries)
{
    std::string data;
    // The 300 bytes, with i * 7 wrapping when cast to char, make four full 64-byte MD5 blocks plus
    // 44 bytes.
    for (int i = 0; i < 300; ++i)
        data += static_cast<char>(i * 7);
    MD5Context ctx;
    MD5Init(ctx);
    // A zero-length update comes first, then pieces of 63 and 2 bytes, so the buffered partial
    // block is completed across the 64-byte boundary.
    MD5Update(ctx, data.data(), 0);
    MD5Update(ctx, data.data(), 63);
    MD5Update(ctx, data.data() + 63, 2);
    MD5Update(ctx, data.data() + 65, data.size() - 65);
    MD5Digest d {};
    MD5Final(ctx, d.data());
    EXPECT_EQ(d, MD5OfString(data));
    // Reusable after a new Init.
    MD5Init(ctx);
    MD5Update(ctx, "abc", 3);
    MD5Final(ctx, d.data());
    EXPECT_EQ(MD5DigestToHex(d), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(Digests, BufferMD5HexRangeAndFailureLeavesResult)
{
    const std::string buf = "xxabcyy";
    std::string result = "unchanged";
    EXPECT_TRUE(BufferMD5Hex(buf, 2, 3, result));
    EXPECT_EQ(result, "900150983cd24fb0d6963f7d28e17f72");
    result = "unchanged";
    EXPECT_FALSE(BufferMD5Hex(buf, 5, 3, result));
    EXPECT_FALSE(BufferMD5Hex(buf, 8, 0, result));
    // 1 + SIZE_MAX wraps to 0 in size_t, so the expected false needs a range check that does not
    // overflow.
    EXPECT_FALSE(BufferMD5Hex(buf, 1, SIZE_MAX, result));
    EXPECT_EQ(result, "unchanged");
    // An empty range starting exactly at the end is allowed and hashes the empty input, while
    // offset 8 above, one past the end, is not.
    EXPECT_TRUE(BufferMD5Hex(buf, 7, 0, result));
    EXPECT_EQ(result, "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(BufferMD5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(Digests, FileMD5HexIsUpperCaseAndEmptyForMissingFile)
{
    const auto dir = fixtures::FreshTempDir("digests");
    std::string big(200000, '\0');
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 31 + 5);
    fixtures::WriteBytes(dir / "big.bin", big);
    fixtures::WriteBytes(dir / "abc.txt", "abc");
    EXPECT_EQ(FileMD5Hex(dir / "abc.txt"), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(FileMD5Hex(dir / "big.bin"), ToUpperAscii(BufferMD5Hex(big)));
    EXPECT_EQ(FileMD5Hex(dir / "missing.bin"), "");
    // A folder gives an empty string, as a missing file does.
    EXPECT_EQ(FileMD5Hex(dir), "");
    std::filesystem::remove_all(dir);
}
