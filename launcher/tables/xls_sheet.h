#pragma once
// The first worksheet of an .xls workbook. The workbook is read by the reader program
// (launchsmith-xls-reader, beside this program) under memory and CPU limits and a time-out; its
// cells come back over a pipe and are checked before they are kept. A reader that crashes, runs
// over or sends anything malformed costs that one workbook. Cells outside the sheet read as empty;
// texts are UTF-8 and stay valid while the sheet is open.
#include "launcher/tables/sheet_frames.h"
#include "launcher/tables/stop_signal.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace launchsmith {

inline constexpr std::string_view kXlsReaderProgramName = "launchsmith-xls-reader";

// The reader beside the running executable.
std::filesystem::path DefaultXlsReaderProgram();

struct TXlsReaderOptions {
    std::filesystem::path Program {}; // empty: DefaultXlsReaderProgram()
    std::chrono::milliseconds Timeout {60000}; // wall time for the whole read
    std::uint32_t nMemoryMb = 2048; // address space of the reader
    std::uint32_t nCpuSeconds = 30;
};

struct TSheetCell {
    enum class Kind : std::uint8_t { Empty, Integer, Double, Text };
    Kind kind = Kind::Empty;
    std::int64_t nInteger = 0;
    double dValue = 0;
    std::string_view sText; // Text cells (dates and times come as text too)
};

class TXlsSheet {
public:
    enum class TFailure : std::uint8_t {
        None,
        Unreadable, // the reader refused the workbook, crashed, ran over or sent nonsense
        NoReader, // the reader program could not be started
        Stopped, // `stop` was signalled; the reader was ended
    };

    // Opens the workbook and takes its first sheet. False with `error` (the reason, for the log)
    // when it cannot be read; the sheet is then empty and Failure() says what kind of failure it was.
    // A signalled `stop` ends the reader at once and the read with it.
    bool Open(const std::filesystem::path& path, std::string* error = nullptr, const TXlsReaderOptions& options = {},
              const TStopSignal* stop = nullptr);
    void Close();
    TFailure Failure() const { return failure_; }

    std::uint32_t Rows() const { return data_.nRows; }
    std::uint16_t Columns() const { return data_.nColumns; }
    TSheetCell Cell(std::uint32_t row, std::uint16_t column) const;

    // The sheet from frames already checked (tests, and the fuzz target of the pipe format).
    void Assign(TSheetData data);

private:
    TSheetData data_;
    TFailure failure_ = TFailure::None;
};

} // namespace launchsmith
