/*
 * Maps a library type number to its reader, then gives that reader the type number and the texture
 * unit it decodes into. Both WIL type numbers use the same reader family, which takes the depth
 * from the file. An unknown number creates nothing and gives nil.
 */
#include "designer/render/jpk_images.h"
#include "designer/render/kv_base_images.h"
#include "designer/render/kv_v2_def_images.h"
#include "designer/render/kv_v2_wis_images.h"
#include "designer/render/kv_v2_zip_images.h"

namespace uiforge {

std::unique_ptr<TKVBaseImages> CreateKVImages(uint8_t type, TTextureUnit* textures, TTickSource tick)
{
    std::unique_ptr<TKVBaseImages> lib;
    switch (type) {
    case kLibTypeWil: lib = std::make_unique<TKVV2DefImages>(std::move(tick)); break;
    case kLibTypeWil16: lib = std::make_unique<TKVV2DefBit16Images>(std::move(tick)); break;
    case kLibTypeWis: lib = std::make_unique<TKVV2WisImages>(std::move(tick)); break;
    case kLibTypeJpk: lib = std::make_unique<TJpkImages>(std::move(tick)); break;
    case kLibTypeWzl: lib = std::make_unique<TKVV2ZipImages>(std::move(tick)); break;
    default: return nullptr;
    }
    lib->SetLibType(type);
    lib->SetTextures(textures);
    return lib;
}

} // namespace uiforge
