/*
 * Draws GBK text with one FreeType face through the engine. Text is converted to code points and
 * split into lines, and each code point goes through a cache that renders its bitmap once and
 * uploads it as a white texture whose alpha is the ink. Measure and RenderImpl walk the same lines
 * and advances, so the measured width matches where the pen ends; RenderImpl tints each quad with
 * the four SetColor colours and can clip quads and underline to a rectangle.
 */
#include "designer/render/gfx_font.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "common/text_codec.h"
#include "designer/render/hge_utils.h"

namespace uiforge {

namespace {

// Code points of a UTF-8 text.
std::u32string CodePoints(std::string_view utf8)
{
    std::u32string out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const uint8_t b = static_cast<uint8_t>(utf8[i]);
        char32_t cp = b;
        // The lead byte gives the sequence length and the mask keeps its payload bits, e.g. E4 B8
        // AD gives 0x4E2D; a sequence cut short by the end of the text uses only the bytes
        // present.
        std::size_t n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        if (n > 1)
            cp = b & (0x3F >> (n - 1));
        for (std::size_t k = 1; k < n && i + k < utf8.size(); ++k)
            cp = (cp << 6) | (static_cast<uint8_t>(utf8[i + k]) & 0x3F);
        i += n;
        out.push_back(cp);
    }
    return out;
}

// Lines of a text split at CR LF.
std::vector<std::u32string> Lines(std::string_view gbk)
{
    std::vector<std::u32string> lines;
    const std::u32string all = CodePoints(common::GbkToUtf8(gbk));
    std::size_t start = 0;
    // Only the pair CR LF splits, so a lone CR or LF stays in its line. "a\r\nb" gives "a" and
    // "b", a trailing CR LF adds an empty last line, and an empty text still gives one empty line.
    for (std::size_t i = 0; i + 1 <= all.size(); ++i) {
        if (i + 1 < all.size() && all[i] == U'\r' && all[i + 1] == U'\n') {
            lines.push_back(all.substr(start, i - start));
            start = i + 2;
            ++i;
        }
    }
    lines.push_back(all.substr(start));
    return lines;
}

} // namespace

// The face name is not looked at. The pixel size alone chooses the file, and the constructor asks
// that file for its 16-pixel strike at 14 pixels or more and its 12-pixel strike below that.
std::string TGfxFont::FaceFileOf(std::string_view, int32_t pixels)
{
    // The WenQuanYi bitmap song face stands for the song face: its 12- and 16-pixel strikes.
    return pixels >= 14 ? "/usr/share/fonts/X11/misc/wenquanyi_12pt.pcf"
                        : "/usr/share/fonts/X11/misc/wenquanyi_9pt.pcf";
}

// The italic and antialias flags are unused; bold goes to the face, which thickens the glyphs.
TGfxFont::TGfxFont(TTextureUnit& textures, std::string_view faceName, int32_t pixels, bool bold, bool, bool)
    : textures_(textures), face_(FaceFileOf(faceName, pixels), pixels >= 14 ? 16 : 12, bold)
{}

TGfxFont::~TGfxFont() = default;

void TGfxFont::SetColor(uint32_t argb, int vertex)
{
    if (vertex < 0) {
        std::fill(std::begin(colors_), std::end(colors_), argb);
    } else {
        colors_[vertex & 3] = argb;
    }
}

TGfxFont::TGlyph& TGfxFont::Glyph(char32_t ch)
{
    // Glyphs are held in a std::map, whose references stay valid across later inserts, so a caller
    // may keep a returned glyph while it looks up others.
    auto it = glyphs_.find(ch);
    if (it != glyphs_.end())
        return it->second;
    TGlyph g;
    g.Metrics = face_.Render(ch);
    // Render answers a zero advance for a character the face lacks, so the advance is measured
    // separately; that measurement uses the face's default glyph.
    if (g.Metrics.Advance == 0)
        g.Metrics.Advance = face_.Advance(ch);
    // Blank glyphs such as a space get an advance but no texture. If SetActive or Lock fails, the
    // glyph is still cached without a texture, so it is not retried and draws as blank space.
    if (g.Metrics.Width > 0 && g.Metrics.Height > 0) {
        auto tex = std::make_unique<TDXTexture>(textures_);
        tex->SetSize(TPoint {g.Metrics.Width, g.Metrics.Height});
        tex->SetPatternSize(TPoint {g.Metrics.Width, g.Metrics.Height});
        tex->SetFormat(D3DFMT_A8R8G8B8);
        TLockInfo info;
        if (tex->SetActive(true) && tex->Lock(0, info)) {
            const TSurface* s = tex->Texture()->GetD3DTexture();
            // The whole locked surface is cleared, since its height can exceed the glyph's and
            // that padding must stay transparent.
            std::memset(info.Bits, 0, std::size_t(info.Pitch) * s->Height);
            for (int32_t y = 0; y < g.Metrics.Height; ++y) {
                auto* row = reinterpret_cast<uint32_t*>(info.Bits + std::size_t(y) * info.Pitch);
                for (int32_t x = 0; x < g.Metrics.Width; ++x)
                    row[x] = g.Metrics.Ink[std::size_t(y) * g.Metrics.Width + x] ? 0xFFFFFFFFu : 0u;
            }
            tex->Unlock();
            g.Texture = std::move(tex);
        }
    }
    return glyphs_.emplace(ch, std::move(g)).first->second;
}

