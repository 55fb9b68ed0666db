/*
 * Keeps a process-wide table from (type, name) to the bytes of a built-in resource. Registering
 * the same pair again replaces its bytes, and a lookup of a pair never registered gives no value.
 */
#include "designer/render/program_resources.h"

#include <map>
#include <string>

namespace uiforge {

namespace {

std::map<std::pair<std::string, std::string>, std::string_view>& Resources()
{
    // A function-local static exists on first use, so registrations made during static
    // initialization find it ready.
    static std::map<std::pair<std::string, std::string>, std::string_view> table;
    return table;
}

} // namespace

void RegisterProgramResource(std::string_view type, std::string_view name, std::string_view bytes)
{
    // Only the view is stored, so the bytes must outlive every lookup.
    Resources()[{std::string(type), std::string(name)}] = bytes;
}

std::optional<std::string_view> FindProgramResource(std::string_view type, std::string_view name)
{
    auto it = Resources().find({std::string(type), std::string(name)});
    if (it == Resources().end())
        return std::nullopt;
    return it->second;
}

} // namespace uiforge
