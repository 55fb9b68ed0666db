#pragma once
// A software render engine for the targets that decode pictures into textures, made once.
namespace fuzzing {

void EnsureDesignerEngine();

} // namespace fuzzing
