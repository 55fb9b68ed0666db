#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "resource_server/http/http_message.h"

namespace microdepot {

class TBandwidthLimiter;
class TPeerTable;

// Limits that protect the service from slow, oversized or too many requests. Every byte of a
// request counts against the header or the body limit, so a connection never holds more than
// their sum of a request's bytes.
struct THttpLimits {
    std::size_t MaxHeaderBytes = 8 * 1024; // request line and header fields together
    std::size_t MaxRequestTargetBytes = 4 * 1024; // the URL of the request line
    // Everything after the header: the body and, when it comes in chunks, its chunk-size lines
    // with their extensions and the trailer. A POST carries only a path.
    std::size_t MaxBodyBytes = 16 * 1024;
    // Time a new connection may take to send the first bytes of its first request; a peer that
    // only opens connections is not given the whole read timeout.
    std::chrono::milliseconds FirstRequestTimeout {5'000};
    // Time a connection may take to deliver one whole request, counted from the moment the
    // server waits for it (so it also bounds an idle keep-alive connection).
    std::chrono::milliseconds ReadTimeout {20'000};
    // Time one write of an answer may wait for the peer to take bytes.
    std::chrono::milliseconds WriteTimeout {30'000};
    // Longest wait for the bandwidth limit before one slice of an answer; a connection that
    // would wait longer is closed.
    std::chrono::milliseconds BandwidthWaitTimeout {30'000};
    // Size of the slices a limited answer is sent in.
    std::size_t WriteSliceBytes = 64 * 1024;
    // Open connections, in all and from one peer address. Connections over a cap are closed
    // as soon as they are accepted. The total is also kept below the process's descriptor limit.
    std::size_t MaxConnections = 10'000;
    std::size_t MaxConnectionsPerAddress = 512;
};

// Why a connection was refused: closed at once at accept, or (a blocked peer) its request
// answered with the fixed refusal and the connection closed.
enum class TRefusal {
    Blocked, // the peer address is on a block list when it sends a request
    TotalCap, // MaxConnections (or the descriptor limit) reached
    AddressCap, // MaxConnectionsPerAddress reached
    NoDescriptors, // the process ran out of descriptors; the spare one took the connection to close it
};

struct THttpTransportOptions {
    std::string BindAddress = "0.0.0.0"; // any host
    // Request threads, each with its own event loop; 0: one per processor the process may run
    // on (measured fastest: more threads than processors only add switches between them). A
    // process confined to some of the machine's processors with one thread for each keeps every
    // thread on its own processor.
    int Threads = 0;
    THttpLimits Limits;
    // Asked for each request (dotted IPv4 or IPv6 text of the peer). A blocked peer's request is
    // answered 403 with `BlockedAnswer` as its body, without the handler, and the connection
    // closes. A check that throws counts as blocked.
    std::function<bool(std::string_view peer)> IsBlocked;
    std::string BlockedAnswer;
    // Each peer's last request is recorded here when set, with the time of `PeerClockMs`
    // (empty: the steady clock in milliseconds).
    TPeerTable* Peers = nullptr;
    std::function<std::int64_t()> PeerClockMs;
    // Told about connections refused at accept (the caps, the descriptors), at most once per
    // kind every `RefusalReportInterval` with the number refused since the last report. Called
    // on a request thread. Blocked peers are refused quietly: only counted.
    std::function<void(TRefusal kind, std::uint64_t count)> OnRefused;
    std::chrono::milliseconds RefusalReportInterval {60'000};
    // Told about the transport's own faults (a callback that threw, a request thread that
    // failed or was stopped); empty: standard error. Called on any thread.
    std::function<void(std::string_view line)> OnFault;
};

struct TPortBinding {
    std::uint16_t RequestedPort = 0;
    std::uint16_t BoundPort = 0; // the port really bound (differs only when 0 was asked)
    bool Bound = false;
    std::string Error; // why binding failed
};

// Answers one request. It must not throw (it answers its own failures): the transport ends the
// process rather than guess an answer.
using THttpHandler = std::function<void(const McRequest&, McResponse&)>;

// HTTP/1.1 server on Boost.Beast's parser: listens on a set of ports, parses requests under
// strict limits and hands each one to the handler on one of its request threads. Each thread
// runs its own event loop; a connection stays on one thread for its whole life. A thread that
// fails again and again is stopped and reported; its connections are closed.
class THttpTransport {
public:
    THttpTransport(THttpTransportOptions options, THttpHandler handler, TBandwidthLimiter* limiter = nullptr);
    ~THttpTransport();
    THttpTransport(const THttpTransport&) = delete;
    THttpTransport& operator=(const THttpTransport&) = delete;

    // Binds the ports and starts the request threads (also when no port could be bound).
    std::vector<TPortBinding> Start(const std::vector<std::uint16_t>& ports);
    // Closes the listeners and every connection and ends the request threads. Idempotent.
    void Stop();
    bool Started() const;
    // Connections open now.
    std::size_t OpenConnections() const;
    // Connections refused at accept since construction, of one kind.
    std::uint64_t Refused(TRefusal kind) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace microdepot
