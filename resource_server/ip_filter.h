#pragma once
// Refusing micro-clients by address: a permanent block list (kept in "BlockIPList.txt"), a
// temporary one (memory only) and a list of address ranges (kept in "BlockIPAreaList.txt").
// Edits come from the UI thread and are saved at once; the request path reads an immutable
// snapshot and never waits for an edit, a load or a save. An operator may edit the files by hand
// while the program runs: before any write, a file that changed on disk since it was last read or
// written is read again and the edit is applied to what it now holds, so that no hand-written
// line is ever written over; one deleted since is written whole from the list held.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "common/disk_copy.h"
#include "common/text_codec.h"
#include "resource_server/snapshot_cell.h"

namespace microdepot {

inline constexpr std::string_view kBlockIPListFile = "BlockIPList.txt";
inline constexpr std::string_view kBlockIPAreaListFile = "BlockIPAreaList.txt";

// An IPv4 address in dotted form, four decimal parts of 0..255 (leading zeros allowed, so
// "010.0.0.1" is 10.0.0.1), as a number in address order (first part highest). Blanks (spaces,
// tabs) before and after it are allowed, as hand-edited list files have them.
// 255.255.255.255 is refused, as is anything else.
std::optional<uint32_t> ParseIPv4(std::string_view text);
// The peer text the transport gives: dotted IPv4, or IPv6 "::ffff:" + dotted IPv4.
std::optional<uint32_t> ParsePeerAddress(std::string_view text);
std::string FormatIPv4(uint32_t address);

struct TIPRange {
    uint32_t low = 0; // address order, low <= high
    uint32_t high = 0;
    bool operator==(const TIPRange&) const = default;
};

enum class TRangeTextError {
    None,
    NoDash, // no "-" in the text
    BadLow, // the part before the first "-" is no address
    BadHigh, // the part after it is no address
};
struct TRangeParse {
    TRangeTextError error = TRangeTextError::None;
    TIPRange range;
};
// "low-high" as loaded and typed: leading "-" skipped, cut at the next "-", both parts parsed and
// put in order.
TRangeParse ParseIPRange(std::string_view text);

enum class TBlockList { Permanent, Temporary };

struct TAddressEntry {
    std::string Text; // as typed or read
    uint32_t Address = 0;
};
struct TRangeEntry {
    std::string Text; // as typed or read
    TIPRange Range;
};

// Outcome of an edit.
enum class TFilterEdit {
    Done,
    BadAddress, // the text is no address (nothing changed)
    BadRange, // see the TRangeTextError of ParseIPRange (nothing changed)
    Duplicate, // the range is listed already (nothing changed)
    NotFound, // no entry to remove or change (nothing changed)
    SaveFailed, // changed in memory, but the file could not be written
    Refused, // the file's lines would not come back as they are: nothing changed, the file named to the log
};

// A line of a list file and the line end that follows it in the file ("\r\n", "\n", "\r", or
// none for a last line without one).
struct TListLine {
    std::string Text;
    std::string End;
};

class TIPAddrFilter {
public:
    // The two files live in `folder`.
    explicit TIPAddrFilter(std::filesystem::path folder);

    // Request path: true when the peer is on the permanent or the temporary list or inside a
    // listed range. Safe from any thread.
    bool IsBlockedIP(std::string_view peer) const;
    bool IsBlockedAddress(uint32_t address) const;

