/*
 * Keeps the per-address and total connection counts under one mutex, turns epoll event bits into a
 * socket's flags, and sends transport faults to a callback, with standard error as the fallback.
 */
#include "resource_server/http/transport_shared.h"

#include <sys/epoll.h>

#include <cstdio>
#include <exception>

namespace microdepot::transport {

std::optional<TRefusal> ConnectionCount::TryAdd(const std::string& address, std::size_t maxTotal,
                                                std::size_t maxPerAddress)
{
    std::lock_guard lock(lock_);
    // The total cap is checked first, so it is the one reported when both caps are full.
    if (total_ >= maxTotal)
        return TRefusal::TotalCap;
    auto& count = perAddress_[address];
    // operator[] has just created a zero entry; when maxPerAddress is 0 that entry is removed
    // again, so a refusal leaves nothing behind.
    if (count >= maxPerAddress) {
        if (count == 0)
            perAddress_.erase(address);
        return TRefusal::AddressCap;
    }
    ++count;
    ++total_;
    return std::nullopt;
}

void ConnectionCount::Remove(const std::string& address)
{
    std::lock_guard lock(lock_);
    const auto it = perAddress_.find(address);
    // An address with no entry changes nothing, so the total is not lowered.
    if (it == perAddress_.end())
        return;
    if (--it->second == 0)
        perAddress_.erase(it);
    --total_;
}

void ConnectionCount::Clear()
{
    std::lock_guard lock(lock_);
    perAddress_.clear();
    total_ = 0;
}

std::size_t ConnectionCount::Total() const
{
    std::lock_guard lock(lock_);
    return total_;
}

void SocketState::Note(std::uint32_t events)
{
    // Hang-up and error events also count as readable, so the next read runs and finds the end or
    // the error.
    if (events & (EPOLLIN | EPOLLRDHUP | EPOLLERR | EPOLLHUP))
        Readable = true;
    if (events & (EPOLLRDHUP | EPOLLERR | EPOLLHUP))
        HungUp = true;
    if (events & (EPOLLOUT | EPOLLERR | EPOLLHUP))
        Writable = true;
}

void SharedState::Report(std::string_view line) const noexcept
{
    // When OnFault throws, its failure is written to standard error, and then the line itself is.
    if (Options.OnFault) {
        try {
            Options.OnFault(line);
            return;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "HTTP transport: the fault report failed: %s\n", e.what());
        } catch (...) {
            std::fprintf(stderr, "HTTP transport: the fault report failed\n");
        }
    }
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

} // namespace microdepot::transport
