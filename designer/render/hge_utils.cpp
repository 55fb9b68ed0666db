/*
 * Converts single pixels between surface formats and engine ARGB, using a per-format table of byte
 * count and channel widths. UnpackPixel and PackPixel both walk the channels blue, green, red and
 * alpha upward from the lowest bit, widening each to eight bits or narrowing it from eight. Small
 * helpers also cover colour order, geometry records and clipping a segment to a box.
 */
#include "designer/render/hge_utils.h"

#include <algorithm>
#include <cstring>

#include "common/text_helpers.h"

namespace uiforge {

namespace {

constexpr TPixelFormatInfo kFormats[kFormatIndexCount] = {
    {1, 2, 3, 3, 0}, // 0 R3G3B2
    {2, 5, 6, 5, 0}, // 1 R5G6B5
    {4, 8, 8, 8, 0}, // 2 X8R8G8B8
    {2, 5, 5, 5, 0}, // 3 X1R5G5B5
    {2, 4, 4, 4, 0}, // 4 X4R4G4B4
    {4, 8, 8, 8, 8}, // 5 A8R8G8B8
    {2, 5, 5, 5, 1}, // 6 A1R5G5B5
    {2, 4, 4, 4, 4}, // 7 A4R4G4B4
    {2, 2, 3, 3, 8}, // 8 A8R3G3B2
    {0, 0, 0, 0, 0}, // 9 unused
    {1, 0, 0, 0, 8}, // 10 A8
    {0, 0, 0, 0, 0}, // 11 any other format
};

uint32_t ExpandChannel(uint32_t value, int width)
{
    // A channel the format lacks reads as full, so formats without alpha come out opaque.
    if (width == 0)
        return 255;
    const uint32_t max = (1u << width) - 1;
    // A 5-bit 16 gives (4080 + 15) / 31 = 132, and 31 gives 255.
    return (value * 255 + max / 2) / max; // round(v * 255 / max); max is odd, so no ties
}

uint32_t ShrinkChannel(uint32_t value8, int width)
{
    if (width == 0)
        return 0;
    const uint32_t max = (1u << width) - 1;
    // Rounds to the nearest step: 200 into 5 bits gives (6200 + 127) / 255 = 24.
    return (value8 * max + 127) / 255;
}

} // namespace

const TPixelFormatInfo& PixelFormatInfo(uint8_t formatIndex)
{
    // Out-of-range indices use the all-zero entry, which reads no bytes and unpacks as 0xFFFFFFFF,
    // and packs nothing.
    return kFormats[formatIndex < kFormatIndexCount ? formatIndex : kUnknownFormatIndex];
}

uint32_t SwapRedBlue(uint32_t color)
{
    // 0x11223344 becomes 0x11443322: alpha and green stay, while red and blue trade places.
    return (color & 0xFF00FF00u) | ((color & 0xFFu) << 16) | ((color >> 16) & 0xFFu);
}

uint8_t FormatToIndex(uint32_t d3dFormat)
{
    switch (d3dFormat) {
    case D3DFMT_A8R8G8B8: return 5;
    case D3DFMT_X8R8G8B8: return 2;
    case D3DFMT_R5G6B5: return 1;
    case D3DFMT_X1R5G5B5: return 3;
    case D3DFMT_A1R5G5B5: return 6;
    case D3DFMT_A4R4G4B4: return 7;
    case D3DFMT_R3G3B2: return 0;
    case D3DFMT_A8: return 10;
    case D3DFMT_A8R3G3B2: return 8;
    case D3DFMT_X4R4G4B4: return 4;
    default: return kUnknownFormatIndex;
    }
}

uint32_t UnpackPixel(const void* pixel, uint8_t formatIndex)
{
    const TPixelFormatInfo& f = PixelFormatInfo(formatIndex);
    uint8_t bytes[4] = {0, 0, 0, 0};
    if (f.Bytes > 0)
        std::memcpy(bytes, pixel, f.Bytes);
    // Bytes are read little-endian, so the first byte holds the lowest channel bits.
    uint32_t word =
        uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8) | (uint32_t(bytes[2]) << 16) | (uint32_t(bytes[3]) << 24);
    const int widths[4] = {f.Blue, f.Green, f.Red, f.Alpha};
    uint32_t channels[4];
    for (int i = 0; i < 4; ++i) {
        const int w = widths[i];
        const uint32_t mask = w >= 32 ? 0xFFFFFFFFu : ((1u << w) - 1);
        // R5G6B5 0xF800 unpacks as blue 0, green 0, red 31 (which becomes 255) and the missing
        // alpha 255, giving 0xFFFF0000.
        channels[i] = ExpandChannel(word & mask, w);
        word = w >= 32 ? 0 : (word >> w);
    }
    return (channels[3] << 24) | (channels[2] << 16) | (channels[1] << 8) | channels[0];
}

void PackPixel(void* pixel, uint8_t formatIndex, uint32_t argb)
{
    const TPixelFormatInfo& f = PixelFormatInfo(formatIndex);
    const uint32_t source[4] = {argb & 0xFF, (argb >> 8) & 0xFF, (argb >> 16) & 0xFF, argb >> 24};
    const int widths[4] = {f.Blue, f.Green, f.Red, f.Alpha};
    uint32_t word = 0;
    int shift = 0;
    for (int i = 0; i < 4; ++i) {
        word |= ShrinkChannel(source[i], widths[i]) << shift;
        shift += widths[i];
    }
    uint8_t bytes[4] = {uint8_t(word), uint8_t(word >> 8), uint8_t(word >> 16), uint8_t(word >> 24)};
    // Only the format's byte count is written; for A8 that is the alpha byte alone.
    if (f.Bytes > 0)
        std::memcpy(pixel, bytes, f.Bytes);
}

TPoint MakePoint(int32_t x, int32_t y)
{
    return TPoint {x, y};
}
TDoublePoint MakeDoublePoint(double x, double y)
{
    return TDoublePoint {x, y};
}
TRect MakeRect(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    return TRect {left, top, right, bottom};
}
int32_t IntMax(int32_t a, int32_t b)
{
    return common::GreaterOf(a, b);
}
int32_t IntMin(int32_t a, int32_t b)
{
    return common::LesserOf(a, b);
}
TColor4 MakeColor4(uint32_t color)
{
    return TColor4 {{color, color, color, color}};
}

std::optional<TSegmentCut> CutSegment(double x1, double y1, double x2, double y2, double left, double top, double right,
                                      double bottom)
{
    // The segment is clipped parametrically: t0 and t1 start as the whole segment, and each box
    // side narrows them.
    double t0 = 0, t1 = 1;
    const double dx = x2 - x1, dy = y2 - y1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - left, right - x1, y1 - top, bottom - y1};
    for (int k = 0; k < 4; ++k) {
        // A segment parallel to a side lies wholly outside when its start is beyond that side.
        if (p[k] == 0) {
            if (q[k] < 0)
                return std::nullopt;
            continue;
        }
        const double r = q[k] / p[k];
        if (p[k] < 0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
    }
    // Equal fractions, as when the segment only touches the box at one point, count as no part
    // inside. For example, (-10, 0) to (10, 0) in the box 0..10 gives 0.5 to 1.
    if (t0 >= t1)
        return std::nullopt;
    return TSegmentCut {t0, t1};
}

} // namespace uiforge
