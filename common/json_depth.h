#pragma once
// Nesting limit for JSON read from outside: a document nested thousands of levels deep parses,
// but printing or copying it recurses once per level and overflows the stack.
#include <cstddef>
#include <string_view>

namespace common {

inline constexpr std::size_t kMaxJsonDepth = 100;

// True when no array or object in the text is nested deeper than `maxDepth` (brackets inside
// strings do not count). The text need not be valid JSON; the parser judges that.
bool JsonDepthWithin(std::string_view text, std::size_t maxDepth = kMaxJsonDepth);

} // namespace common
