/*
 * Maps skin records and the skin file header to fixed byte offsets through declarative field
 * tables. Each table lists every field with its offset, and the static_asserts tie the table's end
 * to the fixed record size. Reading fills a struct from the reader at a given offset. Writing
 * first appends the record's full size in zeros and then writes the fields over that space, so any
 * byte no field covers stays zero.
 */
#include "launcher/skin_editor/skin_records.h"

#include "common/record_fields.h"

namespace launchsmith {
namespace {

using namespace common::fields;

// The name starts at byte 1 and the text at byte 32. The integers are 4-byte fields from 52 to 67,
// and the three flags take one byte each from 68 to 70.
constexpr auto kCompFields =
    Table(Int(&TCompInfo::ComType, 0), Utf8Text(&TCompInfo::sName, 1, TCompInfo::kNameCapacity),
          Utf8Text(&TCompInfo::sText, 32, TCompInfo::kTextCapacity), Int(&TCompInfo::Left, 52),
          Int(&TCompInfo::Top, 56), Int(&TCompInfo::Width, 60), Int(&TCompInfo::Height, 64),
          Bool(&TCompInfo::MyEna, 68), Bool(&TCompInfo::Checked, 69), Bool(&TCompInfo::Visible, 70));
// Byte 71 is reserved.
static_assert(kCompFields.End() == TCompInfo::kSize - 1);

constexpr auto kHeaderFields =
    Table(Text(&TKVImageHeader::Title, 0, TKVImageHeader::kTitleCapacity), Int(&TKVImageHeader::VerFlag, 44),
          Int(&TKVImageHeader::CompCount, 48), Int(&TKVImageHeader::ImageCount, 52));
// The header fields fill the header exactly, with no spare bytes.
static_assert(kHeaderFields.End() == TKVImageHeader::kSize);

} // namespace

TCompInfo ReadCompInfo(const common::ByteReader& reader, std::size_t offset)
{
    TCompInfo rec;
    kCompFields.ReadInto(reader, offset, rec);
    return rec;
}

void WriteCompInfo(common::ByteWriter& writer, const TCompInfo& rec)
{
    const std::size_t base = writer.Size();
    // The zeros are appended before the fields are written, so the reserved byte and any unused
    // text bytes are written as zero.
    writer.Zeros(TCompInfo::kSize);
    kCompFields.Write(writer, base, rec);
}

TKVImageHeader ReadSkinHeader(const common::ByteReader& reader)
{
    return kHeaderFields.Read<TKVImageHeader>(reader);
}

void WriteSkinHeader(common::ByteWriter& writer, std::int32_t compCount, std::int32_t imageCount)
{
    TKVImageHeader header;
    // Every written header carries the same title and VerFlag; only the two counts vary.
    header.Title = std::string(kSkinTitle);
    header.VerFlag = kSkinVerFlag;
    header.CompCount = compCount;
    header.ImageCount = imageCount;
    const std::size_t base = writer.Size();
    writer.Zeros(TKVImageHeader::kSize);
    kHeaderFields.Write(writer, base, header);
}

bool HasSkinTitle(const TKVImageHeader& header)
{
    // The length byte is clamped to 43 on reading, so only a length byte of 8 gives these 8 bytes.
    return header.Title == kSkinTitle;
}

} // namespace launchsmith
