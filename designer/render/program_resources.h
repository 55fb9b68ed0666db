#pragma once
// Resources built into the program (type and name, as the program looks them up), registered by
// the object that carries their bytes.

#include <optional>
#include <string_view>

namespace uiforge {

void RegisterProgramResource(std::string_view type, std::string_view name, std::string_view bytes);
std::optional<std::string_view> FindProgramResource(std::string_view type, std::string_view name);

constexpr std::string_view kFontResourceType = "EXEFILE";
constexpr std::string_view kFontResourceName = "Font";

} // namespace uiforge
