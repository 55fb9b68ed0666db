/*
 * Reads spreadsheet cells in the forms the exporters need: as text, as an integer, as a float, or
 * tolerantly as an optional trimmed text or number, which SetJsonField writes into a JSON object.
 * TrimControl underlies the numeric and tolerant readings, and CheckRow classifies a row by the
 * text of its first cell. Values that cannot be read as numbers become 0 instead of raising
 * errors.
 */
#include "launcher/tables/cell_readings.h"

#include "common/text_codec.h"
#include "common/text_helpers.h"

#include <charconv>
#include <cmath>

namespace launchsmith {

std::string_view TrimControl(std::string_view text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    // Bytes are compared unsigned so UTF-8 bytes of 0x80 and above are kept; "\t 12 \r\n" trims to
    // "12".
    while (begin < end && static_cast<unsigned char>(text[begin]) <= 32)
        ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 32)
        --end;
    return text.substr(begin, end - begin);
}

int CheckRow(std::string_view text)
{
    // Emptiness is tested first on trimmed text, so a row of spaces ends the table; the comment
    // test is untrimmed, so " //x" is a data row.
    if (TrimControl(text).empty())
        return kEndOfTable;
    if (text.size() >= 2 && text[0] == '/' && text[1] == '/')
        return kCommentRow;
    return kDataRow;
}

std::string CellText(const TSheetCell& cell)
{
    switch (cell.kind) {
    case TSheetCell::Kind::Text: return std::string(cell.sText);
    case TSheetCell::Kind::Integer: return std::to_string(cell.nInteger);
    case TSheetCell::Kind::Double: {
        // to_chars with no format gives the shortest text that reads back to the same double, for
        // instance 12.0 as "12" and 5.5 as "5.5"; 64 bytes hold any double.
        char buffer[64];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, cell.dValue);
        return std::string(buffer, result.ptr);
    }
    case TSheetCell::Kind::Empty: break;
    }
    return {};
}

namespace {

std::int64_t Truncated(double value)
{
    // Within +-2^63 the conversion is exact after truncation.
    if (!std::isfinite(value) || value <= -9223372036854775808.0 || value >= 9223372036854775808.0)
        return 0;
    return static_cast<std::int64_t>(value);
}

double TextToFloat(std::string_view text)
{
    text = TrimControl(text);
    // from_chars does not take a leading '+', so one is dropped: "+2.5" reads 2.5, "++2" reads 0.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // Trailing characters, as in "2.5x", and "inf" or "nan", which from_chars accepts, all give 0.
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size() || !std::isfinite(value))
        return 0;
    return value;
}

} // namespace

std::int64_t CellInteger(const TSheetCell& cell)
{
    switch (cell.kind) {
    case TSheetCell::Kind::Integer: return cell.nInteger;
    case TSheetCell::Kind::Double: return Truncated(cell.dValue);
    case TSheetCell::Kind::Text: return common::TextToInt64Def(TrimControl(cell.sText), 0);
    case TSheetCell::Kind::Empty: break;
    }
    return 0;
}

double CellFloat(const TSheetCell& cell)
{
    switch (cell.kind) {
    case TSheetCell::Kind::Integer: return static_cast<double>(cell.nInteger);
    // A non-finite stored double reads as 0.
    case TSheetCell::Kind::Double: return std::isfinite(cell.dValue) ? cell.dValue : 0;
    case TSheetCell::Kind::Text: return TextToFloat(cell.sText);
    case TSheetCell::Kind::Empty: break;
    }
    return 0;
}

TTolerantValue TolerantReading(std::string_view text, bool asInteger)
{
    TTolerantValue value;
    // sText views the caller's text, which must outlive the result; nNumber is set only for an
    // integer reading.
    value.sText = TrimControl(text);
    value.boPresent = !value.sText.empty();
    if (asInteger && value.boPresent)
        value.nNumber = common::TextToInt64Def(value.sText, 0);
    return value;
}

bool SetJsonField(nlohmann::ordered_json& object, std::string_view key, std::string_view text, bool asInteger)
{
    const TTolerantValue value = TolerantReading(text, asInteger);
    // An absent value leaves any existing key untouched; a present one overwrites it.
    if (!value.boPresent)
        return false;
    if (asInteger)
        object[std::string(key)] = value.nNumber;
    else
        object[std::string(key)] = std::string(value.sText);
    return true;
}

bool FitsGbk(std::string_view utf8)
{
    bool ascii = true;
    for (const char c : utf8)
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    // Pure ASCII always fits and skips the conversion.
    if (ascii)
        return true;
    // Fits only when converting to GBK and back gives the same bytes.
    return common::GbkToUtf8(common::Utf8ToGbk(utf8)) == utf8;
}

} // namespace launchsmith
