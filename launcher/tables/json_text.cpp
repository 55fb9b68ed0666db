/*
 * Writes JSON strings and numbers straight into an output text, so a large document can be built
 * without a JSON tree. Valid UTF-8 strings are escaped by hand, while invalid strings and all
 * doubles go through nlohmann, so the bytes match what its dump writes.
 */
#include "launcher/tables/json_text.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>

namespace launchsmith {

namespace {

// True when the text is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsValidUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        std::size_t n = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        // Lead bytes C0 and C1 could only start overlong two-byte forms, so the two-byte range
        // starts at C2.
        if (b >= 0xC2 && b <= 0xDF) {
            n = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            n = 2;
            // After E0 the second byte must be at least A0, which rules out overlong forms; after
            // ED it must be at most 9F, which rules out UTF-16 surrogates.
            low = b == 0xE0 ? 0xA0 : 0x80;
            high = b == 0xED ? 0x9F : 0xBF;
        } else if (b >= 0xF0 && b <= 0xF4) {
            n = 3;
            // After F0 the second byte must be at least 90, ruling out overlong forms; after F4 it
            // must be at most 8F, so nothing passes U+10FFFF. Lead bytes from F5 up fall to the
            // else branch.
            low = b == 0xF0 ? 0x90 : 0x80;
            high = b == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        // The last continuation byte is at i + n, so it must lie inside the text; for example, E4
        // as the final byte fails here.
        if (i + n >= text.size())
            return false;
        for (std::size_t k = 1; k <= n; ++k) {
            const auto c = static_cast<unsigned char>(text[i + k]);
            // Only the first continuation byte has the narrowed range; each later one must be 80
            // to BF.
            if (c < (k == 1 ? low : 0x80) || c > (k == 1 ? high : 0xBF))
                return false;
        }
        i += n + 1;
    }
    return true;
}

} // namespace

void AppendJsonString(std::string& out, std::string_view utf8)
{
    if (!IsValidUtf8(utf8)) {
        // Broken text is left to the library, which replaces what it cannot read.
        out += nlohmann::ordered_json(std::string(utf8))
                   .dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        return;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    std::size_t plain = 0; // start of the run not yet copied
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        // Printable ASCII and every byte from 0x80 up pass unchanged, and a run of them is copied
        // with one append when an escape or the end is reached.
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        out.append(utf8.data() + plain, i - plain);
        plain = i + 1;
        out += '\\';
        switch (c) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '\b': out += 'b'; break;
        case '\f': out += 'f'; break;
        case '\n': out += 'n'; break;
        case '\r': out += 'r'; break;
        case '\t': out += 't'; break;
        default:
            out += "u00";
            out += kHex[c >> 4];
            out += kHex[c & 15];
            break;
        }
    }
    out.append(utf8.data() + plain, utf8.size() - plain);
    out += '"';
}

void AppendJsonNumber(std::string& out, std::int64_t value)
{
    // The longest int64 text, -9223372036854775808, has 20 characters, so 24 bytes are enough.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

void AppendJsonNumber(std::string& out, double value)
{
    if (!std::isfinite(value)) {
        out += "null"; // as the library writes it
        return;
    }
    // The library's own number form, so the text equals what its dump writes.
    char buffer[64];
    // Uses the same conversion as nlohmann's dump; the returned pointer marks the end of the
    // written text.
    char* end = nlohmann::detail::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, end);
}

} // namespace launchsmith
