#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "resource_server/http/http_message.h"

namespace microdepot {

class TBandwidthLimiter;

// Limits that protect the service from slow or oversized requests.
struct THttpLimits {
    std::size_t MaxHeaderBytes = 8 * 1024; // request line and header fields together
    std::size_t MaxRequestTargetBytes = 4 * 1024; // the URL of the request line
    std::size_t MaxBodyBytes = 16 * 1024; // a POST carries only a path
    // Time a connection may take to deliver one whole request, counted from the moment the
    // server waits for it (so it also bounds an idle keep-alive connection).
    std::chrono::milliseconds ReadTimeout {20'000};
    // Time one write of an answer (or one slice of it under a bandwidth limit) may take.
    std::chrono::milliseconds WriteTimeout {30'000};
    // Size of the slices a limited answer is sent in.
    std::size_t WriteSliceBytes = 64 * 1024;
};

struct THttpTransportOptions {
    std::string BindAddress = "0.0.0.0"; // any host
    std::string Root = "wclientdat"; // URL root handed to the handler
    int Threads = 32;
    // Times a request thread with nothing to do yields and looks again before it sleeps.
    int IdleSpins = 8;
    THttpLimits Limits;
};

struct TPortBinding {
    std::uint16_t RequestedPort = 0;
    std::uint16_t BoundPort = 0; // the port really bound (differs only when 0 was asked)
    bool Bound = false;
    std::string Error; // why binding failed
};

using THttpHandler = std::function<void(const McRequest&, McResponse&)>;

// HTTP/1.1 server on Boost.Beast: listens on a set of ports, parses requests under strict limits
// and hands those under the URL root to the handler on one of its request threads. Each thread
// runs its own event loop; a connection stays on one thread for its whole life.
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

private:
    struct Impl;
    std::unique_ptr<Impl> FImpl;
};

} // namespace microdepot
