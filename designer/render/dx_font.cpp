/*
 * Builds a glyph atlas in three steps. InitTexture makes a default-pool A4R4G4B4 texture. LoadFont
 * inflates the program's sheet bitmap into FPixels and measures each sheet cell's width, with a
 * face file chosen from the point size, to fill FGlyphs. UploadTexture then copies FPixels to the
 * atlas through a system-memory staging texture. The pixel copy outlives the device: DeviceLost
 * drops the atlas surface, and a later UploadTexture recreates and refills it until ClearGlyphs
 * frees the copy. InitTexture must run before LoadFont, which fails without an atlas.
 */
#include "designer/render/dx_font.h"

#include <cstring>
#include <string>

#include "common/byte_io.h"
#include "common/zlib_util.h"
#include "designer/render/ft_face.h"
#include "designer/render/glyph_sheet.h"
#include "designer/render/hge_utils.h"
#include "designer/render/program_resources.h"

namespace uiforge {

namespace {

// One rectangle per char16_t value, so FGlyphs[ch] is in range for every character.
constexpr int32_t kGlyphTableSize = 65536;

// The face file that stands for a system face name at a point size (9 pt is the 12-pixel
// strike of the sheet's face; other sizes take the nearest strike the face family has).
std::string FaceFileFor(std::string_view, int32_t size)
{
    // Sizes of 12 and above take the other face file; anything smaller, zero and negative
    // included, takes the sheet face.
    return size >= 12 ? "/usr/share/fonts/X11/misc/wenquanyi_12pt.pcf" : std::string(kSheetFaceFile);
}

int32_t PixelsOfPoints(int32_t size)
{
    return size >= 12 ? 16 : kSheetFacePixels;
}

} // namespace

TDXFont::TDXFont(TTextureUnit& textures) : FGlyphs(kGlyphTableSize), textures_(textures) {}

TDXFont::~TDXFont()
{
    ClearGlyphs();
    FAtlas.reset();
    engine_ = nullptr;
}

int32_t TDXFont::InitTexture(bool large)
{
    FLarge = large;
    FSheetWidth = large ? kSheetWidth : kSmallSheetSide;
    FSheetHeight = large ? kSheetHeight : kSmallSheetSide;
    FAtlas = std::make_unique<TDXTexture>(textures_);
    FAtlas->SetSize(TPoint {FSheetWidth, FSheetHeight});
    FAtlas->SetPatternSize(TPoint {FSheetWidth, FSheetHeight});
    // Pool kind 1 is neither managed nor system memory, so the atlas sits in the default pool and
    // DeviceLost really releases its surface.
    FAtlas->SetPoolKind(1);
    FAtlas->SetFormat(D3DFMT_A4R4G4B4);
    FAtlas->SetActive(true);
    // GetActive also needs a live surface, so a unit with no engine attached gives -1.
    return FAtlas->GetActive() ? 1 : -1;
}

uint16_t TDXFont::ConvertSheetPixel(uint8_t blue, uint8_t green, uint8_t red)
{
    // Any red with zero green is background and becomes fully transparent 0, whatever blue holds.
    if (red != 0 && green == 0)
        return 0;
    // Keeps the top four bits of each channel under full alpha; e.g. blue 0xFF, green 0x80, red
    // 0x40 gives 0xF000 + 0x400 + 0x80 + 0xF = 0xF48F.
    return static_cast<uint16_t>(0xF000 + (red / 16) * 256 + (green / 16) * 16 + blue / 16);
}

bool TDXFont::LoadFont(std::string_view faceName, int32_t size)
{
    if (FLoaded)
        return false;
    engine_ = textures_.Engine();
    // Pixels and glyph rectangles are reset before any check, so every failing path below leaves a
    // blank sheet and empty slots.
    FPixels.assign(std::size_t(FSheetWidth) * FSheetHeight, 0);
    std::fill(FGlyphs.begin(), FGlyphs.end(), TRect {});
    if (!FAtlas)
        return false;

    // The sheet: a zlib-packed 32-bit BMP that must fit the atlas (the small atlas has no sheet).
    const std::optional<std::string_view> resource = FindProgramResource(kFontResourceType, kFontResourceName);
    if (!resource)
        return false;
    const std::optional<std::string> bmp = common::ZlibInflate(*resource, kSheetBmpSize + 1024, kSheetBmpSize);
    if (!bmp || bmp->size() < 54)
        return false;
    const common::ByteReader header(*bmp);
    // Offset 10 holds where the pixel rows start, 18 and 22 the width and height, 28 the bits per
    // pixel; a negative height marks top-down rows.
    const uint32_t dataAt = header.U32At(10);
    const int32_t width = header.I32At(18);
    const int32_t rawHeight = header.I32At(22);
    const int32_t height = rawHeight < 0 ? -rawHeight : rawHeight;
    if (header.U8At(0) != 'B' || header.U8At(1) != 'M' || header.U16At(28) != 32 || width <= 0 || height <= 0 ||
        width > FSheetWidth || height > FSheetHeight || !header.Has(dataAt, std::size_t(width) * height * 4))
        return false;

    TFtFace face(FaceFileFor(faceName, size), PixelsOfPoints(size), false);
    if (!face.Ok())
        return false;
    const int32_t wa = face.Advance(U'a');
    const int32_t wq = face.Advance(U'\u25A1');
    const std::u16string chars = SheetCharacters();
    std::size_t n = 0;
    const TSheetPoint after = ForEachSheetCell(FSheetWidth, [&](std::string_view bytes, int32_t x, int32_t y) {
        // Cells beyond the character list are all filed under '?', so each later one overwrites
        // that rectangle.
        const char16_t ch = n < chars.size() ? chars[n] : u'?';
        ++n;
        // Width is the advance relative to a reference glyph plus a base: single-byte cells use
        // 'a' and 6, others the white square and 12. A character as wide as its reference gets w 6
        // or 12 and a rectangle 8 or 14 wide.
        const int32_t w = bytes.size() == 1 ? face.Advance(ch) - wa + 6 : face.Advance(ch) - wq + 12;
        FGlyphs[ch] = TRect {x, y, x + w + 2, y + kGlyphCell};
    });
    // Slot 0 takes the cell after the last sheet cell; GetCharRect returns it for printable
    // characters the sheet lacks.
    FGlyphs[0] = TRect {after.X, after.Y, after.X + kGlyphCell, after.Y + kGlyphCell};

    for (int32_t y = 0; y < height; ++y) {
        // Bottom-up files are flipped: with height 3, sheet row 0 reads file row 2.
        const int32_t fileRow = rawHeight < 0 ? y : height - 1 - y;
        const uint8_t* src = reinterpret_cast<const uint8_t*>(bmp->data()) + dataAt + std::size_t(fileRow) * width * 4;
        uint16_t* dst = FPixels.data() + std::size_t(y) * FSheetWidth;
        for (int32_t x = 0; x < width; ++x)
            dst[x] = ConvertSheetPixel(src[4 * x], src[4 * x + 1], src[4 * x + 2]);
    }
    // Set before the upload, so a failed upload still leaves the font loaded with its pixels ready
    // for a later UploadTexture.
    FLoaded = true;
    return UploadTexture();
}

void TDXFont::GetCharRect(char16_t ch, TRect& rect) const
{
    rect = GetCharRect(ch);
}

TRect TDXFont::GetCharRect(char16_t ch) const
{
    const TRect& r = FGlyphs[ch];
    // A Right of 0 marks an unfilled slot; characters below 32 keep their own rectangle, empty or
    // not.
    if (ch >= 32 && r.Right == 0)
        return FGlyphs[0];
    return r;
}

uint16_t TDXFont::SheetPixel(int32_t x, int32_t y) const
{
    if (x < 0 || y < 0 || x >= FSheetWidth || y >= FSheetHeight || FPixels.empty())
        return 0;
    return FPixels[std::size_t(y) * FSheetWidth + x];
}

void TDXFont::ClearGlyphs()
{
    FPixels.clear();
    // Releases the memory, so UploadTexture returns false until another LoadFont fills the copy.
    FPixels.shrink_to_fit();
    if (FLoaded) {
        FLoaded = false;
        engine_ = nullptr;
    }
}

void TDXFont::DeviceLost(int32_t, int32_t)
{
    if (FAtlas)
        FAtlas->Lost();
}

bool TDXFont::UploadTexture()
{
    if (!FAtlas)
        return false;
    // Recreates the surface when DeviceLost released it; an active atlas is left as it is.
    FAtlas->Restore();
    TRenderEngine* engine = engine_;
    TEngineTexture* atlas = FAtlas->Texture();
    if (engine == nullptr || atlas == nullptr || atlas->GetD3DTexture() == nullptr || FPixels.empty())
        return false;
    const TSurface* target = atlas->GetD3DTexture();
    // Pixels are written to a system-memory texture of the atlas's size and format, then copied to
    // the atlas with UpdateTexture.
    TEngineTextureRef staging =
        engine->TextureCreate(target->Width, target->Height, target->Format, TTexturePool::SystemMemory);
    if (!staging)
        return false;
    bool ok = false;
    uint8_t* bits = nullptr;
    int32_t pitch = 0;
    if (staging->LockRect(false, &bits, &pitch)) {
        const int32_t rows = std::min(FAtlas->PatternSize().Y, FSheetHeight);
        // Two bytes per A4R4G4B4 pixel, capped at the pitch so a row never runs past the locked
        // row.
        const std::size_t rowBytes = std::min<std::size_t>(std::size_t(FSheetWidth) * 2, std::size_t(pitch));
        for (int32_t i = 0; i < rows; ++i)
            std::memcpy(bits + std::size_t(i) * pitch, FPixels.data() + std::size_t(i) * FSheetWidth, rowBytes);
        staging->UnlockRect();
        ok = engine->UpdateTexture(staging.get(), atlas);
    }
    staging->Release();
    return ok;
}

} // namespace uiforge
