#pragma once
// What the parts of the HTTP transport share: the clock, the connection caps, the options and
// the event loop's view of what it waits on.
#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "resource_server/http/http_transport.h"

namespace microdepot::transport {

inline std::int64_t SteadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

inline std::int64_t SteadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The connection caps, shared by the accepting thread and the request threads.
class ConnectionCount {
public:
    // Takes a place for a connection from `address`; the cap that refuses it otherwise.
    std::optional<TRefusal> TryAdd(const std::string& address, std::size_t maxTotal, std::size_t maxPerAddress);
    void Remove(const std::string& address);
    void Clear();
    std::size_t Total() const;

private:
    mutable std::mutex lock_;
    std::unordered_map<std::string, std::size_t> perAddress_;
    std::size_t total_ = 0;
};

inline constexpr std::size_t kRefusalKinds = 4;

struct SharedState {
    THttpTransportOptions Options;
    THttpHandler Handler;
    TBandwidthLimiter* Limiter = nullptr;
    ConnectionCount Connections;
    std::size_t MaxConnections = 0; // the cap in force, below the descriptor limit
    std::array<std::atomic<std::uint64_t>, kRefusalKinds> Refused {};

    // A fault of the transport itself, told to `OnFault` (standard error when it has none or
    // it fails too). Never throws.
    void Report(std::string_view line) const noexcept;
};

// What the edge-triggered event loop has told about a connection's socket, and what the
// connection has found out by reading and writing.
struct SocketState {
    bool Readable = true; // may hold bytes
    bool Writable = true; // may take bytes
    // The peer has closed its side (or the connection failed). Its close comes as one edge, often
    // with its last bytes: remembered, so that a short read does not pass for an empty socket.
    bool HungUp = false;
    bool Ended = false; // a read found the end of the stream, or the connection failed
    bool WatchingWrite = false; // the loop also reports room in the socket

    void Note(std::uint32_t events);
};

// Something a request thread's event loop waits on.
class Pollable {
public:
    virtual ~Pollable() = default;
    // First pass over a round's events: take in what has arrived, act on nothing yet.
    virtual void Prefetch(std::uint32_t) {}
    virtual void OnEvents(std::uint32_t events) = 0;
};

} // namespace microdepot::transport
