#pragma once
// A software render engine for the targets that decode pictures into textures, made once.
#include <cstdint>
#include <string>

namespace fuzzing {

void EnsureDesignerEngine();

// Opens the library at `path` with the designer's reader of `libType` (`uiforge::kLibType…`) and
// decodes its pictures -1..64 into textures, with the engine made first.
void DecodeDesignerLibrary(std::uint8_t libType, const std::string& path);

} // namespace fuzzing
