#pragma once
// The column maps of the server spreadsheets that the table tool turns into data tables: one table
// of (column, key, reading) per spreadsheet, in the order of a run. The keys are the names the game
// client reads, letter case included.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace launchsmith {

enum class TCellReading : std::uint8_t {
    Integer, // the cell as an integer, a JSON number
    Text, // the cell's text, untrimmed, a JSON string
    Float, // the cell as a floating-point number
    IntegerAsFloat, // the cell as an integer, written as a floating-point number
    TolerantText, // trimmed text; an empty one omits the key
    TolerantInteger, // trimmed text; empty omits the key, a whole number is written as such, else 0
};

struct TColumnMap {
    std::uint16_t nColumn; // from 0
    std::string_view sKey;
    TCellReading Reading;
    // The key is written only when the cell's untrimmed text is not empty.
    bool boOnlyWhenSet = false;
};

enum class TTableShape : std::uint8_t {
    Rows, // "Value" is an array with one object per data row
    KeyValues, // "Value" is one object: trimmed column 0 -> trimmed column 1 (a JSON string)
};

struct TTableMap {
    std::string_view sFileName; // in the server's Envir\Data folder
    std::string_view sLabel; // "LableName" and the data-table file name
    TTableShape Shape;
    std::span<const TColumnMap> Columns; // empty for KeyValues
};

inline constexpr std::size_t kTableCount = 18;

// The eighteen spreadsheets in the order of a run.
const std::array<TTableMap, kTableCount>& TableMaps();

// The map of a label; nullptr when there is none.
const TTableMap* FindTableMap(std::string_view label);

} // namespace launchsmith
