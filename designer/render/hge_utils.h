#pragma once
// Small render helpers: colour order, pixel formats, geometry constructors.

#include <cstdint>
#include <optional>

#include "designer/render/hge_types.h"

namespace uiforge {

// Surface formats by their Direct3D 9 numbers.
enum : uint32_t {
    D3DFMT_A8R8G8B8 = 21,
    D3DFMT_X8R8G8B8 = 22,
    D3DFMT_R5G6B5 = 23,
    D3DFMT_X1R5G5B5 = 24,
    D3DFMT_A1R5G5B5 = 25,
    D3DFMT_A4R4G4B4 = 26,
    D3DFMT_R3G3B2 = 27,
    D3DFMT_A8 = 28,
    D3DFMT_A8R3G3B2 = 29,
    D3DFMT_X4R4G4B4 = 30,
};

// Byte count and channel widths (blue, green, red, alpha from the lowest bits) of a format index.
struct TPixelFormatInfo {
    uint8_t Bytes;
    uint8_t Blue;
    uint8_t Green;
    uint8_t Red;
    uint8_t Alpha;
};

constexpr int kFormatIndexCount = 12;
constexpr uint8_t kUnknownFormatIndex = 11;

const TPixelFormatInfo& PixelFormatInfo(uint8_t formatIndex);

uint32_t SwapRedBlue(uint32_t color);
uint8_t FormatToIndex(uint32_t d3dFormat);
// Reads one pixel of the given format index and returns it as engine ARGB.
uint32_t UnpackPixel(const void* pixel, uint8_t formatIndex);
// Inverse of UnpackPixel for the formats the engine stores (rounds each channel to its width).
void PackPixel(void* pixel, uint8_t formatIndex, uint32_t argb);

TPoint MakePoint(int32_t x, int32_t y);
TDoublePoint MakeDoublePoint(double x, double y);
TRect MakeRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
int32_t IntMax(int32_t a, int32_t b);
int32_t IntMin(int32_t a, int32_t b);
TColor4 MakeColor4(uint32_t color);

// The part of the segment from (x1, y1) to (x2, y2) inside the box from (left, top) to (right, bottom),
// as the fractions of the segment where it starts and ends; nothing when no part is inside.
struct TSegmentCut {
    double T0;
    double T1;
};
std::optional<TSegmentCut> CutSegment(double x1, double y1, double x2, double y2, double left, double top, double right,
                                      double bottom);

} // namespace uiforge
