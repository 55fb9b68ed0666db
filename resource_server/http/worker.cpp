/*
 * Runs one request thread's epoll loop and its connections. Other threads pass new sockets in
 * through the locked handed_ list and wake the loop with an eventfd. Each round waits for events,
 * prefetches every ready connection, advances the read epoch, dispatches the events, then runs
 * deferred pipelined requests, adopts handed sockets, fires due timers and jobs, and reaps retired
 * connections. Connections are removed only in Reap, after the round, once every deferred and
 * timer reference to them is gone.
 */
#include "resource_server/http/worker.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "resource_server/http/connection.h"
#include "resource_server/http/read_epoch.h"

namespace microdepot::transport {

Worker::Worker(SharedState& shared, std::chrono::milliseconds sweepInterval)
    : Shared(shared), sweepMs_(sweepInterval.count())
{
    epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
    wake_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (epoll_ < 0 || wake_ < 0)
        throw std::runtime_error(std::string("event loop: ") + std::strerror(errno));
    Watch(wake_, this, EPOLLIN);
}

Worker::~Worker()
{
    // Connections handed over but never taken: closed, their places given back.
    for (const auto& h : handed_) {
        ::close(h.Fd);
        // Handed sockets already hold a place in the connection count, so the place is given back.
        Shared.Connections.Remove(h.AddressKey);
    }
    DropConnections();
    if (wake_ >= 0)
        ::close(wake_);
    if (epoll_ >= 0)
        ::close(epoll_);
}

bool Worker::Control(int operation, int fd, Pollable* target, std::uint32_t events)
{
    epoll_event ev {};
    ev.events = events;
    ev.data.ptr = target;
    // The target pointer rides in the event, and Run casts it back to a Pollable.
    return ::epoll_ctl(epoll_, operation, fd, &ev) == 0;
}

void Worker::Unwatch(int fd)
{
    ::epoll_ctl(epoll_, EPOLL_CTL_DEL, fd, nullptr);
}

void Worker::OnEvents(std::uint32_t)
{
    std::uint64_t count;
    // The eventfd is non-blocking, so reading until it fails drains it and resets its counter.
    while (::read(wake_, &count, sizeof count) > 0) {}
}

void Worker::Wake()
{
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto n = ::write(wake_, &one, sizeof one);
}

void Worker::Hand(int fd, std::string peer, std::string addressKey)
{
    bool wasEmpty;
    {
        std::lock_guard lock(handLock_);
        // Checked under the same lock that GiveUp takes to swap out the list, so a socket cannot
        // be queued after the loop has stopped taking them.
        if (!alive_.load(std::memory_order_relaxed)) {
            ::close(fd);
            Shared.Connections.Remove(addressKey);
            return;
        }
        wasEmpty = handed_.empty();
        handed_.push_back({fd, std::move(peer), std::move(addressKey)});
    }
    // A list that was not empty already has a wake-up pending for it.
    if (wasEmpty)
        Wake();
}

void Worker::RequestStop()
{
    stop_.store(true, std::memory_order_relaxed);
    Wake();
}

void Worker::DropConnections()
{
    timers_.clear();
    deferred_.clear();
    retired_.clear();
    connections_.clear(); // closes the connections; their places are given back
}

void Worker::GiveUp()
{
    std::vector<Handed> handed;
    {
        std::lock_guard lock(handLock_);
        // Release pairs with the acquire in Alive.
        alive_.store(false, std::memory_order_release);
        handed.swap(handed_);
    }
    for (const auto& h : handed) {
        ::close(h.Fd);
        Shared.Connections.Remove(h.AddressKey);
    }
    DropConnections();
}

void Worker::Adopt(int fd, std::string peer, std::string addressKey)
{
    auto connection = std::make_unique<Connection>(fd, *this, std::move(peer), std::move(addressKey));
    connection->Slot = connections_.size();
    Connection* raw = connection.get();
    connections_.push_back(std::move(connection));
    // A connection that failed to start but did not close itself is retired, and Reap removes it.
    if (!raw->Start() && !raw->Closed())
        Retire(raw);
}

void Worker::Run()
{
    std::array<epoll_event, 256> events;
    nextSweepMs_ = SteadyMs() + sweepMs_;
    while (!stop_.load(std::memory_order_relaxed)) {
        // Sleep until the next sweep, timer or job, unless work is waiting.
        std::int64_t untilMs = nextSweepMs_;
        if (!jobs_.empty())
            untilMs = std::min(untilMs, jobs_.begin()->first);
        if (!timers_.empty())
            untilMs = std::min(untilMs, timers_.begin()->first / 1'000'000 + 1);
        const std::int64_t now = SteadyMs();
        // Deferred requests need no event, so the wait does not sleep; otherwise it is capped at
        // one second and an overdue deadline gives 0.
        const int timeout = deferred_.empty() ? static_cast<int>(std::clamp<std::int64_t>(untilMs - now, 0, 1000)) : 0;
        const int n = ::epoll_wait(epoll_, events.data(), static_cast<int>(events.size()), timeout);
        // Every request of the round is read before any is answered, so that the answers' looks
        // at files on disk, made in the new read epoch, come after all of them arrived.
        for (int i = 0; i < n; ++i)
            static_cast<Pollable*>(events[i].data.ptr)->Prefetch(events[i].events);
        if (n > 0)
            TReadEpoch::Advance();
        for (int i = 0; i < n; ++i)
            static_cast<Pollable*>(events[i].data.ptr)->OnEvents(events[i].events);
        // Pipelined requests: each one waiting now, once per round.
        std::vector<Connection*> deferred;
        // Swapped out first: connections that defer again during this round wait for the next one.
        deferred.swap(deferred_);
        for (Connection* connection : deferred)
            connection->OnDeferred();
        AdoptHanded();
        RunTimers();
        Reap();
    }
}

void Worker::AdoptHanded()
{
    std::vector<Handed> handed;
    {
        std::lock_guard lock(handLock_);
        handed.swap(handed_);
    }
    for (auto& h : handed)
        Adopt(h.Fd, std::move(h.Peer), std::move(h.AddressKey));
}

void Worker::RunTimers()
{
    const std::int64_t nowNs = SteadyNs();
    while (!timers_.empty() && timers_.begin()->first <= nowNs) {
        Connection* connection = timers_.begin()->second;
        // Erased before the callback, so OnTimer may add a new timer without breaking this loop.
        timers_.erase(timers_.begin());
        connection->OnTimer();
    }
    const std::int64_t nowMs = nowNs / 1'000'000;
    while (!jobs_.empty() && jobs_.begin()->first <= nowMs) {
        auto job = std::move(jobs_.begin()->second);
        jobs_.erase(jobs_.begin());
        job();
    }
    // Sweeps run no more often than sweepMs_, and each connection checks its own deadline against
    // nowMs.
    if (nowMs >= nextSweepMs_) {
        nextSweepMs_ = nowMs + sweepMs_;
        for (const auto& connection : connections_)
            connection->Expire(nowMs);
    }
}

void Worker::Reap()
{
    if (retired_.empty())
        return;
    const auto isRetired = [this](Connection* c) {
        return std::find(retired_.begin(), retired_.end(), c) != retired_.end();
    };
    // Pointers to retired connections are removed from the deferred list and the timers before
    // those connections are destroyed.
    if (!deferred_.empty())
        std::erase_if(deferred_, isRetired);
    if (!timers_.empty()) {
        for (auto it = timers_.begin(); it != timers_.end();)
            it = isRetired(it->second) ? timers_.erase(it) : std::next(it);
    }
    for (Connection* connection : retired_) {
        const std::size_t slot = connection->Slot;
        // Swap-and-pop: the last connection moves into the freed slot and its Slot is updated.
        // Example: with 5 connections, retiring slot 1 moves slot 4 into it.
        if (slot != connections_.size() - 1) {
            std::swap(connections_[slot], connections_.back());
            connections_[slot]->Slot = slot;
        }
        connections_.pop_back();
    }
    retired_.clear();
}

} // namespace microdepot::transport
