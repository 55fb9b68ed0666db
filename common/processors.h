#pragma once
// The processors the calling thread may run on: its affinity mask, which a container, a cpuset or
// taskset narrows. Empty when the mask cannot be read.

#include <vector>

namespace common {

std::vector<int> AllowedProcessors();

} // namespace common
