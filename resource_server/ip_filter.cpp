#include "resource_server/ip_filter.h"

#include "common/ascii_case.h"
#include "common/atomic_file.h"
#include "common/paths.h"
#include "common/text_codec.h"
#include "common/text_lines.h"
#include "common/token_split.h"

#include <algorithm>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;

namespace microdepot {
namespace {

// The lines of a list file. A missing file is created empty (`created` false when that fails);
// no value when the file is there but cannot be read.
std::optional<std::vector<std::string>> ReadListFile(const fs::path& path, bool& created)
{
    created = true;
    std::error_code ec;
    if (!fs::exists(path, ec) && !ec) {
        created = common::SaveFileAtomic(path, "");
        return std::vector<std::string> {};
    }
    std::optional<std::string> bytes = common::ReadWholeFile(path);
    if (!bytes)
        return std::nullopt;
    return common::SplitLines(common::DecodeTextBytes(*bytes));
}

// The non-empty lines, in GBK.
bool WriteLines(const fs::path& path, const std::vector<std::string>& lines)
{
    std::vector<std::string> kept;
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(kept), [](const std::string& l) { return !l.empty(); });
    return common::WriteTextLines(path, kept, common::TextEncoding::Gbk);
}

} // namespace

std::optional<uint32_t> ParseIPv4(std::string_view text)
{
    uint32_t value = 0;
    std::size_t i = 0;
    for (int part = 0; part < 4; ++part) {
        if (part > 0) {
            if (i >= text.size() || text[i] != '.')
                return std::nullopt;
            ++i;
        }
        std::size_t start = i;
        unsigned n = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9' && i - start < 3)
            n = n * 10 + static_cast<unsigned>(text[i++] - '0');
        if (i == start || n > 255)
            return std::nullopt;
        value = value << 8 | n;
    }
    if (i != text.size() || value == 0xFFFFFFFFu)
        return std::nullopt;
    return value;
}

std::optional<uint32_t> ParsePeerAddress(std::string_view text)
{
    constexpr std::string_view kMapped = "::ffff:";
    if (text.size() > kMapped.size() && common::StartsWithNoCase(text, kMapped))
        text.remove_prefix(kMapped.size());
    return ParseIPv4(text);
}

std::string FormatIPv4(uint32_t a)
{
    return std::to_string(a >> 24) + "." + std::to_string(a >> 16 & 255) + "." + std::to_string(a >> 8 & 255) + "." +
           std::to_string(a & 255);
}

TRangeParse ParseIPRange(std::string_view text)
{
    TRangeParse r;
    if (text.find('-') == std::string_view::npos) {
        r.error = TRangeTextError::NoDash;
        return r;
    }
    common::TokenCut cut = common::SplitTokenSkipEmptyView(text, "-");
    std::optional<uint32_t> low = ParseIPv4(cut.token);
    if (!low) {
        r.error = TRangeTextError::BadLow;
        return r;
    }
    std::optional<uint32_t> high = ParseIPv4(cut.rest);
    if (!high) {
        r.error = TRangeTextError::BadHigh;
        return r;
    }
    r.range = {std::min(*low, *high), std::max(*low, *high)};
    return r;
}

TIPAddrFilter::TIPAddrFilter(fs::path folder) : folder_(std::move(folder))
{
    std::lock_guard g(mutex_);
    PublishLocked();
}

bool TIPAddrFilter::IsBlockedIP(std::string_view peer) const
{
    std::optional<uint32_t> a = ParsePeerAddress(peer);
    return a && IsBlockedAddress(*a);
}

bool TIPAddrFilter::IsBlockedAddress(uint32_t address) const
{
    // Asked at every request on every request thread: each thread reads through its own copy.
    thread_local TSnapshotCell<TSnapshot>::TReaderCopy copy;
    const TSnapshot* s = snapshot_.Peek(copy);
    if (s->addresses.count(address))
        return true;
    // Ranges are merged and sorted: only the last one starting at or below the address can hold it.
    auto it = std::upper_bound(s->ranges.begin(), s->ranges.end(), address,
                               [](uint32_t a, const TIPRange& r) { return a < r.low; });
    return it != s->ranges.begin() && address <= std::prev(it)->high;
}

