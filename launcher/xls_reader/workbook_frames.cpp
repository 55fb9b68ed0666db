/*
 * Reads the first worksheet with FreeXL and turns it into sheet frames in one buffer: the magic,
 * then either a failure frame or a sheet header, one frame per kept cell and an end frame with the
 * cell count. The buffer goes to `flush` whenever it reaches about a megabyte, and once more at
 * the end.
 */
#include "launcher/xls_reader/workbook_frames.h"

#include "launcher/tables/sheet_frames.h"

#include <freexl.h>

namespace launchsmith {

namespace {

constexpr std::size_t kFlushBytes = 1 << 20; // the size of the pipe the table tool asks for

// FreeXL may hand back a handle even when opening failed; it is closed all the same.
struct Workbook {
    const void* handle = nullptr;
    ~Workbook()
    {
        if (handle)
            freexl_close(handle);
    }
};

} // namespace

void WriteWorkbookFrames(const std::filesystem::path& path, const std::function<void(std::string&)>& flush)
{
    std::string out;
    sheet_frames::AppendMagic(out);
    Workbook book;
    // The Workbook guard closes the handle on every return below, including the failure path.
    int rc = freexl_open(path.c_str(), &book.handle);
    if (rc == FREEXL_OK)
        rc = freexl_select_active_worksheet(book.handle, 0);
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (rc == FREEXL_OK)
        rc = freexl_worksheet_dimensions(book.handle, &rows, &columns);
    // A sheet larger than the limits is reported as crafted, and none of its cells are sent.
    if (rc == FREEXL_OK && (rows > kMaxSheetRows || columns > kMaxSheetColumns))
        rc = FREEXL_CRAFTED_FILE;
    if (rc != FREEXL_OK) {
        sheet_frames::AppendFailure(out, rc == 0 ? FREEXL_CRAFTED_FILE : rc);
        flush(out);
        return;
    }
    sheet_frames::AppendSheet(out, rows, columns);
    std::uint64_t cells = 0;
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue value {};
            // Cells FreeXL cannot read are skipped and not counted.
            if (freexl_get_cell_value(book.handle, r, c, &value) != FREEXL_OK)
                continue;
            switch (value.type) {
            case FREEXL_CELL_INT: sheet_frames::AppendInteger(out, r, c, value.value.int_value); break;
            case FREEXL_CELL_DOUBLE: sheet_frames::AppendDouble(out, r, c, value.value.double_value); break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME: {
                // Dates and times come as text too. A text longer than a cell may hold is cut.
                if (!value.value.text_value)
                    continue;
                std::string_view text(value.value.text_value);
                if (text.size() > kMaxCellTextBytes)
                    text = text.substr(0, kMaxCellTextBytes);
                sheet_frames::AppendText(out, r, c, text);
                break;
            }
            // Other cell types write nothing and are left out of the count.
            default: continue;
            }
            // The count covers only the cells written, so the end frame matches the cell frames
            // sent.
            ++cells;
            if (out.size() >= kFlushBytes) {
                flush(out);
                // The buffer is cleared only after `flush` has taken it, because `flush` gets a
                // reference.
                out.clear();
            }
        }
    }
    sheet_frames::AppendEnd(out, cells);
    flush(out);
}

} // namespace launchsmith
