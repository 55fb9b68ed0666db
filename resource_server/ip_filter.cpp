#include "resource_server/ip_filter.h"

#include "common/ascii_case.h"
#include "common/atomic_file.h"
#include "common/file_at_name.h"
#include "common/form_merge.h"
#include "common/paths.h"
#include "common/read_only_file.h"
#include "common/text_codec.h"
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

// A list file as text: its lines with their own line ends, its encoding, whether a UTF-16 file had
// no byte-order mark, and whether writing its lines back gives the file's own bytes.
struct TListText {
    std::vector<TListLine> Lines;
    common::TextEncoding Encoding = common::TextEncoding::Gbk;
    bool NoMark = false;
    bool Faithful = true;
    std::string Tail; // see TFileLines::Tail
};

// Which texts are entries of the list (the other lines block nothing).
using TIsEntry = bool (*)(std::string_view line);

// File bytes of the lines, each followed by its own line end, as the file was read (with its
// byte-order mark, or UTF-16 without one), and then the file's tail as it was.
std::string EncodeListText(const std::vector<TListLine>& lines, common::TextEncoding encoding, bool noMark,
                           std::string_view tail)
{
    std::string text;
    for (const TListLine& l : lines)
        text.append(l.Text).append(l.End);
    return (noMark ? common::EncodeText(text, encoding) : common::EncodeTextBytes(text, encoding)).append(tail);
}

// Splits decoded text at CR LF, LF and CR, each line keeping its line end (none for a last line
// that has none).
std::vector<TListLine> SplitListLines(std::string_view text)
{
    std::vector<TListLine> lines;
    std::size_t start = 0, i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c != '\r' && c != '\n') {
            ++i;
            continue;
        }
        const std::size_t endAt = i++;
        if (c == '\r' && i < text.size() && text[i] == '\n')
            ++i;
        lines.push_back({std::string(text.substr(start, endAt - start)), std::string(text.substr(endAt, i - endAt))});
        start = i;
    }
    if (start < text.size())
        lines.push_back({std::string(text.substr(start)), std::string()});
    return lines;
}

// The line end most lines of the file have; of ends used equally often, the one found first;
// CR LF for a file without one.
std::string CommonLineEnd(const std::vector<TListLine>& lines)
{
    std::vector<std::pair<std::string, std::size_t>> counts; // in the order found
    for (const TListLine& l : lines) {
        if (l.End.empty())
            continue;
        auto it = std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == l.End; });
        if (it == counts.end())
            counts.push_back({l.End, 1});
        else
            ++it->second;
    }
    if (counts.empty())
        return "\r\n";
    return std::max_element(counts.begin(), counts.end(),
                            [](const auto& a, const auto& b) { return a.second < b.second; })
        ->first;
}

// True when the text holds a control character other than tab: C0 (line ends are not part of a
// line), DEL or C1. Such a line is no text, and a file holding one is not written. A line of
// nothing but NULs is what a crash or a full disk leaves at a file's end: it costs only itself and
// is kept as it is; a NUL among other characters (UTF-16 read as bytes, a binary file) is no text.
bool HoldsControl(std::string_view text)
{
    if (!text.empty() && text.find_first_not_of('\0') == std::string_view::npos)
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if ((c < 0x20 && c != '\t') || c == 0x7F)
            return true;
        // U+0080..U+009F; 0xC2 only ever opens a sequence in the decoded text.
        if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
            static_cast<unsigned char>(text[i + 1]) <= 0x9F)
            return true;
    }
    return false;
}

// The lines of `text` (decoded from `bytes`, without the mark when `noMark`) and whether they give
// the file back: every line is text, and the text encoded again is the file's bytes (the lines
// with their line ends make up the whole text, so one encoding of it stands for all of them).
TListText SplitListText(std::string_view bytes, std::string_view text, common::TextEncoding encoding, bool noMark)
{
    TListText t;
    t.Encoding = encoding;
    t.NoMark = noMark;
    t.Lines = SplitListLines(text);
    const std::string_view mark = noMark ? std::string_view() : common::ByteOrderMark(encoding);
    t.Faithful =
        std::none_of(t.Lines.begin(), t.Lines.end(), [](const TListLine& l) { return HoldsControl(l.Text); }) &&
        bytes.starts_with(mark) && bytes.substr(mark.size()) == common::EncodeText(text, encoding);
    return t;
}

std::size_t CountEntries(const std::vector<TListLine>& lines, TIsEntry isEntry)
{
    return static_cast<std::size_t>(
        std::count_if(lines.begin(), lines.end(), [&](const TListLine& l) { return isEntry(l.Text); }));
}