void TIPAddrFilter::PublishLocked()
{
    auto s = std::make_shared<TSnapshot>();
    for (const auto& e : permanent_)
        s->addresses.insert(e.Address);
    for (const auto& e : temporary_)
        s->addresses.insert(e.Address);
    std::vector<TIPRange> r;
    r.reserve(ranges_.size());
    for (const auto& e : ranges_)
        r.push_back(e.Range);
    std::sort(r.begin(), r.end(), [](const TIPRange& a, const TIPRange& b) { return a.low < b.low; });
    for (const TIPRange& x : r) {
        if (!s->ranges.empty() && (s->ranges.back().high == 0xFFFFFFFFu || x.low <= s->ranges.back().high + 1))
            s->ranges.back().high = std::max(s->ranges.back().high, x.high);
        else
            s->ranges.push_back(x);
    }
    snapshot_.Store(std::move(s));
}

// Saves of the lists take the same lock: a temporary file found now is one that a killed save
// left behind.
void TIPAddrFilter::RemoveLeftSaves(const fs::path& listFile)
{
    std::lock_guard g(mutex_);
    common::RemoveStaleSaveTemps(listFile);
}

bool TIPAddrFilter::LoadBlockIPList()
{
    RemoveLeftSaves(folder_ / kBlockIPListFile);
    bool ok = true;
    std::optional<std::vector<std::string>> lines = ReadListFile(folder_ / kBlockIPListFile, ok);
    std::vector<TAddressEntry> list;
    for (std::string& line : lines.value_or(std::vector<std::string> {})) {
        if (line.empty())
            continue;
        if (std::optional<uint32_t> a = ParseIPv4(line))
            list.push_back({std::move(line), *a});
    }
    std::lock_guard g(mutex_);
    // A file that is there but cannot be read keeps the list as held, and is not written over
    // until it has been read again.
    permanentUnread_ = !lines;
    if (!lines)
        return false;
    permanent_ = std::move(list);
    PublishLocked();
    return ok;
}

bool TIPAddrFilter::LoadBlockIPAreaList()
{
    RemoveLeftSaves(folder_ / kBlockIPAreaListFile);
    bool ok = true;
    std::optional<std::vector<std::string>> lines = ReadListFile(folder_ / kBlockIPAreaListFile, ok);
    std::vector<TRangeEntry> list;
    for (std::string& line : lines.value_or(std::vector<std::string> {})) {
        if (line.empty())
            continue;
        TRangeParse p = ParseIPRange(line);
        if (p.error == TRangeTextError::None)
            list.push_back({std::move(line), p.range});
    }
    std::lock_guard g(mutex_);
    rangesUnread_ = !lines;
    if (!lines)
        return false;
    ranges_ = std::move(list);
    PublishLocked();
    return ok;
}

bool TIPAddrFilter::SaveBlockIPList()
{
    std::lock_guard g(mutex_);
    return SaveAddressesLocked();
}

bool TIPAddrFilter::SaveBlockIPAreaList()
{
    std::lock_guard g(mutex_);
    return SaveRangesLocked();
}

bool TIPAddrFilter::SaveAddressesLocked()
{
    if (permanentUnread_)
        return false;
    std::vector<std::string> lines;
    for (const auto& e : permanent_)
        lines.push_back(e.Text);
    return WriteLines(folder_ / kBlockIPListFile, lines);
}

bool TIPAddrFilter::SaveRangesLocked()
{
    if (rangesUnread_)
        return false;
    std::vector<std::string> lines;
    for (const auto& e : ranges_)
        lines.push_back(e.Text);
    return WriteLines(folder_ / kBlockIPAreaListFile, lines);
}

std::vector<TAddressEntry>& TIPAddrFilter::ListOf(TBlockList list)
{
    return list == TBlockList::Permanent ? permanent_ : temporary_;
}

std::vector<TAddressEntry> TIPAddrFilter::Entries(TBlockList list) const
{
    std::lock_guard g(mutex_);
    return list == TBlockList::Permanent ? permanent_ : temporary_;
}

std::vector<TRangeEntry> TIPAddrFilter::Ranges() const
{
    std::lock_guard g(mutex_);
    return ranges_;
}

