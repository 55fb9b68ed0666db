/*
 * Builds at compile time a table of look-alike and symbol pairs sorted by look-alike character,
 * and checks it with static_assert. DecodeSymbolText then copies the text and replaces each
 * character found in the table by binary search.
 */
#include "common/symbol_text.h"

#include "common/client_text_keys.h"

#include <algorithm>
#include <array>
#include <utility>

namespace common {

namespace {

using Pair = std::pair<char16_t, char16_t>; // look-alike, symbol

constexpr std::array<Pair, kLookAlikeGroups.size() * 4> MakeSortedTable()
{
    // Sized for four characters per group; any slot left unfilled would stay {0, 0} and fail the
    // static_assert below.
    std::array<Pair, kLookAlikeGroups.size() * 4> t {};
    std::size_t n = 0;
    for (const auto& g : kLookAlikeGroups)
        for (char16_t c : g.chars)
            t[n++] = {c, g.symbol};
    std::sort(t.begin(), t.end());
    return t;
}

constexpr auto kTable = MakeSortedTable();

constexpr bool AllDistinctNonAscii()
{
    for (std::size_t i = 0; i < kTable.size(); ++i) {
        // Having no ASCII entries lets DecodeSymbolText skip every character below 0x80 without a
        // look-up, and having no repeats means each look-alike maps to exactly one symbol.
        if (kTable[i].first < 0x80)
            return false;
        if (i && kTable[i].first == kTable[i - 1].first)
            return false;
    }
    return true;
}
static_assert(AllDistinctNonAscii(), "look-alike characters must be distinct and non-ASCII");

} // namespace

std::u16string DecodeSymbolText(std::u16string_view text)
{
    std::u16string out(text);
    for (char16_t& c : out) {
        if (c < 0x80)
            continue;
        const auto it =
            std::lower_bound(kTable.begin(), kTable.end(), c, [](const Pair& p, char16_t v) { return p.first < v; });
        if (it != kTable.end() && it->first == c)
            c = it->second;
    }
    return out;
}

} // namespace common
