#pragma once
// The row test and the cell readings shared by every spreadsheet exporter of the table tool.
#include "launcher/tables/xls_sheet.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace launchsmith {

// Text without leading and trailing characters of code 0 to 32.
std::string_view TrimControl(std::string_view text);

enum TRowKind : int {
    kDataRow = 0,
    kEndOfTable = 1, // column 0 empty after trimming
    kCommentRow = 2, // column 0 starts with "//" (untrimmed)
};
int CheckRow(std::string_view text);

// The cell's text: a text cell as it is, a number in its shortest exact decimal form ("12", "5.5"),
// an empty cell as "".
std::string CellText(const TSheetCell& cell);
// The cell as an integer: numbers truncated toward zero (0 when out of range), a text when it is a
// whole decimal number after trimming, else 0.
std::int64_t CellInteger(const TSheetCell& cell);
// The cell as a floating-point number: numbers as they are, a text when it is a decimal number
// after trimming, else 0.
double CellFloat(const TSheetCell& cell);

// The tolerant reading of a cell's text: absent when the trimmed text is empty; else the trimmed
// text, and as a number the whole decimal number it holds or 0.
struct TTolerantValue {
    bool boPresent = false;
    std::string_view sText;
    std::int64_t nNumber = 0;
};
TTolerantValue TolerantReading(std::string_view text, bool asInteger);

// The tolerant cell writer: trims `text`; an empty result omits the key (answers false). Otherwise
// writes the text as a string, or, `asInteger`, a whole decimal number as that number and anything
// else as 0.
bool SetJsonField(nlohmann::ordered_json& object, std::string_view key, std::string_view text, bool asInteger);

// True when every character of the UTF-8 text has a place in the client's code page (GBK).
bool FitsGbk(std::string_view utf8);

} // namespace launchsmith
