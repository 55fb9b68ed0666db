#pragma once
// One spreadsheet turned into its data-table document: rows from row 0 of the first sheet, the row
// test on column 0, one JSON object per data row built from the table's column map.
#include "launcher/tables/stop_signal.h"
#include "launcher/tables/table_maps.h"
#include "launcher/tables/xls_sheet.h"

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace launchsmith {

struct TSheetDocument {
    std::string sDocument; // {"LableName":...,"Ver":...,"Value":...}
    std::string sFileBytes; // the data-table file: the document in GBK, zlib-compressed
    std::vector<std::uint32_t> LossyRows; // rows (from 0) with characters that GBK cannot hold
};

// The document: "LableName", "Ver" (MD5 of the UTF-8 bytes of the "Value" text, lower-case hex) and
// "Value", compact, in this order; and the data-table file's bytes. A large sheet's rows are
// written by up to `writers` threads (0: as many as the machine has cores, up to four); the
// document and the file are the same for any number. A signalled `stop` ends the work early with
// TExportStopped.
struct TExportStopped : std::exception {
    const char* what() const noexcept override { return "stopped"; }
};
TSheetDocument ExportSheet(const TTableMap& map, const TXlsSheet& sheet, unsigned writers = 0,
                           const TStopSignal* stop = nullptr);

} // namespace launchsmith
