/*
 * Implements Read, Write and ToBytes for the image records by describing each record once as a
 * constexpr table of fields and offsets. All three members of a type go through that one table, so
 * each field's offset is stated in a single place. Nested entries reuse an inner record's table at
 * an offset inside the outer record. The static_asserts check at compile time that each table ends
 * exactly at its record's kSize. TTitleField and TWzlImageInfo::DataLength are written by hand.
 */
#include "common/image_records.h"

#include "common/record_fields.h"

#include <cstring>

namespace common {
namespace {

using namespace fields;

// The whole 44-byte title, length byte included, is one byte field, so a title comes back
// unchanged whatever its length byte says.
constexpr auto kTitleFields = Table(Bytes(&TTitleField::Bytes, 0));

// clang-format off
constexpr auto kJpkHeaderFields = Table(
    Nested(&TJpkHeader::Title, 0, kTitleFields),
    Int(&TJpkHeader::Size, 44),
    Int(&TJpkHeader::ImageCount, 48),
    Int(&TJpkHeader::IndexOffSet, 52),
    Int(&TJpkHeader::CreateDate, 56),
    Bytes(&TJpkHeader::PassWord, 64));

// BitCount and Zip are single bytes, so nWidth starts at offset 2 with no padding between.
constexpr auto kJpkImageInfoFields = Table(
    Int(&TJpkImageInfo::BitCount, 0),
    Int(&TJpkImageInfo::Zip, 1),
    Int(&TJpkImageInfo::nWidth, 2),
    Int(&TJpkImageInfo::nHeight, 4),
    Int(&TJpkImageInfo::Px, 6),
    Int(&TJpkImageInfo::Py, 8),
    Int(&TJpkImageInfo::Reserved1, 10),
    Int(&TJpkImageInfo::nSize, 12),
    Int(&TJpkImageInfo::boAlpha, 16),
    Bytes(&TJpkImageInfo::Reserved2, 17));

// unKnow1 fills bytes 1 to 3, so the 16-bit width starts at 4.
constexpr auto kWzlImageInfoFields = Table(
    Int(&TWzlImageInfo::BitMode, 0),
    Bytes(&TWzlImageInfo::unKnow1, 1),
    Int(&TWzlImageInfo::nWidth, 4),
    Int(&TWzlImageInfo::nHeight, 6),
    Int(&TWzlImageInfo::wPx, 8),
    Int(&TWzlImageInfo::wPy, 10),
    Int(&TWzlImageInfo::nZipSize, 12));

constexpr auto kKVImageInfoFields = Table(
    Int(&TKVImageInfo::nWidth, 0),
    Int(&TKVImageInfo::nHeight, 2),
    Int(&TKVImageInfo::px, 4),
    Int(&TKVImageInfo::py, 6),
    Int(&TKVImageInfo::bits, 8));

// The offsets add up from the inner sizes: WzlInfo takes 8 to 23 (16 bytes), JpkInfo 24 to 43
// (20), WilInfo 44 to 55 (12), and the two trailing 32-bit fields end at 64.
constexpr auto kWImageFields = Table(
    Int(&TWImage::nType, 0),
    Int(&TWImage::nIndex, 4),
    Nested(&TWImage::WzlInfo, 8, kWzlImageInfoFields),
    Nested(&TWImage::JpkInfo, 24, kJpkImageInfoFields),
    Nested(&TWImage::WilInfo, 44, kKVImageInfoFields),
    Int(&TWImage::nOffSet, 56),
    Int(&TWImage::nSize, 60));

// i1 to i4 are carried uninterpreted so that a header written back gives the same 64 bytes.
constexpr auto kWzlHeaderFields = Table(
    Nested(&TWzlHeader::sTitle, 0, kTitleFields),
    Int(&TWzlHeader::ImageCount, 44),
    Int(&TWzlHeader::i1, 48),
    Int(&TWzlHeader::i2, 52),
    Int(&TWzlHeader::i3, 56),
    Int(&TWzlHeader::i4, 60));

// Only the title and the count are described; the count ends at 44 + 4 = 48, the header's kSize.
constexpr auto kWzxHeaderFields = Table(
    Nested(&TWzxHeader::sTitle, 0, kTitleFields),
    Int(&TWzxHeader::ImageCount, 44));
// clang-format on

static_assert(kJpkHeaderFields.End() == TJpkHeader::kSize);
// Each check compares where a table's last field ends with the record size, so a trailing field
// added or resized without changing kSize stops the build.
static_assert(kJpkImageInfoFields.End() == TJpkImageInfo::kSize);
static_assert(kWzlImageInfoFields.End() == TWzlImageInfo::kSize);
static_assert(kKVImageInfoFields.End() == TKVImageInfo::kSize);
static_assert(kWImageFields.End() == TWImage::kSize);
static_assert(kWzlHeaderFields.End() == TWzlHeader::kSize);
static_assert(kWzxHeaderFields.End() == TWzxHeader::kSize);

} // namespace

std::string TTitleField::Text() const
{
    // Example: a length byte of 200 is clamped to 43, so the text is bytes 1 to 43 and never reads
    // past the array.
    std::size_t len = std::min<std::size_t>(Bytes[0], kSize - 1);
    return std::string(reinterpret_cast<const char*>(Bytes.data() + 1), len);
}

void TTitleField::SetText(std::string_view bytes)
{
    // Clearing first leaves every byte behind the text at 0, so equal texts give equal fields.
    Bytes.fill(0);
    // Example: 50 bytes of input store length 43 and only their first 43 bytes.
    std::size_t len = std::min<std::size_t>(bytes.size(), kSize - 1);
    Bytes[0] = static_cast<uint8_t>(len);
    std::memcpy(Bytes.data() + 1, bytes.data(), len);
}

int64_t TWzlImageInfo::DataLength() const
{
    // A packed size is taken as stored; only raw pictures derive their length.
    if (nZipSize != 0)
        return nZipSize;
    // Example: BitMode 5, width 10, height 3 gives (160 + 31) / 32 * 4 = 20 bytes a row, 60 bytes
    // in all.
    return RowStrideBytes(nWidth, BitsPerPixel()) * nHeight;
}

TJpkHeader TJpkHeader::Read(const ByteReader& r, std::size_t off)
{
    // Reads every field of the table from r starting at off. Write and ToBytes below use the same
    // table, and ToBytes passes kSize as the length of the bytes it builds.
    return kJpkHeaderFields.Read<TJpkHeader>(r, off);
}

void TJpkHeader::Write(ByteWriter& w, std::size_t off) const
{
    kJpkHeaderFields.Write(w, off, *this);
}

std::string TJpkHeader::ToBytes() const
{
    return kJpkHeaderFields.ToBytes(*this, kSize);
}

TJpkImageInfo TJpkImageInfo::Read(const ByteReader& r, std::size_t off)
{
    return kJpkImageInfoFields.Read<TJpkImageInfo>(r, off);
}

void TJpkImageInfo::Write(ByteWriter& w, std::size_t off) const
{
    kJpkImageInfoFields.Write(w, off, *this);
}

std::string TJpkImageInfo::ToBytes() const
{
    return kJpkImageInfoFields.ToBytes(*this, kSize);
}

TWzlImageInfo TWzlImageInfo::Read(const ByteReader& r, std::size_t off)
{
    return kWzlImageInfoFields.Read<TWzlImageInfo>(r, off);
}

void TWzlImageInfo::Write(ByteWriter& w, std::size_t off) const
{
    kWzlImageInfoFields.Write(w, off, *this);
}

std::string TWzlImageInfo::ToBytes() const
{
    return kWzlImageInfoFields.ToBytes(*this, kSize);
}

TKVImageInfo TKVImageInfo::Read(const ByteReader& r, std::size_t off)
{
    return kKVImageInfoFields.Read<TKVImageInfo>(r, off);
}

// TKVImageInfo has no ToBytes of its own; in this file it is also written as part of TWImage
// through the nested table.
void TKVImageInfo::Write(ByteWriter& w, std::size_t off) const
{
    kKVImageInfoFields.Write(w, off, *this);
}

TWImage TWImage::Read(const ByteReader& r, std::size_t off)
{
    return kWImageFields.Read<TWImage>(r, off);
}

void TWImage::Write(ByteWriter& w, std::size_t off) const
{
    kWImageFields.Write(w, off, *this);
}

std::string TWImage::ToBytes() const
{
    return kWImageFields.ToBytes(*this, kSize);
}

TWzlHeader TWzlHeader::Read(const ByteReader& r, std::size_t off)
{
    return kWzlHeaderFields.Read<TWzlHeader>(r, off);
}

void TWzlHeader::Write(ByteWriter& w, std::size_t off) const
{
    kWzlHeaderFields.Write(w, off, *this);
}

std::string TWzlHeader::ToBytes() const
{
    return kWzlHeaderFields.ToBytes(*this, kSize);
}

TWzxHeader TWzxHeader::Read(const ByteReader& r, std::size_t off)
{
    return kWzxHeaderFields.Read<TWzxHeader>(r, off);
}

void TWzxHeader::Write(ByteWriter& w, std::size_t off) const
{
    kWzxHeaderFields.Write(w, off, *this);
}

std::string TWzxHeader::ToBytes() const
{
    return kWzxHeaderFields.ToBytes(*this, kSize);
}

} // namespace common