// A UTF-16 file (with its mark unless `noMark`). A last byte that makes the length odd is half a
// character: it costs the line it ends, which is kept apart as the file's tail, so that every line
// before it keeps its place in the byte pairs when lines are added.
TListText SplitUtf16Text(std::string_view bytes, common::TextEncoding encoding, bool noMark)
{
    const std::size_t markSize = noMark ? 0 : common::ByteOrderMark(encoding).size();
    const std::size_t even = bytes.size() - (bytes.size() - markSize) % 2;
    TListText t = SplitListText(
        bytes.substr(0, even), common::DecodeText(bytes.substr(markSize, even - markSize), encoding), encoding, noMark);
    if (even == bytes.size())
        return t;
    if (!t.Lines.empty() && t.Lines.back().End.empty()) {
        t.Tail = common::EncodeText(t.Lines.back().Text, encoding);
        t.Lines.pop_back();
    }
    t.Tail += bytes.back();
    return t;
}

// UTF-16 without a byte-order mark, when the bytes are that: judged without the NULs the file ends
// with (the padding a crash or a full disk leaves) and without a last byte that has no partner. Of
// the byte pairs left, NUL bytes (the high bytes of ASCII characters) are in more positions of one
// parity than of the other, every CR and LF byte is in the low half of a character (so that the
// line ends are in that form), and no line holds a control character but tab, save a line of
// nothing but U+0000.
std::optional<common::TextEncoding> Utf16WithoutMark(std::string_view bytes)
{
    using common::TextEncoding;
    std::string_view pairs = bytes.substr(0, bytes.find_last_not_of('\0') + 1); // npos + 1: nothing
    pairs.remove_suffix(pairs.size() % 2);
    std::size_t nul[2] = {0, 0};
    for (std::size_t i = 0; i < pairs.size(); i += 2) {
        nul[0] += pairs[i] == '\0';
        nul[1] += pairs[i + 1] == '\0';
    }
    if (nul[0] == nul[1])
        return std::nullopt;
    const std::size_t high = nul[1] > nul[0] ? 1 : 0; // little-endian: the high byte comes second
    for (std::size_t i = high; i < pairs.size(); i += 2)
        if (pairs[i] == '\r' || pairs[i] == '\n')
            return std::nullopt;
    const TextEncoding encoding = high == 1 ? TextEncoding::Utf16LeBom : TextEncoding::Utf16BeBom;
    for (const TListLine& l : SplitListLines(common::DecodeText(pairs, encoding))) {
        if (l.Text.find_first_not_of('\0') == std::string::npos)
            continue;
        for (unsigned char c : l.Text)
            if (c < 0x20 && c != '\t')
                return std::nullopt;
    }
    return encoding;
}

// Text as every text file is read (a byte-order mark, else GBK or UTF-8), line by line, so that a
// stray byte (a NUL, a byte no character has) costs only the line it sits in. A file that is UTF-16
// without its mark is read as such when that reading finds at least as many entries.
TListText DecodeListText(std::string_view bytes, TIsEntry isEntry)
{
    using common::TextEncoding;
    const TextEncoding marked = common::DetectByteOrderMark(bytes);
    if (marked == TextEncoding::Utf16LeBom || marked == TextEncoding::Utf16BeBom)
        return SplitUtf16Text(bytes, marked, false);
    const TextEncoding encoding = common::DetectEncoding(bytes);
    TListText plain = SplitListText(
        bytes, common::DecodeText(bytes.substr(common::ByteOrderMark(encoding).size()), encoding), encoding, false);
    if (marked != TextEncoding::Gbk || bytes.find('\0') == std::string_view::npos)
        return plain;
    if (const std::optional<TextEncoding> wide = Utf16WithoutMark(bytes)) {
        TListText t = SplitUtf16Text(bytes, *wide, true);
        if (CountEntries(t.Lines, isEntry) >= CountEntries(plain.Lines, isEntry))
            return t;
    }
    return plain;
}

struct TListRead {
    enum TState { Read, Failed } State = Read;
    std::string Bytes; // Read (empty for a file created now)
    std::string Why; // Failed: why the file could not be read, in the user's words
    bool Missing = false; // Read: there was no file, and creating it failed
    TListText Text; // Read
};

// The largest list file read: far beyond any list an operator keeps.
constexpr std::uintmax_t kMaxListBytes = common::TDiskCopy::kMaxBytes;

