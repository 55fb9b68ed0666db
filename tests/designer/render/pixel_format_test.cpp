/*
 * Checks the pixel-format helpers of the render utilities: format numbers map to table indexes
 * with byte sizes, and UnpackPixel widens each layout's channels to eight bits by rounding, not
 * bit replication. It reads only as many bytes as the layout holds, and PackPixel restores every
 * colour UnpackPixel produces. Small geometry, colour and byte-swap helpers are checked last.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "designer/render/hge_utils.h"

namespace uiforge {
namespace {

TEST(PixelFormat, FormatToIndexFollowsTheTable)
{
    const struct {
        uint32_t format;
        uint8_t index;
        uint8_t bytes;
    } rows[] = {
        {21, 5, 4},  {22, 2, 4}, {23, 1, 2}, {24, 3, 2},  {25, 6, 2}, {26, 7, 2},  {27, 0, 1},
        {28, 10, 1}, {29, 8, 2}, {30, 4, 2}, {20, 11, 0}, {0, 11, 0}, {50, 11, 0},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(FormatToIndex(r.format), r.index) << r.format;
        EXPECT_EQ(PixelFormatInfo(FormatToIndex(r.format)).Bytes, r.bytes) << r.format;
    }
}

TEST(PixelFormat, UnpackPixelExpandsChannelsByRounding)
{
    const struct {
        uint8_t index;
        uint32_t raw;
        uint32_t argb;
    } rows[] = {
        {6, 0x8000, 0xFF000000}, // A1R5G5B5
        {6, 0x7FFF, 0x00FFFFFF},      {6, 0x0001, 0x00000008}, // 1 * 255 / 31 = 8.2
        {6, 0x0003, 0x00000019}, // 3 * 255 / 31 = 24.7 -> 25 (bit replication gives 24)
        {6, 0x0007, 0x0000003A}, // 7 * 255 / 31 = 57.6 -> 58 (bit replication gives 57)
        {1, 0xF800, 0xFFFF0000}, // R5G6B5
        {1, 0x07E0, 0xFF00FF00},      {1, 0x0020, 0xFF000400}, // green 1 of 63: 4.05
        {1, 0x0160, 0xFF002D00}, // green 11 of 63: 44.5 -> 45 (bit replication gives 44)
        {3, 0x8000, 0xFF000000}, // X1R5G5B5: the top bit is no channel
        {7, 0x8421, 0x88442211}, // A4R4G4B4
        {4, 0xF00F, 0xFF0000FF}, // X4R4G4B4
        {0, 0xE0, 0xFFFF0000}, // R3G3B2
        {0, 0x03, 0xFF0000FF},        {0, 0x04, 0xFF002400}, // green 1 of 7: 36.4
        {0, 0x01, 0xFF000055}, // blue 1 of 3: 85
        {10, 0x80, 0x80FFFFFF}, // A8 reads white with its alpha
        {8, 0x7F01, 0x7F000055}, // A8R3G3B2
        {2, 0x12345678, 0xFF345678},  {5, 0x12345678, 0x12345678},
        {11, 0x12345678, 0xFFFFFFFF}, // unknown format: opaque white
    };
    for (const auto& r : rows) {
        // The raw value is laid out little-endian, so a 1- or 2-byte layout reads only its low
        // bytes.
        const uint8_t bytes[4] = {uint8_t(r.raw), uint8_t(r.raw >> 8), uint8_t(r.raw >> 16), uint8_t(r.raw >> 24)};
        EXPECT_EQ(UnpackPixel(bytes, r.index), r.argb) << int(r.index) << " " << std::hex << r.raw;
    }
}

TEST(PixelFormat, UnpackReadsOnlyTheFormatsBytes)
{
    const uint8_t bytes[4] = {0xFF, 0xFF, 0xAB, 0xCD};
    // The trailing 0xAB and 0xCD must not matter: index 6 sees only 0xFFFF and index 0 sees only
    // 0xFF, both giving opaque white.
    EXPECT_EQ(UnpackPixel(bytes, 6), 0xFFFFFFFFu);
    EXPECT_EQ(UnpackPixel(bytes, 0), 0xFFFFFFFFu);
}

TEST(PixelFormat, PackThenUnpackKeepsRepresentableColours)
{
    // Index 11 is left out because it unpacks everything to white; raw steps by 7 through the
    // 16-bit range.
    for (uint8_t index : {0, 1, 2, 3, 4, 5, 6, 7, 8, 10}) {
        for (uint32_t raw = 0; raw < 65536; raw += 7) {
            // The upper bytes come from raw × 3 and raw × 5, so 4-byte layouts also get varied
            // values.
            const uint8_t in[4] = {uint8_t(raw), uint8_t(raw >> 8), uint8_t(raw * 3), uint8_t(raw * 5)};
            const uint32_t argb = UnpackPixel(in, index);
            uint8_t out[4] = {0, 0, 0, 0};
            PackPixel(out, index, argb);
            // Colours are compared rather than bytes, so bits that carry no channel, such as the
            // top bit of X1R5G5B5, may differ.
            EXPECT_EQ(UnpackPixel(out, index), argb) << int(index) << " " << raw;
        }
    }
}

TEST(RenderHelpers, SwapRedBlueAndConstructors)
{
    // Bytes 0 and 2 trade places and alpha stays, so a second swap restores the value.
    EXPECT_EQ(SwapRedBlue(0x11223344u), 0x11443322u);
    EXPECT_EQ(SwapRedBlue(SwapRedBlue(0x80FF0001u)), 0x80FF0001u);
    EXPECT_EQ(MakeRect(1, 2, 3, 4), (TRect {1, 2, 3, 4}));
    EXPECT_EQ(MakePoint(-5, 6), (TPoint {-5, 6}));
    EXPECT_EQ(MakeDoublePoint(1.5, -2.25), (TDoublePoint {1.5, -2.25}));
    EXPECT_EQ(IntMax(-3, 2), 2);
    EXPECT_EQ(IntMin(-3, 2), -3);
    // All four corners get the same colour.
    EXPECT_EQ(MakeColor4(0xAABBCCDD), (TColor4 {{0xAABBCCDD, 0xAABBCCDD, 0xAABBCCDD, 0xAABBCCDD}}));
}

} // namespace
} // namespace uiforge
