#pragma once
// zlib streams (RFC 1950: header, deflate data, Adler-32): ZlibCompress at a chosen level, ZlibInflate
// with an output size limit that fails cleanly (no value) on corrupt, truncated or oversize input.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace common {

// Level 0 (stored) to 9; -1 is zlib's default level. Throws std::invalid_argument on another level.
std::string ZlibCompress(std::string_view bytes, int level);

enum class InflateError { None, Corrupt, Truncated, TooLarge };

// Unpacks one zlib stream. Bytes after the end of the stream are ignored. No value when the stream
// is damaged or incomplete, or when it would unpack to more than `maxOutput` bytes. `sizeHint`
// sizes the first output buffer (capped by `maxOutput`); the buffer grows as needed.
std::optional<std::string> ZlibInflate(std::string_view stream, std::size_t maxOutput, std::size_t sizeHint = 0,
                                       InflateError* error = nullptr);

} // namespace common
