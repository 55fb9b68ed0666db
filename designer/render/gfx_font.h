#pragma once
// The add-on font of the outlined text: one texture per glyph rendered from a system face (one
// bit per pixel, not antialiased), four vertex colours, measuring and drawing of GBK text with
// an extra spacing per character, lines split at CR LF, an optional underline and clipping.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "designer/render/dx_texture.h"
#include "designer/render/ft_face.h"

namespace uiforge {

struct TTextSize {
    int32_t Width = 0; // of the widest line
    int32_t Height = 0;
};

class TGfxFont {
public:
    // `faceName` (GBK) and size in pixels choose the face file (see FaceFileOf); glyph textures
    // are made and drawn with `textures`, which outlives the font.
    TGfxFont(TTextureUnit& textures, std::string_view faceName, int32_t pixels, bool bold, bool italic, bool antialias);
    ~TGfxFont();
    TGfxFont(const TGfxFont&) = delete;
    TGfxFont& operator=(const TGfxFont&) = delete;

    bool Ok() const { return face_.Ok(); }
    TTextSize Measure(std::string_view gbkText, int32_t spacing);
    void Render(float x, float y, std::string_view gbkText, bool underline, int32_t spacing);
    void RenderClipped(float x, float y, std::string_view gbkText, bool underline, int32_t spacing, const TRect& clip);
    uint32_t GetColor(int vertex = 0) const { return colors_[vertex & 3]; }
    // Engine ARGB colour on all four vertices (vertex -1) or on one vertex 0..3.
    void SetColor(uint32_t argb, int vertex = -1);

    // The face file that stands for a face name at a pixel size.
    static std::string FaceFileOf(std::string_view faceName, int32_t pixels);

private:
    struct TGlyph {
        TFtGlyph Metrics;
        std::unique_ptr<TDXTexture> Texture;
    };
    TGlyph& Glyph(char32_t ch);
    void RenderImpl(float x, float y, std::string_view gbkText, bool underline, int32_t spacing, const TRect* clip);

    TTextureUnit& textures_;
    TFtFace face_;
    uint32_t colors_[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    std::map<char32_t, TGlyph> glyphs_;
};

} // namespace uiforge
