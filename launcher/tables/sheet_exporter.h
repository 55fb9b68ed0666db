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
    std::size_t nValueOffset = 0; // where the "Value" text starts in the document
    std::vector<std::uint32_t> LossyRows; // rows (from 0) with characters that GBK cannot hold
    // The compact JSON of "Value".
    std::string_view ValueText() const;
};

TSheetDocument ExportSheet(const TTableMap& map, const TXlsSheet& sheet);

// The compact document of a table: "LableName", "Ver" (MD5 of the value text's UTF-8 bytes, lower-case
// hex) and "Value", in this order.
std::string MakeSheetDocument(std::string_view label, std::string_view valueText);

} // namespace launchsmith
