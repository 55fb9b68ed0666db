#pragma once
// Holder of the current immutable snapshot of some shared state. Readers take a reference to the
// snapshot and keep it as long as they need it; a writer builds a new snapshot aside and swaps it
// in. The lock covers only the copy or swap of the pointer, so a reader never waits for a writer's
// work, and a writer never waits for a reader's use.
// (std::atomic<std::shared_ptr> of GCC 12 is not used: its relaxed unlock after a read makes it
// racy by the memory model, and ThreadSanitizer reports it.)
#include <memory>
#include <mutex>
#include <utility>

namespace microdepot {

template<class T> class TSnapshotCell {
public:
    explicit TSnapshotCell(std::shared_ptr<const T> initial = nullptr) : value_(std::move(initial)) {}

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
        }
        // The old snapshot, when this was its last holder, is freed here, outside the lock.
    }

private:
    mutable std::mutex lock_;
    std::shared_ptr<const T> value_;
};

} // namespace microdepot
