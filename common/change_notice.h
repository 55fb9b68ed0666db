#pragma once
// A change made on one thread, told to another. The first Raise after the listener's last Take
// calls `wake` (which posts to the listener's thread); later ones join it until the next Take.
// Raising a notice that is already raised reads one flag and writes nothing, so request threads
// may raise it with every change.
#include <atomic>
#include <functional>
#include <utility>

namespace common {

class TChangeNotice {
public:
    // Set before any thread raises.
    void SetWake(std::function<void()> wake) { wake_ = std::move(wake); }

    void Raise() noexcept
    {
        if (raised_.load(std::memory_order_relaxed))
            return;
        if (!raised_.exchange(true, std::memory_order_acq_rel) && wake_) {
            try {
                wake_();
            } catch (...) {
                raised_.store(false); // nobody was told: the next change tries again
            }
        }
    }
    // True when raised since the last Take; lowers it, so the next change wakes again. Take before
    // reading what changed: a change made meanwhile then raises it anew.
    bool Take() noexcept { return raised_.exchange(false, std::memory_order_acq_rel); }
    bool Raised() const noexcept { return raised_.load(std::memory_order_acquire); }

private:
    std::atomic<bool> raised_ {false};
    std::function<void()> wake_;
};

} // namespace common
