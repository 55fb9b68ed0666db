#pragma once
// What the canvas's text operations need of a glyph atlas; the glyph-atlas font provides it.

#include <cstdint>

#include "designer/render/hge_types.h"

namespace uiforge {

class TDXTexture;

class TGlyphProvider {
public:
    virtual ~TGlyphProvider() = default;
    // Loaded and holding an atlas texture.
    virtual bool GlyphsReady() const = 0;
    // Atlas rectangle of one UTF-16 unit (Right <= 4 means: not drawn).
    virtual TRect GetCharRect(char16_t ch) const = 0;
    // Added to every glyph width when text advances.
    virtual int32_t Spacing() const = 0;
    virtual TDXTexture* AtlasTexture() const = 0;
};

} // namespace uiforge
