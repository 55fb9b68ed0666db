#pragma once
#include <atomic>
#include <cstdint>

namespace microdepot {

// One token bucket for all connections of the service. Senders reserve bytes before writing
// them and wait the time the bucket answers; reservations are never refused, so a sender that
// waits keeps its place and large answers cannot starve small ones.
// Times are nanoseconds of a monotonic clock that the caller supplies.
class TBandwidthLimiter {
public:
    // bytesPerSecond 0 means no limit. The bucket holds `burstBytes` (at least one slice of a
    // write, so a lone sender below the limit never waits).
    explicit TBandwidthLimiter(std::uint64_t bytesPerSecond = 0, std::uint64_t burstBytes = 256 * 1024);

    void SetLimit(std::uint64_t bytesPerSecond);
    std::uint64_t Limit() const noexcept { return FRate.load(std::memory_order_relaxed); }
    bool Unlimited() const noexcept { return Limit() == 0; }

    // Reserves `bytes` at time `nowNs`; returns how many nanoseconds the caller must wait before
    // sending them (0 when it may send at once).
    std::int64_t Reserve(std::uint64_t bytes, std::int64_t nowNs) noexcept;

private:
    std::atomic<std::uint64_t> FRate;
    std::uint64_t FBurstBytes;
    // Theoretical time at which the bucket is full again.
    std::atomic<std::int64_t> FFullAt {INT64_MIN};
};

} // namespace microdepot
