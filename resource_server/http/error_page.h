#pragma once
#include <string>
#include <string_view>

namespace microdepot {

// The HTML page the service answers with its 404, as UTF-8 bytes.
std::string BuildErrorPage(std::string_view statusText);

} // namespace microdepot
