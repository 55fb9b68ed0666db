#pragma once
// One FreeType face at one pixel size, unhinted and not antialiased: advances for measuring and
// one-bit glyph bitmaps for drawing. Bitmap faces pick the strike whose y_ppem is the size.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace uiforge {

struct TFtGlyph {
    int32_t Left = 0; // from the pen to the bitmap's left column
    int32_t Top = 0; // from the baseline up to the bitmap's top row
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t Advance = 0;
    std::vector<uint8_t> Ink; // Width x Height, 1 = ink
};

class TFtFace {
public:
    // `bold` thickens every glyph by one pixel to the right (and widens its advance by one).
    TFtFace(const std::string& file, int32_t pixels, bool bold);
    ~TFtFace();
    TFtFace(const TFtFace&) = delete;
    TFtFace& operator=(const TFtFace&) = delete;

    bool Ok() const { return face_ != nullptr; }
    int32_t Ascender() const { return ascender_; }
    int32_t LineHeight() const { return height_; }
    // Advance of a character; a character the face lacks measures as the face's default glyph.
    int32_t Advance(char32_t ch);
    bool HasGlyph(char32_t ch) const;
    // The glyph's bitmap (empty Ink for a character the face lacks or a blank one).
    TFtGlyph Render(char32_t ch);

private:
    void* library_ = nullptr;
    void* face_ = nullptr;
    int32_t ascender_ = 0;
    int32_t height_ = 0;
    bool bold_ = false;
};

} // namespace uiforge
