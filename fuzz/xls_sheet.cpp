// Spreadsheets (.xls) read through FreeXL: the first sheet and every cell of it. Size cap: the
// input as the fuzzer makes it (default -max_len); rows and columns read are capped at 256 each
// so that one input's run stays short.
// fuzz-max-len: 65536
// fuzz-findings: system library
#include "fuzz/fuzz_input.h"
#include "launcher/tables/xls_sheet.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto path = fuzzing::WriteScratch("in.xls", std::string_view(reinterpret_cast<const char*>(data), size));
    launchsmith::TXlsSheet sheet;
    if (!sheet.Open(path))
        return 0;
    std::size_t bytes = 0;
    for (std::uint32_t r = 0; r < std::min<std::uint32_t>(sheet.Rows(), 256); ++r)
        for (std::uint16_t c = 0; c < std::min<std::uint16_t>(sheet.Columns(), 256); ++c)
            bytes += sheet.Cell(r, c).sText.size();
    // Cells outside the sheet read as empty.
    if (sheet.Cell(sheet.Rows(), 0).kind != launchsmith::TSheetCell::Kind::Empty)
        __builtin_trap();
    (void)bytes;
    return 0;
}
