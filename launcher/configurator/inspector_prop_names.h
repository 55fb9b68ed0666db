#pragma once
// The property names of skin components that the skin editor's inspector may show.
#include <string>
#include <string_view>
#include <vector>

namespace launchsmith {

// Appends the twelve names in their fixed order.
void InitInspectorPropNames(std::vector<std::string>& names);
// Whether `name` is in the list, compared without regard to ASCII case.
bool IsInspectorPropName(const std::vector<std::string>& names, std::string_view name);

} // namespace launchsmith
