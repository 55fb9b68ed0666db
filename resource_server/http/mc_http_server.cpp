#include "resource_server/http/mc_http_server.h"

#include <exception>

#include "resource_server/ip_filter.h"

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
    : FWindowLog(std::move(windowLog)), FOptions(std::move(options))
{
    FLogger = std::make_unique<TLogger>(FOptions.LogClock ? FOptions.LogClock : SystemLogClock());
    FLogger->Initialize(FOptions.LogDir);
    FLogger->Start();

    TMcHandlerDeps deps;
    if (filter)
        deps.IsBlockedIP = [filter](std::string_view peer) { return filter->IsBlockedIP(peer); };
    deps.WriteError = [logger = FLogger.get()](std::string_view line) { logger->WriteError(line); };
    deps.NowMs = FOptions.NowMs;
    FHandler = std::make_unique<TMcRequestHandler>(key, FCounters, FThrottle, std::move(deps));

    THttpTransportOptions transport;
    transport.BindAddress = FOptions.BindAddress;
    transport.Root = std::string(kUrlRoot);
    transport.Threads = FOptions.Threads;
    transport.Limits = FOptions.Limits;
    FTransport = std::make_unique<THttpTransport>(
        std::move(transport),
        [handler = FHandler.get()](const McRequest& request, McResponse& response) {
            handler->Handle(request, response);
        },
        &FLimiter);
}

TMcHttpServer::~TMcHttpServer()
{
    Stop();
    FTransport.reset();
    FLogger->Stop();
}

void TMcHttpServer::Log(const std::string& line) const
{
    if (FWindowLog)
        FWindowLog(line);
}

bool TMcHttpServer::SetStore(TResourceSnapshot store)
{
    std::lock_guard lock(FLock);
    if (FRunning)
        return false;
    FHandler->SetStore(std::move(store));
    return true;
}

bool TMcHttpServer::Open(std::uint16_t port, std::uint16_t count, std::uint16_t maxBandwidthMB)
{
    std::lock_guard lock(FLock);
    if (FRunning)
        return true;
    try {
        FLimiter.SetLimit(static_cast<std::uint64_t>(maxBandwidthMB) * 1'048'576u);
        std::vector<std::uint16_t> ports;
        for (unsigned i = 0; i < count && port + i <= 65535u; ++i)
            ports.push_back(static_cast<std::uint16_t>(port + i));
        FBindings = FTransport->Start(ports);

        Log(std::string(kServiceStarted));
        Log(std::string(kKeyLoaded) + "0");

        std::vector<std::string> lines;
        std::string missing;
        for (const auto& binding : FBindings) {
            if (binding.Bound) {
                lines.push_back(DeployedUrl(binding.BoundPort));
            } else {
                missing += ' ';
                missing += std::to_string(binding.RequestedPort);
            }
        }
        if (!lines.empty()) {
            std::string text(kDeployedAt);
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
        if (lines.size() != count)
            Log(std::string(kDeployFailed) + std::string(kPortsBusy) + missing);

        if (lines.empty()) {
            FTransport->Stop();
            return false;
        }
        FRunning = true;
        return true;
    } catch (const std::exception& e) {
        FTransport->Stop();
        Log(std::string(kStartFailed) + e.what());
    } catch (...) {
        FTransport->Stop();
        Log(std::string(kStartFailed));
    }
    return false;
}

void TMcHttpServer::Stop()
{
    std::lock_guard lock(FLock);
    FRunning = false;
    FTransport->Stop();
}

bool TMcHttpServer::Running() const
{
    std::lock_guard lock(FLock);
    return FRunning;
}

std::vector<TPortBinding> TMcHttpServer::Bindings() const
{
    std::lock_guard lock(FLock);
    return FBindings;
}

} // namespace microdepot
