#pragma once
// Specialised inner loops of the software engine. A span is drawn in three steps: fetch texels
// (per texture format, contiguous or through a column table), shade them with a constant vertex
// colour (per colour and alpha operation or grey shader), and blend them onto the frame buffer
// (per pair of blend factors). Each step reproduces blend_state.h's scalar reference exactly.

#include <cstdint>

#include "designer/render/blend_state.h"
#include "designer/render/render_engine.h"

namespace uiforge {

// Longest span the loops take at once; longer spans are cut into pieces.
constexpr int32_t kSpanChunk = 256;
// Bytes every surface keeps after its last row, so that vector loads of a texel may read past it.
constexpr int32_t kSurfaceSlack = 64;

// Argb4444 and Argb1555 are read through their tables too, except by the fused rows, which expand
// them arithmetically.
enum class TFetchKind : uint8_t { White, Argb32, Xrgb32, Lut16, Lut8, Argb4444, Argb1555 };

struct TTexelSource {
    TFetchKind Kind = TFetchKind::White;
    const uint32_t* Lut = nullptr; // 65,536 or 256 ARGB entries for the table formats
    int32_t Bytes = 0;
};

// How the texels of one surface are read.
TTexelSource TexelSourceOf(const TSurface* surface);

// Reads n texels of one row: columns x0, x0+1, ... (cols == nullptr) or cols[0..n).
// May return a pointer into the row itself instead of filling out.
const uint32_t* FetchTexels(const TTexelSource& source, const uint8_t* row, int32_t x0, const int32_t* cols, int32_t n,
                            uint32_t* out);

// Shades texels in place; the buffer must have room up to n rounded up to a multiple of eight.
using TShadeSpan = void (*)(uint32_t* texels, int32_t n, uint32_t vertex);
using TBlendSpan = void (*)(uint32_t* dest, const uint32_t* source, int32_t n);

// The vector loops a selection may take: 0 SSE2 only, 1 AVX2 where the processor has it.
constexpr int kSse2Loops = 0;
constexpr int kWidestLoops = 1;

// Whether the AVX2 loops run at a vector level: only where the processor has them.
bool WideLoops(int vectorLevel);

// nullptr when shading leaves the texels as they are (modulate with opaque white). `wide`: the
// AVX2 loops may be taken (WideLoops).
TShadeSpan SelectShade(const TBlendState& state, uint32_t vertex, bool wide);
TBlendSpan SelectBlend(const TBlendState& state, bool wide);

// A rectangle of pixels with the texel row and column of each.
struct TFusedRect {
    uint32_t* Dest = nullptr; // first pixel of the first row
    int32_t DestStride = 0; // pixels per frame row
    const uint8_t* Bits = nullptr; // texture surface; nullptr untextured
    int32_t Pitch = 0;
    const int32_t* RowTable = nullptr; // texel row of each row, or nullptr: RowStart + j
    int32_t RowStart = 0;
    const int32_t* Cols = nullptr; // texel column of each pixel, or nullptr: ColStart + i
    int32_t ColStart = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t Room = 0; // pixels from Dest to the end of its frame row (>= Width)
    const uint32_t* Lut = nullptr;
    uint32_t Vertex = 0xFFFFFFFFu;
    // A4R4G4B4 modulated by Vertex: each channel's 16 values (blue, green, red, alpha), 64 bytes.
    const uint8_t* Nibbles = nullptr;
};

// Fills the 64-byte table of TFusedRect::Nibbles for one vertex colour.
void MakeModulatedNibbles(uint32_t vertex, uint8_t table[64]);

// Rectangles fetched, modulated and alpha-blended in a single pass; nullptr where the state or
// the processor has no such loop.
using TFusedRow = void (*)(const TFusedRect& rect);
TFusedRow SelectFusedRow(const TBlendState& state, const TTexelSource& source, bool contiguous, uint32_t vertex,
                         bool wide);

} // namespace uiforge