    // Files. A name with nothing at it gets an empty file (a link to nothing is a file that cannot
    // be read). A line that is no entry (a comment, a host name, an
    // empty line) blocks nothing but is an operator's line: every save writes it back unchanged,
    // after the entries that came before it in the file; a non-empty one is named to `log` the
    // first time a load finds it. A file is read line by line as text files are (byte-order mark,
    // else GBK or UTF-8), so that stray bytes (a NUL, padding) cost only the lines they sit in, and
    // as UTF-16 without a mark only when its bytes are that throughout, NULs at its end (padding),
    // lines of nothing but U+0000 and a last byte of an odd length aside. In UTF-16 such a last
    // byte costs the line it ends, which stays the file's end, byte for byte, when lines are added.
    // A file is written back in the encoding it was read in, every line it holds with its own line
    // end; a line added gets the line end most of its lines have (CR LF when none has one), as does
    // a last line without one when a line is added after it. A file whose lines would not come back
    // byte for byte (bytes the encoding does not give back, or a control character other than tab:
    // no text) is never written: an edit of it is refused. A file that is there but cannot be read
    // (named to `log`, once while it stays so) gives false and leaves its list as held; that file
    // is then not written (saves give false) until it reads again. A load drops the edits not yet
    // in the file: what the file holds is what is in force. Lines for the log that no load asks for
    // (a file read again before a write) go to the log set here; without one (and without a
    // load's `log`) to nobody.
    using TLog = std::function<void(const std::string& line)>;
    void SetLog(TLog log);
    bool LoadBlockIPList(const TLog& log = {});
    bool LoadBlockIPAreaList(const TLog& log = {});
    // The operator's "save": writes the list held, with a file changed on disk read again first.
    bool SaveBlockIPList();
    bool SaveBlockIPAreaList();
    // What a stop or close writes: only a file with an edit that is not in it yet (its save failed),
    // in the same way as an edit. True when nothing was left unwritten.
    bool SaveUnsavedEdits();
    // Reads again each file that changed on disk since it was last read or written (as an edit
    // would); true when one was read. For a command that looks at the lists before it edits them.
    bool CatchUp();
    // How many times a file was read again before a write or by CatchUp: a viewer of the lists
    // shows them again when this has changed.
    unsigned Rereads() const;

    std::filesystem::path BlockIPListPath() const;
    std::filesystem::path BlockIPAreaListPath() const;
    // While a file is not written because it cannot be read (a link to nothing, a folder, a pipe, a
    // file too large...): "无法读取 <file>（why），未保存"; empty otherwise.
    std::string BlockIPListNotSaved() const;
    std::string BlockIPAreaListNotSaved() const;

    // The lists in list order.
    std::vector<TAddressEntry> Entries(TBlockList list) const;
    std::vector<TRangeEntry> Ranges() const;

    // Address lists; the permanent list is saved after every change.
    TFilterEdit Add(TBlockList list, std::string_view text);
    // Removes the entry at `position` when it has this text, else the first one that has it.
    TFilterEdit Remove(TBlockList list, std::string_view text, std::size_t position);
    TFilterEdit Clear(TBlockList list);

    // Range list; saved after every change. `rangeError` tells why a text was refused.
    TFilterEdit AddRange(std::string_view text, TRangeTextError* rangeError = nullptr);
    // Changes the entry at `position` when it has range `old`, else the first with that range.
    TFilterEdit ModifyRange(std::size_t position, const TIPRange& old, std::string_view text,
                            TRangeTextError* rangeError = nullptr);
    TFilterEdit DeleteRange(std::size_t position, const TIPRange& range);
    TFilterEdit ClearRanges();

private:
    // Lines for the log, gathered under the lock and said after it is left.
    using TSaid = std::vector<std::string>;
    enum class TFileKind { Addresses, Ranges };
    // One edit of a list, kept until it is in the file so that it can be applied again to what
    // the file holds when the file has changed on disk meanwhile.
    struct TEdit {
        enum TKind { Add, Remove, Clear, Modify } Kind = Add;
        std::string Text; // Add, Modify: the new entry; Remove of an address: its text
        std::size_t Position = 0; // Remove, Modify: where the window saw the entry
        TIPRange Range; // range list's Remove and Modify: the entry's range
    };
    struct TSnapshot {
        std::unordered_set<uint32_t> addresses; // permanent and temporary
        std::vector<TIPRange> ranges; // merged, sorted by low
    };
    // What a list file holds besides its entries.
    struct TFileLines {
        struct TKept {
            std::size_t After = 0; // the number of entries before it
            TListLine Line;
        };
        std::vector<TKept> Kept; // in file order
        std::vector<std::string> EntryEnds; // the line end of each entry of the list, in list order
        common::TextEncoding Encoding = common::TextEncoding::Gbk;
        bool NoMark = false; // UTF-16 without its byte-order mark
        std::string LineEnd = "\r\n"; // after a line added (UTF-8)
        bool Faithful = true; // writing the lines read gives the file's bytes back, and they are text
        // UTF-16 of an odd length: its last byte with the line it ends when that has no line end,
        // as they were; written after every other line.
        std::string Tail;
        std::string UnreadableSaid; // the last line said about the file that could not be read
        std::string NotReadWhy; // why the last read could not read the file
        bool Unread = false; // the last read could not read the file
        std::set<std::pair<std::string, int>> Named; // lines already logged: text and occurrence
        common::TDiskCopy Disk; // the file as last read or written
        std::vector<TEdit> Unsaved; // edits not in the file yet, in order

