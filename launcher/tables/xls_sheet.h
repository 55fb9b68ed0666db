#pragma once
// The first worksheet of an .xls workbook, read through FreeXL. Cells outside the sheet read as
// empty. Texts are UTF-8 and stay valid while the sheet is open.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace launchsmith {

struct TSheetCell {
    enum class Kind : std::uint8_t { Empty, Integer, Double, Text };
    Kind kind = Kind::Empty;
    std::int64_t nInteger = 0;
    double dValue = 0;
    std::string_view sText; // Text cells (dates and times come as text too)
};

class TXlsSheet {
public:
    TXlsSheet() = default;
    ~TXlsSheet();
    TXlsSheet(const TXlsSheet&) = delete;
    TXlsSheet& operator=(const TXlsSheet&) = delete;

    // Opens the workbook and selects its first sheet. False with `error` (the reader's reason) when the
    // file cannot be read as a workbook; the sheet is then empty.
    bool Open(const std::filesystem::path& path, std::string* error = nullptr);
    void Close();

    std::uint32_t Rows() const { return rows_; }
    std::uint16_t Columns() const { return columns_; }
    TSheetCell Cell(std::uint32_t row, std::uint16_t column) const;

private:
    const void* handle_ = nullptr;
    std::uint32_t rows_ = 0;
    std::uint16_t columns_ = 0;
};

} // namespace launchsmith
