#pragma once
#include <atomic>
#include <cstdint>

namespace microdepot {

// One token bucket for all connections of the service. Senders reserve bytes before writing
// them and wait the time the bucket answers; a sender that waits keeps its place, so large
// answers cannot starve small ones. Only a sender that would wait past its deadline is refused.
// Times are nanoseconds of a monotonic clock that the caller supplies.
class TBandwidthLimiter {
public:
    // bytesPerSecond 0 means no limit. The bucket holds `burstBytes` (at least one slice of a
    // write, so a lone sender below the limit never waits).
    explicit TBandwidthLimiter(std::uint64_t bytesPerSecond = 0, std::uint64_t burstBytes = 256 * 1024);

    void SetLimit(std::uint64_t bytesPerSecond);
    std::uint64_t Limit() const noexcept { return rate_.load(std::memory_order_relaxed); }
    bool Unlimited() const noexcept { return Limit() == 0; }

    static constexpr std::int64_t kNoDeadline = INT64_MAX;
    static constexpr std::int64_t kRefused = -1;

    // Reserves `bytes` at time `nowNs`; returns how many nanoseconds the caller must wait before
    // sending them (0 when it may send at once). When the wait would be longer than `maxWaitNs`
    // nothing is reserved and the answer is kRefused.
    std::int64_t Reserve(std::uint64_t bytes, std::int64_t nowNs, std::int64_t maxWaitNs = kNoDeadline) noexcept;

private:
    std::atomic<std::uint64_t> rate_;
    std::uint64_t burstBytes_;
    // Theoretical time at which the bucket is full again.
    std::atomic<std::int64_t> fullAt_ {INT64_MIN};
};

} // namespace microdepot
