// The table tool's side of the workbook reader's pipe: frames as a reader might send them, cut
// into pieces as the pipe might deliver them. The first byte chooses the piece size. A stream the
// checks accept must give a sheet whose every kept cell is found where it says it is, with its
// text inside the text store, and empty cells everywhere else that is asked; and the same stream
// fed whole must end the same way with the same sheet.
// fuzz-max-len: 65536
#include "fuzz/fuzz_input.h"
#include "launcher/tables/sheet_frames.h"
#include "launcher/tables/xls_sheet.h"

#include <algorithm>

using namespace launchsmith;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzing::InputCursor in(data, size);
    const std::size_t piece = std::size_t(in.Byte()) + 1;
    std::string_view rest = in.Rest();
    TSheetFrameReader frames;
    while (!rest.empty()) {
        const std::string_view part = rest.substr(0, piece);
        rest.remove_prefix(part.size());
        frames.Feed(part);
    }
    // However the stream is cut, the outcome is the one of the stream taken whole.
    TSheetFrameReader whole;
    whole.Feed(in.Rest());
    if (whole.Status() != frames.Status() || whole.FailureCode() != frames.FailureCode())
        __builtin_trap();
    if (frames.Status() != TSheetFrameReader::TStatus::Done || frames.FailureCode() != 0)
        return 0;
    TSheetData sheet = frames.TakeSheet();
    const TSheetData wholeSheet = whole.TakeSheet();
    if (wholeSheet.nRows != sheet.nRows || wholeSheet.nColumns != sheet.nColumns || wholeSheet.Texts != sheet.Texts ||
        wholeSheet.RowStart != sheet.RowStart ||
        !std::equal(wholeSheet.Cells.begin(), wholeSheet.Cells.end(), sheet.Cells.begin(), sheet.Cells.end(),
                    [](const TStoredCell& a, const TStoredCell& b) {
                        return a.kind == b.kind && a.nColumn == b.nColumn && a.nInteger == b.nInteger &&
                               a.nTextLength == b.nTextLength;
                    }))
        __builtin_trap();
    if (sheet.RowStart.size() != std::size_t(sheet.nRows) + 1 || sheet.RowStart.back() != sheet.Cells.size())
        __builtin_trap();
    // Every kept cell with its row, from the row index.
    std::vector<std::pair<std::uint32_t, TStoredCell>> cells;
    for (std::uint32_t row = 0; row < sheet.nRows; ++row) {
        if (sheet.RowStart[row] > sheet.RowStart[row + 1])
            __builtin_trap();
        for (std::uint32_t i = sheet.RowStart[row]; i < sheet.RowStart[row + 1]; ++i)
            cells.emplace_back(row, sheet.Cells[i]);
    }
    if (cells.size() != sheet.Cells.size())
        __builtin_trap();
    const std::string texts = sheet.Texts;
    TXlsSheet view;
    view.Assign(std::move(sheet));
    for (const auto& [row, stored] : cells) {
        if (stored.nColumn >= view.Columns())
            __builtin_trap();
        const TSheetCell cell = view.Cell(row, stored.nColumn);
        switch (stored.kind) {
        case TStoredCell::Kind::Integer:
            if (cell.kind != TSheetCell::Kind::Integer || cell.nInteger != stored.nInteger)
                __builtin_trap();
            break;
        case TStoredCell::Kind::Double:
            if (cell.kind != TSheetCell::Kind::Double)
                __builtin_trap();
            break;
        case TStoredCell::Kind::Text:
            if (cell.kind != TSheetCell::Kind::Text ||
                std::size_t(stored.nInteger) + stored.nTextLength > texts.size() ||
                cell.sText != std::string_view(texts).substr(std::size_t(stored.nInteger), stored.nTextLength))
                __builtin_trap();
            break;
        }
    }
    // Asking outside the sheet, or for a cell never sent, gives an empty cell.
    if (view.Cell(view.Rows(), 0).kind != TSheetCell::Kind::Empty ||
        view.Cell(0, view.Columns()).kind != TSheetCell::Kind::Empty)
        __builtin_trap();
    if (cells.empty() && view.Rows() > 0 && view.Columns() > 0 &&
        view.Cell(view.Rows() - 1, static_cast<std::uint16_t>(view.Columns() - 1)).kind != TSheetCell::Kind::Empty)
        __builtin_trap();
    return 0;
}
