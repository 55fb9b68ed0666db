#pragma once
// The token that a micro-client's resource request carries: the request text with every byte
// masked by a transform keyed by the request key, written as hexadecimal digits.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace microdepot {

// 16 bytes: the MD5 digest of the micro-client password.
using TRequestKey = std::array<uint8_t, 16>;

// The transform of one key, precomputed as two 256-entry tables. Build it once per key and use
// it from any thread.
class TRequestTokenCodec {
public:
    explicit TRequestTokenCodec(const TRequestKey& key);

    // Hex token to plain bytes. Digits of either case; a character that is no hex digit counts
    // as 0; a last single digit is ignored.
    std::string Decode(std::string_view token) const;
    // Plain bytes to a token of upper-case digits (what a micro-client sends).
    std::string Encode(std::string_view plain) const;

private:
    std::array<uint8_t, 256> decode_ {};
    std::array<uint8_t, 256> encode_ {};
};

// The request key of a micro-client password (UTF-8): the MD5 digest of its GBK bytes.
TRequestKey RequestKeyFromPassword(std::string_view password);

std::string DecodeRequestToken(std::string_view token, const TRequestKey& key);
std::string EncodeRequestToken(std::string_view plain, const TRequestKey& key);

} // namespace microdepot
