#pragma once
// The control kind codes: one byte per widget class, carried in ControlKind and stored first in
// every layout record so that the layout manager knows which kind fields a record holds.

#include <cstdint>
#include <span>
#include <string_view>

namespace uiforge {

namespace ControlKinds {
inline constexpr uint8_t Control = 0; // also TDCustomEdit, which sets none
inline constexpr uint8_t Button = 1;
inline constexpr uint8_t Label = 2;
inline constexpr uint8_t Image = 3;
inline constexpr uint8_t Grid = 4;
inline constexpr uint8_t Window = 5; // and TDProgressBar: a record does not tell them apart
inline constexpr uint8_t CheckBox = 6;
inline constexpr uint8_t UpDown = 7;
inline constexpr uint8_t Edit = 9;
inline constexpr uint8_t ComboBox = 11;
inline constexpr uint8_t Memo = 13; // and TDMemoNotice
inline constexpr uint8_t PopUpMemu = 14;
inline constexpr uint8_t Bottom = 18;
inline constexpr uint8_t PageControl = 20;
inline constexpr uint8_t BloodCell = 21;
inline constexpr uint8_t ChatBotGrid = 23;
inline constexpr uint8_t BotWindow = 24;
inline constexpr uint8_t BotBelWindow = 25;
inline constexpr uint8_t Blood = 26;
inline constexpr uint8_t SelChrInfo = 28;
inline constexpr uint8_t WindowSlice = 29;
} // namespace ControlKinds

struct TControlKindInfo {
    uint8_t Code;
    std::string_view Classes; // the classes that carry the code
};

// The 21 codes in numeric order.
std::span<const TControlKindInfo> ControlKindTable();
bool IsKnownControlKind(uint8_t code);
// A kind byte from a layout file: an unknown one becomes 0 (plain control) and is logged.
uint8_t CheckedControlKind(uint8_t code);

} // namespace uiforge
