/*
 * Checks that each image record serialises to its fixed file size and that each field lands at a
 * fixed byte offset with a fixed width. The U32, U16 and U8 helpers each read one value from a
 * byte string at an offset. Reading a record and writing it again must give back the same bytes,
 * including the JPK header's title field beyond its text. TWzlImageInfo::DataLength is checked
 * against the row formula for unpacked data and against the stored size for packed data.
 */
#include "common/image_records.h"

#include <gtest/gtest.h>

using namespace common;

namespace {

uint32_t U32(const std::string& b, std::size_t off)
{
    return ByteReader(b).U32At(off);
}
uint16_t U16(const std::string& b, std::size_t off)
{
    return ByteReader(b).U16At(off);
}
uint8_t U8(const std::string& b, std::size_t off)
{
    return ByteReader(b).U8At(off);
}

} // namespace

TEST(ImageRecords, SizesAreTheFileSizes)
{
    EXPECT_EQ(TWImage().ToBytes().size(), 64u);
    EXPECT_EQ(TJpkHeader().ToBytes().size(), 80u);
    EXPECT_EQ(TJpkImageInfo().ToBytes().size(), 20u);
    EXPECT_EQ(TWzlImageInfo().ToBytes().size(), 16u);
    EXPECT_EQ(TWzlHeader().ToBytes().size(), 64u);
    EXPECT_EQ(TWzxHeader().ToBytes().size(), 48u);
    ByteWriter w;
    // TKVImageInfo writes into a ByteWriter instead of returning bytes, and its kSize must match
    // what Write emits.
    TKVImageInfo().Write(w, 0);
    EXPECT_EQ(w.Size(), TKVImageInfo::kSize);
    EXPECT_EQ(TKVImageInfo::kSize, 12u);
}

TEST(ImageRecords, WImageFieldsSitAtTheirOffsets)
{
    TWImage m;
    m.nType = 4;
    m.nIndex = 0x01020304;
    m.WzlInfo.BitMode = 5;
    m.WzlInfo.unKnow1 = {0xA1, 0xA2, 0xA3};
    m.WzlInfo.nWidth = 0x1112;
    m.WzlInfo.nHeight = -2;
    m.WzlInfo.wPx = 0x1314;
    m.WzlInfo.wPy = 0x1516;
    m.WzlInfo.nZipSize = 0x17181920;
    m.JpkInfo.BitCount = 32;
    m.JpkInfo.Zip = 1;
    m.JpkInfo.nWidth = 0x2122;
    m.JpkInfo.nHeight = 0x2324;
    m.JpkInfo.Px = -5;
    m.JpkInfo.Py = 0x2728;
    m.JpkInfo.Reserved1 = 0x2930;
    m.JpkInfo.nSize = 0x31323334;
    m.JpkInfo.boAlpha = 1;
    m.JpkInfo.Reserved2 = {0x41, 0x42, 0x43};
    m.WilInfo.nWidth = 0x5152;
    m.WilInfo.bits = 0x53545556;
    m.nOffSet = 0x61626364;
    m.nSize = 0x71727374;
    // Each field gets its own value, so a field written at the wrong offset or width shows up.
    const std::string b = m.ToBytes();

    struct Case {
        std::size_t off;
        uint32_t value;
        int width;
    } cases[] = {
        {0, 4, 4},       {4, 0x01020304, 4}, {8, 5, 1},           {9, 0xA1, 1},        {11, 0xA3, 1},
        {12, 0x1112, 2}, {14, 0xFFFE, 2},    {16, 0x1314, 2},     {18, 0x1516, 2},     {20, 0x17181920, 4},
        {24, 32, 1},     {25, 1, 1},         {26, 0x2122, 2},     {28, 0x2324, 2},     {30, 0xFFFB, 2},
        {32, 0x2728, 2}, {34, 0x2930, 2},    {36, 0x31323334, 4}, {40, 1, 1},          {41, 0x41, 1},
        {43, 0x43, 1},   {44, 0x5152, 2},    {52, 0x53545556, 4}, {56, 0x61626364, 4}, {60, 0x71727374, 4},
    };
    for (const Case& c : cases) {
        // Negative values read back as two's complement at the field's width, for example -2 as
        // 0xFFFE and -5 as 0xFFFB.
        uint32_t got = c.width == 1 ? U8(b, c.off) : c.width == 2 ? U16(b, c.off) : U32(b, c.off);
        EXPECT_EQ(got, c.value) << "offset " << c.off;
    }
    // Reading the bytes and writing them again must reproduce all 64 bytes, gaps included.
    EXPECT_EQ(TWImage::Read(ByteReader(b)).ToBytes(), b);
}

TEST(ImageRecords, JpkHeaderKeepsEveryByteOfItsTitleField)
{
    std::string raw(80, '\0');
    // No two neighbouring bytes are alike and none of the 80 is zero, so a byte that is dropped or
    // rewritten changes the output.
    for (std::size_t i = 0; i < raw.size(); ++i)
        raw[i] = static_cast<char>(i * 13 + 7);
    raw[0] = 60; // a length byte beyond the capacity is clamped when read as text
    TJpkHeader h = TJpkHeader::Read(ByteReader(raw));
    EXPECT_EQ(h.ToBytes(), raw);
    // The text is cut to 43 bytes, while ToBytes still writes the raw length byte 60 and every
    // byte after the text.
    EXPECT_EQ(h.Title.Text().size(), 43u);
    EXPECT_EQ(h.ImageCount, U32(raw, 48));
    EXPECT_EQ(h.IndexOffSet, U32(raw, 52));

    TJpkHeader t;
    t.Title.SetText("GameLib v2.0");
    t.CreateDate = 46000.25;
    const std::string b = t.ToBytes();
    // Writing a title stores its length in byte 0 and its text from byte 1 on.
    EXPECT_EQ(U8(b, 0), 12);
    EXPECT_EQ(b.substr(1, 12), "GameLib v2.0");
    // CreateDate is a double and must come back exactly, fraction included.
    EXPECT_EQ(TJpkHeader::Read(ByteReader(b)).CreateDate, 46000.25);
}

TEST(ImageRecords, WzlDataLengthFollowsTheRowFormula)
{
    struct Case {
        uint8_t bitMode;
        int16_t w, h;
        uint32_t zip;
        int64_t length;
    } cases[] = {
        {5, 3, 2, 0, 16}, // rows of 8 bytes
        {3, 3, 2, 0, 8}, // rows of 4 bytes
        {5, 3, 2, 1000, 1000}, // packed: the stored size whatever the picture
        {0, 4, 4, 0, 16},      {5, -100, -2, 0, 392}, // negative sizes: what the formula gives
        {5, -100, 2, 0, -392},
    };
    // Worked: mode 5 takes 2 bytes per pixel, so 3 pixels make 6 bytes padded to 8, times 2 rows
    // is 16; mode 3 takes 1 byte, 3 padded to 4, giving 8. Width -100 gives -196 per row, so -2
    // rows make 392. A non-zero nZipSize is returned as it is.
    for (const Case& c : cases) {
        TWzlImageInfo i;
        i.BitMode = c.bitMode;
        i.nWidth = c.w;
        i.nHeight = c.h;
        i.nZipSize = c.zip;
        EXPECT_EQ(i.DataLength(), c.length) << int(c.bitMode) << " " << c.w << "x" << c.h;
    }
}
