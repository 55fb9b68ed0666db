#include "launcher/skin_editor/skin_records.h"

#include "common/text_codec.h"

namespace launchsmith {
namespace {

// One table per field type; reading and writing both walk them.
struct TextField {
    std::string TCompInfo::*member;
    std::size_t offset;
    std::size_t capacity;
};
struct IntField {
    std::int32_t TCompInfo::*member;
    std::size_t offset;
};
struct FlagField {
    bool TCompInfo::*member;
    std::size_t offset;
};

constexpr std::size_t oComType = 0;
constexpr TextField kTextFields[] = {
    {&TCompInfo::sName, 1, TCompInfo::kNameCapacity},
    {&TCompInfo::sText, 32, TCompInfo::kTextCapacity},
};
constexpr IntField kIntFields[] = {
    {&TCompInfo::Left, 52},
    {&TCompInfo::Top, 56},
    {&TCompInfo::Width, 60},
    {&TCompInfo::Height, 64},
};
constexpr FlagField kFlagFields[] = {
    {&TCompInfo::MyEna, 68},
    {&TCompInfo::Checked, 69},
    {&TCompInfo::Visible, 70},
};

constexpr std::size_t oTitle = 0;
constexpr std::size_t oVerFlag = 44;
constexpr std::size_t oCompCount = 48;
constexpr std::size_t oImageCount = 52;

} // namespace

TCompInfo ReadCompInfo(const common::ByteReader& reader, std::size_t offset)
{
    TCompInfo rec;
    rec.ComType = reader.U8At(offset + oComType);
    for (const TextField& f : kTextFields)
        rec.*f.member = common::GbkToUtf8(reader.ShortStringAt(offset + f.offset, f.capacity));
    for (const IntField& f : kIntFields)
        rec.*f.member = reader.I32At(offset + f.offset);
    for (const FlagField& f : kFlagFields)
        rec.*f.member = reader.BoolAt(offset + f.offset);
    return rec;
}

void WriteCompInfo(common::ByteWriter& writer, const TCompInfo& rec)
{
    const std::size_t base = writer.Size();
    writer.Zeros(TCompInfo::kSize);
    writer.U8At(base + oComType, rec.ComType);
    for (const TextField& f : kTextFields)
        writer.ShortStringAt(base + f.offset, f.capacity, common::Utf8ToGbk(rec.*f.member));
    for (const IntField& f : kIntFields)
        writer.I32At(base + f.offset, rec.*f.member);
    for (const FlagField& f : kFlagFields)
        writer.BoolAt(base + f.offset, rec.*f.member);
}

TKVImageHeader ReadSkinHeader(const common::ByteReader& reader)
{
    TKVImageHeader header;
    header.TitleLength = reader.U8At(oTitle);
    header.Title = reader.ShortStringAt(oTitle, TKVImageHeader::kTitleCapacity);
    header.VerFlag = reader.I32At(oVerFlag);
    header.CompCount = reader.I32At(oCompCount);
    header.ImageCount = reader.I32At(oImageCount);
    return header;
}

void WriteSkinHeader(common::ByteWriter& writer, std::int32_t compCount, std::int32_t imageCount)
{
    const std::size_t base = writer.Size();
    writer.Zeros(TKVImageHeader::kSize);
    writer.ShortStringAt(base + oTitle, TKVImageHeader::kTitleCapacity, kSkinTitle, false);
    writer.I32At(base + oVerFlag, kSkinVerFlag);
    writer.I32At(base + oCompCount, compCount);
    writer.I32At(base + oImageCount, imageCount);
}

bool HasSkinTitle(const TKVImageHeader& header)
{
    return header.TitleLength == kSkinTitle.size() && header.Title == kSkinTitle;
}

} // namespace launchsmith