TTextSize TGfxFont::Measure(std::string_view gbkText, int32_t spacing)
{
    TTextSize size;
    const std::vector<std::u32string> lines = Lines(gbkText);
    for (const std::u32string& line : lines) {
        int32_t w = 0;
        for (char32_t ch : line)
            w += Glyph(ch).Metrics.Advance + spacing;
        size.Width = std::max(size.Width, w);
    }
    size.Height = face_.LineHeight() * static_cast<int32_t>(lines.size());
    return size;
}

void TGfxFont::Render(float x, float y, std::string_view gbkText, bool underline, int32_t spacing)
{
    RenderImpl(x, y, gbkText, underline, spacing, nullptr);
}

void TGfxFont::RenderClipped(float x, float y, std::string_view gbkText, bool underline, int32_t spacing,
                             const TRect& clip)
{
    RenderImpl(x, y, gbkText, underline, spacing, &clip);
}

void TGfxFont::RenderImpl(float x, float y, std::string_view gbkText, bool underline, int32_t spacing,
                          const TRect* clip)
{
    TRenderEngine* engine = textures_.Engine();
    if (engine == nullptr || !face_.Ok())
        return;
    const int32_t lineHeight = face_.LineHeight();
    const std::vector<std::u32string> lines = Lines(gbkText);
    float lineY = y;
    float right = x;
    for (const std::u32string& line : lines) {
        float pen = x;
        for (char32_t ch : line) {
            TGlyph& g = Glyph(ch);
            if (g.Texture) {
                // Top is measured up from the baseline, and the baseline lies Ascender pixels
                // below the line top, so the bitmap's top row lands Ascender - Top below the line
                // top.
                float l = pen + float(g.Metrics.Left), t = lineY + float(face_.Ascender() - g.Metrics.Top);
                float r = l + float(g.Metrics.Width), b = t + float(g.Metrics.Height);
                float u0 = 0, v0 = 0, u1 = float(g.Metrics.Width), v1 = float(g.Metrics.Height);
                if (clip != nullptr) {
                    const float cl = std::max(l, float(clip->Left)), ct = std::max(t, float(clip->Top));
                    const float cr = std::min(r, float(clip->Right)), cb = std::min(b, float(clip->Bottom));
                    // One texel is one pixel, so each edge cut from the quad moves its texture
                    // coordinate by the same amount: a glyph at l = 10 clipped at 13 starts at u0
                    // = 3.
                    u0 += cl - l;
                    v0 += ct - t;
                    u1 -= r - cr;
                    v1 -= b - cb;
                    l = cl, t = ct, r = cr, b = cb;
                }
                if (r > l && b > t) {
                    const TEngineTexture* et = g.Texture->Texture();
                    const float tw = float(et->GetWidth()), th = float(et->GetHeight());
                    THGEQuad q;
                    const float xs[4] = {l, r, r, l}, ys[4] = {t, t, b, b};
                    const float us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
                    for (int i = 0; i < 4; ++i) {
                        q.v[i].x = xs[i];
                        q.v[i].y = ys[i];
                        // Divided by the engine texture's own size, which may be larger than the
                        // glyph.
                        q.v[i].tx = us[i] / tw;
                        q.v[i].ty = vs[i] / th;
                        q.v[i].col = colors_[i];
                    }
                    q.tex = g.Texture->Texture();
                    q.blend = BLEND_ALPHABLEND;
                    engine->RenderQuad(q);
                }
            }
            // The pen moves even for glyphs without a texture, so blanks keep their place.
            pen += float(g.Metrics.Advance + spacing);
        }
        right = std::max(right, pen);
        lineY += float(lineHeight);
    }
    if (underline) {
        // One pixel under the measured height, from the left to the right end of the text.
        float ux = x, uy = y + float(lineHeight * static_cast<int32_t>(lines.size())), ur = right;
        if (clip != nullptr) {
            ux = std::max(ux, float(clip->Left));
            ur = std::min(ur, float(clip->Right));
            // An underline row outside the clip's rows is dropped by collapsing it to zero length.
            if (uy < float(clip->Top) || uy >= float(clip->Bottom))
                ur = ux;
        }
        if (ur > ux)
            engine->RenderLine(colors_[0], colors_[0], ux, uy, ur, uy, BLEND_ALPHABLEND);
    }
}

} // namespace uiforge