// A list file; only a name with nothing at it is created empty (a link to nothing, a folder, a pipe
// or a file too large cannot be read and is left as it is).
TListRead ReadListFile(const fs::path& path, TIsEntry isEntry)
{
    TListRead r;
    common::FileRead file = common::ReadFileAtName(path, kMaxListBytes);
    if (file.Holds == common::NameHolds::Nothing) {
        r.Missing = !common::SaveFileAtomic(path, "");
        return r;
    }
    if (file.Holds == common::NameHolds::Unusable) {
        r.State = TListRead::Failed;
        r.Why = std::move(file.Why);
        return r;
    }
    r.Bytes = std::move(file.Bytes);
    r.Text = DecodeListText(r.Bytes, isEntry);
    return r;
}

std::string PathText(const fs::path& path)
{
    return path.lexically_normal().string();
}

std::optional<TAddressEntry> ParseAddressLine(const std::string& line)
{
    std::optional<uint32_t> a = ParseIPv4(line);
    return a ? std::optional<TAddressEntry>(TAddressEntry {line, *a}) : std::nullopt;
}

std::optional<TRangeEntry> ParseRangeLine(const std::string& line)
{
    TRangeParse p = ParseIPRange(line);
    return p.error == TRangeTextError::None ? std::optional<TRangeEntry>(TRangeEntry {line, p.range}) : std::nullopt;
}

bool IsAddressLine(std::string_view line)
{
    return ParseIPv4(line).has_value();
}

bool IsRangeLine(std::string_view line)
{
    return ParseIPRange(line).error == TRangeTextError::None;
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

void TIPAddrFilter::TFileLines::Added()
{
    // The line that was last gets a line end now that one follows it.
    std::string* last = nullptr;
    if (!Kept.empty() && Kept.back().After >= EntryEnds.size())
        last = &Kept.back().Line.End;
    else if (!EntryEnds.empty())
        last = &EntryEnds.back();
    if (last && last->empty())
        *last = LineEnd;
    EntryEnds.push_back(LineEnd);
}

void TIPAddrFilter::TFileLines::Erased(std::size_t entry)
{
    for (TKept& k : Kept)
        if (k.After > entry)
            --k.After;
    if (entry < EntryEnds.size())
        EntryEnds.erase(EntryEnds.begin() + static_cast<std::ptrdiff_t>(entry));
}

void TIPAddrFilter::TFileLines::Cleared()
{
    for (TKept& k : Kept)
        k.After = 0;
    EntryEnds.clear();
}

std::vector<TListLine> TIPAddrFilter::TFileLines::Join(const std::vector<std::string>& entries) const
{
    std::vector<TListLine> lines;
    lines.reserve(entries.size() + Kept.size());
    auto kept = Kept.begin();
    for (std::size_t i = 0; i <= entries.size(); ++i) {
        for (; kept != Kept.end() && (kept->After <= i || i == entries.size()); ++kept)
            lines.push_back(kept->Line);
        if (i < entries.size())
            lines.push_back({entries[i], EntryEnds[i]}); // Added/Erased/Cleared keep one per entry
    }
    return lines;
}

template<class Entry, class Parse>
void TIPAddrFilter::TakeLines(std::vector<TListLine>&& lines, Parse parse, std::vector<Entry>& list, TFileLines& file,
                              std::vector<int>& named)
{
    list.clear();
    file.Kept.clear();
    file.EntryEnds.clear();
    std::map<std::string, int> seen;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i].Text;
        if (std::optional<Entry> entry = parse(line)) {
            list.push_back(std::move(*entry));
            file.EntryEnds.push_back(std::move(lines[i].End));
            continue;
        }
        // Each line is named once, also when edits of the entries around it have moved it.
        if (!std::all_of(line.begin(), line.end(), IsBlank) && file.Named.insert({line, seen[line]++}).second)
            named.push_back(static_cast<int>(i + 1));
        file.Kept.push_back({list.size(), std::move(lines[i])});
    }
    // The tail is the file's last line; a key no line can have (lines hold no LF) names it once.
    if (!file.Tail.empty() && file.Named.insert({"\n" + file.Tail, 0}).second)
        named.push_back(static_cast<int>(lines.size() + 1));
}

TIPAddrFilter::TFileLines& TIPAddrFilter::FileOf(TFileKind kind)
{
    return kind == TFileKind::Addresses ? permanentFile_ : rangesFile_;
}

