#pragma once
// Property names of skin components that the skin editor works with.
#include <string>
#include <vector>

namespace launchsmith {

// Appends the twelve property names, in their fixed order.
void FillSkinPropertyNames(std::vector<std::string>& names);

} // namespace launchsmith
