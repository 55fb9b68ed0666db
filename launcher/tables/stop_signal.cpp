/*
 * Pairs a nonblocking, close-on-exec eventfd with an atomic flag, so pollers and step-by-step work
 * both see one stop.
 */
#include "launcher/tables/stop_signal.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace launchsmith {

TStopSignal::TStopSignal() : fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

TStopSignal::~TStopSignal()
{
    if (fd_ >= 0)
        close(fd_);
}

void TStopSignal::Stop()
{
    // Only the first call writes; later calls return here.
    if (stopped_.exchange(true, std::memory_order_acq_rel))
        return;
    if (fd_ >= 0) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = write(fd_, &one, sizeof one); // the counter is never read: it stays readable
    }
}

} // namespace launchsmith
