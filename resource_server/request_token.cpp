/*
 * Builds a byte substitution and its inverse from a request key, and uses them to turn request
 * text into hexadecimal tokens and back. The constructor derives a one-byte mask from key bytes at
 * the positions token_scheme names. Then, for each byte b, it sets decode_[b] to (b minus the
 * scheme's subtrahend, modulo 256) xor the mask, and sets the inverse entry in encode_.
 * Subtracting and xoring a constant are each one-to-one on bytes, so both tables are permutations
 * and Encode and Decode undo each other.
 */
#include "resource_server/request_token.h"

#include "resource_server/token_scheme.h"

#include "common/digests.h"
#include "common/text_codec.h"

namespace microdepot {
namespace {

// Value of one hex digit; any other character counts as 0.
constexpr std::array<uint8_t, 256> MakeNibbleTable()
{
    std::array<uint8_t, 256> t {};
    for (int c = '0'; c <= '9'; ++c)
        t[c] = static_cast<uint8_t>(c - '0');
    for (int c = 'A'; c <= 'F'; ++c)
        t[c] = static_cast<uint8_t>(c - 'A' + 10);
    for (int c = 'a'; c <= 'f'; ++c)
        t[c] = static_cast<uint8_t>(c - 'a' + 10);
    return t;
}
constexpr std::array<uint8_t, 256> kNibble = MakeNibbleTable();

// Mixes four key bytes: the xor of the first two, xored with the and of the other two.
uint8_t Mask(const TRequestKey& k, token_scheme::TMaskPositions m)
{
    return static_cast<uint8_t>((k[m.a] ^ k[m.b]) ^ (k[m.c] & k[m.d]));
}

} // namespace

TRequestTokenCodec::TRequestTokenCodec(const TRequestKey& key)
{
    const uint8_t mask = Mask(key, token_scheme::kMaskQ) ^ Mask(key, token_scheme::kMaskP);
    for (int b = 0; b < 256; ++b) {
        auto plain = static_cast<uint8_t>(static_cast<uint8_t>(b - token_scheme::kSubtrahend) ^ mask);
        decode_[b] = plain;
        encode_[plain] = static_cast<uint8_t>(b);
    }
}

std::string TRequestTokenCodec::Decode(std::string_view token) const
{
    // Two digits make one byte. A last odd digit lies beyond 2 * out.size() and is never read.
    std::string out(token.size() / 2, '\0');
    for (std::size_t i = 0; i < out.size(); ++i) {
        auto hi = kNibble[static_cast<uint8_t>(token[2 * i])];
        auto lo = kNibble[static_cast<uint8_t>(token[2 * i + 1])];
        // The first digit of each pair is the high nibble.
        out[i] = static_cast<char>(decode_[static_cast<uint8_t>(hi << 4 | lo)]);
    }
    return out;
}

std::string TRequestTokenCodec::Encode(std::string_view plain) const
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out(plain.size() * 2, '\0');
    for (std::size_t i = 0; i < plain.size(); ++i) {
        uint8_t b = encode_[static_cast<uint8_t>(plain[i])];
        // High nibble first, written in upper-case digits.
        out[2 * i] = kDigits[b >> 4];
        out[2 * i + 1] = kDigits[b & 15];
    }
    return out;
}

TRequestKey RequestKeyFromPassword(std::string_view password)
{
    // The digest is taken over the GBK bytes of the password, not over its UTF-8 input.
    return common::MD5OfString(common::Utf8ToGbk(password));
}

std::string DecodeRequestToken(std::string_view token, const TRequestKey& key)
{
    // These helpers build both tables on every call; a codec kept per key builds them once.
    return TRequestTokenCodec(key).Decode(token);
}

std::string EncodeRequestToken(std::string_view plain, const TRequestKey& key)
{
    return TRequestTokenCodec(key).Encode(plain);
}

} // namespace microdepot
