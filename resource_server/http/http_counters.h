#pragma once
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace microdepot {

// A 64-bit counter that many threads raise at once: each thread adds to its own cache line,
// readers sum the lines. Add, Read and Take are each atomic per line.
class TShardedCounter {
public:
    void Add(std::int64_t n) noexcept { slots_[SlotIndex()].Value.fetch_add(n, std::memory_order_relaxed); }
    std::int64_t Read() const noexcept;
    // Reads the counter and sets it to 0; additions made meanwhile are never lost.
    std::int64_t Take() noexcept;

private:
    static constexpr std::size_t kSlots = 64;
    struct alignas(64) Slot {
        std::atomic<std::int64_t> Value {0};
    };
    static std::size_t SlotIndex() noexcept;
    std::array<Slot, kSlots> slots_;
};

// The service's traffic counters, shown by the server window.
struct THttpCounters {
    TShardedCounter Requests; // requests served
    TShardedCounter Errors; // malformed requests
    TShardedCounter BytesTotal; // body bytes sent in total
    TShardedCounter BytesSecond; // body bytes sent since the window last took the value
    // Called on the request thread after the counters above changed; set before the service opens.
    std::function<void()> Changed;
};

} // namespace microdepot
