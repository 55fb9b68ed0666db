#pragma once
// The plain (deciphered) header of a layout file: 312 bytes, or the first 104 of them in files of
// the older form, which carry no package list.
#include "common/byte_io.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace uiforge {

// The texts a layout file header is written with.
inline constexpr std::string_view kLayoutFileMagic = "583GUI";
inline constexpr std::string_view kLayoutFileVersion = "2022061319";
// The 8-character text at offset 84; readers ignore it, so its value is ours to choose.
inline constexpr std::string_view kLayoutHeaderStamp = "UIFORGE1";

class TLayoutFileHeader {
public:
    static constexpr std::size_t kSize = 312;
    static constexpr std::size_t kOldSize = 104;
    static constexpr std::size_t kPackageListCapacity = 200;

    TLayoutFileHeader() : buf_(kSize) {}
    // The header from the first bytes given (up to kSize); missing bytes read as zero.
    static TLayoutFileHeader FromBytes(std::string_view bytes);
    // A header as the writer fills it: magic, version, count, time, stamp and package list.
    static TLayoutFileHeader ForSave(int32_t recordCount, double saveTime, std::string_view packageListGbk);

    std::span<const uint8_t> Bytes() const { return buf_.Buffer(); }

    std::string Magic() const { return Reader().ShortStringAt(4, 47); }
    void SetMagic(std::string_view v) { SetText(4, 47, v, false); }
    std::string Version() const { return Reader().ShortStringAt(52, 11); }
    void SetVersion(std::string_view v) { SetText(52, 11, v, false); }
    int32_t RecordCount() const { return Reader().I32At(64); }
    void SetRecordCount(int32_t v) { buf_.I32At(64, v); }
    // Day count since 1899-12-30 with the time of day as fraction, local time.
    double SaveTime() const;
    void SetSaveTime(double v);
    std::string Stamp() const { return Reader().ShortStringAt(84, 19); }
    void SetStamp(std::string_view v) { SetText(84, 19, v, false); }
    // Comma text of the package list (GBK), at most 200 bytes; empty in the older form.
    std::string PackageList() const { return Reader().ShortStringAt(104, kPackageListCapacity); }
    void SetPackageList(std::string_view gbk) { SetText(104, kPackageListCapacity, gbk, true); }

    // Exactly "583GUI" with its length byte; the check that tells a right pass phrase.
    bool HasMagic() const { return RawShortStringIs(4, kLayoutFileMagic); }
    // Exactly the current version text: the file has the 312-byte header.
    bool HasCurrentVersion() const { return RawShortStringIs(52, kLayoutFileVersion); }

private:
    common::ByteReader Reader() const { return common::ByteReader(buf_.Buffer().data(), kSize); }
    bool RawShortStringIs(std::size_t off, std::string_view text) const;
    void SetText(std::size_t off, std::size_t capacity, std::string_view bytes, bool gbk);

    common::ByteWriter buf_; // always kSize bytes
};

// The current local time as a layout-file save time.
double LayoutSaveTimeNow();
// Local calendar date and time to the save-time day count.
double LayoutSaveTimeFromLocal(int year, unsigned month, unsigned day, int hour, int minute, int second,
                               int millisecond);

} // namespace uiforge
