/*
 * Gives each thread a fixed slot of the counter, assigned in turn on its first use, and sums all
 * slots to read.
 */
#include "resource_server/http/http_counters.h"

namespace microdepot {

std::size_t TShardedCounter::SlotIndex() noexcept
{
    static std::atomic<std::size_t> next {0};
    // With more than 64 threads, slots are shared: the 65th thread gets slot 0. The adds stay
    // atomic.
    thread_local const std::size_t index = next.fetch_add(1, std::memory_order_relaxed) % kSlots;
    return index;
}

std::int64_t TShardedCounter::Read() const noexcept
{
    std::int64_t sum = 0;
    for (const auto& slot : slots_)
        sum += slot.Value.load(std::memory_order_relaxed);
    return sum;
}

std::int64_t TShardedCounter::Take() noexcept
{
    std::int64_t sum = 0;
    for (auto& slot : slots_)
        sum += slot.Value.exchange(0, std::memory_order_relaxed);
    return sum;
}

} // namespace microdepot
