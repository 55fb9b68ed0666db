/*
 * Builds, reads and stamps the plain layout-file header kept in a fixed 312-byte buffer, and turns
 * local clock time into the day-count save time the header stores. A header comes into being in
 * one of two ways: FromBytes copies the bytes read from a file, and ForSave fills the fields a
 * writer needs through the setters. Text fields are zeroed across their whole span before they are
 * written, so no bytes of an earlier, longer text remain.
 */
#include "designer/editor/layout_file_header.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <ctime>

namespace uiforge {

TLayoutFileHeader TLayoutFileHeader::FromBytes(std::string_view bytes)
{
    TLayoutFileHeader h;
    // At most kSize bytes are copied and longer input is cut. A 104-byte older header leaves bytes
    // 104 onward at zero, so PackageList reads empty.
    std::copy_n(bytes.begin(), std::min(bytes.size(), kSize), h.buf_.Buffer().begin());
    return h;
}

TLayoutFileHeader TLayoutFileHeader::ForSave(int32_t recordCount, double saveTime, std::string_view packageListGbk)
{
    TLayoutFileHeader h;
    h.SetMagic(kLayoutFileMagic);
    h.SetVersion(kLayoutFileVersion);
    h.SetRecordCount(recordCount);
    h.SetSaveTime(saveTime);
    h.SetStamp(kLayoutHeaderStamp);
    h.SetPackageList(packageListGbk);
    return h;
}

double TLayoutFileHeader::SaveTime() const
{
    // The double is kept as its raw 8 bytes at offset 72 and is reinterpreted bit for bit, not
    // converted.
    return std::bit_cast<double>(Reader().U64At(72));
}

void TLayoutFileHeader::SetSaveTime(double v)
{
    buf_.U64At(72, std::bit_cast<uint64_t>(v));
}

bool TLayoutFileHeader::RawShortStringIs(std::size_t off, std::string_view text) const
{
    const auto& b = buf_.Buffer();
    // The stored length byte must equal the text size exactly before any bytes are compared, so a
    // longer stored text that starts with the same bytes does not match.
    if (b[off] != text.size())
        return false;
    return std::equal(text.begin(), text.end(), b.begin() + static_cast<std::ptrdiff_t>(off + 1),
                      [](char c, uint8_t u) { return static_cast<uint8_t>(c) == u; });
}

void TLayoutFileHeader::SetText(std::size_t off, std::size_t capacity, std::string_view bytes, bool gbk)
{
    auto& b = buf_.Buffer();
    // The length byte and all `capacity` bytes are zeroed first, so a shorter text leaves no tail
    // of the old one in the field.
    std::fill_n(b.begin() + static_cast<std::ptrdiff_t>(off), 1 + capacity, uint8_t {0});
    buf_.ShortStringAt(off, capacity, bytes, gbk);
}

double LayoutSaveTimeFromLocal(int year, unsigned month, unsigned day, int hour, int minute, int second,
                               int millisecond)
{
    using namespace std::chrono;
    const sys_days date {std::chrono::year {year} / std::chrono::month {month} / std::chrono::day {day}};
    // This is day 0 of the count, so 1900-01-01 is day 2.
    const sys_days epoch {std::chrono::year {1899} / December / 30};
    const double days = static_cast<double>((date - epoch).count());
    // For example, 18:00:00.000 is 64,800,000 ms, which adds 0.75 to the date's day count.
    const double ms = ((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + millisecond;
    return days + ms / 86'400'000.0;
}

double LayoutSaveTimeNow()
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm local {};
    localtime_r(&t, &local);
    // time_t holds whole seconds, so the milliseconds are taken separately from the clock's count
    // since the epoch.
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    return LayoutSaveTimeFromLocal(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                                   static_cast<unsigned>(local.tm_mday), local.tm_hour, local.tm_min, local.tm_sec,
                                   static_cast<int>(ms));
}

} // namespace uiforge
