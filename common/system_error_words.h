#pragma once
// Chinese words for the system errors a user meets when a file is read or saved (no such file, no
// permission, a folder in the way, a full disk, a read-only file system...). Every message a user
// reads names the error with these words; the system's own English text is never shown.
#include <string>
#include <string_view>
#include <system_error>

namespace common {

// The words for an errno value; errors without words of their own give "系统错误（错误码 N）".
std::string SystemErrorWords(int errnoValue);
// The same for an error code of the standard library (its value is an errno value on Linux).
std::string SystemErrorWords(const std::error_code& ec);

} // namespace common
