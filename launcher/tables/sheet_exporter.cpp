#include "launcher/tables/sheet_exporter.h"

#include "common/digests.h"
#include "launcher/tables/cell_readings.h"

namespace launchsmith {

namespace {

using Json = nlohmann::ordered_json;

std::string Dump(const Json& json)
{
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool IsEmptyText(const TSheetCell& cell)
{
    return cell.kind == TSheetCell::Kind::Empty || (cell.kind == TSheetCell::Kind::Text && cell.sText.empty());
}

// One data row's object; `lossy` is set when a written text has characters GBK lacks.
Json RowObject(const TTableMap& map, const TXlsSheet& sheet, std::uint32_t row, bool& lossy)
{
    Json object = Json::object();
    for (const TColumnMap& column : map.Columns) {
        const TSheetCell cell = sheet.Cell(row, column.nColumn);
        if (column.boOnlyWhenSet && IsEmptyText(cell))
            continue;
        const std::string key(column.sKey);
        switch (column.Reading) {
        case TCellReading::Integer: object[key] = CellInteger(cell); break;
        case TCellReading::Float: object[key] = CellFloat(cell); break;
        case TCellReading::IntegerAsFloat: object[key] = static_cast<double>(CellInteger(cell)); break;
        case TCellReading::Text: {
            std::string text = CellText(cell);
            lossy = lossy || !FitsGbk(text);
            object[key] = std::move(text);
            break;
        }
        case TCellReading::TolerantText:
        case TCellReading::TolerantInteger: {
            const std::string text = CellText(cell);
            const bool asInteger = column.Reading == TCellReading::TolerantInteger;
            if (SetJsonField(object, key, text, asInteger) && !asInteger)
                lossy = lossy || !FitsGbk(text);
            break;
        }
        }
    }
    return object;
}

} // namespace

std::string MakeSheetDocument(std::string_view label, std::string_view valueText)
{
    std::string document = "{\"LableName\":";
    document += Dump(Json(std::string(label)));
    document += ",\"Ver\":\"";
    document += common::BufferMD5Hex(valueText);
    document += "\",\"Value\":";
    document += valueText;
    document += '}';
    return document;
}

TSheetDocument ExportSheet(const TTableMap& map, const TXlsSheet& sheet)
{
    TSheetDocument result;
    Json pairs = Json::object(); // the key/value shape
    std::string rows = "[";
    bool firstRow = true;

    // Past the last row every cell is empty, which ends the table.
    for (std::uint32_t row = 0; row <= sheet.Rows(); ++row) {
        const std::string first = CellText(sheet.Cell(row, 0));
        const int kind = CheckRow(first);
        if (kind == kEndOfTable)
            break;
        if (kind == kCommentRow)
            continue;

        bool lossy = false;
        if (map.Shape == TTableShape::KeyValues) {
            const std::string key(TrimControl(first));
            const std::string value(TrimControl(CellText(sheet.Cell(row, 1))));
            lossy = !FitsGbk(key) || !FitsGbk(value);
            pairs[key] = value; // a repeated key keeps its place and takes the later value
        } else {
            if (!firstRow)
                rows += ',';
            rows += Dump(RowObject(map, sheet, row, lossy));
            firstRow = false;
        }
        if (lossy)
            result.LossyRows.push_back(row);
    }

    if (map.Shape == TTableShape::KeyValues) {
        result.sValueText = Dump(pairs);
    } else {
        rows += ']';
        result.sValueText = std::move(rows);
    }
    result.sDocument = MakeSheetDocument(map.sLabel, result.sValueText);
    return result;
}

} // namespace launchsmith
