#pragma once
// The glyph-atlas font of the canvas's text operations: the program's glyph sheet unpacked into
// one A4R4G4B4 texture, each glyph's width measured with the system face, and the atlas
// rectangle of every UTF-16 character. The atlas lives in the default pool: it is refilled from
// the copy kept in memory after the device comes back.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "designer/render/dx_texture.h"
#include "designer/render/glyph_provider.h"

namespace uiforge {

class TDXFont : public TGlyphProvider {
public:
    // The atlas is made with `textures`, which outlives the font.
    explicit TDXFont(TTextureUnit& textures);
    ~TDXFont() override;
    TDXFont(const TDXFont&) = delete;
    TDXFont& operator=(const TDXFont&) = delete;

    // 1 when the atlas texture (2240 x 1918 when large, else 1232 x 1232) is active, else -1.
    int32_t InitTexture(bool large);
    // Builds the atlas from the "Font" resource; false when already loaded, without an atlas,
    // or when the resource is missing, damaged or larger than the atlas. `faceName` is GBK.
    bool LoadFont(std::string_view faceName, int32_t size);
    void GetCharRect(char16_t ch, TRect& rect) const;
    void ClearGlyphs();
    void DeviceLost(int32_t, int32_t);
    bool UploadTexture();

    // What the canvas reads.
    bool GlyphsReady() const override { return FLoaded && FAtlas != nullptr; }
    TRect GetCharRect(char16_t ch) const override;
    int32_t Spacing() const override { return FSpacing; }
    TDXTexture* AtlasTexture() const override { return FAtlas.get(); }

    bool Loaded() const { return FLoaded; }
    int32_t SheetWidth() const { return FSheetWidth; }
    int32_t SheetHeight() const { return FSheetHeight; }
    // The sheet pixel kept in memory (A4R4G4B4).
    uint16_t SheetPixel(int32_t x, int32_t y) const;

    // A4R4G4B4 of one sheet pixel given as BMP bytes: 0 for background (red set, green 0).
    static uint16_t ConvertSheetPixel(uint8_t blue, uint8_t green, uint8_t red);

    int32_t FSpacing = -2;

private:
    bool FLoaded = false;
    bool FLarge = false;
    int32_t FSheetHeight = 0;
    int32_t FSheetWidth = 0;
    std::unique_ptr<TDXTexture> FAtlas;
    std::vector<TRect> FGlyphs;
    std::vector<uint16_t> FPixels;
    TTextureUnit& textures_;
    // Taken from the unit by LoadFont, dropped by ClearGlyphs.
    TRenderEngine* engine_ = nullptr;
};

} // namespace uiforge
