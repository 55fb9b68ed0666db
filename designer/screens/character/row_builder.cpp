/*
 * Helpers for table rows: Format writes one integer into a printf-style text, and TagPreset
 * returns a ready-made function that stores a fixed Tag.
 */
#include "designer/screens/character/row_builder.h"

#include <array>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <utility>

namespace uiforge::character {

std::string_view Format(const char* format, int value)
{
    char buf[128];
    std::snprintf(buf, sizeof buf, format, value);
    return Keep(buf);
}

namespace {
template<int N> void SetTag(TDControl& c)
{
    c.Tag = N;
}
using TSetTag = void (*)(TDControl&);
template<int... I> constexpr std::array<TSetTag, sizeof...(I)> MakeTagPresets(std::integer_sequence<int, I...>)
{
    return {SetTag<I - 1>...};
}
// Entry i sets Tag to i − 1, so the 65 entries cover −1 to 63. TagPreset(-1) reads index 0, and
// TagPreset(64) throws out_of_range.
constexpr auto kTagPresets = MakeTagPresets(std::make_integer_sequence<int, 65>());
} // namespace

TPreset TagPreset(int n)
{
    if (n < -1 || n + 1 >= int(kTagPresets.size()))
        throw std::out_of_range("no Tag preset for " + std::to_string(n));
    return kTagPresets[std::size_t(n + 1)];
}

} // namespace uiforge::character
