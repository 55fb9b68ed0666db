/*
 * Binds each enumeration of the toolkit to a table of its member names and checks bytes from
 * outside against those tables. A macro gives every listed type an EnumNamesOf specialisation,
 * built once into a function-local static, and a CheckedEnum for that type. CheckedEnum looks up
 * the table and accepts any ordinal below its count. Otherwise it logs the byte and the fallback's
 * name through WidgetLog and returns the fallback. Geometry rounding is a thin wrapper over the C
 * library.
 */
#include "designer/widgets/widget_types.h"

#include <chrono>
#include <cmath>
#include <string>

#include "designer/widgets/widget_log.h"

namespace uiforge {

namespace {

// Each table lists its enum's names in ordinal order. CheckedEnum treats a byte as valid when it
// is below the table's length and prints the fallback's entry by ordinal, so reordering or
// shortening a table changes which bytes load and what the log says.
constexpr std::string_view kFontTypeNames[] = {"ftSize9", "ftSize9b", "ftSize12b"};
constexpr std::string_view kWidthTypeNames[] = {"wfix", "wAdaptive", "wfill"};
constexpr std::string_view kPositonTypeNames[] = {"psper", "psleft", "psright"};
constexpr std::string_view kBloodCellTypeNames[] = {"bsHPMP", "bsHP", "bsMP"};
constexpr std::string_view kTabTypeNames[] = {"tpTop", "tpLeft"};
constexpr std::string_view kScrollBarKindNames[] = {"sbVertical", "sbHorizontal"};
constexpr std::string_view kDParentControlNames[] = {"dpChatBotGrid", "dpLPanl", "dpRPanl", "dpBottom"};
constexpr std::string_view kGuiItemTipNames[] = {
    "tipNo",      "tipName",   "tipBind", "tipTDesc", "tipBG",        "tipStar",   "tipBar",    "tipBase", "tipNeed",
    "tipElement", "tipSocket", "tipDiy1", "tipDiy2",  "tipCountDown", "tipInsure", "tipSource", "tipDesc"};
constexpr std::string_view kClickSoundNames[] = {"csNone", "csStone", "csGlass", "csNorm"};
constexpr std::string_view kMouseEntryNames[] = {"msIn", "msOut"};
constexpr std::string_view kControlStyleNames[] = {"dsNone", "dsTop", "dsBottom"};
constexpr std::string_view kMouseWheelNames[] = {"mw_Down", "mw_Up"};
constexpr std::string_view kAlignmentNames[] = {"taLeftJustify", "taRightJustify", "taCenter"};
constexpr std::string_view kAlignmentEXNames[] = {"UINo", "UILeft", "UIRight", "UICenter"};
constexpr std::string_view kMouseButtonNames[] = {"mbLeft", "mbRight", "mbMiddle"};
constexpr std::string_view kImageLibNames[] = {
    "csNone",     "Jpk_NewopUI", "Jpk_NewUI1",  "Jpk_NewUI2",  "Jpk_NewUI3",  "Jpk_NewUI4",
    "Jpk_NewUI5", "wzl_Prguse",  "wzl_Prguse2", "wzl_Prguse3", "wzl_NewopUI", "wzl_ui_common",
    "wzl_ui_n",   "wzl_ui1",     "wzl_ui2",     "wzl_ui3",     "wzl_nselect", "Wzl_ChrSel"};
constexpr std::string_view kDrawModeNames[] = {
    "HGE_Add",          "HGE_SrcAlpha",      "HGE_SrcAlphaAdd",      "HGE_SrcColor",
    "HGE_SrcColorAdd",  "HGE_Invert",        "HGE_SrcBright",        "HGE_Multiply",
    "HGE_InvMultiply",  "HGE_MultiplyAlpha", "HGE_InvMultiplyAlpha", "HGE_DestBright",
    "HGE_InvSrcBright", "HGE_InvDestBright", "HGE_Bright",           "HGE_BrightAdd",
    "HGE_GrayScale",    "HGE_Light",         "HGE_LightAdd",         "HGE_Add2X",
    "HGE_OneColor",     "HGE_XOR",           "HGE_fxNone",           "HGE_fxBlend",
    "HGE_fxAnti"};

// The count comes from the array type, so no table length is written by hand; it is narrowed to
// uint8_t, which holds at most 255 names.
template<std::size_t N> constexpr TEnumNames Names(std::string_view type, const std::string_view (&names)[N])
{
    return TEnumNames {type, names, static_cast<uint8_t>(N)};
}

} // namespace

// Each use defines EnumNamesOf<E> with a function-local static, so the names record is built on
// the first call and shared afterwards. It also explicitly instantiates CheckedEnum<E>, so other
// files can call it through the header's declaration alone.
#define UIFORGE_ENUM_NAMES(E, ARRAY)                                                                                   \
    template<> const TEnumNames& EnumNamesOf<E>()                                                                      \
    {                                                                                                                  \
        static const TEnumNames names = Names(#E, ARRAY);                                                              \
        return names;                                                                                                  \
    }                                                                                                                  \
    template E CheckedEnum<E>(uint8_t, E, std::string_view);

UIFORGE_ENUM_NAMES(TFontType, kFontTypeNames)
UIFORGE_ENUM_NAMES(TWidthType, kWidthTypeNames)
UIFORGE_ENUM_NAMES(TPositonType, kPositonTypeNames)
UIFORGE_ENUM_NAMES(TBloodCellType, kBloodCellTypeNames)
UIFORGE_ENUM_NAMES(TTabType, kTabTypeNames)
UIFORGE_ENUM_NAMES(TScrollBarKind, kScrollBarKindNames)
UIFORGE_ENUM_NAMES(TDParentControl, kDParentControlNames)
UIFORGE_ENUM_NAMES(TGuiItemTip, kGuiItemTipNames)
UIFORGE_ENUM_NAMES(TClickSound, kClickSoundNames)
UIFORGE_ENUM_NAMES(TMouseEntry, kMouseEntryNames)
UIFORGE_ENUM_NAMES(TDControlStyle, kControlStyleNames)
UIFORGE_ENUM_NAMES(TMouseWheel, kMouseWheelNames)
UIFORGE_ENUM_NAMES(TAlignment, kAlignmentNames)
UIFORGE_ENUM_NAMES(TAlignmentEX, kAlignmentEXNames)
UIFORGE_ENUM_NAMES(TMouseButton, kMouseButtonNames)
UIFORGE_ENUM_NAMES(TImageLib, kImageLibNames)
UIFORGE_ENUM_NAMES(TDrawMode, kDrawModeNames)

#undef UIFORGE_ENUM_NAMES

template<class E> E CheckedEnum(uint8_t value, E fallback, std::string_view what)
{
    const TEnumNames& names = EnumNamesOf<E>();
    // Example: TTabType has two names, so 0 and 1 pass through unchanged. With the fallback tpTop,
    // the byte 5 logs "unknown <what> value 5 replaced by tpTop" and returns tpTop.
    if (value < names.Count)
        return static_cast<E>(value);
    // The fallback's own ordinal indexes the table, so the fallback has to be a listed member.
    WidgetLog(std::string("unknown ") + std::string(what) + " value " + std::to_string(value) + " replaced by " +
              std::string(names.Names[static_cast<uint8_t>(fallback)]));
    return fallback;
}

int32_t RoundHalfEven(double value)
{
    // nearbyint follows the current floating-point rounding mode; under the default
    // round-to-nearest, 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
    return static_cast<int32_t>(std::nearbyint(value));
}

} // namespace uiforge
