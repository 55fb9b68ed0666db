/*
 * Checks the field table that maps a record to fixed byte offsets: a sample record with one field
 * of each kind is written, compared byte by byte against a hand-built image, and read back
 * unchanged. Further tests write at a base offset inside a larger buffer, cut and clamp texts,
 * read booleans strictly, and read from input that ends early. Reading goes through a ByteReader,
 * whose Failed flag reports input that ran out, and writing goes through a ByteWriter.
 */
#include "common/record_fields.h"

#include <gtest/gtest.h>

using namespace common;
using namespace common::fields;

namespace {

// The usage example: a small record with one field of each kind.
enum class TShade : int16_t { Light = 1, Dark = -2 };

struct TPoint {
    int16_t X = 0;
    int16_t Y = 0;
    bool operator==(const TPoint&) const = default;
};

struct TSample {
    uint8_t Kind = 0;
    TShade Shade = TShade::Light;
    int32_t Count = 0;
    uint64_t Stamp = 0;
    double Date = 0;
    bool Visible = false;
    std::string Name; // GBK
    std::string Title; // UTF-8
    std::array<uint8_t, 3> Raw {};
    TPoint Origin;
    std::array<TPoint, 2> Corners {};
    bool operator==(const TSample&) const = default;
};

// Each coordinate takes two bytes, X at 0 and Y at 2, so a nested or repeated point spans four
// bytes.
constexpr auto kPointFields = Table(Int(&TPoint::X, 0), Int(&TPoint::Y, 2));

// clang-format off
constexpr auto kSampleFields = Table(
    Int(&TSample::Kind, 0),
    Int(&TSample::Shade, 1),
    Int(&TSample::Count, 3),
    Int(&TSample::Stamp, 7),
    Int(&TSample::Date, 15),
    Bool(&TSample::Visible, 23),
    Text(&TSample::Name, 24, 4),
    Utf8Text(&TSample::Title, 29, 4),
    Bytes(&TSample::Raw, 34),
    Nested(&TSample::Origin, 37, kPointFields),
    Repeat(&TSample::Corners, 42, 5, kPointFields)); // one spare byte between corners
// clang-format on

constexpr std::size_t kSampleSize = 52;
// The last corner starts at 42 + 5 = 47 and spans four bytes, so the table ends at 51. kSampleSize
// of 52 leaves one final byte that no field owns.
static_assert(kSampleFields.End() == 51);

// Values are chosen so that sign extension and byte order show in the image: Count -3 fills all
// four bytes, and Stamp comes out with its bytes reversed.
TSample Filled()
{
    TSample s;
    s.Kind = 0xF1;
    s.Shade = TShade::Dark;
    s.Count = -3;
    s.Stamp = 0x0102030405060708;
    s.Date = 45000.25;
    s.Visible = true;
    s.Name = "ab";
    s.Title = "中";
    s.Raw = {7, 8, 9};
    s.Origin = {-1, 2};
    s.Corners = {TPoint {3, 4}, TPoint {5, -6}};
    return s;
}

} // namespace

TEST(RecordFields, EveryKindSitsAtItsOffsetAndReadsBack)
{
    const TSample s = Filled();
    const std::string bytes = kSampleFields.ToBytes(s, kSampleSize);
    ASSERT_EQ(bytes.size(), kSampleSize);
    // The chunks follow the table in offset order. Each text is a length byte followed by its
    // capacity, zero-padded. The two unowned bytes at 41 and 51 are zero because ToBytes starts
    // from a zeroed buffer of the given size.
    const std::string expected("\xF1"
                               "\xFE\xFF"
                               "\xFD\xFF\xFF\xFF"
                               "\x08\x07\x06\x05\x04\x03\x02\x01"
                               "\x00\x00\x00\x00\x08\xF9\xE5\x40" // 45000.25
                               "\x01"
                               "\x02"
                               "ab\0\0"
                               "\x02\xD6\xD0\0\0" // "中" in GBK
                               "\x07\x08\x09"
                               "\xFF\xFF\x02\x00"
                               "\x00" // the byte after Origin is not a field
                               "\x03\x00\x04\x00\x00\x05\x00\xFA\xFF"
                               "\x00",
                               kSampleSize);
    EXPECT_EQ(bytes, expected);

    ByteReader r(bytes);
    // The read must rebuild every field, and a complete buffer must leave the reader unfailed.
    EXPECT_EQ(kSampleFields.Read<TSample>(r), s);
    EXPECT_FALSE(r.Failed());
}

