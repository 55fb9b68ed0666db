#pragma once
// Enumerations, shift states, keys and small helpers of the widget toolkit.

#include <cstdint>
#include <string_view>

#include "designer/render/hge_types.h"
#include "designer/render/tick_source.h"

namespace uiforge {

enum class TFontType : uint8_t { ftSize9, ftSize9b, ftSize12b };
enum class TWidthType : uint8_t { wfix, wAdaptive, wfill };
enum class TPositonType : uint8_t { psper, psleft, psright };
enum class TBloodCellType : uint8_t { bsHPMP, bsHP, bsMP };
enum class TTabType : uint8_t { tpTop, tpLeft };
enum class TScrollBarKind : uint8_t { sbVertical, sbHorizontal };
enum class TDParentControl : uint8_t { dpChatBotGrid, dpLPanl, dpRPanl, dpBottom };
enum class TGuiItemTip : uint8_t {
    tipNo,
    tipName,
    tipBind,
    tipTDesc,
    tipBG,
    tipStar,
    tipBar,
    tipBase,
    tipNeed,
    tipElement,
    tipSocket,
    tipDiy1,
    tipDiy2,
    tipCountDown,
    tipInsure,
    tipSource,
    tipDesc,
};
enum class TClickSound : uint8_t { csNone, csStone, csGlass, csNorm };
enum class TMouseEntry : uint8_t { msIn, msOut };
enum class TDControlStyle : uint8_t { dsNone, dsTop, dsBottom };
enum class TMouseWheel : uint8_t { mw_Down, mw_Up };
enum class TAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter };
enum class TAlignmentEX : uint8_t { UINo, UILeft, UIRight, UICenter };
enum class TMouseButton : uint8_t { mbLeft, mbRight, mbMiddle };

// The image sources a control can name; slot n - 1 of the library set serves value n.
enum class TImageLib : uint8_t {
    csNone,
    Jpk_NewopUI,
    Jpk_NewUI1,
    Jpk_NewUI2,
    Jpk_NewUI3,
    Jpk_NewUI4,
    Jpk_NewUI5,
    wzl_Prguse,
    wzl_Prguse2,
    wzl_Prguse3,
    wzl_NewopUI,
    wzl_ui_common,
    wzl_ui_n,
    wzl_ui1,
    wzl_ui2,
    wzl_ui3,
    wzl_nselect,
    Wzl_ChrSel,
};

// The names of an enumerated type, by ordinal.
struct TEnumNames {
    std::string_view TypeName;
    const std::string_view* Names;
    uint8_t Count;
};

template<class E> const TEnumNames& EnumNamesOf();

// A byte from outside (a layout file) as an enumerated value: an unknown byte becomes
// `fallback` and is logged with `what` naming the setting.
template<class E> E CheckedEnum(uint8_t value, E fallback, std::string_view what);

// Shift state bits as the platform numbers them.
using TShiftState = uint8_t;
constexpr TShiftState ssShift = 1 << 0;
constexpr TShiftState ssAlt = 1 << 1;
constexpr TShiftState ssCtrl = 1 << 2;
constexpr TShiftState ssLeft = 1 << 3;
constexpr TShiftState ssRight = 1 << 4;
constexpr TShiftState ssMiddle = 1 << 5;
constexpr TShiftState ssDouble = 1 << 6;

// Virtual key codes the toolkit and the designer act on.
constexpr uint16_t VK_BACK = 8;
constexpr uint16_t VK_TAB = 9;
constexpr uint16_t VK_RETURN = 13;
constexpr uint16_t VK_SHIFT = 16;
constexpr uint16_t VK_CONTROL = 17;
constexpr uint16_t VK_MENU = 18;
constexpr uint16_t VK_ESCAPE = 27;
constexpr uint16_t VK_SPACE = 32;
constexpr uint16_t VK_PRIOR = 33;
constexpr uint16_t VK_NEXT = 34;
constexpr uint16_t VK_END = 35;
constexpr uint16_t VK_HOME = 36;
constexpr uint16_t VK_LEFT = 37;
constexpr uint16_t VK_UP = 38;
constexpr uint16_t VK_RIGHT = 39;
constexpr uint16_t VK_DOWN = 40;
constexpr uint16_t VK_INSERT = 45;
constexpr uint16_t VK_DELETE = 46;
constexpr uint16_t VK_F1 = 112;
constexpr uint16_t VK_F2 = 113;

// Rounding of the toolkit's geometry: to the nearest integer, halves to even.
int32_t RoundHalfEven(double value);

} // namespace uiforge
