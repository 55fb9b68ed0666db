#pragma once
// The in-game assistant's switches that a generated launcher turns on at the player's first start:
// the 64 options of Config.ini "Checked%d" and the 32 of "ExtraChecked%d". The dialog shows them as
// two check lists; this is what it reads and what its OK writes.
#include "launcher/configurator/maker_state.h"

#include <array>
#include <string_view>

namespace launchsmith {

// The shown texts; an option's index is its bit number in the record and its number in the key.
extern const std::array<std::string_view, kCheckedCount> kClientOptionNames;
extern const std::array<std::string_view, kExtraCheckedCount> kExtraClientOptionNames;

struct TGameConfigChoice {
    std::array<bool, kCheckedCount> Checked {};
    std::array<bool, kExtraCheckedCount> ExtraChecked {};
};

// Item i is checked exactly when option value i is 1 (any other value shows unchecked).
TGameConfigChoice OpenGameConfig(const TMakerState& state);

// OK: each option value becomes 1 or 0 by its check state and its bit in the record follows.
void ConfirmGameConfig(TMakerState& state, const TGameConfigChoice& choice);

} // namespace launchsmith
