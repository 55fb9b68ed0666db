// The test-file writers that later readers are tested with: their files must follow the formats.
#include "common/byte_io.h"
#include "tests/fixtures/picture_rows.h"
#include "tests/fixtures/wil_writer.h"
#include "tests/fixtures/wzl_writer.h"

#include <gtest/gtest.h>

using common::ByteReader;
using namespace fixtures;

namespace {

// Run-length decoding as the WIS format defines it; no value when the runs do not make
// exactly `pixels` indexes.
std::optional<std::string> DecodeWisRunLength(const std::string& code, std::size_t pixels)
{
    // Each pair is a count and a byte. A count above zero repeats the byte that many times, and a
    // zero count copies the next v bytes as they are. For example, 03 41 00 02 42 43 decodes to
    // AAABC.
    std::string out;
    std::size_t i = 0;
    while (i < code.size()) {
        // A lone trailing byte cannot form a pair, so the code is rejected.
        if (i + 1 >= code.size())
            return std::nullopt;
        auto c = static_cast<uint8_t>(code[i]), v = static_cast<uint8_t>(code[i + 1]);
        i += 2;
        if (c > 0) {
            out.append(c, static_cast<char>(v));
        } else {
            if (i + v > code.size())
                return std::nullopt;
            out.append(code, i, v);
            i += v;
        }
        // Stopping as soon as the output passes `pixels` rejects code that is too long before it
        // is fully expanded.
        if (out.size() > pixels)
            return std::nullopt;
    }
    if (out.size() != pixels)
        return std::nullopt;
    return out;
}

WilImage Picture16(uint16_t w, uint16_t h)
{
    // A red picture with one blue pixel at (0, 0), so the row order of the stored data can be
    // checked.
    Picture p(w, h, {255, 0, 0, 255});
    p.Set(0, 0, {0, 0, 255, 255});
    return WilImage {w, h, 3, -4, Rows565BottomUp(p), std::nullopt};
}

} // namespace

TEST(FixtureWriters, WilLayouts)
{
    struct Case {
        bool newLayout;
        std::string prefix;
        std::size_t indexHeader;
        std::size_t pictureHeader;
    } cases[] = {
        {true, "VelOf", 52, 12},
        {true, "", 52, 12},
        {false, "velof", 48, 8},
    };
    // The new layout has a 52-byte index header and 12-byte picture headers, the old one 48 and 8
    // bytes. The index file may begin with a prefix string in either case, or with none.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix + (c.newLayout ? " new" : " old"));
        WilLibrary lib;
        lib.NewLayout = c.newLayout;
        lib.IndexPrefix = c.prefix;
        lib.Images = {Picture16(3, 2), Picture16(4, 4)};
        WilBuilt built = BuildWil(lib);
        ByteReader wil(built.Wil);
        EXPECT_EQ(wil.I32At(44), 2);
        EXPECT_EQ(wil.I32At(48), 65536);
        // Only the new layout puts a non-zero value at offset 56 of the library header.
        EXPECT_EQ(wil.I32At(56) != 0, c.newLayout);

        ByteReader wix(built.Wix);
        const std::size_t at = c.prefix.size();
        EXPECT_EQ(built.Wix.substr(0, at), c.prefix);
        EXPECT_EQ(wix.I32At(at + 44), 2);
        // The index file holds the prefix, the header and one 4-byte offset for each of the 2
        // pictures.
        EXPECT_EQ(built.Wix.size(), at + c.indexHeader + 8);
        for (int i = 0; i < 2; ++i) {
            const uint32_t off = wix.U32At(at + c.indexHeader + 4 * i);
            EXPECT_EQ(off, built.Offsets[i]);
            EXPECT_EQ(wil.U16At(off), lib.Images[i].Width);
            EXPECT_EQ(wil.U16At(off + 2), lib.Images[i].Height);
            EXPECT_EQ(wil.I16At(off + 6), -4);
            // 16-bit rows padded to 4 bytes: 3 and 4 pixels both make 8-byte rows.
            const std::size_t stride = 8;
            EXPECT_EQ(built.Wil.substr(off + c.pictureHeader, stride * lib.Images[i].Height), lib.Images[i].Rows);
        }
        // The blue pixel at (0, 0) is in the last stored row.
        const uint32_t off0 = built.Offsets[0];
        // Worked: the second stored row, at +8, is row 0, so it starts with pure blue, 0x001F in
        // RGB565; the first stored row starts red, 0xF800.
        EXPECT_EQ(wil.U16At(off0 + c.pictureHeader + 8), 0x001F);
        EXPECT_EQ(wil.U16At(off0 + c.pictureHeader), 0xF800);
    }
}

