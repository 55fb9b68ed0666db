#pragma once
// Base64 (RFC 4648 alphabet, '=' padding): Base64Encode (one line), Base64EncodeBytes (76-character
// lines joined by CR LF), Base64Decode / Base64DecodeBytes (empty result and ok=false on bad input).
#include <string>
#include <string_view>

namespace common {

// One line, no breaks.
std::string Base64Encode(std::string_view bytes);
// Lines of 76 characters separated by CR LF (no break after the last line).
std::string Base64EncodeBytes(std::string_view bytes);

// Decodes either form: CR, LF, blanks and tabs are skipped; '=' padding may be left out.
// Any other character outside the alphabet, padding in the middle, or a length that cannot come
// from whole bytes gives an empty result and sets *ok to false.
std::string Base64Decode(std::string_view text, bool* ok = nullptr);
inline std::string Base64DecodeBytes(std::string_view text, bool* ok = nullptr)
{
    return Base64Decode(text, ok);
}

} // namespace common
