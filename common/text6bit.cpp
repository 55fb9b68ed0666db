/*
 * Turns bytes into printable 6-bit text and back. Each byte first passes through a 256-entry
 * substitution built at compile time, then each group of three bytes packs into four characters
 * offset from '<'. Decoding unpacks through a bit accumulator and maps each byte back through the
 * inverse table. The string wrappers size the buffers, cut over-long input and stop at a decoded
 * NUL, and the GBK variant converts the decoded UTF-8.
 */
#include "common/text6bit.h"

#include "common/client_text_keys.h"
#include "common/text_codec.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace common {

namespace {

struct Substitution {
    std::array<std::uint8_t, 256> forward {};
    std::array<std::uint8_t, 256> inverse {};
};

// Each entry is XORed with both keys and one byte folded from k6BitW. XOR with a constant keeps a
// permutation a permutation, so inverse undoes forward exactly.
constexpr Substitution MakeSubstitution()
{
    Substitution s;
    const auto w = static_cast<std::uint8_t>(((k6BitW >> 8) + k6BitW) & 0xFF);
    for (int x = 0; x < 256; ++x) {
        const auto v = static_cast<std::uint8_t>(k6BitTable[x] ^ k6BitK1 ^ k6BitK2 ^ w);
        s.forward[x] = v;
        s.inverse[v] = static_cast<std::uint8_t>(x);
    }
    return s;
}

constexpr Substitution kSub = MakeSubstitution();

constexpr bool IsPermutation()
{
    std::array<bool, 256> seen {};
    for (auto v : k6BitTable) {
        if (seen[v])
            return false;
        seen[v] = true;
    }
    return true;
}
// Without a permutation the inverse table would have gaps and collisions, and decoding could not
// restore the bytes.
static_assert(IsPermutation(), "the 6-bit substitution table must be a permutation");

constexpr char kBase = '<';

} // namespace

std::size_t Encode6BitBuffer(const void* source, std::size_t count, char* destination, std::size_t capacity)
{
    const auto* in = static_cast<const std::uint8_t*>(source);
    // n bytes need ceil(4n / 3) characters.
    const std::size_t fit = capacity / 4 * 3 + (capacity % 4 == 3 ? 2 : capacity % 4 == 2 ? 1 : 0);
    // With capacity 7 the fit is 7/4*3 + 2 = 5 bytes: one full group gives 4 characters and the
    // last two bytes give 3. With capacity 5 the lone spare character holds no byte, so only 3
    // bytes fit.
    if (count > fit)
        count = fit;
    char* out = destination;
    std::size_t i = 0;
    for (; i + 3 <= count; i += 3) {
        const std::uint8_t s1 = kSub.forward[in[i]];
        const std::uint8_t s2 = kSub.forward[in[i + 1]];
        const std::uint8_t s3 = kSub.forward[in[i + 2]];
        out[0] = static_cast<char>(kBase + (s1 >> 2));
        out[1] = static_cast<char>(kBase + (((s1 & 3) << 4) | (s2 >> 4)));
        out[2] = static_cast<char>(kBase + (((s2 & 15) << 2) | (s3 >> 6)));
        out[3] = static_cast<char>(kBase + (s3 & 63));
        out += 4;
    }
    // A lone last byte leaves its low two bits at the top of a second character. Two bytes leave
    // four bits in a third character.
    if (count - i == 1) {
        const std::uint8_t s1 = kSub.forward[in[i]];
        out[0] = static_cast<char>(kBase + (s1 >> 2));
        out[1] = static_cast<char>(kBase + ((s1 & 3) << 4));
        out += 2;
    } else if (count - i == 2) {
        const std::uint8_t s1 = kSub.forward[in[i]];
        const std::uint8_t s2 = kSub.forward[in[i + 1]];
        out[0] = static_cast<char>(kBase + (s1 >> 2));
        out[1] = static_cast<char>(kBase + (((s1 & 3) << 4) | (s2 >> 4)));
        out[2] = static_cast<char>(kBase + ((s2 & 15) << 2));
        out += 3;
    }
    *out = '\0';
    return static_cast<std::size_t>(out - destination);
}

std::string EncodeText6Bit(std::string_view utf8)
{
    const std::size_t n = std::min(utf8.size(), k6BitMaxSourceBytes);
    // Room for ceil(4n/3) characters plus the NUL: n = 4 gives (16 + 2) / 3 = 6, plus 1.
    std::string out((4 * n + 2) / 3 + 1, '\0');
    const std::size_t written = Encode6BitBuffer(utf8.data(), n, out.data(), out.size() - 1);
    out.resize(written);
    return out;
}

std::size_t Decode6BitBuffer(const char* source, std::size_t count, void* destination, std::size_t capacity)
{
    auto* out = static_cast<std::uint8_t*>(destination);
    std::size_t written = 0;
    std::uint32_t acc = 0;
    int bits = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const auto c = static_cast<unsigned char>(source[i]);
        // Resetting the count discards bytes already written, so the NUL lands at the start.
        if (c < static_cast<unsigned char>(kBase)) {
            written = 0;
            break;
        }
        if (written == capacity)
            break;
        // Pending bits never exceed 12 (0, 2, 4 or 6 remain after each byte), so 16 bits are
        // enough. Characters from '|' upward wrap modulo 64 instead of being rejected.
        acc = ((acc << 6) | ((c - kBase) & 63u)) & 0xFFFF;
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out[written++] = kSub.inverse[(acc >> bits) & 0xFF];
        }
    }
    out[written] = 0;
    return written;
}

std::string DecodeText6Bit(std::string_view text)
{
    // Capacity is three quarters of the length, capped: 8 characters allow 6 bytes.
    std::string out(std::min(text.size() * 3 / 4, k6BitTextCapacity) + 1, '\0');
    const std::size_t n = Decode6BitBuffer(text.data(), text.size(), out.data(), out.size() - 1);
    out.resize(n);
    // An encoded NUL byte ends the text.
    const std::size_t nul = out.find('\0');
    if (nul != std::string::npos)
        out.resize(nul);
    return out;
}

std::string DecodeText6BitGbk(std::string_view text)
{
    return Utf8ToGbk(DecodeText6Bit(text));
}

} // namespace common
