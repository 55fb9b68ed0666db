/*
 * Appends a fixed list of twelve skin property names to the caller's vector, after whatever it
 * already holds, in the order given below.
 */
#include "launcher/configurator/skin_property_names.h"

#include <string_view>

namespace launchsmith {

void FillSkinPropertyNames(std::vector<std::string>& names)
{
    static constexpr std::string_view kNames[] = {"Image", "BMoveImage", "CDownImage", "DEnaPicture",
                                                  "AImage", "HWidth", "IHeight", "MyEna",
                                                  "Text", "Visible", "ELeft", "GTop"};
    for (std::string_view n : kNames)
        names.emplace_back(n);
}

} // namespace launchsmith