        void Added(); // an entry was added at the end of the list
        void Erased(std::size_t entry); // the entry at this position is gone
        void Cleared();
        // The file's lines: the entries' texts (in list order) with the lines kept.
        std::vector<TListLine> Join(const std::vector<std::string>& entries) const;
    };
    template<class Entry, class Parse>
    static void TakeLines(std::vector<TListLine>&& lines, Parse parse, std::vector<Entry>& list, TFileLines& file,
                          std::vector<int>& named);
    static TFilterEdit ApplyAddressEdit(const TEdit& edit, std::vector<TAddressEntry>& list, TFileLines* file);
    static TFilterEdit ApplyRangeEdit(const TEdit& edit, std::vector<TRangeEntry>& list, TFileLines& file);
    static std::optional<std::size_t> FindRange(const std::vector<TRangeEntry>& v, std::size_t position,
                                                const TIPRange& range);

    std::vector<TAddressEntry>& ListOf(TBlockList list);
    TFileLines& FileOf(TFileKind kind);
    std::filesystem::path PathOf(TFileKind kind) const;
    std::string NotSavedText(TFileKind kind) const;
    void PublishLocked();
    // Reads the file into its list; `keepUnsaved` applies the edits not yet in it again. Lines for
    // the log are added to `said`.
    bool ReadLocked(TFileKind kind, bool keepUnsaved, TSaid& said);
    // Reads the file again when it changed on disk since it was last read or written.
    bool CatchUpLocked(TFileKind kind, TSaid& said);
    bool WriteLocked(TFileKind kind);
    TFilterEdit ApplyLocked(TFileKind kind, const TEdit& edit);
    TFilterEdit EditFileLocked(TFileKind kind, const TEdit& edit, TSaid& said);
    TFilterEdit EditAddresses(TBlockList list, const TEdit& edit);
    TFilterEdit EditRanges(const TEdit& edit);
    bool Load(TFileKind kind, const TLog& log);
    bool Save(TFileKind kind);
    void Say(const TSaid& said, const TLog& log = {}) const;
    template<class F> auto Locked(F f, const TLog& log = {})
    {
        TSaid said;
        auto result = [&] {
            std::lock_guard g(mutex_);
            return f(said);
        }();
        Say(said, log);
        return result;
    }

    std::filesystem::path folder_;
    mutable std::mutex mutex_; // edits and loads; never taken by the request path
    std::vector<TAddressEntry> permanent_;
    std::vector<TAddressEntry> temporary_;
    std::vector<TRangeEntry> ranges_;
    TFileLines permanentFile_;
    TFileLines rangesFile_;
    TLog log_;
    unsigned rereads_ = 0;
    TSnapshotCell<TSnapshot> snapshot_;
};

} // namespace microdepot
