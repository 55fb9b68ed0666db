#pragma once
// WZL library of the micro-client protocol: opens a WZL data file and its WZX index and hands micro-clients the
// library's client header and single image records as stored. Pixels are not decoded here.
//
// WZL: a 64-byte TWzlHeader, then at each indexed offset a 16-byte TWzlImageInfo and its data
// (nZipSize bytes of zlib data, or padded raw rows when nZipSize is 0).
// WZX (same folder and name, extension ".wzx"): a 48-byte header, then one 32-bit offset per
// image; the count comes from the data file's header. Offsets below 16 mark empty slots.
#include "common/kv_images.h"

namespace common {

// Offsets below this mark empty index slots.
inline constexpr int64_t kWzlFirstImageOffset = 16;
// Bytes of the client header block in front of the WZX file.
inline constexpr std::size_t kWzlClientHeaderSize = 8 + TWzlHeader::kSize;
// The client header re-reads the whole WZX file per request; larger files are not answered.
inline constexpr std::uintmax_t kMaxWzxFileSize = std::uintmax_t(1) << 30;

class TVel2Wzl : public TKVImages {
public:
    TVel2Wzl() = default;

    // Opens the data file read-only (WorkMode only decides whether a cache would be kept),
    // reads its header and loads the index. The library counts as initialised afterwards even
    // when the data file is missing; such a library answers nothing.
    // Throws std::runtime_error("FileName not assigned..") for an empty file name.
    void Initialize() override;
    // Reads the offsets from the WZX file: as many of the header's ImageCount as the file holds
    // whole; IndexesHash is the MD5 of exactly the bytes read. False when there is no WZX file.
    bool LoadIndex() override;

    // ImageMode (1), 220112, the data file's header and the whole WZX file as it is on disk now;
    // no value when the library is empty or the WZX file does not exist.
    std::optional<std::string> GetWClientHeader() const override;
    std::optional<TWClientImage> GetWClientImage(int64_t nIndex) const override;

    const TWzlHeader& Header() const { return FHeader; }

private:
    TWzlHeader FHeader;
    bool FHeaderRead = false;
};

} // namespace common
