#include "common/sys_run_tick.h"

#include <cmath>
#include <ctime>

namespace common {

namespace {

// Counts of 100 ns keep counter x 1000 far inside 64 bits (nanoseconds would overflow it after
// about 106 days of uptime).
constexpr std::int64_t kCountsPerSecond = 10'000'000;

std::int64_t ReadMonotonicCounter()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * kCountsPerSecond + ts.tv_nsec / 100;
}

} // namespace

PerformanceCounter SystemPerformanceCounter()
{
    return {kCountsPerSecond, &ReadMonotonicCounter};
}

TSysRunTick::TSysRunTick(PerformanceCounter counter) : FCC(counter.frequency), read_(counter.read)
{
    FT1 = read_();
}

std::int64_t TSysRunTick::GetSysRunTick()
{
    FT2 = read_();
    // nearbyint rounds in the current mode, which is to nearest with ties to even.
    return static_cast<std::int64_t>(std::nearbyint(static_cast<double>(FT2 * 1000) / static_cast<double>(FCC)));
}

TSysRunTick& GSysRunTick()
{
    static TSysRunTick clock;
    return clock;
}

} // namespace common
