#pragma once
// One spreadsheet turned into its data-table document: rows from row 0 of the first sheet, the row
// test on column 0, one JSON object per data row built from the table's column map.
#include "launcher/tables/table_maps.h"
#include "launcher/tables/xls_sheet.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace launchsmith {

struct TSheetDocument {
    std::string sDocument; // {"LableName":...,"Ver":...,"Value":...}
    std::vector<std::uint32_t> LossyRows; // rows (from 0) with characters that GBK cannot hold
};

// The document: "LableName", "Ver" (MD5 of the UTF-8 bytes of the "Value" text, lower-case hex) and
// "Value", compact, in this order.
TSheetDocument ExportSheet(const TTableMap& map, const TXlsSheet& sheet);

} // namespace launchsmith
