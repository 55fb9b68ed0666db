/*
 * Reads the image-library structures declared in the header directly from a ReadOnlyFile at given
 * offsets. Each reader first makes sure, through Contains or a failing ReadAt, that the bytes it
 * needs lie in the file. When they do not, it stops, or gives an empty vector or no value. WIX and
 * WZX indexes share ReadCountedOffsets, which takes a count from offset 44 of a header and then
 * reads the offsets that follow the header. A WIS table is walked backwards from the end of the
 * file, and the picture readers decode a small fixed header with ByteReader before reading the
 * stored bytes behind it.
 */
#include "common/image_file_reads.h"

#include "common/ascii_case.h"

#include <limits>

namespace common {
namespace {

// Offset of the 32-bit image count in both WIX and WZX index headers; the header must reach at
// least 4 bytes past it.
constexpr std::size_t kCountOffset = 44;
constexpr int kMaxPictureSide = 2048;

// A width or height of 0, 1 or above 2048 makes both picture readers give no value.
bool SideOk(uint16_t v)
{
    return v >= 2 && v <= kMaxPictureSide;
}

// Offsets after a header whose count sits at offset 44; all of them or none.
std::vector<uint32_t> ReadCountedOffsets(const ReadOnlyFile& file, uint64_t headerAt, std::size_t headerSize)
{
    std::vector<uint32_t> offsets;
    char countBytes[4];
    if (headerSize < kCountOffset + 4 || !file.Contains(headerAt, headerSize) ||
        !file.ReadAt(headerAt + kCountOffset, sizeof countBytes, countBytes))
        return offsets;
    // The count is read signed, so a stored value with the top bit set is negative and fails the
    // next check.
    const int32_t count = ByteReader(countBytes, sizeof countBytes).I32At(0);
    if (count < 1 || count > kMaxIndexCount)
        return offsets;
    // Four bytes per offset, so at most 40,000,000 bytes. Example: count 3 with a 52-byte header
    // reads 12 bytes at headerAt + 52.
    const uint64_t bytes = uint64_t(count) * 4;
    std::string raw;
    // A single read covers the whole table, so a file too short for it gives no offsets at all
    // rather than a partial list.
    if (!file.ReadAt(headerAt + headerSize, static_cast<std::size_t>(bytes), raw))
        return offsets;
    ByteReader r(raw);
    offsets.reserve(static_cast<std::size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        offsets.push_back(r.U32At(static_cast<std::size_t>(i) * 4));
    return offsets;
}

} // namespace

TWilHeader TWilHeader::Read(const ByteReader& r, std::size_t off)
{
    TWilHeader h;
    r.CopyAt(off, h.Title.Bytes);
    h.ImageCount = r.I32At(off + 44);
    h.ColorCount = r.I32At(off + 48);
    h.Reserved = r.I32At(off + 52);
    h.VersionFlag = r.I32At(off + 56);
    return h;
}

std::optional<TWilHeader> ReadWilHeader(const ReadOnlyFile& file)
{
    if (file.Size() < TWilHeader::kOldSize)
        return std::nullopt;
    char raw[TWilHeader::kSize] = {};
    const std::size_t have = static_cast<std::size_t>(std::min<uint64_t>(file.Size(), TWilHeader::kSize));
    if (!file.ReadAt(0, have, raw))
        return std::nullopt;
    return TWilHeader::Read(ByteReader(raw, sizeof raw));
}

std::vector<uint32_t> ReadWixOffsets(const std::filesystem::path& path, std::size_t indexHeaderSize)
{
    ReadOnlyFile file;
    if (!file.Open(path))
        return {};
    std::string prefix;
    uint64_t headerAt = 0;
    // Without the prefix, or when the file is shorter than it, the header starts at offset 0; with
    // it, the header starts right after the prefix.
    if (file.ReadAt(0, kWixPrefix.size(), prefix) && EqualsNoCase(prefix, kWixPrefix))
        headerAt = kWixPrefix.size();
    return ReadCountedOffsets(file, headerAt, indexHeaderSize);
}

std::vector<uint32_t> ReadWzxOffsets(const std::filesystem::path& path)
{
    ReadOnlyFile file;
    if (!file.Open(path))
        return {};
    return ReadCountedOffsets(file, 0, TWzxHeader::kSize);
}

std::vector<TWisRecord> ReadWisTable(const ReadOnlyFile& file)
{
    std::vector<TWisRecord> records;
    const uint64_t size = file.Size();
    if (size < TWisRecord::kSize)
        return records;
    // Each step moves 12 bytes towards the start and stops below the picture area, so the walk
    // ends after at most size / 12 records.
    for (int64_t at = int64_t(size - TWisRecord::kSize); at >= kWisFirstPictureOffset; at -= TWisRecord::kSize) {
        char raw[TWisRecord::kSize];
        if (!file.ReadAt(uint64_t(at), sizeof raw, raw))
            break;
        ByteReader r(raw, sizeof raw);
        // Bytes 0 to 3 of a record are not read; the offset and size come from bytes 4 and 8.
        TWisRecord rec {r.I32At(4), r.I32At(8)};
        // The 12 added to DataSize covers the picture header that ReadWisPicture reads in front of
        // the data.
        const bool inside = rec.DataOffset >= kWisFirstPictureOffset && rec.DataSize >= 0 &&
                            file.Contains(uint64_t(rec.DataOffset), 12 + uint64_t(rec.DataSize));
        const bool first = rec.DataOffset == kWisFirstPictureOffset;
        if (!inside)
            rec.DataSize = -1;
        records.push_back(rec);
        if (first)
            break;
    }
    // Records were collected from the end of the file backwards; reversing them puts the first
    // picture first.
    return {records.rbegin(), records.rend()};
}

std::optional<TStoredPicture> ReadWilPicture(const ReadOnlyFile& file, uint64_t offset, std::size_t headerSize,
                                             int bitsPerPixel)
{
    char raw[12];
    if (headerSize > sizeof raw || !file.ReadAt(offset, headerSize, raw))
        return std::nullopt;
    ByteReader r(raw, headerSize);
    // Width, height and the two signed offsets sit at 0, 2, 4 and 6; in a 12-byte header the last
    // 4 bytes are not used.
    TStoredPicture p {r.U16At(0), r.U16At(2), r.I16At(4), r.I16At(6), {}};
    if (!SideOk(p.Width) || !SideOk(p.Height))
        return std::nullopt;
    // Example: width 33 at 8 bits gives (264 + 31) / 32 * 4 = 36 bytes a row, so a height of 10
    // reads 360 bytes.
    const uint64_t bytes = uint64_t(RowStrideBytes(p.Width, bitsPerPixel)) * p.Height;
    if (!file.ReadAt(offset + headerSize, static_cast<std::size_t>(bytes), p.Data))
        return std::nullopt;
    return p;
}

std::optional<TStoredPicture> ReadWisPicture(const ReadOnlyFile& file, uint64_t offset, int32_t dataSize, int32_t& type)
{
    char raw[12];
    if (dataSize < 0 || !file.ReadAt(offset, sizeof raw, raw))
        return std::nullopt;
    ByteReader r(raw, sizeof raw);
    // type is set as soon as the header is read, even when the size check below then gives no
    // value.
    type = r.I32At(0);
    TStoredPicture p {r.U16At(4), r.U16At(6), r.I16At(8), r.I16At(10), {}};
    if (!SideOk(p.Width) || !SideOk(p.Height))
        return std::nullopt;
    if (!file.ReadAt(offset + sizeof raw, static_cast<std::size_t>(dataSize), p.Data))
        return std::nullopt;
    return p;
}

std::optional<TWzlImageInfo> ReadWzlImageInfo(const ReadOnlyFile& file, uint64_t offset)
{
    char raw[TWzlImageInfo::kSize];
    if (!file.ReadAt(offset, sizeof raw, raw))
        return std::nullopt;
    return TWzlImageInfo::Read(ByteReader(raw, sizeof raw));
}

std::optional<std::string> ReadWzlImageData(const ReadOnlyFile& file, uint64_t offset, const TWzlImageInfo& info)
{
    // The length is negative only when raw rows are counted from a negative width or height; such
    // a length, or one past the int32 range, gives no value.
    const int64_t length = info.DataLength();
    if (length < 0 || length > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    std::string data;
    // A zero length reads nothing and answers an empty string.
    if (length > 0 && !file.ReadAt(offset + TWzlImageInfo::kSize, static_cast<std::size_t>(length), data))
        return std::nullopt;
    return data;
}

} // namespace common
