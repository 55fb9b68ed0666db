#pragma once
// RC4 keyed by the SHA-1 digest of a key text: Rc4EncryptBuffer / Rc4DecryptBuffer (no result for an
// empty key text), Rc4Transform with raw key bytes. Each call uses its own cipher state.
#include <optional>
#include <string>
#include <string_view>

namespace common {

// RC4 of `data` from the start of the key stream of `key` (raw key bytes, 1..256 of them).
std::string Rc4Transform(std::string_view key, std::string_view data);

// RC4 keyed with the 20-byte SHA-1 digest of the key text's bytes, over the whole buffer from the
// start of the key stream. No value (and no cipher set up) when the key text is empty.
std::optional<std::string> Rc4EncryptBuffer(std::string_view keyText, std::string_view source);
// RC4 is its own inverse.
inline std::optional<std::string> Rc4DecryptBuffer(std::string_view keyText, std::string_view source)
{
    return Rc4EncryptBuffer(keyText, source);
}

} // namespace common
