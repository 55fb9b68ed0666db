/*
 * Puts the skin editor inspector's fixed list of property names into a caller's vector and checks
 * membership by name, ignoring ASCII case.
 */
#include "launcher/configurator/inspector_prop_names.h"

#include "common/ascii_case.h"

#include <algorithm>

namespace launchsmith {

void InitInspectorPropNames(std::vector<std::string>& names)
{
    static constexpr std::string_view kNames[] = {"Image",  "BMoveImage", "CDownImage", "DEnaPicture",
                                                  "AImage", "HWidth",     "IHeight",    "MyEna",
                                                  "Text",   "Visible",    "ELeft",      "GTop"};
    for (std::string_view n : kNames)
        names.emplace_back(n);
}

bool IsInspectorPropName(const std::vector<std::string>& names, std::string_view name)
{
    // A linear scan, so "visible" matches "Visible".
    return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return common::EqualsNoCase(n, name); });
}

} // namespace launchsmith
