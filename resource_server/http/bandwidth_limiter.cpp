/*
 * Keeps the token bucket as one atomic time at which it is full again. Each reservation pushes
 * that time forward by the cost of its bytes, and a compare-and-swap loop lets threads reserve
 * without a lock.
 */
#include "resource_server/http/bandwidth_limiter.h"

#include <algorithm>

namespace microdepot {

TBandwidthLimiter::TBandwidthLimiter(std::uint64_t bytesPerSecond, std::uint64_t burstBytes)
    : rate_(bytesPerSecond), burstBytes_(burstBytes ? burstBytes : 1)
{}

void TBandwidthLimiter::SetLimit(std::uint64_t bytesPerSecond)
{
    rate_.store(bytesPerSecond, std::memory_order_relaxed);
    // Forgets reservations made at the old rate, so the next sender starts from a full bucket.
    fullAt_.store(INT64_MIN, std::memory_order_relaxed);
}

std::int64_t TBandwidthLimiter::Reserve(std::uint64_t bytes, std::int64_t nowNs, std::int64_t maxWaitNs) noexcept
{
    const std::uint64_t rate = rate_.load(std::memory_order_relaxed);
    if (rate == 0)
        return 0;
    // Durations in nanoseconds; 128-bit products keep huge byte counts exact.
    auto toNs = [rate](std::uint64_t n) {
        const unsigned __int128 ns = static_cast<unsigned __int128>(n) * 1'000'000'000u / rate;
        // Capped at a quarter of the int64 range, so the sums and differences below stay far from
        // overflow.
        return ns > static_cast<unsigned __int128>(INT64_MAX / 4) ? INT64_MAX / 4 : static_cast<std::int64_t>(ns);
    };
    const std::int64_t cost = toNs(bytes);
    const std::int64_t depth = toNs(burstBytes_);
    std::int64_t fullAt = fullAt_.load(std::memory_order_relaxed);
    std::int64_t next;
    std::int64_t wait;
    do {
        next = std::max(fullAt, nowNs) + cost;
        // The bucket may run `depth` ahead of now; beyond that the sender waits.
        wait = std::max<std::int64_t>(0, next - nowNs - depth);
        // Returns before the exchange, so a refusal reserves nothing.
        if (wait > maxWaitNs)
            return kRefused;
    } while (!fullAt_.compare_exchange_weak(fullAt, next, std::memory_order_relaxed));
    return wait;
}

} // namespace microdepot
