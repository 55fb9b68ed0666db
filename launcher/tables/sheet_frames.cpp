/*
 * Builds a TSheetData from a framed binary stream that arrives in pieces of any size. Feed first
 * completes any frame left in pending_ by the previous piece, then reads whole frames in place
 * through TakeFrame. The magic must come first. It is followed either by an 'F' frame with a
 * nonzero code, or by one 'S' header, its cells in ascending row and column order, and an 'E'
 * frame that repeats the cell count. Any error sets Bad through Fail, and TakeSheet yields the
 * sheet only after a clean end.
 */
#include "launcher/tables/sheet_frames.h"

#include <algorithm>
#include <bit>

namespace launchsmith {

namespace {

// Reads a little-endian value `bytes` long (at most 8) at `at`. On a little-endian host, a memcpy
// into the low bytes of the zeroed value is enough.
std::uint64_t GetLe(std::string_view in, std::size_t at, int bytes)
{
    std::uint64_t value = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&value, in.data() + at, static_cast<std::size_t>(bytes));
    } else {
        for (int i = bytes - 1; i >= 0; --i)
            value = (value << 8) | static_cast<unsigned char>(in[at + static_cast<std::size_t>(i)]);
    }
    return value;
}

// Cells kept room for when the sheet is announced: a table is mostly full, so its size is a fair
// guess; capped, since the announcement comes from the reader and is not proof of anything.
constexpr std::size_t kCellsReservedAtMost = std::size_t(1) << 20;

// A cell frame starts with a tag, a 4-byte row and a 2-byte column. 'I' and 'D' add an 8-byte
// value, and 'T' adds a 4-byte length followed by the text.
constexpr std::size_t kCellHead = 1 + 4 + 2;

} // namespace

// Always returns false, so callers can write return Fail(...). The buffered bytes and the partial
// sheet are freed because a Bad stream is never read again.
bool TSheetFrameReader::Fail(std::string problem)
{
    status_ = TStatus::Bad;
    problem_ = std::move(problem);
    pending_.clear();
    pending_.shrink_to_fit();
    sheet_ = TSheetData();
    return false;
}

bool TSheetFrameReader::TakeCells(std::string_view& in)
{
    if (!sheetSeen_)
        return in.empty() || (in.front() != 'I' && in.front() != 'D' && in.front() != 'T') ||
               Fail("cell before the sheet");
    std::vector<TStoredCell>& cells = sheet_.Cells;
    // Reads consecutive cells in one pass. Four bytes past the head is the least any cell needs,
    // and a cell not yet complete returns true with `in` untouched, so Feed keeps it.
    while (in.size() >= kCellHead + 4) {
        const char tag = in.front();
        if (tag != 'I' && tag != 'D' && tag != 'T')
            return true;
        const auto row = static_cast<std::uint32_t>(GetLe(in, 1, 4));
        const auto column = static_cast<std::uint16_t>(GetLe(in, 5, 2));
        // The row sits above the 16 column bits, so row 2, column 3 gives 0x20003. Keys therefore
        // grow in row-major order, and nextKey_ refuses both repeats and steps back.
        const std::uint64_t key = (std::uint64_t(row) << 16) | column;
        if (row >= sheet_.nRows || column >= sheet_.nColumns)
            return Fail("cell outside the sheet");
        if (key < nextKey_)
            return Fail("cells out of order");
        if (cells.size() >= kMaxSheetCells)
            return Fail("too many cells");
        TStoredCell cell;
        cell.nColumn = column;
        if (tag == 'T') {
            const std::uint64_t length = GetLe(in, kCellHead, 4);
            // Judged before the text has come, so that a lying length costs nothing.
            if (length > kMaxCellTextBytes || sheet_.Texts.size() + length > kMaxSheetTextBytes)
                return Fail("text too long");
            if (in.size() < kCellHead + 4 + length)
                return true;
            cell.kind = TStoredCell::Kind::Text;
            // A text cell keeps the offset of its bytes in Texts in nInteger, with their length
            // beside it.
            cell.nInteger = static_cast<std::int64_t>(sheet_.Texts.size());
            cell.nTextLength = static_cast<std::uint32_t>(length);
            sheet_.Texts.append(in.substr(kCellHead + 4, length));
            in.remove_prefix(kCellHead + 4 + length);
        } else {
            if (in.size() < kCellHead + 8)
                return true;
            cell.kind = tag == 'I' ? TStoredCell::Kind::Integer : TStoredCell::Kind::Double;
            cell.nInteger = static_cast<std::int64_t>(GetLe(in, kCellHead, 8));
            in.remove_prefix(kCellHead + 8);
        }
        // Rows up to this one start here (those before it that had no cells are empty).
        while (sheet_.RowStart.size() <= row)
            sheet_.RowStart.push_back(static_cast<std::uint32_t>(cells.size()));
        nextKey_ = key + 1;
        cells.push_back(cell);
    }
    return true;
}