fs::path TIPAddrFilter::PathOf(TFileKind kind) const
{
    return folder_ / (kind == TFileKind::Addresses ? kBlockIPListFile : kBlockIPAreaListFile);
}

fs::path TIPAddrFilter::BlockIPListPath() const
{
    return fs::path(PathText(PathOf(TFileKind::Addresses)));
}

fs::path TIPAddrFilter::BlockIPAreaListPath() const
{
    return fs::path(PathText(PathOf(TFileKind::Ranges)));
}

std::string TIPAddrFilter::NotSavedText(TFileKind kind) const
{
    std::lock_guard g(mutex_);
    const TFileLines& file = kind == TFileKind::Addresses ? permanentFile_ : rangesFile_;
    if (!file.Unread)
        return {};
    return common::UnreadableNotSavedText(PathText(PathOf(kind)), file.NotReadWhy);
}

std::string TIPAddrFilter::BlockIPListNotSaved() const
{
    return NotSavedText(TFileKind::Addresses);
}

std::string TIPAddrFilter::BlockIPAreaListNotSaved() const
{
    return NotSavedText(TFileKind::Ranges);
}

bool TIPAddrFilter::ReadLocked(TFileKind kind, bool keepUnsaved, TSaid& said)
{
    TFileLines& file = FileOf(kind);
    const fs::path path = PathOf(kind);
    // Saves take the same lock: a temporary file found now is one that a killed save left behind.
    common::RemoveStaleSaveTemps(path);
    TListRead read = ReadListFile(path, kind == TFileKind::Addresses ? IsAddressLine : IsRangeLine);
    // A file that cannot be read keeps the list as held and is not written over until it has been
    // read again.
    file.Unread = read.State != TListRead::Read;
    file.NotReadWhy.clear();
    if (read.State == TListRead::Failed) {
        file.Disk.Forget();
        file.NotReadWhy = read.Why;
        // Named once while it stays unreadable for the same reason.
        std::string line = texts::FileNotReadText(PathText(path), read.Why);
        if (line != file.UnreadableSaid) {
            said.push_back(line);
            file.UnreadableSaid = std::move(line);
        }
        return false;
    }
    file.UnreadableSaid.clear();
    if (read.Missing)
        file.Disk.SeenMissing();
    else
        file.Disk.Seen(read.Bytes);
    file.Encoding = read.Text.Encoding;
    file.NoMark = read.Text.NoMark;
    file.LineEnd = CommonLineEnd(read.Text.Lines);
    file.Faithful = read.Text.Faithful;
    file.Tail = std::move(read.Text.Tail);
    std::vector<int> named;
    if (kind == TFileKind::Addresses)
        TakeLines(std::move(read.Text.Lines), ParseAddressLine, permanent_, file, named);
    else
        TakeLines(std::move(read.Text.Lines), ParseRangeLine, ranges_, file, named);
    if (keepUnsaved) {
        for (const TEdit& edit : file.Unsaved)
            ApplyLocked(kind, edit);
    } else {
        file.Unsaved.clear();
    }
    PublishLocked();
    if (!named.empty())
        said.push_back(texts::NameLines(texts::kLogFilterUnreadLines, PathText(path), named));
    return !read.Missing;
}

bool TIPAddrFilter::CatchUpLocked(TFileKind kind, TSaid& said)
{
    TFileLines& file = FileOf(kind);
    const fs::path path = PathOf(kind);
    // Never read, or its last read failed: whatever is at the name is read before it is written
    // over. Nothing there (the only "unchanged" then) is simply written, except after a read that
    // failed: read again, that creates the file and puts the list in force.
    const bool known = file.Disk.Known();
    if (!file.Disk.ChangedOnDisk(path)) {
        if (known || !file.Unread)
            return false;
    } else if (known) {
        // Deleted since it was read or written: the list held is written whole (a list that was no
        // text is not held: read again, that creates the file).
        if (!file.Unread && common::LookAtName(path, kMaxListBytes).Holds == common::NameHolds::Nothing)
            return false;
        said.push_back(texts::Fill(texts::kLogFilterReread, "%s", PathText(path)));
    }
    ReadLocked(kind, true, said);
    ++rereads_;
    return true;
}

