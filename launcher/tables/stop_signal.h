#pragma once
// A one-way "stop now" from one thread to work running on another. Waits that poll descriptors put
// Fd() beside their own and wake the moment Stop() is called; other work asks Stopped() between
// its steps.
#include <atomic>

namespace launchsmith {

class TStopSignal {
public:
    TStopSignal();
    ~TStopSignal();
    TStopSignal(const TStopSignal&) = delete;
    TStopSignal& operator=(const TStopSignal&) = delete;

    // Any thread, any number of times.
    void Stop();
    bool Stopped() const { return stopped_.load(std::memory_order_acquire); }
    // Readable once stopped; -1 when the system gave none (poll skips it, Stopped() still holds).
    int Fd() const { return fd_; }

private:
    int fd_ = -1;
    std::atomic<bool> stopped_ {false};
};

} // namespace launchsmith
