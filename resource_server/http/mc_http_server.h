#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "resource_server/http/bandwidth_limiter.h"
#include "resource_server/http/http_counters.h"
#include "resource_server/http/http_transport.h"
#include "resource_server/http/index_throttle.h"
#include "resource_server/http/peer_table.h"
#include "resource_server/http/request_handler.h"
#include "resource_server/logger.h"
#include "resource_server/request_token.h"
#include "resource_server/resource_store.h"
#include "resource_server/window_texts.h"

namespace microdepot {

class TIPAddrFilter;

// Window log lines of the service (texts live with the program's other texts).
using texts::kDeployedAt;
using texts::kDeployFailed;
using texts::kKeyLoaded;
using texts::kPortsBusy;
using texts::kServiceStarted;
using texts::kStartFailed;

struct TMcHttpServerOptions {
    std::string BindAddress = "0.0.0.0"; // any host
    int Threads = 0; // request threads; 0: the transport's default
    THttpLimits Limits;
    std::filesystem::path LogDir = "Logs";
    // Clock of the index-table throttle and of the online list; empty: steady clock.
    std::function<std::int64_t()> NowMs;
    std::shared_ptr<TLogClock> LogClock; // empty: the system's
};

// The micro-client HTTP service: the request handler on the HTTP transport, with the error
// logger, the index-table throttle, the bandwidth limit and the traffic counters.
class TMcHttpServer {
public:
    using TWindowLog = std::function<void(const std::string&)>;

    // `key`: the request key (MD5 digest of the micro-client password). `filter` may be null.
    TMcHttpServer(const TRequestKey& key, TWindowLog windowLog, const TIPAddrFilter* filter,
                  TMcHttpServerOptions options = {});
    ~TMcHttpServer(); // Destroy: stops the service, then ends the logger
    TMcHttpServer(const TMcHttpServer&) = delete;
    TMcHttpServer& operator=(const TMcHttpServer&) = delete;

    // The store the service answers from; only while the service is stopped (false otherwise).
    bool SetStore(TResourceSnapshot store);

    // Serves ports port .. port + count - 1 with the bandwidth limit in MB/s (0: none). Logs
    // what was deployed; true (running) when at least one port was bound. The start is logged only
    // then: with no port bound only the busy ports are named.
    bool Open(std::uint16_t port, std::uint16_t count, std::uint16_t maxBandwidthMB);
    // Stops taking requests: listeners and connections are closed.
    void Stop();
    bool Running() const;

    THttpCounters& Counters() { return counters_; }
    TLogger& Logger() { return *logger_; }
    const TMcRequestHandler& Handler() const { return *handler_; }
    // The ports of the last Open (bound or not).
    std::vector<TPortBinding> Bindings() const;
    // The peers whose last request came within the online window, most recent first.
    std::vector<std::string> OnlinePeers() const;
    const THttpTransport& Transport() const { return *transport_; }

    // A peer counts as online this long after its last request.
    static constexpr std::int64_t kOnlineWindowMs = 5 * 60 * 1000;

private:
    void Log(const std::string& line) const;

    TWindowLog windowLog_;
    TMcHttpServerOptions options_;
    std::unique_ptr<TLogger> logger_;
    THttpCounters counters_;
    TIndexThrottle throttle_;
    TBandwidthLimiter limiter_;
    TPeerTable peers_;
    std::unique_ptr<TMcRequestHandler> handler_;
    std::unique_ptr<THttpTransport> transport_;
    mutable std::mutex lock_; // Open, Stop, SetStore
    bool running_ = false;
    std::vector<TPortBinding> bindings_;
};

} // namespace microdepot
