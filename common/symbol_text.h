#pragma once
// Look-alike decoding of module-list texts: DecodeSymbolText maps each character of the 43 groups
// in client_text_keys.h back to its symbol and copies every other character.
#include <string>
#include <string_view>

namespace common {

std::u16string DecodeSymbolText(std::u16string_view text);

} // namespace common
