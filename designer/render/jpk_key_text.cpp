/*
 * Builds the key text that guards a package's password. The file name is upper-cased and run
 * through zlib's CRC-32, and that value, printed as a signed decimal, replaces the template's
 * "%d".
 */
#include "designer/render/jpk_key_text.h"

#include <zlib.h>

#include "common/ascii_case.h"
#include "common/text6bit.h"

namespace uiforge {

namespace {

// The template, kept in the client's 6-bit text encoding (16 bytes, one "%d").
constexpr std::string_view kKeyTemplate6Bit = "OQRsKZ=xn_gfgKTGd?g`{<";

} // namespace

uint32_t PackageNameCrc(std::string_view fileName)
{
    const std::string upper = common::ToUpperAscii(fileName);
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(upper.data()), static_cast<uInt>(upper.size()));
    return static_cast<uint32_t>(crc);
}

std::string JpkKeyText(uint32_t nameCrc)
{
    // Decoded once and reused on later calls.
    static const std::string tmpl = common::DecodeText6Bit(kKeyTemplate6Bit);
    const std::size_t at = tmpl.find("%d");
    // A CRC of 0xFFFFFFFF prints as -1.
    return tmpl.substr(0, at) + std::to_string(static_cast<int32_t>(nameCrc)) + tmpl.substr(at + 2);
}

std::string_view PathFileName(std::string_view path)
{
    const std::size_t cut = path.find_last_of("\\/");
    // Both separators count; a path with neither is returned whole.
    return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

} // namespace uiforge