TEST(RecordFields, WritesAtABaseAndLeavesOtherBytesAsTheyAre)
{
    // Filling the buffer with 0xEE makes any byte that Write leaves alone easy to see.
    ByteWriter w(4 + kSampleSize);
    w.Buffer().assign(w.Size(), 0xEE);
    kSampleFields.Write(w, 4, Filled());
    EXPECT_EQ(w.Buffer()[0], 0xEE);
    EXPECT_EQ(w.Buffer()[4], 0xF1);
    // Origin covers bytes 37 to 40, so byte 41 belongs to no field.
    EXPECT_EQ(w.Buffer()[4 + 41], 0xEE); // between the nested record and the repeated ones
    // The first corner covers 42 to 45 and the second starts at 47, so byte 46 is the spare one.
    EXPECT_EQ(w.Buffer()[4 + 46], 0xEE); // the spare byte between corners
    // The read uses the same base of 4, so it skips the filler in front.
    EXPECT_EQ(kSampleFields.Read<TSample>(ByteReader(w.ToString()), 4), Filled());
}

TEST(RecordFields, TextsAreCutAtACharacterBoundaryAndClampedOnRead)
{
    // "a中中" is 5 GBK bytes; 4 fit, but a cut after 4 would split the second character.
    TSample s;
    // Name gets raw GBK bytes and Title gets UTF-8. Both land as the same stored bytes, so
    // Utf8Text converts to GBK before it cuts and stores the text.
    s.Name = "a\xD6\xD0\xD6\xD0";
    s.Title = "a中中";
    std::string bytes = kSampleFields.ToBytes(s, kSampleSize);
    EXPECT_EQ(bytes.substr(24, 5), std::string("\x03"
                                               "a\xD6\xD0\0",
                                               5));
    EXPECT_EQ(bytes.substr(29, 5), std::string("\x03"
                                               "a\xD6\xD0\0",
                                               5));

    // A length byte larger than the capacity reads as the capacity.
    bytes[24] = 9;
    // The stored length 9 is clamped to the capacity of 4, so exactly the four letters are read.
    bytes.replace(25, 4, "wxyz");
    EXPECT_EQ(kSampleFields.Read<TSample>(ByteReader(bytes)).Name, "wxyz");

    // Rewriting a shorter text zeroes what the longer one left.
    ByteWriter w;
    w.Bytes(bytes);
    // The text "q" has length 1, and the three bytes that held "xyz" become zero.
    TextAt {24, 4}.Write(w, 0, "q");
    EXPECT_EQ(w.ToString().substr(24, 5), std::string("\x01q\0\0\0", 5));
}

TEST(RecordFields, ABoolIsTrueOnlyForOne)
{
    std::string bytes(kSampleSize, '\0');
    // Only 1 reads as true. Other nonzero bytes such as 2 read as false, not as truthy.
    for (const auto& [stored, expected] : {std::pair {'\x01', true}, {'\x00', false}, {'\x02', false}}) {
        bytes[23] = stored;
        EXPECT_EQ(kSampleFields.Read<TSample>(ByteReader(bytes)).Visible, expected) << int(stored);
    }
}

TEST(RecordFields, ShortInputReadsZerosAndFails)
{
    // The 20 bytes cover Kind (0) and Stamp (7 to 14) in full, but Date (15 to 22) only in part.
    // Date and every later field read as zero, and the reader is marked failed.
    const std::string bytes = kSampleFields.ToBytes(Filled(), kSampleSize).substr(0, 20);
    ByteReader r(bytes);
    const TSample s = kSampleFields.Read<TSample>(r);
    EXPECT_TRUE(r.Failed());
    EXPECT_EQ(s.Kind, 0xF1);
    EXPECT_EQ(s.Stamp, 0x0102030405060708u);
    EXPECT_EQ(s.Date, 0.0); // straddles the end
    EXPECT_EQ(s.Name, "");
    EXPECT_EQ(s.Raw, (std::array<uint8_t, 3> {}));
    EXPECT_EQ(s.Corners[1], TPoint {});
}
