#pragma once
// The millisecond tick that ages textures and steps animations; tests inject their own.

#include <cstdint>
#include <functional>

namespace uiforge {

using TTickSource = std::function<uint32_t()>;

// Millisecond tick of a monotonic clock.
uint32_t MonotonicTick();

} // namespace uiforge
