#pragma once
// Index tables and picture records of the client's image libraries as the designer reads them:
// the WIL data-file header, WIX and WZX index files, the record table at the end of a WIS file,
// and one picture (its header and its stored bytes) at an offset of a WIL, WIS or WZL file.
// Every count, offset and size is checked against the real file before anything is allocated.
#include "common/image_records.h"
#include "common/read_only_file.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace common {

// Index files naming more pictures than this are not read at all.
inline constexpr int64_t kMaxIndexCount = 10'000'000;
// Optional prefix of a WIX file, compared without regard to case.
inline constexpr std::string_view kWixPrefix = "VelOf";
// WIS pictures start here; the record naming this offset is the first of the table.
inline constexpr int64_t kWisFirstPictureOffset = 512;

// First 60 bytes of a WIL data file (an old-layout header is the first 56).
struct TWilHeader {
    static constexpr std::size_t kSize = 60;
    static constexpr std::size_t kOldSize = 56;
    TTitleField Title; // 0
    int32_t ImageCount = 0; // 44
    int32_t ColorCount = 0; // 48: 65536 means 16-bit pictures
    int32_t Reserved = 0; // 52
    int32_t VersionFlag = 0; // 56: non-zero means the new layout

    bool Is16Bit() const { return ColorCount == 0x10000; }
    bool NewLayout() const { return VersionFlag != 0; }
    // Picture header bytes (12 new layout, 8 old) and WIX index header bytes (52 / 48).
    std::size_t PictureHeaderSize() const { return NewLayout() ? 12 : 8; }
    std::size_t IndexHeaderSize() const { return NewLayout() ? 52 : 48; }
    static TWilHeader Read(const ByteReader& r, std::size_t off = 0);
};

// The header of a WIL file; no value when the file is shorter than the old-layout header (a
// file of 56 to 59 bytes reads the missing bytes as 0).
std::optional<TWilHeader> ReadWilHeader(const ReadOnlyFile& file);

// Offsets of a WIX index (prefix skipped when present, header of `indexHeaderSize` bytes, count
// at its offset 44). Empty when the file is missing, the count is below 1 or above
// kMaxIndexCount, or the file does not hold all the offsets it counts.
std::vector<uint32_t> ReadWixOffsets(const std::filesystem::path& path, std::size_t indexHeaderSize);

// Offsets of a WZX index (48-byte header, count at offset 44); empty under the same rules.
std::vector<uint32_t> ReadWzxOffsets(const std::filesystem::path& path);

// One record of a WIS table. Size is -1 when the record names bytes outside the file.
struct TWisRecord {
    static constexpr std::size_t kSize = 12;
    int32_t DataOffset = 0; // 4
    int32_t DataSize = 0; // 8
};

// The WIS record table, first picture first. The walk starts at the last 12 bytes of the file,
// steps back one record at a time and ends after the record naming offset 512, when a record
// would lie below offset 512 (where pictures begin) or when the start of the file is reached.
// A record whose picture header and data do not lie inside the file keeps its place with
// DataSize -1, so later pictures keep their indexes.
std::vector<TWisRecord> ReadWisTable(const ReadOnlyFile& file);

// A picture header as the designer's readers use it, and the bytes stored after it.
struct TStoredPicture {
    uint16_t Width = 0;
    uint16_t Height = 0;
    int16_t Px = 0;
    int16_t Py = 0;
    std::string Data;
};

// WIL picture at `offset`: the header, then Height padded rows of `bitsPerPixel`.
// No value when the header or the rows are not all in the file, or the size is outside 2..2048.
std::optional<TStoredPicture> ReadWilPicture(const ReadOnlyFile& file, uint64_t offset, std::size_t headerSize,
                                             int bitsPerPixel);

// WIS picture at `offset` with its table size: a 12-byte header (type, width, height, px, py),
// then `dataSize` bytes. `type` receives the picture type.
std::optional<TStoredPicture> ReadWisPicture(const ReadOnlyFile& file, uint64_t offset, int32_t dataSize,
                                             int32_t& type);

// The TWzlImageInfo of a WZL picture at `offset`; no value when it is not all in the file.
std::optional<TWzlImageInfo> ReadWzlImageInfo(const ReadOnlyFile& file, uint64_t offset);
// The bytes stored after that info: nZipSize packed bytes, or the raw padded rows when nZipSize
// is 0. No value when they are not all in the file or the length is beyond 2 GiB. Sizes are not
// checked here (the micro-client protocol answers pictures of any size).
std::optional<std::string> ReadWzlImageData(const ReadOnlyFile& file, uint64_t offset, const TWzlImageInfo& info);

} // namespace common
