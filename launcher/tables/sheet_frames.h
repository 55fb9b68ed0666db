#pragma once
// The pipe format between the workbook reader program and the table tool: the first sheet of a
// workbook as a stream of frames. The reader writes it (the header-only writer below, so that the
// reader needs nothing else of the launcher); the table tool checks every frame before it keeps
// anything, since the reader parses outside files and may be anything but well.
//
//   magic "XSF1"
//   'S' rows:u32 columns:u16             the sheet's size; first frame after the magic
//   'I' row:u32 column:u16 value:i64     an integer cell
//   'D' row:u32 column:u16 value:f64     a floating-point cell (its IEEE bits)
//   'T' row:u32 column:u16 length:u32 bytes  a text cell (UTF-8)
//   'F' code:i32                         the workbook could not be read (instead of 'S'); ends the stream
//   'E' cells:u64                        the end: the number of cell frames sent
//
// Numbers are little-endian. Cells come row by row, columns rising, each inside the sheet; empty
// cells are not sent. Nothing may follow 'E' or 'F'.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace launchsmith {

inline constexpr std::string_view kSheetFramesMagic = "XSF1";
// Bounds a sheet must keep: above what a real workbook holds (a full sheet of the format is 65,536
// rows of 256 cells; a cell holds at most 32,767 characters), low enough that a workbook whose
// cells all repeat one long shared text cannot make the table tool take gigabytes.
inline constexpr std::uint32_t kMaxSheetRows = 1u << 20;
inline constexpr std::uint32_t kMaxSheetColumns = 1u << 14;
inline constexpr std::uint32_t kMaxCellTextBytes = 1u << 20;
inline constexpr std::uint64_t kMaxSheetCells = std::uint64_t(1) << 24;
inline constexpr std::uint64_t kMaxSheetTextBytes = std::uint64_t(256) << 20;

namespace sheet_frames {

// Writes `value` little-endian into `at`; the caller appends the whole frame in one go (a large
// sheet is millions of frames).
inline char* StoreLe(char* at, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        at[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return at + bytes;
}

inline void PutLe(std::string& out, std::uint64_t value, int bytes)
{
    char le[8];
    out.append(le, static_cast<std::size_t>(StoreLe(le, value, bytes) - le));
}

// A cell frame with an 8-byte value ('I', 'D') or a 4-byte text length ('T').
inline void PutCell(std::string& out, char tag, std::uint32_t row, std::uint16_t column, std::uint64_t value,
                    int valueBytes)
{
    char frame[1 + 4 + 2 + 8];
    frame[0] = tag;
    char* end = StoreLe(StoreLe(StoreLe(frame + 1, row, 4), column, 2), value, valueBytes);
    out.append(frame, static_cast<std::size_t>(end - frame));
}

inline void AppendMagic(std::string& out)
{
    out += kSheetFramesMagic;
}

inline void AppendSheet(std::string& out, std::uint32_t rows, std::uint16_t columns)
{
    out += 'S';
    PutLe(out, rows, 4);
    PutLe(out, columns, 2);
}

inline void AppendInteger(std::string& out, std::uint32_t row, std::uint16_t column, std::int64_t value)
{
    PutCell(out, 'I', row, column, static_cast<std::uint64_t>(value), 8);
}

inline void AppendDouble(std::string& out, std::uint32_t row, std::uint16_t column, double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    PutCell(out, 'D', row, column, bits, 8);
}

inline void AppendText(std::string& out, std::uint32_t row, std::uint16_t column, std::string_view text)
{
    PutCell(out, 'T', row, column, text.size(), 4);
    out.append(text);
}

inline void AppendFailure(std::string& out, std::int32_t code)
{
    out += 'F';
    PutLe(out, static_cast<std::uint32_t>(code), 4);
}

inline void AppendEnd(std::string& out, std::uint64_t cells)
{
    out += 'E';
    PutLe(out, cells, 8);
}

} // namespace sheet_frames

// One kept cell of a sheet (its row is where the row index puts it; 16 bytes, as a large sheet holds
// millions). Texts live in the sheet's text store.
struct TStoredCell {
    enum class Kind : std::uint8_t { Integer, Double, Text };
    std::int64_t nInteger = 0; // the integer, the double's bits, or the text's offset
    std::uint32_t nTextLength = 0;
    std::uint16_t nColumn = 0;
    Kind kind = Kind::Integer;
};

// The sheet as the frames gave it.
struct TSheetData {
    std::uint32_t nRows = 0;
    std::uint16_t nColumns = 0;
    std::vector<TStoredCell> Cells; // row by row, columns rising
    std::string Texts;
    // Index in Cells of each row's first cell; nRows + 1 entries once the sheet is whole, the cells
    // of row r from RowStart[r] up to RowStart[r + 1].
    std::vector<std::uint32_t> RowStart;
};

// Reads the frames as they arrive, in pieces of any size, and checks each one.
class TSheetFrameReader {
public:
    enum class TStatus { NeedMore, Done, Bad };

    // Takes the next bytes of the stream. Done once 'E' or 'F' has come; Bad at the first frame
    // that breaks the format or the bounds (and for every call after that).
    TStatus Feed(std::string_view bytes);
    TStatus Status() const { return status_; }
    // Why the stream is Bad (for the log of tests and tools).
    const std::string& Problem() const { return problem_; }

    // After Done: the reader's failure code ('F'), or 0 when it sent a sheet.
    std::int32_t FailureCode() const { return failureCode_; }
    // After Done without failure: the sheet (its row index built).
    TSheetData TakeSheet();

private:
    // Takes one frame from the front of `in`; false when it is not complete yet (or Bad).
    bool TakeFrame(std::string_view& in);
    // Takes the cell frames at the front of `in`, as many as have come whole (the bulk of a stream,
    // hence a loop of its own); stops at any other frame. False when Bad.
    bool TakeCells(std::string_view& in);
    // The size of the frame at the front of `in` once enough of it has come to tell, else 0.
    std::size_t FrameSize(std::string_view in) const;
    bool Fail(std::string problem);

    TStatus status_ = TStatus::NeedMore;
    std::string problem_;
    std::string pending_; // the start of a frame that has not come whole
    bool magicSeen_ = false;
    bool sheetSeen_ = false;
    std::uint64_t nextKey_ = 0; // row << 16 | column that the next cell must reach, for the order check
    std::int32_t failureCode_ = 0;
    TSheetData sheet_;
};

} // namespace launchsmith
