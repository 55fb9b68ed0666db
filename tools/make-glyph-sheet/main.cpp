// Draws the glyph sheet of the designer's atlas font: every cell of the sheet order (ASCII 32..126,
// then the GBK double-byte set) in white on a pure red background, from the WenQuanYi bitmap song
// face's 12-pixel strike, as a 2240 x 1918 32-bit BMP packed into one zlib stream.
//
//   make-glyph-sheet OUT [FACE_FILE]
//
// Codes the face lacks keep an empty (red) cell.
#include "common/byte_io.h"
#include "common/zlib_util.h"
#include "designer/render/ft_face.h"
#include "designer/render/glyph_sheet.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <string>

using namespace uiforge;

namespace {

// Builds the 54-byte start of the file: a 14-byte file header and then a 40-byte info header.
// Bytes left unset stay as the writer filled them.
std::string BmpHeader()
{
    common::ByteWriter w(54);
    w.U8At(0, 'B');
    w.U8At(1, 'M');
    // Total file size, and at offset 10 the pixel data offset, which is 54 because the pixels
    // start right after both headers.
    w.U32At(2, static_cast<uint32_t>(kSheetBmpSize));
    w.U32At(10, 54);
    w.U32At(14, 40);
    w.I32At(18, kSheetWidth);
    // A positive height marks the rows as stored bottom-up, so the first stored row is the lowest
    // on screen.
    w.I32At(22, kSheetHeight); // bottom-up rows
    w.U16At(26, 1);
    w.U16At(28, 32);
    // Size of the pixel data alone: 4 bytes per pixel after the 54 header bytes.
    w.U32At(34, static_cast<uint32_t>(kSheetBmpSize - 54));
    return w.ToString();
}

void Usage(std::FILE* to)
{
    std::fprintf(to, "usage: make-glyph-sheet OUT [FACE_FILE]\n"
                     "\n"
                     "Draws the designer's glyph sheet from the bitmap song face's 12-pixel strike (FACE_FILE,\n"
                     "by default the installed WenQuanYi face) and writes it to OUT as one zlib stream (the\n"
                     "build runs it).\n");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h"))) {
        Usage(stdout);
        return 0;
    }
    // Never a file named like an option.
    if (argc < 2 || argc > 3 || argv[1][0] == '-' || (argc == 3 && argv[2][0] == '-')) {
        Usage(stderr);
        return 2;
    }
    try {
        TFtFace face(argc == 3 ? argv[2] : std::string(kSheetFaceFile), kSheetFacePixels, false);
        if (!face.Ok()) {
            std::fprintf(stderr, "make-glyph-sheet: cannot open the face %s\n",
                         argc == 3 ? argv[2] : std::string(kSheetFaceFile).c_str());
            return 1;
        }
        std::string bmp = BmpHeader();
        // Zero-fills every pixel byte, so blue, green and the fourth byte start at 0.
        bmp.resize(kSheetBmpSize, '\0');
        // Maps a top-down (x, y) to its bytes by flipping the row. For example, y = 0 lands on the
        // last stored row at 54 + (kSheetHeight - 1) * kSheetWidth * 4. Byte 2 of each pixel is
        // red.
        auto pixel = [&](int32_t x, int32_t y) -> char* {
            return bmp.data() + 54 + (std::size_t(kSheetHeight - 1 - y) * kSheetWidth + x) * 4;
        };
        for (int32_t y = 0; y < kSheetHeight; ++y) {
            for (int32_t x = 0; x < kSheetWidth; ++x)
                pixel(x, y)[2] = char(0xFF);
        }
        const std::u16string chars = SheetCharacters();
        std::size_t n = 0;
        int missing = 0;
        ForEachSheetCell(kSheetWidth, [&](std::string_view, int32_t cx, int32_t cy) {
            // Cells beyond the end of the character list draw '?'.
            const char16_t ch = n < chars.size() ? chars[n] : u'?';
            ++n;
            if (!face.HasGlyph(ch)) {
                ++missing;
                return;
            }
            const TFtGlyph g = face.Render(ch);
            // Places the baseline one pixel below the cell top plus the ascender.
            const int32_t baseline = cy + 1 + face.Ascender();
            for (int32_t gy = 0; gy < g.Height; ++gy) {
                for (int32_t gx = 0; gx < g.Width; ++gx) {
                    if (!g.Ink[std::size_t(gy) * g.Width + gx])
                        continue;
                    // Offsets the ink by the glyph's bearings. With cy = 0, ascender 10 and Top 9,
                    // row gy = 0 lands at y = 2.
                    const int32_t x = cx + 1 + g.Left + gx, y = baseline - g.Top + gy;
                    // Drops ink outside the cell, so a wide or tall glyph never spills into its
                    // neighbours.
                    if (x < cx || x >= cx + kGlyphCell || y < cy || y >= cy + kGlyphCell)
                        continue;
                    char* p = pixel(x, y);
                    // Sets blue, green and red to 0xFF, giving white.
                    p[0] = p[1] = p[2] = char(0xFF);
                }
            }
        });
        const std::string packed = common::ZlibCompress(bmp, 6);
        std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
        out.write(packed.data(), static_cast<std::streamsize>(packed.size()));
        // Checked after the write so that a failure to open or to write is reported the same way.
        if (!out) {
            std::fprintf(stderr, "make-glyph-sheet: cannot write %s\n", argv[1]);
            return 1;
        }
        // n counts every visited cell, including those left empty.
        std::fprintf(stderr, "make-glyph-sheet: %zu cells, %d without a glyph in the face\n", n, missing);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make-glyph-sheet: %s\n", e.what());
        return 1;
    }
}
