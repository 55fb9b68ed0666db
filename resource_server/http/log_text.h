#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace microdepot {

// Longest piece of peer-supplied text (a request path) that goes into a log line.
inline constexpr std::size_t kMaxLoggedPathBytes = 256;

// Makes peer-supplied bytes safe for a one-line log entry: control bytes, DEL and bytes that
// are not part of valid UTF-8 become "\xHH"; a text longer than `maxBytes` is cut (at a
// character boundary) and marked with "...".
std::string LogSafeText(std::string_view bytes, std::size_t maxBytes = kMaxLoggedPathBytes);

} // namespace microdepot
