#pragma once
// A software render engine for the targets that decode pictures into textures, made once.
#include <cstdint>
#include <string>

namespace uiforge {
class TTextureUnit;
}

namespace fuzzing {

// The texture unit of the engine, made on first use; broken pictures log nothing.
uiforge::TTextureUnit& DesignerTextures();

// Opens the library at `path` with the designer's reader of `libType` (`uiforge::kLibType…`) and
// decodes its pictures -1..64 into textures of the engine.
void DecodeDesignerLibrary(std::uint8_t libType, const std::string& path);

} // namespace fuzzing
