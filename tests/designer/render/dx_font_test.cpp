// The glyph sheet drawn at build time and the atlas font built from it.
#include <gtest/gtest.h>

#include <cstring>

#include "common/text_codec.h"
#include "common/zlib_util.h"
#include "designer/render/dx_font.h"
#include "designer/render/glyph_sheet.h"
#include "designer/render/hge_utils.h"
#include "designer/render/program_resources.h"
#include "designer/render/soft_engine.h"

namespace uiforge {
namespace {

class DXFontTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The engine must exist before it is attached, and the unit needs it before any font can
        // create its atlas.
        Engine = std::make_unique<TSoftEngine>(64, 64);
        Textures.AttachTextureEngine(Engine.get());
    }
    void TearDown() override
    {
        // Teardown runs in reverse: the font's atlas lives on the unit's engine, so the font goes
        // first and the engine last.
        Font.reset();
        Textures.DetachTextureEngine();
        Engine.reset();
    }
    void Load()
    {
        Font = std::make_unique<TDXFont>(Textures);
        // With false the atlas is too small to hold the sheet (see the last test), so this asks
        // for the full-size one.
        ASSERT_EQ(Font->InitTexture(true), 1);
        ASSERT_TRUE(Font->LoadFont("\xCB\xCE\xCC\xE5", 9)); // 宋体
    }
    // Ink pixels of a sheet cell (anything but the red background).
    int InkIn(int32_t x, int32_t y) const
    {
        int ink = 0;
        for (int32_t dy = 0; dy < kGlyphCell; ++dy) {
            for (int32_t dx = 0; dx < kGlyphCell; ++dx)
                ink += Font->SheetPixel(x + dx, y + dy) != 0;
        }
        return ink;
    }
    uint16_t AtlasPixel(int32_t x, int32_t y) const
    {
        TLockInfo info;
        if (!Font->AtlasTexture()->Lock(kLockReadOnly, info))
            return 0xDEAD;
        uint16_t v;
        // Two bytes per 16-bit pixel; rows are Pitch bytes apart, which may be more than the width
        // times two.
        std::memcpy(&v, info.Bits + y * info.Pitch + x * 2, 2);
        Font->AtlasTexture()->Unlock();
        return v;
    }

    std::unique_ptr<TSoftEngine> Engine;
    TTextureUnit Textures;
    std::unique_ptr<TDXFont> Font;
};

TEST(GlyphSheet, CellOrderFollowsTheFixedSet)
{
    int gbk = 0;
    int32_t firstGbkX = -1, firstGbkY = -1;
    const TSheetPoint after = ForEachSheetCell(kSheetWidth, [&](std::string_view bytes, int32_t x, int32_t y) {
        // The post-increment counts every two-byte code but checks only the first one.
        if (bytes.size() == 2 && gbk++ == 0) {
            firstGbkX = x;
            firstGbkY = y;
            EXPECT_EQ(bytes, "\x81\x40");
        }
    });
    EXPECT_EQ(gbk, kSheetGbkCodes);
    // With 14-pixel cells this is cell 95. Cells 0 to 94 hold the printable ASCII characters from
    // space, so the double-byte codes start right after them.
    EXPECT_EQ(firstGbkX, 1330); // the cell after '~'
    EXPECT_EQ(firstGbkY, 0);
    // The sheet has 160 cells per row, so the point returned after the last cell converts back to
    // the cell count.
    EXPECT_EQ(after.Y / kGlyphCell * 160 + after.X / kGlyphCell, kSheetCells);
    EXPECT_FALSE(IsSheetGbkCode(0xA6, 0xC1));
    EXPECT_FALSE(IsSheetGbkCode(0xA6, 0xD0));
    EXPECT_TRUE(IsSheetGbkCode(0xA6, 0xD1));
    EXPECT_FALSE(IsSheetGbkCode(0x81, 0x7F));
    EXPECT_FALSE(IsSheetGbkCode(0xFE, 0x50));
    EXPECT_EQ(SheetCharacters().size(), std::size_t(kSheetCells));
}

TEST(GlyphSheet, ToolOutputIsTheBuiltInResource)
{
    const auto resource = FindProgramResource(kFontResourceType, kFontResourceName);
    ASSERT_TRUE(resource.has_value());
    const auto bmp = common::ZlibInflate(*resource, kSheetBmpSize);
    ASSERT_TRUE(bmp.has_value());
    EXPECT_EQ(bmp->size(), kSheetBmpSize);
    EXPECT_EQ(bmp->substr(0, 2), "BM");
}

