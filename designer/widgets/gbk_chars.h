#pragma once
// The character tests of the edit classes that accept standard text and Chinese text: which
// two-byte GBK codes they let through.

#include <cstdint>

namespace uiforge {

bool IsStandardGbkChar(uint8_t lead, uint8_t trail);
bool IsChineseGbkChar(uint8_t lead, uint8_t trail);

} // namespace uiforge