TFilterEdit TIPAddrFilter::Add(TBlockList list, std::string_view text)
{
    std::optional<uint32_t> a = ParseIPv4(text);
    if (!a)
        return TFilterEdit::BadAddress;
    std::lock_guard g(mutex_);
    ListOf(list).push_back({std::string(text), *a});
    PublishLocked();
    if (list == TBlockList::Permanent && !SaveAddressesLocked())
        return TFilterEdit::SaveFailed;
    return TFilterEdit::Done;
}

TFilterEdit TIPAddrFilter::Remove(TBlockList list, std::string_view text, std::size_t position)
{
    std::lock_guard g(mutex_);
    auto& v = ListOf(list);
    std::size_t at = v.size();
    if (position < v.size() && v[position].Text == text)
        at = position;
    else
        at = static_cast<std::size_t>(
            std::find_if(v.begin(), v.end(), [&](const TAddressEntry& e) { return e.Text == text; }) - v.begin());
    if (at >= v.size())
        return TFilterEdit::NotFound;
    v.erase(v.begin() + static_cast<std::ptrdiff_t>(at));
    PublishLocked();
    if (list == TBlockList::Permanent && !SaveAddressesLocked())
        return TFilterEdit::SaveFailed;
    return TFilterEdit::Done;
}

TFilterEdit TIPAddrFilter::Clear(TBlockList list)
{
    std::lock_guard g(mutex_);
    ListOf(list).clear();
    PublishLocked();
    if (list == TBlockList::Permanent && !SaveAddressesLocked())
        return TFilterEdit::SaveFailed;
    return TFilterEdit::Done;
}

std::optional<std::size_t> TIPAddrFilter::FindRange(const std::vector<TRangeEntry>& v, std::size_t position,
                                                    const TIPRange& range)
{
    if (position < v.size() && v[position].Range == range)
        return position;
    for (std::size_t i = 0; i < v.size(); ++i)
        if (v[i].Range == range)
            return i;
    return std::nullopt;
}

TFilterEdit TIPAddrFilter::AddRange(std::string_view text, TRangeTextError* rangeError)
{
    TRangeParse p = ParseIPRange(text);
    if (rangeError)
        *rangeError = p.error;
    if (p.error != TRangeTextError::None)
        return TFilterEdit::BadRange;
    std::lock_guard g(mutex_);
    if (std::any_of(ranges_.begin(), ranges_.end(), [&](const TRangeEntry& e) { return e.Range == p.range; }))
        return TFilterEdit::Duplicate;
    ranges_.push_back({std::string(text), p.range});
    PublishLocked();
    return SaveRangesLocked() ? TFilterEdit::Done : TFilterEdit::SaveFailed;
}

TFilterEdit TIPAddrFilter::ModifyRange(std::size_t position, const TIPRange& old, std::string_view text,
                                       TRangeTextError* rangeError)
{
    TRangeParse p = ParseIPRange(text);
    if (rangeError)
        *rangeError = p.error;
    if (p.error != TRangeTextError::None)
        return TFilterEdit::BadRange;
    std::lock_guard g(mutex_);
    std::optional<std::size_t> at = FindRange(ranges_, position, old);
    if (!at)
        return TFilterEdit::NotFound;
    ranges_[*at] = {std::string(text), p.range};
    PublishLocked();
    return SaveRangesLocked() ? TFilterEdit::Done : TFilterEdit::SaveFailed;
}

TFilterEdit TIPAddrFilter::DeleteRange(std::size_t position, const TIPRange& range)
{
    std::lock_guard g(mutex_);
    std::optional<std::size_t> at = FindRange(ranges_, position, range);
    if (!at)
        return TFilterEdit::NotFound;
    ranges_.erase(ranges_.begin() + static_cast<std::ptrdiff_t>(*at));
    PublishLocked();
    return SaveRangesLocked() ? TFilterEdit::Done : TFilterEdit::SaveFailed;
}

TFilterEdit TIPAddrFilter::ClearRanges()
{
    std::lock_guard g(mutex_);
    ranges_.clear();
    PublishLocked();
    return SaveRangesLocked() ? TFilterEdit::Done : TFilterEdit::SaveFailed;
}

} // namespace microdepot