bool TIPAddrFilter::WriteLocked(TFileKind kind)
{
    TFileLines& file = FileOf(kind);
    if (file.Unread)
        return false;
    // A file whose lines would not come back as they are is left as it is: with nothing of the
    // window's to write, it already holds the list.
    if (!file.Faithful)
        return file.Unsaved.empty();
    std::vector<std::string> texts;
    if (kind == TFileKind::Addresses)
        for (const auto& e : permanent_)
            texts.push_back(e.Text);
    else
        for (const auto& e : ranges_)
            texts.push_back(e.Text);
    const std::string bytes = EncodeListText(file.Join(texts), file.Encoding, file.NoMark, file.Tail);
    if (!common::SaveFileAtomic(PathOf(kind), bytes))
        return false;
    file.Disk.Seen(bytes);
    file.Unsaved.clear();
    return true;
}

TFilterEdit TIPAddrFilter::ApplyLocked(TFileKind kind, const TEdit& edit)
{
    return kind == TFileKind::Addresses ? ApplyAddressEdit(edit, permanent_, &permanentFile_)
                                        : ApplyRangeEdit(edit, ranges_, rangesFile_);
}

TFilterEdit TIPAddrFilter::EditFileLocked(TFileKind kind, const TEdit& edit, TSaid& said)
{
    CatchUpLocked(kind, said);
    if (!FileOf(kind).Unread && !FileOf(kind).Faithful) {
        said.push_back(texts::Fill(texts::kLogFilterRefused, "%s", PathText(PathOf(kind))));
        return TFilterEdit::Refused;
    }
    const TFilterEdit result = ApplyLocked(kind, edit);
    if (result != TFilterEdit::Done)
        return result;
    PublishLocked();
    FileOf(kind).Unsaved.push_back(edit);
    return WriteLocked(kind) ? TFilterEdit::Done : TFilterEdit::SaveFailed;
}

void TIPAddrFilter::Say(const TSaid& said, const TLog& log) const
{
    if (said.empty())
        return;
    TLog to = log;
    if (!to) {
        std::lock_guard g(mutex_);
        to = log_;
    }
    if (to)
        for (const std::string& line : said)
            to(line);
}

void TIPAddrFilter::SetLog(TLog log)
{
    std::lock_guard g(mutex_);
    log_ = std::move(log);
}

bool TIPAddrFilter::Load(TFileKind kind, const TLog& log)
{
    return Locked([&](TSaid& said) { return ReadLocked(kind, false, said); }, log);
}

bool TIPAddrFilter::Save(TFileKind kind)
{
    return Locked([&](TSaid& said) {
        CatchUpLocked(kind, said);
        return WriteLocked(kind);
    });
}

bool TIPAddrFilter::LoadBlockIPList(const TLog& log)
{
    return Load(TFileKind::Addresses, log);
}

bool TIPAddrFilter::LoadBlockIPAreaList(const TLog& log)
{
    return Load(TFileKind::Ranges, log);
}

bool TIPAddrFilter::SaveBlockIPList()
{
    return Save(TFileKind::Addresses);
}

bool TIPAddrFilter::SaveBlockIPAreaList()
{
    return Save(TFileKind::Ranges);
}

bool TIPAddrFilter::SaveUnsavedEdits()
{
    return Locked([&](TSaid& said) {
        bool ok = true;
        for (TFileKind kind : {TFileKind::Addresses, TFileKind::Ranges}) {
            if (FileOf(kind).Unsaved.empty())
                continue;
            CatchUpLocked(kind, said);
            ok = WriteLocked(kind) && ok;
        }
        return ok;
    });
}

bool TIPAddrFilter::CatchUp()
{
    return Locked([&](TSaid& said) {
        const bool addresses = CatchUpLocked(TFileKind::Addresses, said);
        return CatchUpLocked(TFileKind::Ranges, said) || addresses;
    });
}

