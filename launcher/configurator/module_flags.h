#pragma once
// The registration, phone and real-name switches of the SDK parameters ("modules" of
// "extraParams"), read the same way by both editions: the parameter editor writes JSON Booleans,
// older files carry numbers or number texts.
#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>

namespace launchsmith {

// One element: true = 1, false = 0, a number or number text cut to its low byte; anything else 0.
std::uint8_t ModuleFlag(const nlohmann::json& value);

// The first elements of `modules` (an array; anything else changes nothing) into `flags`; further
// elements are ignored, flags beyond the array keep their value.
void ReadModuleFlags(const nlohmann::json& modules, std::array<std::uint8_t, 8>& flags);

} // namespace launchsmith
