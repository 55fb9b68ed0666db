/*
 * Turns a stored kind byte into its identifier text and into the design class the editor builds
 * for it.
 */
#include "launcher/skin_editor/skin_types.h"

#include <array>

namespace launchsmith {
namespace {

// Indexed by kind value, so entry n must name the enumerator whose value is n.
constexpr std::array<std::string_view, kComTypeCount> kComTypeNames {
    "lcBack",
    "lcButMin",
    "lcButClose",
    "lcButLogin",
    "lcButAccount",
    "lcButPassWord",
    "lcButSption",
    "lcButService",
    "lcButHome",
    "lcProBarMin",
    "lcProBarMax",
    "lcLabelState",
    "lcComBox",
    "lcGameList",
    "lcWebNotic",
    "lcCheckBox",
    "lcButtonRegPassport",
    "lcButtonLoginPassport",
    "lcButtonLogoutPassport",
    "lcInputBox_1",
    "lcInputBox_2",
    "lcInputBox_3",
    "lcGameListBox",
    "lcRadioClassic",
    "lcRadioSmooth",
    "lcSelectGameBox_1",
    "lcSelectGameBox_2",
    "lcSelectGameBox_3",
    "lcSelectGameBox_4",
    "lcSelectGameBox_5",
};

} // namespace

std::string GetCompTypeName(std::uint8_t kind)
{
    // The byte is unsigned, so one upper bound catches every value outside the table; 30 gives
    // "lcUnknown30".
    if (kind < kComTypeCount)
        return std::string(kComTypeNames[kind]);
    return "lcUnknown" + std::to_string(kind);
}

TDesignKind DesignKindOf(std::uint8_t kind)
{
    // The ranges rely on consecutive values: 1 to 8, 16 to 18 and 25 to 29 are buttons; 19 to 21,
    // 0 and anything from 30 fall through to None.
    if ((kind >= lcButMin && kind <= lcButHome) || (kind >= lcButtonRegPassport && kind <= lcButtonLogoutPassport) ||
        (kind >= lcSelectGameBox_1 && kind <= lcSelectGameBox_5))
        return TDesignKind::Button;
    if (kind == lcProBarMin || kind == lcProBarMax)
        return TDesignKind::ProgressBar;
    if ((kind >= lcLabelState && kind <= lcCheckBox) || (kind >= lcGameListBox && kind <= lcRadioSmooth))
        return TDesignKind::Label;
    return TDesignKind::None;
}

} // namespace launchsmith
