#include "resource_server/ip_filter.h"

#include "common/ascii_case.h"
#include "common/atomic_file.h"
#include "common/paths.h"
#include "common/text_codec.h"
#include "common/text_lines.h"
#include "common/token_split.h"
#include "resource_server/window_texts.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <system_error>

namespace fs = std::filesystem;

namespace microdepot {
namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The lines of a list file and its encoding. A missing file is created empty (`created` false when
// that fails); no value when the file is there but cannot be read.
std::optional<common::TextLines> ReadListFile(const fs::path& path, bool& created)
{
    created = true;
    std::error_code ec;
    if (!fs::exists(path, ec) && !ec) {
        created = common::SaveFileAtomic(path, "");
        return common::TextLines {};
    }
    std::optional<std::string> bytes = common::ReadWholeFile(path);
    if (!bytes)
        return std::nullopt;
    return common::DecodeTextLines(*bytes);
}

} // namespace

std::optional<uint32_t> ParseIPv4(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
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

void TIPAddrFilter::TFileLines::Erased(std::size_t entry)
{
    for (TKept& k : Kept)
        if (k.After > entry)
            --k.After;
}

void TIPAddrFilter::TFileLines::Cleared()
{
    for (TKept& k : Kept)
        k.After = 0;
}

std::vector<std::string> TIPAddrFilter::TFileLines::Join(const std::vector<std::string>& entries) const
{
    std::vector<std::string> lines;
    lines.reserve(entries.size() + Kept.size());
    auto kept = Kept.begin();
    for (std::size_t i = 0; i <= entries.size(); ++i) {
        for (; kept != Kept.end() && (kept->After <= i || i == entries.size()); ++kept)
            lines.push_back(kept->Text);
        if (i < entries.size())
            lines.push_back(entries[i]);
    }
    return lines;
}

template<class Entry, class Parse>
bool TIPAddrFilter::LoadListFile(std::string_view name, std::vector<Entry>& list, TFileLines& file, Parse parse,
                                 const TLog& log)
{
    const fs::path path = folder_ / name;
    RemoveLeftSaves(path);
    bool ok = true;
    std::optional<common::TextLines> read = ReadListFile(path, ok);
    std::vector<Entry> entries;
    std::vector<TFileLines::TKept> kept;
    std::vector<std::pair<int, std::pair<std::string, int>>> unreadable; // line number, text and occurrence
    std::map<std::string, int> seen;
    for (std::size_t i = 0; read && i < read->lines.size(); ++i) {
        std::string& line = read->lines[i];
        if (std::optional<Entry> entry = parse(line)) {
            entries.push_back(std::move(*entry));
            continue;
        }
        if (!std::all_of(line.begin(), line.end(), IsBlank))
            unreadable.push_back({static_cast<int>(i + 1), {line, seen[line]++}});
        kept.push_back({entries.size(), std::move(line)});
    }
    std::vector<int> named;
    {
        std::lock_guard g(mutex_);
        // A file that is there but cannot be read keeps the list as held, and is not written over
        // until it has been read again.
        file.Unread = !read;
        if (!read)
            return false;
        list = std::move(entries);
        file.Kept = std::move(kept);
        file.Encoding = read->encoding;
        // Loads come at start-up and at every start of the service: each line is named once, also
        // when edits of the entries around it have moved it.
        for (auto& [number, line] : unreadable)
            if (file.Named.insert(std::move(line)).second)
                named.push_back(number);
        PublishLocked();
    }
    if (!named.empty() && log)
        log(texts::NameLines(texts::kLogFilterUnreadLines, path.lexically_normal().string(), named));
    return ok;
}

bool TIPAddrFilter::LoadBlockIPList(const TLog& log)
{
    return LoadListFile(
        kBlockIPListFile, permanent_, permanentFile_,
        [](const std::string& line) {
            std::optional<uint32_t> a = ParseIPv4(line);
            return a ? std::optional<TAddressEntry>(TAddressEntry {line, *a}) : std::nullopt;
        },
        log);
}

bool TIPAddrFilter::LoadBlockIPAreaList(const TLog& log)
{
    return LoadListFile(
        kBlockIPAreaListFile, ranges_, rangesFile_,
        [](const std::string& line) {
            TRangeParse p = ParseIPRange(line);
            return p.error == TRangeTextError::None ? std::optional<TRangeEntry>(TRangeEntry {line, p.range})
                                                    : std::nullopt;
        },
        log);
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
    if (permanentFile_.Unread)
        return false;
    std::vector<std::string> texts;
    for (const auto& e : permanent_)
        texts.push_back(e.Text);
    return common::WriteTextLines(folder_ / kBlockIPListFile, permanentFile_.Join(texts), permanentFile_.Encoding);
}

bool TIPAddrFilter::SaveRangesLocked()
{
    if (rangesFile_.Unread)
        return false;
    std::vector<std::string> texts;
    for (const auto& e : ranges_)
        texts.push_back(e.Text);
    return common::WriteTextLines(folder_ / kBlockIPAreaListFile, rangesFile_.Join(texts), rangesFile_.Encoding);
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
    if (list == TBlockList::Permanent)
        permanentFile_.Erased(at);
    PublishLocked();
    if (list == TBlockList::Permanent && !SaveAddressesLocked())
        return TFilterEdit::SaveFailed;
    return TFilterEdit::Done;
}

TFilterEdit TIPAddrFilter::Clear(TBlockList list)
{
    std::lock_guard g(mutex_);
    ListOf(list).clear();
    if (list == TBlockList::Permanent)
        permanentFile_.Cleared();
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
    rangesFile_.Erased(*at);
    PublishLocked();
    return SaveRangesLocked() ? TFilterEdit::Done : TFilterEdit::SaveFailed;
}

TFilterEdit TIPAddrFilter::ClearRanges()
{
    std::lock_guard g(mutex_);
    ranges_.clear();
    rangesFile_.Cleared();
    PublishLocked();
    return SaveRangesLocked() ? TFilterEdit::Done : TFilterEdit::SaveFailed;
}

} // namespace microdepot
