#include "designer/editor/layout_file_header.h"
#include "designer/editor/layout_record.h"

#include "common/text_codec.h"

#include <gtest/gtest.h>

using namespace uiforge;
using common::Utf8ToGbk;

TEST(LayoutRecord, SizesAndZeroFill)
{
    TLayoutRecord r;
    EXPECT_EQ(r.Bytes().size(), 1828u);
    for (uint8_t b : r.Bytes())
        ASSERT_EQ(b, 0);
    EXPECT_EQ(TLayoutFileHeader().Bytes().size(), 312u);
    EXPECT_EQ(TLayoutFileHeader::kOldSize, 104u);
}

TEST(LayoutRecord, TextsAreCutAtACharacterAndClampedOnRead)
{
    TLayoutRecord r;
    // 99 ASCII bytes and then a double-byte character: the character does not fit and is dropped.
    const std::string longText = std::string(99, 'a') + Utf8ToGbk("界面");
    r.SetName(longText);
    EXPECT_EQ(r.U8At(304), 99);
    EXPECT_EQ(r.Name(), std::string(99, 'a'));

    // Setting a shorter text leaves no trace of the longer one in the field.
    r.SetName("ab");
    EXPECT_EQ(r.Name(), "ab");
    for (std::size_t off = 304 + 3; off < 405; ++off)
        ASSERT_EQ(r.U8At(off), 0) << off;

    // A length byte above the capacity reads as 100 bytes and never reaches the next field.
    r.SetCaption("next field");
    r.SetU8At(304, 250);
    EXPECT_EQ(r.Name().size(), 100u);
    EXPECT_EQ(r.Caption(), "next field");
}

TEST(LayoutRecord, FlagsAndStoredEncodings)
{
    TLayoutRecord r;
    r.SetU8At(573, 2); // only 1 counts as true
    EXPECT_FALSE(r.GameVisible());
    r.SetGameVisible(true);
    EXPECT_EQ(r.U8At(573), 1);
    // A button's adaptive-width flag (GUI3012) is a Boolean too.
    r.SetU8At(1825, 2);
    EXPECT_FALSE(r.AdaptiveWidthFlag());
    r.SetAdaptiveWidthFlag(true);
    EXPECT_EQ(r.U8At(1825), 1);
    EXPECT_TRUE(r.AdaptiveWidthFlag());

    // Bytes stored inverted: only 0 means transparent / shown / movable / following.
    r.SetU8At(1806, 7);
    EXPECT_FALSE(r.Transparent());
    EXPECT_FALSE(r.ShowTabName());
    EXPECT_FALSE(r.CanMove());
    r.SetShowTabName(false);
    EXPECT_EQ(r.U8At(1806), 1);
    r.SetboFlowChatBot(true);
    EXPECT_EQ(r.U8At(1825), 0);

    // A button's alignment is stored plus one; an unset byte reads as centre.
    EXPECT_EQ(r.ButtonCapAlignment(), 2);
    r.SetButtonCapAlignment(0);
    EXPECT_EQ(r.U8At(1805), 1);
    EXPECT_EQ(r.ButtonCapAlignment(), 0);

    // Grid gaps live over the image offsets, frame colours over the pressed colour.
    r.SetColoffset(-7);
    EXPECT_EQ(r.OffSetX(), -7);
    EXPECT_EQ(r.I16At(568), -7);
    r.SetFrameColor(0x123456);
    EXPECT_EQ(r.DFDownColor(), 0x123456);
}

TEST(LayoutRecord, LayersGridAndCharacterBlocksAtTheirOffsets)
{
    TLayoutRecord r;
    const TLayoutImageLayer layer {-1, 2, 300, 4, -5, 6, 70, true, 23, 17};
    r.SetLayer(2, layer);
    EXPECT_EQ(r.Layer(2), layer);
    EXPECT_EQ(r.I32At(660 + 8), 300);
    EXPECT_EQ(r.U8At(660 + 30), 17);
    EXPECT_EQ(r.Layer(0), TLayoutImageLayer {});
    EXPECT_EQ(r.Layer(3), TLayoutImageLayer {}); // no such layer

    const TLayoutSizeGrid grid {1, 2, 3, 4, 5, 6, 7, 8, 9};
    r.SetSizeGrid(grid);
    EXPECT_EQ(r.SizeGrid(), grid);
    EXPECT_EQ(r.I32At(724), 1);
    EXPECT_EQ(r.I32At(756), 9);

    r.SetTabName(9, Utf8ToGbk("装备"));
    EXPECT_EQ(r.U8At(792 + 909), 4);
    EXPECT_EQ(r.KindText(9), Utf8ToGbk("装备"));
    r.SetKindText(10, "x"); // past the last text: ignored
    EXPECT_EQ(r.KindText(10), "");

    // A character block: the layer's first 31 bytes, zeros, and the flag at byte 39.
    TLayoutRecord c;
    c.SetU8At(792 + 6 * 101 + 33, 0xEE);
    c.SetChrBlock(6, layer, 1);
    EXPECT_EQ(c.ChrLayer(6), layer);
    EXPECT_TRUE(c.FemaleboPlayStone());
    EXPECT_FALSE(c.MaleboPlayStone());
    EXPECT_EQ(c.U8At(792 + 6 * 101 + 33), 0);
    EXPECT_EQ(c.U8At(792 + 6 * 101 + 39), 1);

    // The last bytes of the record.
    r.SetnFixRight(-9);
    r.SetOverSpread(true);
    EXPECT_EQ(r.I32At(1820), -9);
    EXPECT_EQ(r.U8At(1827), 1);
    r.SetI32At(1826, 5); // would cross the end: ignored
    EXPECT_EQ(r.I32At(1826), 0);

    EXPECT_EQ(TLayoutRecord::FromBytes(r.Bytes()), r);
}

TEST(LayoutFileHeader, SaveTimeIsADayCountInLocalTime)
{
    EXPECT_DOUBLE_EQ(LayoutSaveTimeFromLocal(1899, 12, 30, 0, 0, 0, 0), 0.0);
    EXPECT_DOUBLE_EQ(LayoutSaveTimeFromLocal(2024, 1, 1, 18, 0, 0, 0), 45292.75);
    const double now = LayoutSaveTimeNow();
    EXPECT_GT(now, 45000.0); // after 2023
    EXPECT_LT(now, 80000.0);
}
