#include "launcher/tables/sheet_exporter.h"

#include "common/digests.h"
#include "launcher/tables/cell_readings.h"
#include "launcher/tables/json_text.h"

#include <sys/mman.h>

#include <cstdint>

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

// Asks for huge pages behind the unused room of a large buffer: first touching it then costs far
// fewer page faults. Only advice; the system may decline it.
void AdviseHugePages(std::string& buffer)
{
    constexpr std::uintptr_t kHugePage = std::uintptr_t(2) << 20;
    const auto at = reinterpret_cast<std::uintptr_t>(buffer.data());
    const std::uintptr_t begin = (at + buffer.size() + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t end = (at + buffer.capacity()) & ~(kHugePage - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

// Appends one data row's object; `lossy` is set when a written text has characters GBK lacks.
void AppendRowObject(std::string& out, const TTableMap& map, const TXlsSheet& sheet, std::uint32_t row, bool& lossy)
{
    out += '{';
    bool first = true;
    const auto key = [&](std::string_view name) {
        if (!first)
            out += ',';
        first = false;
        AppendJsonString(out, name);
        out += ':';
    };
    const auto text = [&](std::string_view value) {
        lossy = lossy || !FitsGbk(value);
        AppendJsonString(out, value);
    };
    for (const TColumnMap& column : map.Columns) {
        const TSheetCell cell = sheet.Cell(row, column.nColumn);
        if (column.boOnlyWhenSet && IsEmptyText(cell))
            continue;
        switch (column.Reading) {
        case TCellReading::Integer:
            key(column.sKey);
            AppendJsonNumber(out, CellInteger(cell));
            break;
        case TCellReading::Float:
            key(column.sKey);
            AppendJsonNumber(out, CellFloat(cell));
            break;
        case TCellReading::IntegerAsFloat:
            key(column.sKey);
            AppendJsonNumber(out, static_cast<double>(CellInteger(cell)));
            break;
        case TCellReading::Text:
            key(column.sKey);
            text(cell.kind == TSheetCell::Kind::Text ? cell.sText : std::string_view(CellText(cell)));
            break;
        case TCellReading::TolerantText:
        case TCellReading::TolerantInteger: {
            const std::string cellText = CellText(cell);
            const bool asInteger = column.Reading == TCellReading::TolerantInteger;
            const TTolerantValue value = TolerantReading(cellText, asInteger);
            if (!value.boPresent)
                break;
            key(column.sKey);
            if (asInteger)
                AppendJsonNumber(out, value.nNumber);
            else
                text(value.sText);
            break;
        }
        }
    }
    out += '}';
}

} // namespace

namespace {

constexpr std::string_view kVerHead = ",\"Ver\":\"";
constexpr std::size_t kVerLength = 32;
constexpr std::uint32_t kRowsToEstimate = 64;
constexpr std::string_view kValueHead = "\",\"Value\":";

// The document up to its "Value", with room for the digest; answers where the digest goes.
std::size_t BeginDocument(std::string& document, std::string_view label)
{
    document = "{\"LableName\":";
    document += Dump(Json(std::string(label)));
    document += kVerHead;
    const std::size_t verAt = document.size();
    document.append(kVerLength, '0');
    document += kValueHead;
    return verAt;
}

// Fills in the digest of the value text (from `valueAt` to the end) and closes the document.
void EndDocument(std::string& document, std::size_t verAt, std::size_t valueAt)
{
    const std::string ver = common::BufferMD5Hex(std::string_view(document).substr(valueAt));
    document.replace(verAt, kVerLength, ver);
    document += '}';
}

} // namespace

TSheetDocument ExportSheet(const TTableMap& map, const TXlsSheet& sheet)
{
    TSheetDocument result;
    // The rows go straight into the document, which is large for big sheets: no second copy.
    std::string& document = result.sDocument;
    const std::size_t verAt = BeginDocument(document, map.sLabel);
    const std::size_t valueAt = document.size();
    Json pairs = Json::object(); // the key/value shape
    document += '[';
    bool firstRow = true;
    std::uint32_t rowsWritten = 0;

    // Past the last row every cell is empty, which ends the table.
    for (std::uint64_t nextRow = 0; nextRow <= sheet.Rows(); ++nextRow) {
        const auto row = static_cast<std::uint32_t>(nextRow);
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
                document += ',';
            AppendRowObject(document, map, sheet, row, lossy);
            firstRow = false;
            ++rowsWritten;
            // Once a few rows show their size, room for the whole sheet is taken at once: growing
            // a large document step by step copies it over and over.
            if (rowsWritten == kRowsToEstimate) {
                document.reserve(document.size() / row * (sheet.Rows() + 1) * 11 / 10);
                AdviseHugePages(document);
            }
        }
        if (lossy)
            result.LossyRows.push_back(row);
    }

    if (map.Shape == TTableShape::KeyValues)
        document.replace(valueAt, std::string::npos, Dump(pairs));
    else
        document += ']';
    EndDocument(document, verAt, valueAt);
    return result;
}

} // namespace launchsmith
