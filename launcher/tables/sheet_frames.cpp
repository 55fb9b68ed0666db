#include "launcher/tables/sheet_frames.h"

namespace launchsmith {

namespace {

std::uint64_t GetLe(std::string_view in, std::size_t at, int bytes)
{
    std::uint64_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(in[at + static_cast<std::size_t>(i)]);
    return value;
}

constexpr std::size_t kCellHead = 1 + 4 + 2;

} // namespace

bool TSheetFrameReader::Fail(std::string problem)
{
    status_ = TStatus::Bad;
    problem_ = std::move(problem);
    pending_.clear();
    pending_.shrink_to_fit();
    sheet_ = TSheetData();
    return false;
}

bool TSheetFrameReader::AddCell(std::string_view& in, TStoredCell::Kind kind)
{
    const std::size_t size = kind == TStoredCell::Kind::Text ? kCellHead + 4 : kCellHead + 8;
    if (in.size() < size)
        return false;
    TStoredCell cell;
    cell.kind = kind;
    const auto row = static_cast<std::uint32_t>(GetLe(in, 1, 4));
    cell.nColumn = static_cast<std::uint16_t>(GetLe(in, 5, 2));
    if (!sheetSeen_)
        return Fail("cell before the sheet");
    if (row >= sheet_.nRows || cell.nColumn >= sheet_.nColumns)
        return Fail("cell outside the sheet");
    if (!sheet_.Cells.empty() && (row < lastRow_ || (row == lastRow_ && cell.nColumn <= lastColumn_)))
        return Fail("cells out of order");
    if (sheet_.Cells.size() >= kMaxSheetCells)
        return Fail("too many cells");
    if (kind == TStoredCell::Kind::Text) {
        const std::uint64_t length = GetLe(in, kCellHead, 4);
        // Judged before the text has come, so that a lying length costs nothing.
        if (length > kMaxCellTextBytes || sheet_.Texts.size() + length > kMaxSheetTextBytes)
            return Fail("text too long");
        if (in.size() < size + length)
            return false;
        cell.nInteger = static_cast<std::int64_t>(sheet_.Texts.size());
        cell.nTextLength = static_cast<std::uint32_t>(length);
        sheet_.Texts.append(in.substr(size, length));
        in.remove_prefix(size + length);
    } else {
        cell.nInteger = static_cast<std::int64_t>(GetLe(in, kCellHead, 8));
        in.remove_prefix(size);
    }
    // Rows up to this one start here (those before it that had no cells are empty).
    while (sheet_.RowStart.size() <= row)
        sheet_.RowStart.push_back(static_cast<std::uint32_t>(sheet_.Cells.size()));
    lastRow_ = row;
    lastColumn_ = cell.nColumn;
    sheet_.Cells.push_back(cell);
    return true;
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
        sheetSeen_ = true;
        in.remove_prefix(7);
        return true;
    }
    case 'I': return AddCell(in, TStoredCell::Kind::Integer);
    case 'D': return AddCell(in, TStoredCell::Kind::Double);
    case 'T': return AddCell(in, TStoredCell::Kind::Text);
    case 'F': {
        if (in.size() < 5)
            return false;
        if (sheetSeen_)
            return Fail("failure after the sheet");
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
    // A frame cut by the piece boundary waits in pending_ for the rest.
    const bool joined = !pending_.empty();
    if (joined)
        pending_.append(bytes);
    std::string_view in = joined ? std::string_view(pending_) : bytes;
    while (status_ == TStatus::NeedMore && !in.empty() && TakeFrame(in)) {}
    if (status_ == TStatus::Done && !in.empty())
        Fail("bytes after the end");
    if (status_ != TStatus::NeedMore)
        return status_;
    if (joined)
        pending_.erase(0, pending_.size() - in.size());
    else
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
