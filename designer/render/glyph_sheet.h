#pragma once
// Layout of the glyph sheet behind the designer's atlas font: 14 x 14 cells, 160 to a row on
// the 2240-pixel sheet, the ASCII characters 32..126 first, then every GBK double-byte code of
// the fixed set in code order. The sheet tool and the font both walk this one order.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace uiforge {

constexpr int32_t kGlyphCell = 14;
constexpr int32_t kSheetWidth = 2240;
constexpr int32_t kSheetHeight = 1918;
constexpr int32_t kSmallSheetSide = 1232;
constexpr int32_t kSheetGbkCodes = 21775;
constexpr int32_t kSheetCells = 95 + kSheetGbkCodes;
// Bytes of the sheet as a 32-bit BMP (54-byte header).
constexpr std::size_t kSheetBmpSize = 54 + std::size_t(kSheetWidth) * kSheetHeight * 4;

// The face and strike that the sheet is drawn from and the atlas font measures with: the
// WenQuanYi bitmap song face, 12-pixel strike for "宋体" 9 pt.
constexpr std::string_view kSheetFaceFile = "/usr/share/fonts/X11/misc/wenquanyi_9pt.pcf";
constexpr int32_t kSheetFacePixels = 12;

// A double-byte code that has a cell on the sheet.
bool IsSheetGbkCode(uint8_t lead, uint8_t trail);

// Calls `cell` for every cell in sheet order with the character's bytes (one, or lead and
// trail) and the cell's top-left corner; answers the corner of the empty cell after the last.
struct TSheetPoint {
    int32_t X = 0;
    int32_t Y = 0;
};
TSheetPoint ForEachSheetCell(int32_t sheetWidth,
                             const std::function<void(std::string_view bytes, int32_t x, int32_t y)>& cell);

// The UTF-16 unit of each cell's character (GBK converted through code page 936), in sheet order.
std::u16string SheetCharacters();

} // namespace uiforge
