#pragma once
// Compact JSON values appended to a text, byte for byte as nlohmann's dump writes them (strings with
// "\"", "\\" and control characters escaped and other characters as they are, numbers in its number
// form), for documents too large to build as JSON objects first.
#include <cstdint>
#include <string>
#include <string_view>

namespace launchsmith {

void AppendJsonString(std::string& out, std::string_view utf8);
void AppendJsonNumber(std::string& out, std::int64_t value);
void AppendJsonNumber(std::string& out, double value);

} // namespace launchsmith
