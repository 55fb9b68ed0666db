#include "launcher/tables/xls_sheet.h"

#include <freexl.h>

namespace launchsmith {

namespace {

std::string ReasonOf(int code)
{
    std::string reason;
    switch (code) {
    case FREEXL_FILE_NOT_FOUND: reason = "无法打开文件"; break;
    case FREEXL_INSUFFICIENT_MEMORY: reason = "内存不足"; break;
    case FREEXL_INVALID_CFBF_HEADER:
    case FREEXL_CFBF_INVALID_SIGNATURE: reason = "不是xls工作簿"; break;
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
    case FREEXL_BIFF_ILLEGAL_SHEET_INDEX: reason = "没有工作表"; break;
    case FREEXL_UNSUPPORTED_CHARSET:
    case FREEXL_INVALID_CHARACTER: reason = "文字编码无法读取"; break;
    default: reason = "文件已损坏"; break;
    }
    return reason + ", FreeXL " + std::to_string(code);
}

} // namespace

TXlsSheet::~TXlsSheet()
{
    Close();
}

void TXlsSheet::Close()
{
    // FreeXL may hand back a handle even when opening failed; it is closed all the same.
    if (handle_)
        freexl_close(handle_);
    handle_ = nullptr;
    rows_ = 0;
    columns_ = 0;
}

bool TXlsSheet::Open(const std::filesystem::path& path, std::string* error)
{
    Close();
    int rc = freexl_open(path.c_str(), &handle_);
    if (rc == FREEXL_OK)
        rc = freexl_select_active_worksheet(handle_, 0);
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (rc == FREEXL_OK)
        rc = freexl_worksheet_dimensions(handle_, &rows, &columns);
    if (rc != FREEXL_OK) {
        Close();
        if (error)
            *error = ReasonOf(rc);
        return false;
    }
    rows_ = rows;
    columns_ = columns;
    return true;
}

TSheetCell TXlsSheet::Cell(std::uint32_t row, std::uint16_t column) const
{
    TSheetCell cell;
    if (!handle_ || row >= rows_ || column >= columns_)
        return cell;
    FreeXL_CellValue value {};
    if (freexl_get_cell_value(handle_, row, column, &value) != FREEXL_OK)
        return cell;
    switch (value.type) {
    case FREEXL_CELL_INT:
        cell.kind = TSheetCell::Kind::Integer;
        cell.nInteger = value.value.int_value;
        break;
    case FREEXL_CELL_DOUBLE:
        cell.kind = TSheetCell::Kind::Double;
        cell.dValue = value.value.double_value;
        break;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        if (value.value.text_value) {
            cell.kind = TSheetCell::Kind::Text;
            cell.sText = value.value.text_value;
        }
        break;
    default: break;
    }
    return cell;
}

} // namespace launchsmith
