/*
 * Wires the micro-client service together. The constructor starts the error logger and builds the
 * request handler on the shared counters and throttle. It then gives the transport a callback into
 * that handler and the bandwidth limiter. Open turns a port range into listeners and reports the
 * result to the window log, and Stop closes them; Open, Stop and SetStore all take lock_.
 * Transport faults, refusal counts and logger trouble reach the window log through Log.
 */
#include "resource_server/http/mc_http_server.h"

#include <chrono>
#include <exception>
#include <iostream>

#include "resource_server/ip_filter.h"
#include "resource_server/window_texts.h"

namespace microdepot {
namespace {

std::string DeployedUrl(std::uint16_t port)
{
    // The prefix as the platform server would register it, with "+" read as 127.0.0.1.
    return "http://127.0.0.1:" + std::to_string(port) + "/" + std::string(kUrlRoot) + "/";
}

} // namespace

TMcHttpServer::TMcHttpServer(const TRequestKey& key, TWindowLog windowLog, const TIPAddrFilter* filter,
                             TMcHttpServerOptions options)
    : windowLog_(std::move(windowLog)), options_(std::move(options))
{
    // The logger is built first because the handler's WriteError captures its raw pointer.
    logger_ = std::make_unique<TLogger>(options_.LogClock ? options_.LogClock : SystemLogClock());
    // A full disk must not stop the service, but the operator must learn that errors go unrecorded:
    // in the window's log, and on standard error where no window is seen.
    logger_->SetTroubleReport([this](const std::string& line) {
        Log(line);
        std::cerr << line << std::endl;
    });
    logger_->Initialize(options_.LogDir);
    logger_->Start();

    TMcHandlerDeps deps;
    deps.WriteError = [logger = logger_.get()](std::string_view line) { logger->WriteError(line); };
    deps.NowMs = options_.NowMs;
    handler_ = std::make_unique<TMcRequestHandler>(key, counters_, throttle_, std::move(deps));

    THttpTransportOptions transport;
    transport.BindAddress = options_.BindAddress;
    transport.Threads = options_.Threads;
    transport.Limits = options_.Limits;
    if (filter)
        transport.IsBlocked = [filter](std::string_view peer) { return filter->IsBlockedIP(peer); };
    transport.BlockedAnswer = std::string(texts::kAccessDenied);
    transport.Peers = &peers_;
    transport.PeerClockMs = options_.NowMs;
    transport.OnFault = [this](std::string_view line) {
        Log(std::string(line));
        std::cerr << line << std::endl;
    };
    // Blocked peers are refused quietly, as the handler refuses them; the caps are reported.
    transport.OnRefused = [this](TRefusal kind, std::uint64_t count) {
        std::string_view pattern;
        switch (kind) {
        // Blocked refusals return before any text is filled, so they never reach the window log.
        case TRefusal::Blocked: return;
        case TRefusal::TotalCap: pattern = texts::kLogConnectionCapTotal; break;
        case TRefusal::AddressCap: pattern = texts::kLogConnectionCapAddress; break;
        case TRefusal::NoDescriptors: pattern = texts::kLogNoDescriptors; break;
        }
        Log(texts::Fill(pattern, "%d", std::to_string(count)));
    };
    transport_ = std::make_unique<THttpTransport>(
        std::move(transport),
        [handler = handler_.get()](const McRequest& request, McResponse& response) {
            handler->Handle(request, response);
        },
        &limiter_);
}

TMcHttpServer::~TMcHttpServer()
{
    // The transport, whose handler callback writes errors through the logger, is destroyed before
    // the logger is stopped.
    Stop();
    transport_.reset();
    logger_->Stop();
}

void TMcHttpServer::Log(const std::string& line) const
{
    if (windowLog_)
        windowLog_(line);
}

bool TMcHttpServer::SetStore(TResourceSnapshot store)
{
    std::lock_guard lock(lock_);
    // The handler reads its store without taking lock_, so the store is replaced only while the
    // service is stopped.
    if (running_)
        return false;
    handler_->SetStore(std::move(store));
    return true;
}

bool TMcHttpServer::Open(std::uint16_t port, std::uint16_t count, std::uint16_t maxBandwidthMB)
{
    std::lock_guard lock(lock_);
    // A second Open while running does nothing and reports success; the ports and the bandwidth
    // limit stay as they were.
    if (running_)
        return true;
    try {
        // Converts MB/s to bytes per second: 2 gives 2,097,152, and 0 stays 0.
        limiter_.SetLimit(static_cast<std::uint64_t>(maxBandwidthMB) * 1'048'576u);
        std::vector<std::uint16_t> ports;
        // The range is cut at 65535. Port 65534 with count 4 asks for 65534 and 65535 only, and
        // the other two are named as missing further down.
        for (unsigned i = 0; i < count && port + i <= 65535u; ++i)
            ports.push_back(static_cast<std::uint16_t>(port + i));
        bindings_ = transport_->Start(ports);

        std::vector<std::string> lines;
        std::string missing;
        for (const auto& binding : bindings_) {
            if (binding.Bound) {
                lines.push_back(DeployedUrl(binding.BoundPort));
            } else {
                missing += ' ';
                missing += std::to_string(binding.RequestedPort);
            }
        }
        if (!lines.empty()) {
            // The service has started only once it holds a port: without one it says so alone.
            Log(std::string(kServiceStarted));
            Log(std::string(kKeyLoaded) + "0");
            std::string text(kDeployedAt);
            // With two or more ports, each URL goes on its own line after the text; a single URL
            // follows the text directly.
            if (lines.size() >= 2) {
                for (const auto& line : lines)
                    text += "\r\n" + line;
            } else {
                text += lines.front();
            }
            Log(text);
        }
        // Port numbers past 65535 cannot be served; they are named with the missing ones.
        for (unsigned i = 0; i < count; ++i) {
            if (port + i > 65535u) {
                missing += ' ';
                missing += std::to_string(port + i);
            }
        }
        // Compared with count rather than the number of ports asked for, so ports cut off past
        // 65535 also produce the failure line. For example, it is logged when 2 of 4 requested
        // ports are bound.
        if (lines.size() != count)
            Log(std::string(kDeployFailed) + std::string(kPortsBusy) + missing);

        // With no port bound, the transport is stopped and running_ stays false.
        if (lines.empty()) {
            transport_->Stop();
            return false;
        }
        running_ = true;
        return true;
    } catch (const std::exception& e) {
        // Any exception from the limiter or the transport start stops whatever the transport had
        // already started.
        transport_->Stop();
        Log(std::string(kStartFailed) + e.what());
    } catch (...) {
        transport_->Stop();
        Log(std::string(kStartFailed));
    }
    return false;
}

void TMcHttpServer::Stop()
{
    std::lock_guard lock(lock_);
    running_ = false;
    transport_->Stop();
}

bool TMcHttpServer::Running() const
{
    std::lock_guard lock(lock_);
    return running_;
}

std::vector<std::string> TMcHttpServer::OnlinePeers() const
{
    // The peer table is filled with PeerClockMs, which is options_.NowMs, so the same clock must
    // be read here; without it, the steady clock is used.
    const std::int64_t now =
        options_.NowMs
            ? options_.NowMs()
            : std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
                  .count();
    // For example, at now = 1,000,000 this lists the peers seen at or after 700,000.
    return peers_.SeenSince(now - kOnlineWindowMs);
}

std::vector<TPortBinding> TMcHttpServer::Bindings() const
{
    std::lock_guard lock(lock_);
    return bindings_;
}

} // namespace microdepot