TEST(FixtureWriters, WisPicturesAndTrailingTable)
{
    Picture p(5, 3, {0, 0, 0, 255});
    p.FillRect(0, 0, 5, 1, {255, 255, 255, 255});
    const std::string indexes = Rows8BitTopDown(p);
    // The run-length picture is declared as 4x4, so its 16 indexes are the 15 of the 5x3 picture
    // plus one byte 7.
    const std::string rle = EncodeWisRunLength(indexes + std::string(1, '\x07'));
    WisBuilt built = BuildWis({
        {0, 5, 3, 1, 2, indexes},
        {1, 4, 4, 0, 0, rle},
        {2, 2, 2, -1, -1, Rows565TopDown(Picture(2, 2, {0, 255, 0, 255}))},
    });
    ByteReader r(built.Bytes);
    // The first picture starts at byte 512, and each picture has a 12-byte header ahead of its
    // data.
    ASSERT_EQ(built.Offsets.front(), 512u);
    // A table of three 12-byte entries ends the file. Each entry's second field is its picture's
    // offset, and each picture begins with its type.
    const std::size_t table = built.Bytes.size() - 3 * 12;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(r.U32At(table + 12 * i + 4), built.Offsets[i]);
        EXPECT_EQ(r.I32At(r.U32At(table + 12 * i + 4)), i); // the picture's type
    }
    // The first entry's third field holds the data size: 5 * 3 = 15 bytes of 8-bit indexes.
    EXPECT_EQ(r.I32At(table + 8), 15);
    EXPECT_EQ(built.Bytes.substr(512 + 12, 15), indexes);
    EXPECT_EQ(DecodeWisRunLength(rle, 16), indexes + "\x07");
    // Decoding to 15 pixels must fail, because the code yields 16.
    EXPECT_FALSE(DecodeWisRunLength(rle, 15));
    // The third picture's first pixel is pure green, 0x07E0 in RGB565.
    EXPECT_EQ(r.U16At(built.Offsets[2] + 12), 0x07E0);
}

TEST(FixtureWriters, WzlAlphaFormAndPaddedRows)
{
    Picture p(4, 2, {255, 255, 255, 255});
    p.Set(0, 0, {0, 0, 0, 0xF0});
    p.Set(1, 0, {0, 0, 0, 0x80});
    const std::string alpha = WzlAlphaForm(p);
    ASSERT_EQ(alpha.size(), 16u + 4u);
    // Worked: pixel 0's alpha of 0xF0 gives the high nibble F and pixel 1's 0x80 gives 8; the
    // bytes from 16 hold 4 bits per pixel, 8 pixels in 4 bytes.
    EXPECT_EQ(static_cast<uint8_t>(alpha[16]), 0xF8); // top row first, even pixel in the high nibble
    EXPECT_EQ(static_cast<uint8_t>(alpha[18]), 0xFF);
    // Row 0 is stored second, at byte 8, because 4 pixels of 2 bytes make 8-byte rows; its first
    // pixel is black.
    EXPECT_EQ(ByteReader(alpha).U16At(8), 0x0000); // colour plane: bottom row first
    // 3 pixels of 1 byte are padded to 4-byte rows, so 2 rows make 8 bytes.
    EXPECT_EQ(Rows8BitBottomUp(Picture(3, 2, {0, 0, 0, 255})).size(), 8u);

    WzlLibrary lib;
    WzlImage img;
    img.Width = 4;
    img.Height = 2;
    img.Zip = true;
    img.Data = alpha;
    lib.Images = {img};
    lib.WzxCountOverride = 9;
    WzlBuilt built = BuildWzl(lib);
    // The count written into the index header can be overridden, while the library header still
    // counts its 1 image.
    EXPECT_EQ(ByteReader(built.Wzx).I32At(44), 9);
    EXPECT_EQ(ByteReader(built.Wzl).I32At(44), 1);
    // The 4-byte field 12 bytes into the first image's 16-byte record, after the 64-byte header,
    // must equal the number of data bytes that follow.
    EXPECT_EQ(ByteReader(built.Wzl).U32At(64 + 12), built.Wzl.size() - 64 - 16);
}
