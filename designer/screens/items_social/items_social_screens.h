#pragma once
// The screens of items, trade, shops, social and guild windows.

namespace uiforge {

class TScreenRegistry;

void RegisterItemsSocialScreens(TScreenRegistry& registry);

} // namespace uiforge
