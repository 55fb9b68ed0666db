#pragma once
// Reading and writing the skin file's fixed-size parts at their offsets.
#include "launcher/skin_editor/skin_types.h"

#include "common/byte_io.h"

namespace launchsmith {

// Reads the 72-byte record at `offset`; the GBK texts become UTF-8 and a flag counts only when it is 1.
TCompInfo ReadCompInfo(const common::ByteReader& reader, std::size_t offset);
// Appends the 72-byte record: texts cut to their capacity at a character boundary, unused bytes
// and the reserved byte zero.
void WriteCompInfo(common::ByteWriter& writer, const TCompInfo& rec);

// Reads the 56-byte header at offset 0 (a shorter body fills what it has, the rest reads as zero).
TKVImageHeader ReadSkinHeader(const common::ByteReader& reader);
// Appends the header with the skin title, the fixed VerFlag and the two counts.
void WriteSkinHeader(common::ByteWriter& writer, std::int32_t compCount, std::int32_t imageCount);
// Whether the header's title is exactly the length byte 8 and "583JSKIN".
bool HasSkinTitle(const TKVImageHeader& header);

} // namespace launchsmith
