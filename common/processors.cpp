/*
 * Lists the CPU numbers set in the calling thread's affinity mask, checking every slot up to
 * CPU_SETSIZE. The list is empty when the mask cannot be read.
 */
#include "common/processors.h"

#include <sched.h>

namespace common {

std::vector<int> AllowedProcessors()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    std::vector<int> cpus;
    if (::sched_getaffinity(0, sizeof set, &set) == 0) {
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (CPU_ISSET(cpu, &set))
                cpus.push_back(cpu);
        }
    }
    return cpus;
}

} // namespace common
