#pragma once
// Salted text form (3DES under a random 8-character salt, wrapped in MARS-CFB-8 Base64 under a key
// text): EncodeSaltedText, DecodeSaltedText. The same text gives a different result each time.
#include <string>
#include <string_view>

#include "common/cipher_keys.h"

namespace common {

// Empty text gives an empty result. The salt comes from the system's cryptographic random source.
std::string EncodeSaltedText(std::string_view text, std::string_view keyText = kDefaultSaltedTextKey);
// Same with a given 8-character salt (for reproducible results).
std::string EncodeSaltedTextWithSalt(std::string_view text, std::string_view salt,
                                     std::string_view keyText = kDefaultSaltedTextKey);
// Empty input gives an empty result. Input that is not Base64 or is shorter than the 8 salt bytes
// gives an empty result and *ok false.
std::string DecodeSaltedText(std::string_view text, std::string_view keyText = kDefaultSaltedTextKey,
                             bool* ok = nullptr);

// Eight characters drawn from 'A'..'Z', 'a'..'z', '0'..'9' by the cryptographic random source.
std::string MakeSalt();

} // namespace common
