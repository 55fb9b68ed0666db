/*
 * Turns peer-supplied bytes into printable log text. LogSafeText walks the input and, for each
 * byte at 0x80 or above, asks Utf8SequenceLength whether a valid sequence starts there. It copies
 * valid sequences and printable ASCII as they are, and writes any other byte as "\xHH".
 */
#include "resource_server/http/log_text.h"

namespace microdepot {
namespace {

// Length of the valid UTF-8 sequence starting at s[i], or 0 when there is none.
std::size_t Utf8SequenceLength(std::string_view s, std::size_t i)
{
    const auto b0 = static_cast<unsigned char>(s[i]);
    std::size_t len;
    unsigned minCode;
    unsigned code;
    // Lead bytes 0xC0, 0xC1 and 0xF5..0xFF fall to the else branch. Overlong forms that start with
    // 0xE0 or 0xF0 are caught by the minCode check below: E0 80 80 decodes to 0, which is below
    // 0x800, so the result is 0.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2, minCode = 0x80, code = b0 & 0x1Fu;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3, minCode = 0x800, code = b0 & 0x0Fu;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4, minCode = 0x10000, code = b0 & 0x07u;
    } else {
        return 0;
    }
    if (i + len > s.size())
        return 0;
    for (std::size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0u) != 0x80u)
            return 0;
        code = (code << 6) | (b & 0x3Fu);
    }
    // Also rejects surrogate halves and code points past 0x10FFFF: F4 90 80 80 decodes to
    // 0x110000.
    if (code < minCode || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return len;
}

} // namespace

std::string LogSafeText(std::string_view bytes, std::size_t maxBytes)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() < maxBytes ? bytes.size() : maxBytes);
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        std::size_t take = 1;
        if (b >= 0x80)
            take = Utf8SequenceLength(bytes, i);
        // An invalid byte counts as one byte. With maxBytes 4, "ab" followed by a 3-byte character
        // at i=2 needs 5 > 4, so the output is "ab..." and the character is not split.
        if (i + (take ? take : 1) > maxBytes) {
            out += "...";
            return out;
        }
        if (b < 0x20 || b == 0x7F || take == 0) {
            out += "\\x";
            out += kHex[b >> 4];
            out += kHex[b & 0x0F];
            ++i;
        } else {
            out.append(bytes.substr(i, take));
            i += take;
        }
    }
    return out;
}

} // namespace microdepot
