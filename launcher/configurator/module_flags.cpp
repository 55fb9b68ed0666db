/*
 * Reads the SDK parameter switches. ModuleFlag turns one JSON element of any kind into a byte, and
 * ReadModuleFlags copies up to eight of them into place.
 */
#include "launcher/configurator/module_flags.h"

#include "common/text_helpers.h"

#include <algorithm>

namespace launchsmith {

std::uint8_t ModuleFlag(const nlohmann::json& value)
{
    if (value.is_boolean())
        return value.get<bool>() ? 1 : 0;
    // Only the low byte survives, so 257 gives 1 and -1 gives 255.
    if (value.is_number_integer())
        return static_cast<std::uint8_t>(value.get<std::int64_t>() & 0xFF);
    if (value.is_number_unsigned())
        return static_cast<std::uint8_t>(value.get<std::uint64_t>() & 0xFF);
    if (value.is_number_float())
        return static_cast<std::uint8_t>(static_cast<std::int64_t>(value.get<double>()) & 0xFF);
    // Text that is not a number falls back to the 0 passed in before the mask is applied.
    if (value.is_string())
        return static_cast<std::uint8_t>(common::TextToInt64Def(value.get<std::string>(), 0) & 0xFF);
    return 0;
}

void ReadModuleFlags(const nlohmann::json& modules, std::array<std::uint8_t, 8>& flags)
{
    if (!modules.is_array())
        return;
    // An array of three elements fills flags 0 to 2 and leaves flags 3 to 7 unchanged.
    const std::size_t n = std::min(modules.size(), flags.size());
    for (std::size_t i = 0; i < n; ++i)
        flags[i] = ModuleFlag(modules[i]);
}

} // namespace launchsmith