TEST(GlyphSheet, SheetPixelsConvertToA4R4G4B4)
{
    EXPECT_EQ(TDXFont::ConvertSheetPixel(0, 0, 255), 0);
    EXPECT_EQ(TDXFont::ConvertSheetPixel(255, 255, 255), 0xFFFF);
    EXPECT_EQ(TDXFont::ConvertSheetPixel(0, 0, 0), 0xF000);
    // The arguments come in blue, green, red order, and each keeps its top four bits: red 0x80
    // becomes 8, green 0x40 becomes 4, blue 0x20 becomes 2, with alpha F. This is why the pure red
    // background (0, 0, 255) becomes a transparent 0.
    EXPECT_EQ(TDXFont::ConvertSheetPixel(0x20, 0x40, 0x80), 0xF842);
}

TEST_F(DXFontTest, KnownCellsHoldTheirGlyphs)
{
    Load();
    // 'A' (first row), '中' (GBK D6D0) further down, and the empty fallback cell after the last.
    const TRect a = Font->GetCharRect(u'A');
    EXPECT_EQ(a.Left, (65 - 32) * 14);
    EXPECT_EQ(a.Top, 0);
    EXPECT_EQ(a.Bottom, 14);
    EXPECT_GT(InkIn(a.Left, a.Top), 8);
    EXPECT_EQ(InkIn(0, 0), 0); // space
    const TRect zhong = Font->GetCharRect(u'\u4E2D');
    EXPECT_GT(zhong.Top, 0);
    EXPECT_EQ(zhong.Bottom - zhong.Top, 14);
    EXPECT_EQ(zhong.Right - zhong.Left, 14); // a 12-pixel CJK glyph: 12 + 2
    EXPECT_GT(InkIn(zhong.Left, zhong.Top), 20);
    const TRect fallback = Font->GetCharRect(u'\u00A0');
    EXPECT_EQ(InkIn(fallback.Left, fallback.Top), 0);
    EXPECT_EQ(fallback.Right - fallback.Left, 14);
    // The code A6C1 has no cell: its character draws the fallback, as any other without a cell.
    const std::string a6c1 = common::GbkToUtf8("\xA6\xC1");
    ASSERT_TRUE(a6c1.size() == 2 || a6c1.size() == 3);
    // Decodes the two- or three-byte UTF-8 sequence into a UTF-16 unit by hand.
    const char16_t a6c1Char = a6c1.size() == 2
                                  ? char16_t((a6c1[0] & 0x1F) << 6 | (a6c1[1] & 0x3F))
                                  : char16_t((a6c1[0] & 0x0F) << 12 | (a6c1[1] & 0x3F) << 6 | (a6c1[2] & 0x3F));
    EXPECT_EQ(Font->GetCharRect(a6c1Char), fallback);
    EXPECT_EQ(Font->GetCharRect(u'\u2603'), fallback);
    // A control character gets an empty rectangle, not the fallback cell.
    EXPECT_EQ(Font->GetCharRect(u'\t'), TRect {});
    // The atlas holds the same pixels.
    EXPECT_EQ(AtlasPixel(a.Left + 5, a.Top + 7), Font->SheetPixel(a.Left + 5, a.Top + 7));
}

TEST_F(DXFontTest, SecondLoadAndDeviceLoss)
{
    Load();
    const TRect before = Font->GetCharRect(u'\u4E2D');
    // A second load is refused and leaves the first layout in place.
    EXPECT_FALSE(Font->LoadFont("\xCB\xCE\xCC\xE5", 9));
    EXPECT_EQ(Font->GetCharRect(u'\u4E2D'), before);

    const uint16_t ink = Font->SheetPixel(before.Left + 6, before.Top + 6);
    // The sheet pixels stay in memory, so UploadTexture can refill the lost atlas without loading
    // the font again.
    Font->DeviceLost(0, 0);
    EXPECT_EQ(Font->AtlasTexture()->State(), kTexStateLost);
    ASSERT_TRUE(Font->UploadTexture());
    EXPECT_EQ(AtlasPixel(before.Left + 6, before.Top + 6), ink);
}

TEST_F(DXFontTest, LoadNeedsAnAtlasThatHoldsTheSheet)
{
    // LoadFont fails if InitTexture was never called, and also if the atlas is too small.
    TDXFont noAtlas(Textures);
    EXPECT_FALSE(noAtlas.LoadFont("x", 9));
    TDXFont small(Textures);
    ASSERT_EQ(small.InitTexture(false), 1);
    EXPECT_FALSE(small.LoadFont("x", 9));
}

} // namespace
} // namespace uiforge
