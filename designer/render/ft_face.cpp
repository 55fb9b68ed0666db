/*
 * Wraps one FreeType library and one face sized to a single pixel size. The constructor opens the
 * file and either selects a fixed strike or scales the face; if any step fails, the face stays
 * null, so Ok() is false and the other methods answer zero or empty. Advance loads the glyph
 * unhinted for measuring, and Render loads it as a one-bit bitmap and unpacks it to one byte per
 * pixel, with bold widening both.
 */
#include "designer/render/ft_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace uiforge {

namespace {

FT_Face AsFace(void* f)
{
    return static_cast<FT_Face>(f);
}

} // namespace

TFtFace::TFtFace(const std::string& file, int32_t pixels, bool bold) : bold_(bold)
{
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0)
        return;
    // Stored before the face is opened so the destructor frees the library even when the face
    // fails to load.
    library_ = lib;
    FT_Face face = nullptr;
    if (FT_New_Face(lib, file.c_str(), 0, &face) != 0)
        return;
    bool sized = false;
    if (face->num_fixed_sizes > 0) {
        for (int i = 0; i < face->num_fixed_sizes; ++i) {
            // y_ppem is in 26.6 fixed point; adding 32 before dividing rounds to the nearest
            // pixel, e.g. 768 gives 12.
            if ((face->available_sizes[i].y_ppem + 32) / 64 == pixels) {
                sized = FT_Select_Size(face, i) == 0;
                break;
            }
        }
    }
    if (!sized && FT_IS_SCALABLE(face))
        sized = FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels)) == 0;
    if (!sized) {
        FT_Done_Face(face);
        return;
    }
    face_ = face;
    // Rounded up to whole pixels: an ascender of 700 in 26.6 gives 11.
    ascender_ = static_cast<int32_t>((face->size->metrics.ascender + 63) / 64);
    height_ = static_cast<int32_t>((face->size->metrics.height + 63) / 64);
    if (height_ <= 0)
        height_ = pixels;
}

TFtFace::~TFtFace()
{
    if (face_ != nullptr)
        FT_Done_Face(AsFace(face_));
    if (library_ != nullptr)
        FT_Done_FreeType(static_cast<FT_Library>(library_));
}

bool TFtFace::HasGlyph(char32_t ch) const
{
    return face_ != nullptr && FT_Get_Char_Index(AsFace(face_), ch) != 0;
}

int32_t TFtFace::Advance(char32_t ch)
{
    if (face_ == nullptr)
        return 0;
    FT_Face face = AsFace(face_);
    const FT_UInt index = FT_Get_Char_Index(face, ch);
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_HINTING) != 0)
        return 0;
    return static_cast<int32_t>((face->glyph->advance.x + 32) / 64) + (bold_ ? 1 : 0);
}

TFtGlyph TFtFace::Render(char32_t ch)
{
    TFtGlyph g;
    if (face_ == nullptr)
        return g;
    FT_Face face = AsFace(face_);
    const FT_UInt index = FT_Get_Char_Index(face, ch);
    // Index 0 means the face lacks the character; the glyph then comes back with zero Advance and
    // empty Ink.
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0)
        return g;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    g.Advance = static_cast<int32_t>((slot->advance.x + 32) / 64) + (bold_ ? 1 : 0);
    g.Left = slot->bitmap_left;
    g.Top = slot->bitmap_top;
    g.Height = static_cast<int32_t>(bm.rows);
    const int32_t w = static_cast<int32_t>(bm.width);
    g.Width = w + (bold_ ? 1 : 0);
    g.Ink.assign(std::size_t(g.Width) * g.Height, 0);
    for (int32_t y = 0; y < g.Height; ++y) {
        const uint8_t* row = bm.buffer + std::ptrdiff_t(y) * bm.pitch;
        for (int32_t x = 0; x < w; ++x) {
            // Mono rows pack eight pixels per byte, most significant bit first: x = 10 reads byte
            // 1, bit 5.
            const bool on =
                bm.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[x >> 3] >> (7 - (x & 7))) & 1) != 0 : row[x] >= 128;
            if (!on)
                continue;
            g.Ink[std::size_t(y) * g.Width + x] = 1;
            // Bold also inks the right neighbour; Width was widened by one so x + 1 stays inside
            // the row.
            if (bold_)
                g.Ink[std::size_t(y) * g.Width + x + 1] = 1;
        }
    }
    return g;
}

} // namespace uiforge
