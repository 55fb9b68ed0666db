#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <sys/epoll.h>

#include "resource_server/http/transport_shared.h"

namespace microdepot::transport {

class Connection;

// One request thread: an epoll loop over its connections. Readiness is edge-triggered and each
// connection remembers whether its socket may hold more bytes, so that a kept connection costs
// one read per request and no read that finds nothing. A coarse sweep closes the connections
// whose deadline has passed; bandwidth waits are timers of the loop.
class Worker final : public Pollable {
public:
    Worker(SharedState& shared, std::chrono::milliseconds sweepInterval);
    ~Worker() override;
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    SharedState& Shared;

    bool Watch(int fd, Pollable* target, std::uint32_t events) { return Control(EPOLL_CTL_ADD, fd, target, events); }
    // Changes what an already watched descriptor is watched for.
    bool Rewatch(int fd, Pollable* target, std::uint32_t events) { return Control(EPOLL_CTL_MOD, fd, target, events); }
    void Unwatch(int fd);

    // From any thread: a new connection for this loop (closed at once once the loop has ended).
    void Hand(int fd, std::string peer, std::string addressKey);
    void RequestStop();
    // False once the loop has been given up.
    bool Alive() const { return alive_.load(std::memory_order_acquire); }

    // Runs the loop until RequestStop. An exception from it leaves the loop's connections in an
    // unknown state: DropConnections then closes them.
    void Run();
    void DropConnections();
    // The loop has been given up: connections handed from now on are closed at once.
    void GiveUp();

    // This thread only.
    void Adopt(int fd, std::string peer, std::string addressKey);
    void Retire(Connection* connection) { retired_.push_back(connection); }
    void Defer(Connection* connection) { deferred_.push_back(connection); }
    void AddTimer(std::int64_t atNs, Connection* connection) { timers_.emplace(atNs, connection); }
    // Runs `job` once `atMs` has passed (steady milliseconds).
    void After(std::int64_t atMs, std::function<void()> job) { jobs_.emplace(atMs, std::move(job)); }

private:
    bool Control(int operation, int fd, Pollable* target, std::uint32_t events);
    void OnEvents(std::uint32_t) override; // the wake-up descriptor
    void Wake();
    void AdoptHanded();
    void RunTimers();
    void Reap();

    int epoll_ = -1;
    int wake_ = -1;
    std::atomic<bool> stop_ {false};
    std::atomic<bool> alive_ {true};
    struct Handed {
        int Fd;
        std::string Peer;
        std::string AddressKey;
    };
    std::mutex handLock_;
    std::vector<Handed> handed_;
    std::vector<std::unique_ptr<Connection>> connections_;
    std::vector<Connection*> retired_;
    std::vector<Connection*> deferred_;
    std::multimap<std::int64_t, Connection*> timers_; // steady nanoseconds
    std::multimap<std::int64_t, std::function<void()>> jobs_; // steady milliseconds
    std::int64_t sweepMs_;
    std::int64_t nextSweepMs_ = 0;
};

} // namespace microdepot::transport
