#pragma once
// Holder of the current immutable snapshot of some shared state. Readers take a reference to the
// snapshot and keep it as long as they need it; a writer builds a new snapshot aside and swaps it
// in. The lock covers only the copy or swap of the pointer, so a reader never waits for a writer's
// work, and a writer never waits for a reader's use.
// (std::atomic<std::shared_ptr> of GCC 12 is not used: its relaxed unlock after a read makes it
// racy by the memory model, and ThreadSanitizer reports it.)
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>

namespace microdepot {

// Numbers that tell one stored snapshot from every other, of any cell, for the life of the process.
inline std::uint64_t NextSnapshotGeneration()
{
    static std::atomic<std::uint64_t> next {1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

template<class T> class TSnapshotCell {
public:
    explicit TSnapshotCell(std::shared_ptr<const T> initial = nullptr)
        : value_(std::move(initial)), generation_(NextSnapshotGeneration())
    {}

    // A reader's own copy of a cell's snapshot (kept by one thread, e.g. thread_local).
    struct TReaderCopy {
        std::uint64_t Generation = 0;
        std::shared_ptr<const T> Value;
    };

    // The snapshot through the reader's copy: the lock and the shared count are touched only
    // when a writer has stored a new snapshot since the copy was taken, so readers on many
    // threads do not contend for them on every read. A copy serves any cell: generations are
    // unique across cells.
    const T* Peek(TReaderCopy& copy) const
    {
        const std::uint64_t generation = generation_.load(std::memory_order_acquire);
        if (copy.Generation != generation) {
            copy.Value = Load();
            copy.Generation = generation;
        }
        return copy.Value.get();
    }

    std::shared_ptr<const T> Load() const
    {
        std::lock_guard g(lock_);
        return value_;
    }

    void Store(std::shared_ptr<const T> next)
    {
        {
            std::lock_guard g(lock_);
            value_.swap(next);
            generation_.store(NextSnapshotGeneration(), std::memory_order_release);
        }
        // The old snapshot, when this was its last holder, is freed here, outside the lock.
    }

private:
    mutable std::mutex lock_;
    std::shared_ptr<const T> value_;
    std::atomic<std::uint64_t> generation_;
};

} // namespace microdepot
