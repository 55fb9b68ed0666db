/*
 * Keeps the control kind codes, each paired with the classes that carry it. It answers whether a
 * byte read from a layout record is one of those codes. CheckedControlKind runs that lookup and
 * falls back to the plain control code, logging the replacement.
 */
#include "designer/widgets/control_kinds.h"

#include <string>

#include "designer/widgets/widget_log.h"

namespace uiforge {

namespace {

// The codes in between are absent, for example 8, 10 and 12, so a record that carries one of them
// is read as a plain control.
constexpr TControlKindInfo kKinds[] = {
    {ControlKinds::Control, "TDControl"},
    {ControlKinds::Button, "TDButton"},
    {ControlKinds::Label, "TDLabel"},
    {ControlKinds::Image, "TDImage"},
    {ControlKinds::Grid, "TDGrid"},
    {ControlKinds::Window, "TDWindow, TDProgressBar"},
    {ControlKinds::CheckBox, "TDCheckBox"},
    {ControlKinds::UpDown, "TDUpDown"},
    {ControlKinds::Edit, "TDEdit"},
    {ControlKinds::ComboBox, "TDComboBox"},
    {ControlKinds::Memo, "TDMemo, TDMemoNotice"},
    {ControlKinds::PopUpMemu, "TDPopUpMemu"},
    {ControlKinds::Bottom, "TDBottom"},
    {ControlKinds::PageControl, "TDPageControl"},
    {ControlKinds::BloodCell, "TDBloodCell"},
    {ControlKinds::ChatBotGrid, "TDChatBotGrid"},
    {ControlKinds::BotWindow, "TDBotWindow"},
    {ControlKinds::BotBelWindow, "TDBotBelWindow"},
    {ControlKinds::Blood, "TDBlood"},
    {ControlKinds::SelChrInfo, "TDSelChrInfo"},
    {ControlKinds::WindowSlice, "TDWindowSlice"},
};

} // namespace

std::span<const TControlKindInfo> ControlKindTable()
{
    return kKinds;
}

bool IsKnownControlKind(uint8_t code)
{
    // This is a linear scan of the 21 entries, and its result does not depend on the table's
    // order.
    for (const TControlKindInfo& k : kKinds) {
        if (k.Code == code)
            return true;
    }
    return false;
}

uint8_t CheckedControlKind(uint8_t code)
{
    if (IsKnownControlKind(code))
        return code;
    // Example: byte 8 matches no entry, so it is logged and 0 is returned in its place.
    WidgetLog("unknown control kind " + std::to_string(code) + " replaced by 0");
    return ControlKinds::Control;
}

} // namespace uiforge
