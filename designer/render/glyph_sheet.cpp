/*
 * Fixes the order of cells on the glyph sheet. IsSheetGbkCode decides which lead and trail pairs
 * get a cell. ForEachSheetCell walks the ASCII cells and then every accepted pair in
 * lead-then-trail order, placing cells left to right and wrapping rows. SheetCharacters feeds the
 * same walk through one GBK conversion, so the character at index i belongs to cell i.
 */
#include "designer/render/glyph_sheet.h"

#include "common/text_codec.h"

namespace uiforge {

namespace {

struct TTrailRange {
    uint8_t From, To;
};

bool InRanges(uint8_t t, std::initializer_list<TTrailRange> ranges)
{
    for (const TTrailRange& r : ranges) {
        // Both bounds are inclusive.
        if (t >= r.From && t <= r.To)
            return true;
    }
    return false;
}

// First UTF-16 unit of each UTF-8 character of a text.
std::u16string Utf16Units(std::string_view utf8)
{
    std::u16string out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const uint8_t b = static_cast<uint8_t>(utf8[i]);
        uint32_t cp = b;
        std::size_t n = 1;
        if (b >= 0xF0) {
            cp = b & 0x07;
            n = 4;
        } else if (b >= 0xE0) {
            cp = b & 0x0F;
            n = 3;
        } else if (b >= 0xC0) {
            cp = b & 0x1F;
            n = 2;
        }
        for (std::size_t k = 1; k < n && i + k < utf8.size(); ++k)
            cp = (cp << 6) | (static_cast<uint8_t>(utf8[i + k]) & 0x3F);
        i += n;
        // A code point above 0xFFFF keeps only its high surrogate, so every character yields
        // exactly one unit: 0x20000 gives 0xD840.
        out.push_back(cp > 0xFFFF ? static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)) : static_cast<char16_t>(cp));
    }
    return out;
}

} // namespace

bool IsSheetGbkCode(uint8_t lead, uint8_t t)
{
    // For every lead, trails outside 0x40..0xFE and the trail 0x7F are rejected before the
    // per-lead ranges are checked.
    if (t == 0x7F || t < 0x40 || t > 0xFE)
        return false;
    const TTrailRange full[] = {{0x40, 0x7E}, {0x80, 0xFE}};
    if ((lead >= 0x81 && lead <= 0xA0) || (lead >= 0xB0 && lead <= 0xD6) || (lead >= 0xD8 && lead <= 0xF7))
        return InRanges(t, {full[0], full[1]});
    if ((lead >= 0xAA && lead <= 0xAF) || (lead >= 0xF8 && lead <= 0xFD))
        return InRanges(t, {{0x40, 0x7E}, {0x80, 0xA0}});
    switch (lead) {
    case 0xA1:
    case 0xA3: return InRanges(t, {{0xA1, 0xFE}});
    case 0xA2: return InRanges(t, {{0xA1, 0xAA}, {0xB1, 0xE2}, {0xE5, 0xEE}, {0xF1, 0xFC}});
    case 0xA4: return InRanges(t, {{0xA1, 0xF3}});
    case 0xA5: return InRanges(t, {{0xA1, 0xF6}});
    case 0xA6: return InRanges(t, {{0xA1, 0xB8}, {0xD1, 0xD8}, {0xE0, 0xEB}, {0xEE, 0xF2}, {0xF4, 0xF5}});
    case 0xA7: return InRanges(t, {{0xA1, 0xC1}, {0xD1, 0xF1}});
    case 0xA8: return InRanges(t, {{0x40, 0x7E}, {0x80, 0x95}, {0xA1, 0xBB}, {0xBD, 0xBE}, {0xC0, 0xC0}, {0xC5, 0xE9}});
    case 0xA9:
        return InRanges(
            t, {{0x40, 0x57}, {0x59, 0x5A}, {0x5C, 0x5C}, {0x60, 0x7E}, {0x80, 0x88}, {0x96, 0x96}, {0xA4, 0xEF}});
    case 0xD7: return InRanges(t, {{0x40, 0x7E}, {0x80, 0xF9}});
    case 0xFE: return InRanges(t, {{0x40, 0x4F}});
    default: return false;
    }
}

TSheetPoint ForEachSheetCell(int32_t sheetWidth,
                             const std::function<void(std::string_view bytes, int32_t x, int32_t y)>& cell)
{
    int32_t x = 0, y = 0;
    // The 95 ASCII cells are placed on the first row without a wrap check.
    for (int c = 32; c <= 126; ++c) {
        const char b = static_cast<char>(c);
        cell(std::string_view(&b, 1), x, y);
        x += kGlyphCell;
    }
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (!IsSheetGbkCode(uint8_t(lead), uint8_t(trail)))
                continue;
            // A cell stays on the current row only if it fits entirely. At width 2240 that is 160
            // cells of 14 pixels, and the 161st starts the next row at y + 14.
            if (sheetWidth < x + kGlyphCell) {
                x = 0;
                y += kGlyphCell;
            }
            const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            cell(std::string_view(bytes, 2), x, y);
            x += kGlyphCell;
        }
    }
    // The same check after the last cell makes the returned corner start a new row when the last
    // row is full.
    if (sheetWidth < x + kGlyphCell) {
        x = 0;
        y += kGlyphCell;
    }
    return TSheetPoint {x, y};
}

std::u16string SheetCharacters()
{
    // One conversion of all cells at once; every code of the set is one character of code page 936.
    std::string all;
    // One byte for each ASCII cell and two for each double-byte cell.
    all.reserve(95 + 2 * kSheetGbkCodes);
    ForEachSheetCell(kSheetWidth, [&](std::string_view bytes, int32_t, int32_t) { all += bytes; });
    // Utf16Units yields one unit per character, so the unit at index i belongs to cell i of the
    // walk.
    return Utf16Units(common::GbkToUtf8(all));
}

} // namespace uiforge
