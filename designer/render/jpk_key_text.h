#pragma once
// The key text that guards a JPK package's password: a fixed template with one integer
// placeholder, filled with the CRC-32 of the package's upper-case file name. The designer's
// settings encipher listed passwords with it and the JPK reader deciphers them with it.

#include <cstdint>
#include <string>
#include <string_view>

namespace uiforge {

// Standard CRC-32 of the file name (no folder) with a..z made upper case.
uint32_t PackageNameCrc(std::string_view fileName);
// The key text of a package whose name has this CRC (formatted as a signed integer).
std::string JpkKeyText(uint32_t nameCrc);
// The file-name part of a stored path ("\" or "/" separated).
std::string_view PathFileName(std::string_view path);

} // namespace uiforge
