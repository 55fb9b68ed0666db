#pragma once
#include <cstdint>

namespace microdepot {

// The read epoch of a request thread. Answers drawn from cached state look whether a file changed
// on disk; such a look made after the thread's last read of request bytes covers every request
// the thread has read so far, so an event-loop thread moves the epoch on whenever it has read new
// bytes and a look is repeated only in a later epoch. A thread that never moves it (epoch 0) looks
// at every request.
class TReadEpoch {
public:
    // The thread's epoch; 0: the thread does not keep one.
    static std::uint64_t Current() noexcept { return current_; }
    // Called by an event-loop thread after it has read request bytes and before it answers them.
    static void Advance() noexcept { ++current_; }

private:
    static inline thread_local std::uint64_t current_ = 0;
};

} // namespace microdepot
