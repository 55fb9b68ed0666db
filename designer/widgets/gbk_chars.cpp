/*
 * Tells whether a two-byte GBK code passes the standard-text or the Chinese-text test: the lead
 * byte picks a list of inclusive trail-byte ranges. The two tests differ only for leads 0xA1, 0xA8
 * and 0xA9; every other lead goes through the shared rows, where an unlisted lead is rejected.
 */
#include "designer/widgets/gbk_chars.h"

#include <initializer_list>

namespace uiforge {

namespace {

struct TRange {
    uint8_t From;
    uint8_t To;
};

// Both ends of a range count, so {0xC0, 0xC0} matches the single byte 0xC0; an empty list matches
// nothing.
bool InAny(uint8_t b, std::initializer_list<TRange> ranges)
{
    for (const TRange& r : ranges) {
        if (b >= r.From && b <= r.To)
            return true;
    }
    return false;
}

// Rows shared by both tests (the assigned characters and symbols of the GB 2312 rows).
bool InCommonRows(uint8_t lead, uint8_t trail)
{
    switch (lead) {
    case 0xA2: return InAny(trail, {{0xA1, 0xAA}, {0xB1, 0xE2}, {0xE5, 0xEE}, {0xF1, 0xFA}});
    case 0xA3: return InAny(trail, {{0xA1, 0xFE}});
    case 0xA4: return InAny(trail, {{0xA1, 0xF3}});
    case 0xA5: return InAny(trail, {{0xA1, 0xF6}});
    case 0xA6: return InAny(trail, {{0xA1, 0xB8}, {0xC1, 0xD8}, {0xE0, 0xEB}, {0xEE, 0xF2}, {0xF4, 0xF5}});
    case 0xA7: return InAny(trail, {{0xA1, 0xC1}, {0xD1, 0xF1}});
    case 0xD7: return InAny(trail, {{0xA1, 0xF9}});
    default: break;
    }
    // Leads 0xB0 to 0xF7 take any trail from 0xA1 to 0xFE, except 0xD7, caught by the switch
    // above: lead 0xD7 with trail 0xFA is rejected.
    if ((lead >= 0xB0 && lead <= 0xD6) || (lead >= 0xD8 && lead <= 0xF7))
        return InAny(trail, {{0xA1, 0xFE}});
    return false;
}

} // namespace

bool IsStandardGbkChar(uint8_t lead, uint8_t trail)
{
    switch (lead) {
    case 0xA1: return InAny(trail, {{0xA2, 0xFE}});
    case 0xA8: return InAny(trail, {{0x80, 0x95}, {0xA1, 0xBB}, {0xC0, 0xC0}, {0xC5, 0xE9}});
    case 0xA9: return InAny(trail, {{0x80, 0x88}, {0x96, 0x96}, {0xA4, 0xEF}});
    default: return InCommonRows(lead, trail);
    }
}

bool IsChineseGbkChar(uint8_t lead, uint8_t trail)
{
    switch (lead) {
    // Unlike the standard test, this one also accepts trail 0xA1 here, and trails below 0x80 for
    // leads 0xA8 and 0xA9.
    case 0xA1: return InAny(trail, {{0xA1, 0xFE}});
    case 0xA8: return InAny(trail, {{0x40, 0x7E}, {0x80, 0x95}, {0xA1, 0xBB}, {0xC0, 0xC0}, {0xC5, 0xE9}});
    case 0xA9:
        return InAny(trail, {{0x40, 0x5A}, {0x5C, 0x5C}, {0x60, 0x7E}, {0x80, 0x88}, {0x96, 0x96}, {0xA4, 0xEF}});
    default: return InCommonRows(lead, trail);
    }
}

} // namespace uiforge