unsigned TIPAddrFilter::Rereads() const
{
    std::lock_guard g(mutex_);
    return rereads_;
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

TFilterEdit TIPAddrFilter::ApplyAddressEdit(const TEdit& edit, std::vector<TAddressEntry>& v, TFileLines* file)
{
    switch (edit.Kind) {
    case TEdit::Add: {
        std::optional<uint32_t> a = ParseIPv4(edit.Text);
        if (!a)
            return TFilterEdit::BadAddress;
        v.push_back({edit.Text, *a});
        if (file)
            file->Added();
        return TFilterEdit::Done;
    }
    case TEdit::Remove: {
        // The entry at the position when it has this text, else the first one that has it.
        std::size_t at = edit.Position;
        if (at >= v.size() || v[at].Text != edit.Text)
            at = static_cast<std::size_t>(
                std::find_if(v.begin(), v.end(), [&](const TAddressEntry& e) { return e.Text == edit.Text; }) -
                v.begin());
        if (at >= v.size())
            return TFilterEdit::NotFound;
        v.erase(v.begin() + static_cast<std::ptrdiff_t>(at));
        if (file)
            file->Erased(at);
        return TFilterEdit::Done;
    }
    case TEdit::Clear:
        v.clear();
        if (file)
            file->Cleared();
        return TFilterEdit::Done;
    case TEdit::Modify: break;
    }
    return TFilterEdit::NotFound;
}

TFilterEdit TIPAddrFilter::ApplyRangeEdit(const TEdit& edit, std::vector<TRangeEntry>& v, TFileLines& file)
{
    if (edit.Kind == TEdit::Clear) {
        v.clear();
        file.Cleared();
        return TFilterEdit::Done;
    }
    TRangeParse p;
    if (edit.Kind == TEdit::Add || edit.Kind == TEdit::Modify) {
        p = ParseIPRange(edit.Text);
        if (p.error != TRangeTextError::None)
            return TFilterEdit::BadRange;
    }
    if (edit.Kind == TEdit::Add) {
        if (std::any_of(v.begin(), v.end(), [&](const TRangeEntry& e) { return e.Range == p.range; }))
            return TFilterEdit::Duplicate;
        v.push_back({edit.Text, p.range});
        file.Added();
        return TFilterEdit::Done;
    }
    std::optional<std::size_t> at = FindRange(v, edit.Position, edit.Range);
    if (!at)
        return TFilterEdit::NotFound;
    if (edit.Kind == TEdit::Modify) {
        v[*at] = {edit.Text, p.range};
    } else {
        v.erase(v.begin() + static_cast<std::ptrdiff_t>(*at));
        file.Erased(*at);
    }
    return TFilterEdit::Done;
}

TFilterEdit TIPAddrFilter::EditAddresses(TBlockList list, const TEdit& edit)
{
    return Locked([&](TSaid& said) {
        if (list == TBlockList::Permanent)
            return EditFileLocked(TFileKind::Addresses, edit, said);
        const TFilterEdit result = ApplyAddressEdit(edit, temporary_, nullptr);
        if (result == TFilterEdit::Done)
            PublishLocked();
        return result;
    });
}

TFilterEdit TIPAddrFilter::EditRanges(const TEdit& edit)
{
    return Locked([&](TSaid& said) { return EditFileLocked(TFileKind::Ranges, edit, said); });
}

TFilterEdit TIPAddrFilter::Add(TBlockList list, std::string_view text)
{
    if (!ParseIPv4(text))
        return TFilterEdit::BadAddress;
    TEdit edit;
    edit.Kind = TEdit::Add;
    edit.Text = text;
    return EditAddresses(list, edit);
}

TFilterEdit TIPAddrFilter::Remove(TBlockList list, std::string_view text, std::size_t position)
{
    TEdit edit;
    edit.Kind = TEdit::Remove;
    edit.Text = text;
    edit.Position = position;
    return EditAddresses(list, edit);
}

TFilterEdit TIPAddrFilter::Clear(TBlockList list)
{
    TEdit edit;
    edit.Kind = TEdit::Clear;
    return EditAddresses(list, edit);
}

TFilterEdit TIPAddrFilter::AddRange(std::string_view text, TRangeTextError* rangeError)
{
    TRangeParse p = ParseIPRange(text);
    if (rangeError)
        *rangeError = p.error;
    if (p.error != TRangeTextError::None)
        return TFilterEdit::BadRange;
    TEdit edit;
    edit.Kind = TEdit::Add;
    edit.Text = text;
    return EditRanges(edit);
}

TFilterEdit TIPAddrFilter::ModifyRange(std::size_t position, const TIPRange& old, std::string_view text,
                                       TRangeTextError* rangeError)
{
    TRangeParse p = ParseIPRange(text);
    if (rangeError)
        *rangeError = p.error;
    if (p.error != TRangeTextError::None)
        return TFilterEdit::BadRange;
    TEdit edit;
    edit.Kind = TEdit::Modify;
    edit.Text = text;
    edit.Position = position;
    edit.Range = old;
    return EditRanges(edit);
}

TFilterEdit TIPAddrFilter::DeleteRange(std::size_t position, const TIPRange& range)
{
    TEdit edit;
    edit.Kind = TEdit::Remove;
    edit.Position = position;
    edit.Range = range;
    return EditRanges(edit);
}

TFilterEdit TIPAddrFilter::ClearRanges()
{
    TEdit edit;
    edit.Kind = TEdit::Clear;
    return EditRanges(edit);
}

} // namespace microdepot