// Gives the total bytes of the frame at the front, which Feed uses to top up pending_. For
// example, 'S' is 1 + 4 + 2 and 'E' is 1 + 8. A result of 0 means a text frame whose length has
// not fully arrived.
std::size_t TSheetFrameReader::FrameSize(std::string_view in) const
{
    if (!magicSeen_)
        return kSheetFramesMagic.size();
    switch (in.front()) {
    case 'S': return 7;
    case 'I':
    case 'D': return kCellHead + 8;
    case 'T': return in.size() < kCellHead + 4 ? 0 : kCellHead + 4 + GetLe(in, kCellHead, 4);
    case 'F': return 5;
    case 'E': return 9;
    default: return 1; // taken at once, and refused
    }
}

bool TSheetFrameReader::TakeFrame(std::string_view& in)
{
    if (!magicSeen_) {
        if (in.size() < kSheetFramesMagic.size())
            return in == kSheetFramesMagic.substr(0, in.size()) ? false : Fail("not a sheet stream");
        if (in.substr(0, kSheetFramesMagic.size()) != kSheetFramesMagic)
            return Fail("not a sheet stream");
        magicSeen_ = true;
        in.remove_prefix(kSheetFramesMagic.size());
        return true;
    }
    switch (in.front()) {
    case 'S': {
        if (in.size() < 7)
            return false;
        if (sheetSeen_)
            return Fail("second sheet");
        const auto rows = static_cast<std::uint32_t>(GetLe(in, 1, 4));
        const auto columns = static_cast<std::uint32_t>(GetLe(in, 5, 2));
        if (rows > kMaxSheetRows || columns > kMaxSheetColumns)
            return Fail("sheet too large");
        sheet_.nRows = rows;
        sheet_.nColumns = static_cast<std::uint16_t>(columns);
        sheet_.Cells.reserve(std::min<std::size_t>(std::size_t(rows) * columns, kCellsReservedAtMost));
        sheet_.RowStart.reserve(std::size_t(rows) + 1);
        sheetSeen_ = true;
        in.remove_prefix(7);
        return true;
    }
    case 'I':
    case 'D':
    case 'T': {
        const std::size_t before = in.size();
        // Reports progress only when at least one cell was taken, so a cut-off cell returns false
        // and stays pending.
        return TakeCells(in) && in.size() < before;
    }
    case 'F': {
        if (in.size() < 5)
            return false;
        if (sheetSeen_)
            return Fail("failure after the sheet");
        // The code is read unsigned and reinterpreted as signed, so the bytes FF FF FF FF give -1.
        failureCode_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(GetLe(in, 1, 4)));
        if (failureCode_ == 0)
            return Fail("failure without a code");
        in.remove_prefix(5);
        status_ = TStatus::Done;
        return true;
    }
    case 'E': {
        if (in.size() < 9)
            return false;
        if (!sheetSeen_)
            return Fail("end before the sheet");
        if (GetLe(in, 1, 8) != sheet_.Cells.size())
            return Fail("cell count differs");
        in.remove_prefix(9);
        // Rows after the last one that has cells start at the final cell count. This leaves nRows
        // + 1 entries, and row r spans RowStart[r] to RowStart[r + 1].
        sheet_.RowStart.resize(std::size_t(sheet_.nRows) + 1, static_cast<std::uint32_t>(sheet_.Cells.size()));
        status_ = TStatus::Done;
        return true;
    }
    default: return Fail("unknown frame");
    }
}

TSheetFrameReader::TStatus TSheetFrameReader::Feed(std::string_view bytes)
{
    if (status_ == TStatus::Done && !bytes.empty())
        Fail("bytes after the end");
    if (status_ != TStatus::NeedMore)
        return status_;
    // A frame cut by the last piece waits in pending_: it takes from these bytes only what it
    // lacks, then the rest is read where it lies.
    while (!pending_.empty() && !bytes.empty()) {
        std::size_t size = FrameSize(pending_);
        if (size == 0) // a text frame whose length has not come whole
            size = kCellHead + 4;
        // Takes only what the frame lacks; an 'E' frame with 3 bytes pending takes 6. A size of 0
        // first fills the text length, and the next round then learns the full size.
        const std::size_t take = std::min(bytes.size(), size - std::min(size, pending_.size()));
        if (take == 0)
            return Fail("frame not taken whole"), status_;
        pending_.append(bytes.substr(0, take));
        bytes.remove_prefix(take);
        // Judged as soon as it can be: a text's length before its bytes.
        std::string_view frame(pending_);
        if (!TakeFrame(frame)) {
            if (status_ != TStatus::NeedMore)
                return status_;
            continue;
        }
        // The frame must be used up exactly, because bytes left in pending_ could not belong to
        // another frame.
        if (!frame.empty())
            return Fail("frame not taken whole"), status_;
        pending_.clear();
    }
    std::string_view in = bytes;
    // Stops at the end of the piece, at an error, or at a frame cut off by the piece's end.
    while (status_ == TStatus::NeedMore && !in.empty() && TakeFrame(in)) {}
    if (status_ == TStatus::Done && !in.empty())
        Fail("bytes after the end");
    if (status_ != TStatus::NeedMore)
        return status_;
    // Copies only the cut-off remainder; if pending_ still holds a frame, every byte went into it
    // and `in` is empty.
    if (pending_.empty())
        pending_.assign(in);
    return status_;
}

TSheetData TSheetFrameReader::TakeSheet()
{
    if (status_ != TStatus::Done || failureCode_ != 0)
        return {};
    return std::move(sheet_);
}

} // namespace launchsmith
