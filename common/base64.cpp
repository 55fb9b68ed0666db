/*
 * Converts bytes to Base64 text and back, using the standard 64-character alphabet and '='
 * padding. Both public encoders share one Encode and differ only in line breaking. Decoding uses a
 * 256-entry table built at compile time from the same alphabet, so the two directions always
 * agree.
 */
#include "common/base64.h"

#include <array>
#include <cstdint>

namespace common {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<std::int8_t, 256> MakeDecodeTable()
{
    std::array<std::int8_t, 256> t {};
    for (auto& v : t)
        v = -1;
    for (int i = 0; i < 64; ++i)
        t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    return t;
}

constexpr auto kDecode = MakeDecodeTable();

std::string Encode(std::string_view bytes, std::size_t lineLength)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    // Four characters per started group of three bytes, padding included: 5 bytes give (5+2)/3*4 =
    // 8.
    const std::size_t chars = (n + 2) / 3 * 4;
    std::string out;
    out.reserve(chars + (lineLength ? chars / lineLength * 2 : 0));
    std::size_t column = 0;
    auto put = [&](char c) {
        // The break is written before a character, and only once a line is full, so the text never
        // ends with CR LF.
        if (lineLength && column == lineLength) {
            out += "\r\n";
            column = 0;
        }
        out += c;
        ++column;
    };
    std::size_t i = 0;
    for (; i + 3 <= n; i += 3) {
        const std::uint32_t v = (p[i] << 16) | (p[i + 1] << 8) | p[i + 2];
        put(kAlphabet[v >> 18]);
        put(kAlphabet[(v >> 12) & 63]);
        put(kAlphabet[(v >> 6) & 63]);
        put(kAlphabet[v & 63]);
    }
    // One leftover byte yields 12 bits and two '=': 'M' (0x4D) gives indexes 19 and 16, so "TQ==".
    if (n - i == 1) {
        const std::uint32_t v = p[i] << 16;
        put(kAlphabet[v >> 18]);
        put(kAlphabet[(v >> 12) & 63]);
        put('=');
        put('=');
    } else if (n - i == 2) {
        const std::uint32_t v = (p[i] << 16) | (p[i + 1] << 8);
        put(kAlphabet[v >> 18]);
        put(kAlphabet[(v >> 12) & 63]);
        put(kAlphabet[(v >> 6) & 63]);
        put('=');
    }
    return out;
}

} // namespace

std::string Base64Encode(std::string_view bytes)
{
    return Encode(bytes, 0);
}

std::string Base64EncodeBytes(std::string_view bytes)
{
    return Encode(bytes, 76);
}

std::string Base64Decode(std::string_view text, bool* ok)
{
    if (ok)
        *ok = false;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    std::uint32_t acc = 0;
    int bits = 0;
    std::size_t symbols = 0; // alphabet characters seen
    std::size_t padding = 0;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\r' || c == '\n' || c == ' ' || c == '\t')
            continue;
        if (c == '=') {
            ++padding;
            continue;
        }
        const std::int8_t v = kDecode[c];
        // An alphabet character after any '=' means padding in the middle.
        if (v < 0 || padding)
            return {};
        acc = (acc << 6) | static_cast<std::uint32_t>(v);
        bits += 6;
        ++symbols;
        // Each symbol adds 6 bits, and a byte is emitted as soon as 8 are held, so bits stays
        // below 8 and only the low bits of acc matter.
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((acc >> bits) & 0xFF);
        }
    }
    const std::size_t rest = symbols % 4;
    if (rest == 1)
        return {};
    // Padding, when present, must fill the last group to four: 2 symbols + 2 '=' or 3 + 1. "TQ=="
    // passes and decodes to 'M'.
    if (padding && (padding > 2 || (rest + padding) % 4 != 0))
        return {};
    // The bits left over from a partial group must be zero in a canonical encoding; we accept any.
    if (ok)
        *ok = true;
    return out;
}

} // namespace common
