// Decoding of every picture layout the fixture writers produce, and the broken files of each
// format (one table per format): a broken picture gives no texture and a log line.
#include <gtest/gtest.h>

#include <zlib.h>

#include "designer/render/default_palette.h"
#include "designer/render/jpk_images.h"
#include "designer/render/kv_v2_def_images.h"
#include "designer/render/kv_v2_wis_images.h"
#include "designer/render/kv_v2_zip_images.h"
#include "image_library_fixture.h"
#include "tests/fixtures/jpk_writer.h"
#include "tests/fixtures/picture_rows.h"
#include "tests/fixtures/wil_writer.h"
#include "tests/fixtures/wzl_writer.h"

namespace uiforge {
namespace {

using fixtures::Picture;
using fixtures::Rgba;

using ReaderTest = test::ImageLibraryFixture;

// Looks up entry i of the default palette; every caller passes a cube index (a uint8_t) or a small
// constant, so the cast never sees a negative value.
uint32_t DefaultPaletteAt(int i)
{
    return DefaultPalette()[static_cast<std::size_t>(i)];
}

// A1R5G5B5 word of an R5G6B5 value, written out channel by channel.
uint32_t A1From565(uint16_t p)
{
    // A zero word stays zero, with no alpha bit: pure black is expected to come out transparent,
    // as the Convert16BitRow check of 0 below also shows.
    if (p == 0)
        return 0;
    // Green loses its lowest bit going from six to five bits; for example 0xFFFF gives r 31, g6 63
    // → 31, b 31, and the word 0x8000 | 0x7C00 | 0x3E0 | 31 = 0xFFFF.
    const uint32_t r = p >> 11, g6 = (p >> 5) & 63, b = p & 31;
    return 0x8000 | r << 10 | (g6 >> 1) << 5 | b;
}

// A1R5G5B5 word of a palette colour $RRGGBB.
uint32_t A1FromRgb(uint32_t rgb)
{
    // Each 8-bit channel is cut to five bits by dividing by 8, so 0x000080 gives 0x8000 | 16 =
    // 0x8010; the alpha bit is always set, so callers handle colour index 0 themselves.
    return 0x8000 | ((rgb >> 16 & 255) / 8) << 10 | ((rgb >> 8 & 255) / 8) << 5 | (rgb & 255) / 8;
}

// A picture with distinct colours per pixel and alphas that step by 17 (never 0, so that the
// 8-bit writers store a colour index for every pixel).
Picture Sample(int w = 4, int h = 3)
{
    // Pixel (1,0) of the default picture is r 48, g 4, b 170, a 238; for widths up to 7 and
    // heights up to 4, no channel wraps (blue at x 6 is 20, green at y 4 is 244).
    Picture p(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            p.Set(x, y,
                  Rgba {uint8_t(40 * x + 8), uint8_t(60 * y + 4), uint8_t(200 - 30 * x),
                        uint8_t(255 - 17 * ((x + 4 * y) % 15))});
    }
    return p;
}

// Checks the row converters and helpers at their ends: zero, all ones, and the lowest bit.
TEST(PictureConversion, HelpersMapTheEdgeValues)
{
    const uint16_t in16[3] = {0xFFFF, 0x0001, 0};
    uint16_t out16[3];
    // 0xFFFF stays as it is, 0x0001 gains only the alpha bit (0x8001), and 0 stays 0, so black has
    // no alpha.
    TKVBaseImages::Convert16BitRow(in16, out16, 3);
    EXPECT_EQ(out16[0], 0xFFFF);
    EXPECT_EQ(out16[1], 0x8001);
    EXPECT_EQ(out16[2], 0);
    const uint8_t in8[3] = {0, 255, 4};
    uint16_t out8[3];
    // Index 0 gives a transparent 0, while index 255 and index 4 give alpha-set words of their
    // palette colours.
    TKVBaseImages::Convert8BitRow(in8, out8, 3);
    EXPECT_EQ(out8[0], 0);
    EXPECT_EQ(out8[1], 0xFFFF);
    EXPECT_EQ(out8[2], A1FromRgb(0x000080));
    // 0xFFF8FCF8 shows that RGB565ToARGB shifts each channel up without filling the low bits: 31
    // << 3 = 0xF8 and 63 << 2 = 0xFC.
    EXPECT_EQ(RGB565ToARGB(0xFFFF, 255), 0xFFF8FCF8u);
    EXPECT_EQ(DefaultPaletteAt(8), 0x558097u);
    EXPECT_EQ(DefaultPaletteAt(191), 0xCA352Cu);
    // Rows are padded to four bytes: 8 bits × 3 pixels is 3 bytes, rounded up to 4; 16 bits × 3
    // pixels is 6 bytes, rounded up to 8.
    EXPECT_EQ(TKVBaseImages::WidthBytes(8, 3), 4);
    EXPECT_EQ(TKVBaseImages::WidthBytes(16, 3), 8);
}

// Types 4 and 5 make no reader; types 3, 1, 2 and 7 each make their own reader class, built here
// without a clock argument.
TEST(PictureConversion, FactoryMakesTheReaderOfEachType)
{
    TTextureUnit textures;
    EXPECT_EQ(CreateKVImages(4, &textures), nullptr);
    EXPECT_EQ(CreateKVImages(5, &textures), nullptr);
    auto jpk = CreateKVImages(3, &textures);
    ASSERT_NE(dynamic_cast<TJpkImages*>(jpk.get()), nullptr);
    EXPECT_EQ(jpk->LibType(), 3);
    // The reader keeps the texture unit that was passed in, not a copy.
    EXPECT_EQ(jpk->Textures(), &textures);
    EXPECT_NE(dynamic_cast<TKVV2DefBit16Images*>(CreateKVImages(1, &textures).get()), nullptr);
    EXPECT_NE(dynamic_cast<TKVV2WisImages*>(CreateKVImages(2, &textures).get()), nullptr);
    EXPECT_NE(dynamic_cast<TKVV2ZipImages*>(CreateKVImages(7, &textures).get()), nullptr);
}

// ---- WIL / WIX ------------------------------------------------------------------------------

TEST_F(ReaderTest, WilLayoutsDecodeBottomUpRows)
{
    struct Case {
        const char* name;
        bool bit16, newLayout;
        const char* prefix;
        int width;
    };
    // The old 8-bit layout at width 3 exercises row padding; the new layouts differ in the index
    // prefix the writer stores.
    const Case cases[] = {
        {"new16", true, true, "VelOf", 4},
        {"old8", false, false, "velof", 3}, // 8-bit rows of a 3-wide picture are 4 bytes
        {"new8", false, true, "", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Picture pic = Sample(c.width, 3);
        fixtures::WilLibrary lib;
        lib.Bit16 = c.bit16;
        lib.NewLayout = c.newLayout;
        lib.IndexPrefix = c.prefix;
        // The fields in order are width, height 3, placement (-7, 9), the pixel rows for the bit
        // depth, and no offset override.
        fixtures::WilImage img {uint16_t(c.width),
                                3,
                                -7,
                                9,
                                c.bit16 ? fixtures::Rows565BottomUp(pic) : fixtures::Rows8BitBottomUp(pic),
                                {}};
        // With two identical pictures, index entry 1 is read, so the test checks the second offset
        // in the index and not only the first.
        lib.Images = {img, img};
        const auto path = Dir / (std::string(c.name) + ".wil");
        fixtures::WriteWil(path, lib);
        auto reader = Open(kLibTypeWil, path);
        ASSERT_EQ(reader->ImageCount(), 2);
        int32_t px = 0, py = 0;
        // GetCachedImage fills px and py with the placement the file stores, next to the texture.
        TDXImageTexture* tex = reader->GetCachedImage(1, px, py);
        ASSERT_NE(tex, nullptr);
        EXPECT_EQ(px, -7);
        EXPECT_EQ(py, 9);
        EXPECT_EQ(tex->GetWidth(), c.width);
        // Format 25 holds 16-bit words, which Raw returns as A1R5G5B5 values.
        EXPECT_EQ(tex->Format(), 25u);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < c.width; ++x) {
                // 16-bit pictures go through A1From565; 8-bit pictures go through the palette,
                // with index 0 given as 0 because A1FromRgb would set the alpha bit.
                const uint32_t want = c.bit16
                                          ? A1From565(fixtures::ToRgb565(pic.At(x, y)))
                                          : (fixtures::ToCubeIndex(pic.At(x, y)) == 0
                                                 ? 0
                                                 : A1FromRgb(DefaultPaletteAt(fixtures::ToCubeIndex(pic.At(x, y)))));
                // Raw counts y from the top while the file stores rows bottom-up, so these matches
                // prove the reader flips the rows.
                EXPECT_EQ(Raw(tex, x, y), want) << x << "," << y;
            }
        }
    }
}

TEST_F(ReaderTest, BrokenWilFilesGiveNoPictures)
{
    const Picture pic = Sample();
    const fixtures::WilImage good {4, 3, 0, 0, fixtures::Rows565BottomUp(pic), {}};
    struct Case {
        const char* name;
        std::function<void(fixtures::WilLibrary&)> change;
        // A count of 0 means the index is rejected whole; a count of 1 means the index is kept and
        // only the picture fails.
        int count; // pictures the index yields
    };
    const Case cases[] = {
        {"count above ten million", [](auto& l) { l.WixCountOverride = 10'000'001; }, 0},
        {"index shorter than its count", [](auto& l) { l.WixCountOverride = 3; }, 0},
        {"picture one pixel wide", [](auto& l) { l.Images[0].Width = 1; }, 1},
        {"picture 2049 high", [](auto& l) { l.Images[0].Height = 2049; }, 1},
        {"offset past the end", [](auto& l) { l.Images[0].OffsetOverride = 0x7FFFFFF0; }, 1},
        {"rows cut short", [&](auto& l) { l.Images[0].Rows.resize(10); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fixtures::WilLibrary lib;
        lib.Images = {good};
        // Changes are made after Images is filled, so edits to Images[0] reach the one written
        // picture.
        c.change(lib);
        const auto path = Dir / "broken.wil";
        fixtures::WriteWil(path, lib);
        auto reader = Open(kLibTypeWil, path);
        EXPECT_EQ(reader->ImageCount(), c.count);
        // The log is cleared after Open, so only the lines that GetImage writes are counted.
        Log.clear();
        EXPECT_EQ(reader->GetImage(0), nullptr);
        // When the index yields nothing, index 0 is out of range, and no log line is required.
        if (c.count > 0) {
            EXPECT_EQ(Log.size(), 1u);
        }
    }
    // No index file at all.
    fixtures::WilLibrary lib;
    lib.Images = {good};
    fixtures::WriteWil(Dir / "noindex.wil", lib);
    // Removing the index file the writer put beside the .wil leaves the library with a data file
    // only, which opens with zero pictures.
    std::filesystem::remove(Dir / "noindex.WIX");
    EXPECT_EQ(Open(kLibTypeWil, Dir / "noindex.wil")->ImageCount(), 0);
}

// ---- WIS --------------------------------------------------------------------------------------

TEST_F(ReaderTest, WisTypesDecodeTopDownRows)
{
    const Picture pic = Sample(5, 3);
    // One top-down index string feeds both the raw picture (type 0) and the run-length picture
    // (type 1).
    const std::string indexes = fixtures::Rows8BitTopDown(pic);
    // Each entry is type, width, height, placement x and y, and data; the placements (1,2), (3,4),
    // (5,6) follow 1 + 2i and 2 + 2i.
    std::vector<fixtures::WisImage> images = {
        {0, 5, 3, 1, 2, indexes},
        {1, 5, 3, 3, 4, fixtures::EncodeWisRunLength(indexes)},
        {2, 5, 3, 5, 6, fixtures::Rows565TopDown(pic)},
    };
    fixtures::WriteWis(Dir / "ok.wis", images);
    auto reader = Open(kLibTypeWis, Dir / "ok.wis");
    ASSERT_EQ(reader->ImageCount(), 3);
    for (int i = 0; i < 3; ++i) {
        int32_t px = 0, py = 0;
        TDXImageTexture* tex = reader->GetCachedImage(i, px, py);
        ASSERT_NE(tex, nullptr) << i;
        EXPECT_EQ(px, 1 + 2 * i);
        EXPECT_EQ(py, 2 + 2 * i);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 5; ++x) {
                const uint8_t idx = fixtures::ToCubeIndex(pic.At(x, y));
                // Type 2 holds R5G6B5 rows; the index types go through the palette, and index 0
                // stays transparent.
                const uint32_t want = i == 2 ? A1From565(fixtures::ToRgb565(pic.At(x, y)))
                                             : (idx == 0 ? 0 : A1FromRgb(DefaultPaletteAt(idx)));
                EXPECT_EQ(Raw(tex, x, y), want) << i << ": " << x << "," << y;
            }
        }
    }
}

TEST_F(ReaderTest, BrokenWisPicturesFail)
{
    // Twelve bytes of index 20 are exactly the 4 × 3 pixels each header below declares.
    const std::string indexes(12, char(20));
    struct Case {
        const char* name;
        fixtures::WisImage image;
    };
    // The run-length cases give one pixel more or fewer than the 12 required, or name more literal
    // bytes than the data holds; the raw case is one byte short; width 1 is refused.
    const Case cases[] = {
        {"type 3", {3, 4, 3, 0, 0, indexes}},
        {"run one pixel too many", {1, 4, 3, 0, 0, std::string("\x0d\x14", 2)}},
        {"run one pixel too few", {1, 4, 3, 0, 0, std::string("\x0b\x14", 2)}},
        {"literal past the data", {1, 4, 3, 0, 0, std::string("\x00\x0c\x14\x14", 4)}},
        {"raw rows shorter than the header says", {0, 4, 3, 0, 0, std::string(11, char(20))}},
        {"one pixel wide", {0, 1, 3, 0, 0, std::string(3, char(20))}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fixtures::WriteWis(Dir / "bad.wis", {c.image});
        auto reader = Open(kLibTypeWis, Dir / "bad.wis");
        // The table still lists the picture, so each failure happens when the picture is decoded,
        // and writes exactly one log line.
        ASSERT_EQ(reader->ImageCount(), 1);
        Log.clear();
        EXPECT_EQ(reader->GetImage(0), nullptr);
        EXPECT_EQ(Log.size(), 1u);
    }
}

TEST_F(ReaderTest, WisTableIsCheckedAgainstTheFile)
{
    const std::string indexes(12, char(20));
    fixtures::WisBuilt built = fixtures::BuildWis({{0, 4, 3, 0, 0, indexes}, {0, 4, 3, 0, 0, indexes}});
    // The last record (read first) names a size past the end: its picture fails, the first stays.
    std::string bytes = built.Bytes;
    // Table records are the 12-byte blocks at the file's end; setting bytes 8 and 9 of the final
    // record to 0xFF makes its size run past the end of the file, and that record belongs to
    // picture 1.
    const std::size_t last = bytes.size() - 12;
    bytes[last + 8] = char(0xFF);
    bytes[last + 9] = char(0xFF);
    fixtures::WriteBytes(Dir / "size.wis", bytes);
    auto reader = Open(kLibTypeWis, Dir / "size.wis");
    ASSERT_EQ(reader->ImageCount(), 2);
    EXPECT_NE(reader->GetImage(0), nullptr);
    EXPECT_EQ(reader->GetImage(1), nullptr);

    // A table without the record of offset 512: the walk stops where pictures begin.
    std::string noFirst(600, char(0x41));
    // 600 bytes of 'A' hold no valid table; the walk may produce a few entries, but none of them
    // decodes.
    fixtures::WriteBytes(Dir / "nofirst.wis", noFirst);
    auto garbage = Open(kLibTypeWis, Dir / "nofirst.wis");
    EXPECT_LE(garbage->ImageCount(), 8);
    for (int i = 0; i < garbage->ImageCount(); ++i)
        EXPECT_EQ(garbage->GetImage(i), nullptr);
    // A 3-byte file is too short for any table, so the library has no pictures.
    fixtures::WriteBytes(Dir / "tiny.wis", "abc");
    EXPECT_EQ(Open(kLibTypeWis, Dir / "tiny.wis")->ImageCount(), 0);
}

// ---- WZL / WZX --------------------------------------------------------------------------------

fixtures::WzlImage Wzl(uint8_t bitMode, int16_t w, int16_t h, bool zip, std::string data)
{
    // Every helper-built picture is placed at (11, -12), the values the placement checks expect;
    // bit mode 5 holds 16-bit data and mode 3 holds 8-bit data.
    fixtures::WzlImage img;
    img.BitMode = bitMode;
    img.Width = w;
    img.Height = h;
    img.Px = 11;
    img.Py = -12;
    img.Zip = zip;
    img.Data = std::move(data);
    return img;
}

TEST_F(ReaderTest, WzlPlainAndAlphaForms)
{
    const Picture p4 = Sample(4, 2);
    const Picture p3 = Sample(7, 3); // odd width whose forms differ in length from the plain rows
    fixtures::WzlLibrary lib;
    lib.Images = {
        Wzl(5, 4, 2, false, fixtures::Rows565BottomUp(p4)), // raw 16-bit
        Wzl(5, 4, 2, true, fixtures::WzlAlphaForm(p4)), // packed alpha form
        Wzl(5, 7, 3, true, fixtures::WzlAlphaForm(p3, true)), // odd width, last nibble kept
        Wzl(5, 7, 3, true, fixtures::WzlAlphaForm(p3, false)), // odd width, last nibble left out
        Wzl(3, 7, 3, true, fixtures::Rows8BitBottomUp(p3)), // 8-bit rows of 8 bytes
    };
    fixtures::WriteWzl(Dir / "ok.wzl", lib);
    auto reader = Open(kLibTypeWzl, Dir / "ok.wzl");
    ASSERT_EQ(reader->ImageCount(), 5);

    int32_t px = 0, py = 0;
    // The plain 16-bit form comes out as format 25, like the WIL pictures.
    TDXImageTexture* raw = reader->GetCachedImage(0, px, py);
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(raw->Format(), 25u);
    EXPECT_EQ(px, 11);
    EXPECT_EQ(py, -12);
    EXPECT_EQ(Raw(raw, 1, 0), A1From565(fixtures::ToRgb565(p4.At(1, 0))));
    EXPECT_EQ(Raw(raw, 3, 1), A1From565(fixtures::ToRgb565(p4.At(3, 1))));

    // All three alpha forms come out as format 21 (32-bit ARGB) rather than 16-bit words.
    for (int i : {1, 2, 3}) {
        const Picture& p = i == 1 ? p4 : p3;
        TDXImageTexture* tex = reader->GetImage(i);
        ASSERT_NE(tex, nullptr) << i;
        EXPECT_EQ(tex->Format(), 21u);
        for (int y = 0; y < p.Height(); ++y) {
            for (int x = 0; x < p.Width(); ++x) {
                // The short odd form has no nibble for the last pixel: it takes its neighbour's.
                const int ax = (i == 3 && x == p.Width() - 1) ? x - 1 : x;
                // Alpha is kept to its top nibble and scaled by 17, so 238 gives 14 × 17 = 238 and
                // 200 gives 12 × 17 = 204.
                const uint32_t alpha = (p.At(ax, y).a >> 4) * 17u;
                EXPECT_EQ(Raw(tex, x, y), RGB565ToARGB(fixtures::ToRgb565(p.At(x, y)), uint8_t(alpha)))
                    << i << ": " << x << "," << y;
            }
        }
    }
    // Nibble 15 gives 255 and 8 gives 136.
    EXPECT_EQ(RGB565ToARGB(0, 15 * 17) >> 24, 255u);
    EXPECT_EQ(RGB565ToARGB(0, 8 * 17) >> 24, 136u);

    // Only pixel (2,0) of the 8-bit picture is checked, through the palette, with index 0
    // transparent.
    TDXImageTexture* eight = reader->GetImage(4);
    ASSERT_NE(eight, nullptr);
    const uint8_t idx = fixtures::ToCubeIndex(p3.At(2, 0));
    EXPECT_EQ(Raw(eight, 2, 0), idx == 0 ? 0 : A1FromRgb(DefaultPaletteAt(idx)));
}

std::string Deflate(const std::string& data)
{
    // compressBound gives the worst-case output size; the buffer is then trimmed to the size
    // compress2 reports.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
              static_cast<uLong>(data.size()), 9);
    out.resize(size);
    return out;
}

TEST_F(ReaderTest, BrokenWzlPicturesFail)
{
    const Picture p4 = Sample(4, 2);
    struct Case {
        const char* name;
        fixtures::WzlImage image;
    };
    fixtures::WzlImage notZlib = Wzl(5, 4, 2, true, "");
    // Stored replaces the bytes the writer would put in the file; 40 'x' bytes are no zlib stream.
    notZlib.Stored = std::string(40, 'x');
    fixtures::WzlImage bomb = Wzl(5, 4, 2, true, "");
    // The output is far larger than the 4 × 2 picture needs, so the reader has to stop inflating
    // early.
    bomb.Stored = Deflate(std::string(16 << 20, '\0')); // 16 MB from a few kilobytes
    fixtures::WzlImage cut = Wzl(5, 4, 2, true, fixtures::WzlAlphaForm(p4));
    // The packed size field points past the end of the file.
    cut.ZipSizeOverride = 0x7FFFFFF0;
    std::string shortAlpha = fixtures::WzlAlphaForm(p4);
    shortAlpha.resize(shortAlpha.size() - 1);
    const Case cases[] = {
        {"not a zlib stream", notZlib},
        {"unpacks to gigabytes", bomb},
        {"packed size past the end", cut},
        {"alpha form one byte short", Wzl(5, 4, 2, true, shortAlpha)},
        {"8-bit data of another length", Wzl(3, 4, 2, true, std::string(10, '\x10'))},
        {"raw rows past the end",
         [] {
             // A 40 × 40 16-bit picture needs 80 × 40 = 3200 bytes, but only 16 are stored.
             auto i = Wzl(5, 40, 40, false, "");
             i.Stored = std::string(16, 'x');
             return i;
         }()},
        {"one pixel high", Wzl(5, 4, 1, false, std::string(8, 'x'))},
        {"2049 wide", Wzl(5, 2049, 2, false, std::string(2 * 4100, 'x'))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fixtures::WzlLibrary lib;
        lib.Images = {c.image};
        fixtures::WriteWzl(Dir / "bad.wzl", lib);
        auto reader = Open(kLibTypeWzl, Dir / "bad.wzl");
        ASSERT_EQ(reader->ImageCount(), 1);
        Log.clear();
        EXPECT_EQ(reader->GetImage(0), nullptr);
        EXPECT_EQ(Log.size(), 1u);
        // Failed for good: the next request does not try again.
        EXPECT_EQ(reader->GetImage(0), nullptr);
        EXPECT_EQ(Log.size(), 1u);
    }
}

TEST_F(ReaderTest, BrokenWzxIndexesGiveNoPictures)
{
    const fixtures::WzlImage good = Wzl(5, 4, 2, false, fixtures::Rows565BottomUp(Sample(4, 2)));
    struct Case {
        const char* name;
        std::function<void(fixtures::WzlLibrary&)> change;
    };
    const Case cases[] = {
        {"count above ten million", [](auto& l) { l.WzxCountOverride = 10'000'001; }},
        {"negative count", [](auto& l) { l.WzxCountOverride = -1; }},
        {"fewer offsets than counted", [](auto& l) { l.WzxTruncateTo = 48 + 4; }},
        {"header cut", [](auto& l) { l.WzxTruncateTo = 20; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fixtures::WzlLibrary lib;
        lib.Images = {good, good};
        c.change(lib);
        fixtures::WriteWzl(Dir / "idx.wzl", lib);
        auto reader = Open(kLibTypeWzl, Dir / "idx.wzl");
        // A rejected index still leaves the library opened, just with zero pictures.
        EXPECT_TRUE(reader->Opened());
        EXPECT_EQ(reader->ImageCount(), 0);
        EXPECT_EQ(reader->GetImage(0), nullptr);
    }
}

TEST_F(ReaderTest, EmptySlotsAnswerNilWithoutALogLine)
{
    const Picture p = Sample(4, 2);
    fixtures::WzlLibrary wzl;
    fixtures::WzlImage empty;
    // An empty slot is written as a placeholder entry with no picture data.
    empty.Empty = true;
    wzl.Images = {empty, Wzl(5, 4, 2, false, fixtures::Rows565BottomUp(p))};
    fixtures::WriteWzl(Dir / "e.wzl", wzl);
    auto w = Open(kLibTypeWzl, Dir / "e.wzl");
    EXPECT_EQ(w->GetImage(0), nullptr);
    EXPECT_NE(w->GetImage(1), nullptr);
    fixtures::JpkPackage pkg;
    fixtures::JpkImage jempty;
    jempty.Empty = true;
    fixtures::JpkImage full;
    full.Width = 4;
    full.Height = 2;
    full.Pixels = fixtures::Rows32BottomUp(p);
    pkg.Images = {jempty, full};
    fixtures::WriteJpk(Dir / "e.jpk", pkg);
    // The fixture's package password is passed in its stored form, enciphered for this file name.
    auto j = Open(kLibTypeJpk, Dir / "e.jpk", StoredPassword(pkg.Password, "e.jpk"));
    EXPECT_EQ(j->GetImage(0), nullptr);
    EXPECT_NE(j->GetImage(1), nullptr);
    // The log is never cleared in this test, so neither opening the libraries nor asking for empty
    // slots writes a line.
    EXPECT_TRUE(Log.empty());
}

// ---- JPK --------------------------------------------------------------------------------------

struct JpkCase {
    const char* name;
    int version;
    fixtures::JpkImage image;
    // expected ARGB at (x, y) of the picture
    std::function<uint32_t(const Picture&, int, int)> want;
};

// Rows are bottom-up for the bit count, with 32-bit rows for any count other than 8, 16 and 24;
// the alpha plane, if any, is appended after the rows; the placement is always (-3, 4).
fixtures::JpkImage Jpk(uint8_t bits, const Picture& p, bool alpha, bool zip = true)
{
    fixtures::JpkImage img;
    img.BitCount = bits;
    img.Zip = zip;
    img.Width = int16_t(p.Width());
    img.Height = int16_t(p.Height());
    img.Px = -3;
    img.Py = 4;
    img.Alpha = alpha;
    switch (bits) {
    case 8: img.Pixels = fixtures::Rows8BitBottomUp(p); break;
    case 16: img.Pixels = fixtures::Rows565BottomUp(p); break;
    case 24: img.Pixels = fixtures::Rows24BottomUp(p); break;
    default: img.Pixels = fixtures::Rows32BottomUp(p); break;
    }
    if (alpha)
        img.Pixels += fixtures::AlphaPlaneBottomUp(p);
    return img;
}

// Packs the colour as 0xRRGGBB with no alpha, so 0 means pure black.
uint32_t Rgb(Rgba c)
{
    return uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
}

TEST_F(ReaderTest, JpkBitCountsDecodeToArgb)
{
    Picture p = Sample(5, 3);
    // A black pixel with alpha 128 separates the two rules: without an alpha plane black becomes
    // 0, with a plane it keeps its alpha.
    p.Set(0, 0, Rgba {0, 0, 0, 128}); // black pixel with alpha
    const std::vector<JpkCase> cases = {
        {"v2 32-bit", 2, Jpk(32, p, false),
         [](const Picture& q, int x, int y) { return Rgb(q.At(x, y)) == 0 ? 0u : 0xFF000000u | Rgb(q.At(x, y)); }},
        {"v1 32-bit stored unpacked", 1, Jpk(32, p, false, false),
         [](const Picture& q, int x, int y) { return Rgb(q.At(x, y)) == 0 ? 0u : 0xFF000000u | Rgb(q.At(x, y)); }},
        {"v2 24-bit with alpha", 2, Jpk(24, p, true),
         [](const Picture& q, int x, int y) { return uint32_t(q.At(x, y).a) << 24 | Rgb(q.At(x, y)); }},
        {"v1 16-bit", 1, Jpk(16, p, false),
         [](const Picture& q, int x, int y) {
             const uint16_t v = fixtures::ToRgb565(q.At(x, y));
             return v == 0 ? 0u : RGB565ToARGB(v, 255);
         }},
        {"v2 8-bit with alpha", 2, Jpk(8, p, true),
         [](const Picture& q, int x, int y) {
             const uint8_t i = fixtures::ToCubeIndex(q.At(x, y));
             return uint32_t(q.At(x, y).a) << 24 | (i == 0 ? 0u : DefaultPaletteAt(i));
         }},
    };
    for (const JpkCase& c : cases) {
        SCOPED_TRACE(c.name);
        fixtures::JpkPackage pkg;
        pkg.Version = c.version;
        // A different password for each case shows that the stored form is matched per package.
        pkg.Password = "pass-" + std::string(c.name);
        pkg.Images = {c.image};
        fixtures::WriteJpk(Dir / "Pics.jpk", pkg);
        auto reader = Open(kLibTypeJpk, Dir / "Pics.jpk", StoredPassword(pkg.Password, "Pics.jpk"));
        auto* jpk = dynamic_cast<TJpkImages*>(reader.get());
        ASSERT_TRUE(jpk->PasswordOk());
        EXPECT_EQ(jpk->Version2(), c.version == 2);
        // Index records are 20 bytes in version 2 and 4 bytes in version 1.
        EXPECT_EQ(jpk->IndexRecordSize(), c.version == 2 ? 20 : 4);
        int32_t px = 0, py = 0;
        TDXImageTexture* tex = reader->GetCachedImage(0, px, py);
        ASSERT_NE(tex, nullptr);
        // Every bit count comes out as format 21, 32-bit ARGB.
        EXPECT_EQ(tex->Format(), 21u);
        EXPECT_EQ(px, -3);
        EXPECT_EQ(py, 4);
        for (int y = 0; y < p.Height(); ++y) {
            for (int x = 0; x < p.Width(); ++x)
                EXPECT_EQ(Raw(tex, x, y), c.want(p, x, y)) << x << "," << y;
        }
    }
}

TEST_F(ReaderTest, JpkRowConversionEdgeValues)
{
    // The second pixel's bytes come in blue, green, red order; its fourth byte is ignored, and
    // alpha becomes 255 when no plane is given.
    const uint8_t row32[8] = {0, 0, 0, 0, 0x56, 0x34, 0x12, 0};
    uint32_t out[2] = {7, 7};
    out[0] = out[1] = 0;
    TJpkImages::ConvertRowToARGB(row32, out, 2, nullptr, 32);
    EXPECT_EQ(out[0], 0u);
    EXPECT_EQ(out[1], 0xFF123456u);
    const uint8_t row24[3] = {0, 0, 0};
    const uint8_t alpha[1] = {128};
    uint32_t one = 0;
    // A black 24-bit pixel with a plane alpha of 128 gives 0x80000000, so it is not dropped to 0.
    TJpkImages::ConvertRowToARGB(row24, &one, 1, alpha, 24);
    EXPECT_EQ(one, 0x80000000u);
}

TEST_F(ReaderTest, JpkPathsFindVersionTwoPictures)
{
    const Picture p = Sample(4, 2);
    fixtures::JpkPackage pkg;
    pkg.Images = {Jpk(32, p, false), Jpk(32, p, false)};
    // Paths are stored with backslashes and a leading one.
    pkg.Images[0].Path = "\\res\\ui\\btn.png";
    pkg.Images[1].Path = "\\res\\RES\\x";
    fixtures::WriteJpk(Dir / "ui.jpk", pkg);
    // The password is enciphered for the name "UI.JPK" while the file is "ui.jpk", and the test
    // expects the package to open.
    auto reader = Open(kLibTypeJpk, Dir / "ui.jpk", StoredPassword(pkg.Password, "UI.JPK"));
    // Lookups accept forward or back slashes, the full path, or a tail that starts at a folder; a
    // name that is not found gives -1.
    EXPECT_EQ(reader->IndexOfPath("ui/btn.png"), 0);
    EXPECT_EQ(reader->IndexOfPath("res/ui/btn.png"), 0);
    EXPECT_EQ(reader->IndexOfPath("\\res\\ui\\btn.png"), 0);
    EXPECT_EQ(reader->IndexOfPath("RES/x"), 1);
    EXPECT_EQ(reader->IndexOfPath("ui/none.png"), -1);
    int32_t value = 9, px = 0, py = 0;
    // On success GetImageByPath sets value to the picture's index; on failure it leaves value
    // untouched (9 stays 9).
    EXPECT_NE(reader->GetImageByPath("ui/btn.png", value, px, py), nullptr);
    EXPECT_EQ(value, 0);
    value = 9;
    EXPECT_EQ(reader->GetImageByPath("ui/none.png", value, px, py), nullptr);
    EXPECT_EQ(value, 9);

    // Version 1 packages hold no paths, so the same lookup gives -1.
    pkg.Version = 1;
    fixtures::WriteJpk(Dir / "v1.jpk", pkg);
    EXPECT_EQ(Open(kLibTypeJpk, Dir / "v1.jpk", StoredPassword(pkg.Password, "v1.jpk"))->IndexOfPath("ui/btn.png"), -1);
}

TEST_F(ReaderTest, JpkTitlesAndPasswords)
{
    const Picture p = Sample(4, 2);
    struct Case {
        const char* name;
        std::optional<std::string> title;
        std::string stored; // stored password; "*" means the right one
        int count;
        bool v2;
    };
    const Case cases[] = {
        {"v2 beta title", "GameLib v2.0 beta", "*", 1, true},
        {"v1 title", "GameLib 1", "*", 1, false},
        {"no package title", "Something else", "*", 0, false},
        {"wrong password", std::nullopt, StoredPassword("other", "t.jpk"), 0, false},
        {"password enciphered for another name", std::nullopt, StoredPassword("fixture-pass", "u.jpk"), 0, false},
        {"empty password", std::nullopt, "", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fixtures::JpkPackage pkg;
        // Cases without a title use version 2 and the writer's own title; the titled cases use the
        // version their title names.
        pkg.Version = c.v2 || !c.title ? 2 : 1;
        pkg.Title = c.title;
        pkg.Images = {Jpk(32, p, false)};
        fixtures::WriteJpk(Dir / "t.jpk", pkg);
        auto reader =
            Open(kLibTypeJpk, Dir / "t.jpk", c.stored == "*" ? StoredPassword(pkg.Password, "t.jpk") : c.stored);
        // A rejected title or password still leaves the package opened, but with no pictures.
        EXPECT_TRUE(reader->Opened());
        EXPECT_EQ(reader->ImageCount(), c.count);
        if (c.count > 0) {
            EXPECT_EQ(dynamic_cast<TJpkImages*>(reader.get())->Version2(), c.v2);
            EXPECT_NE(reader->GetImage(0), nullptr);
        }
    }
}

TEST_F(ReaderTest, BrokenJpkPicturesFail)
{
    const Picture p = Sample(4, 2);
    struct Case {
        const char* name;
        fixtures::JpkImage image;
    };
    fixtures::JpkImage bits12 = Jpk(32, p, false);
    bits12.BitCount = 12;
    fixtures::JpkImage shortRows = Jpk(32, p, false);
    shortRows.Pixels.resize(shortRows.Pixels.size() - 1);
    fixtures::JpkImage shortStored = Jpk(32, p, false, false);
    // A 4 × 2 32-bit picture needs 32 unpacked bytes; only 20 are kept.
    shortStored.Pixels.resize(20);
    fixtures::JpkImage pastEnd = Jpk(32, p, false);
    pastEnd.SizeOverride = 0x7FFFFF00;
    fixtures::JpkImage negative = Jpk(32, p, false);
    negative.SizeOverride = -5;
    fixtures::JpkImage bomb = Jpk(32, p, false, false);
    bomb.Zip = true;
    // The oversized 4 MiB data is encoded the way a version 2 package with the fixture password
    // stores it, so only its unpacked length is wrong.
    bomb.Stored = fixtures::EncodeJpkImageData(2, "fixture-pass", true, std::string(4 << 20, 'a'));
    fixtures::JpkImage missingAlpha = Jpk(32, p, false);
    missingAlpha.Alpha = true; // flag set, no plane stored
    fixtures::JpkImage offset = Jpk(32, p, false);
    offset.OffsetOverride = 0x7FFFFF00;
    const Case cases[] = {
        {"bit count 12", bits12},
        {"packed rows one byte short", shortRows},
        {"raw rows short", shortStored},
        {"size past the end", pastEnd},
        {"negative size", negative},
        {"unpacks far past the picture", bomb},
        {"alpha plane missing", missingAlpha},
        {"offset past the end", offset},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fixtures::JpkPackage pkg;
        // A good picture after each broken one checks that a failure spoils no later picture.
        pkg.Images = {c.image, Jpk(32, p, false)};
        fixtures::WriteJpk(Dir / "b.jpk", pkg);
        auto reader = Open(kLibTypeJpk, Dir / "b.jpk", StoredPassword(pkg.Password, "b.jpk"));
        ASSERT_EQ(reader->ImageCount(), 2);
        Log.clear();
        EXPECT_EQ(reader->GetImage(0), nullptr);
        EXPECT_EQ(Log.size(), 1u);
        EXPECT_NE(reader->GetImage(1), nullptr);
    }
    // An index that the file does not hold whole leaves the package without pictures.
    fixtures::JpkPackage pkg;
    pkg.Images = {Jpk(32, p, false)};
    // The index claims 1000 records while the file holds one.
    pkg.ImageCountOverride = 1000;
    fixtures::WriteJpk(Dir / "idx.jpk", pkg);
    EXPECT_EQ(Open(kLibTypeJpk, Dir / "idx.jpk", StoredPassword(pkg.Password, "idx.jpk"))->ImageCount(), 0);
}

} // namespace
} // namespace uiforge
