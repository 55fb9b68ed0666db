// Spreadsheets (.xls) read by the workbook reader program's code (FreeXL), and its frames read
// back as the table tool reads them: whatever FreeXL makes of the input, the reader's frames must
// pass the table tool's checks. FreeXL's own faults show up here; in the suite they cost only the
// reader process. Size cap: the input as the fuzzer makes it.
// fuzz-max-len: 65536
// fuzz-findings: system library
// fuzz-leak-check: off (FreeXL leaks a few hundred bytes on some damaged workbooks; the reader
// process it runs in ends after one workbook, so only its memory faults matter here)
#include "fuzz/fuzz_input.h"
#include "launcher/tables/sheet_frames.h"
#include "launcher/tables/xls_sheet.h"
#include "launcher/xls_reader/workbook_frames.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto path = fuzzing::WriteScratch("in.xls", std::string_view(reinterpret_cast<const char*>(data), size));
    launchsmith::TSheetFrameReader frames;
    launchsmith::WriteWorkbookFrames(path, [&](std::string& bytes) { frames.Feed(bytes); });
    if (frames.Status() != launchsmith::TSheetFrameReader::TStatus::Done)
        __builtin_trap();
    if (frames.FailureCode() != 0)
        return 0;
    launchsmith::TXlsSheet sheet;
    sheet.Assign(frames.TakeSheet());
    // Cells outside the sheet read as empty.
    if (sheet.Cell(sheet.Rows(), 0).kind != launchsmith::TSheetCell::Kind::Empty)
        __builtin_trap();
    return 0;
}
