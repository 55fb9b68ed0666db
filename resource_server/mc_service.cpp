/*
 * Adapts TMcHttpServer to the IMcService interface the window drives. Each call is forwarded to
 * the server, and the counter getters read or take the server's counters. The request key comes
 * from the config's client password, the server's lines go to the window log, and the filter
 * pointer is passed on as it is.
 */
#include "resource_server/mc_service.h"

#include "resource_server/http/mc_http_server.h"
#include "resource_server/request_token.h"

namespace microdepot {
namespace {

class TMcService : public IMcService {
public:
    TMcService(const TServerConfig& config, TMainLog& log, const TIPAddrFilter* filter,
               const std::filesystem::path& logDir)
        : server_(
              RequestKeyFromPassword(config.WClientPass), [&log](const std::string& line) { log.AddMainLog(line); },
              filter, Options(logDir))
    {}
    bool Running() const override { return server_.Running(); }
    bool SetStore(TResourceSnapshot store) override { return server_.SetStore(std::move(store)); }
    bool Open(uint16_t port, uint16_t count, uint16_t maxBandwidthMB) override
    {
        return server_.Open(port, count, maxBandwidthMB);
    }
    void Stop() override { server_.Stop(); }
    int64_t Requests() const override { return server_.Counters().Requests.Read(); }
    int64_t Errors() const override { return server_.Counters().Errors.Read(); }
    int64_t BytesTotal() const override { return server_.Counters().BytesTotal.Read(); }
    int64_t TakeBytesSecond() override { return server_.Counters().BytesSecond.Take(); }
    // Each call replaces the server's single Changed hook.
    void WatchCounters(std::function<void()> changed) override { server_.Counters().Changed = std::move(changed); }
    std::vector<std::string> OnlinePeers() const override { return server_.OnlinePeers(); }

private:
    // Only LogDir is set; every other option keeps its default.
    static TMcHttpServerOptions Options(const std::filesystem::path& logDir)
    {
        TMcHttpServerOptions options;
        options.LogDir = logDir;
        return options;
    }

    // mutable lets the const overrides, such as Running, the counter getters and OnlinePeers, call
    // the server's members.
    mutable TMcHttpServer server_;
};

} // namespace

std::unique_ptr<IMcService> MakeMcService(const TServerConfig& config, TMainLog& log, const TIPAddrFilter* filter,
                                          const std::filesystem::path& logDir)
{
    return std::make_unique<TMcService>(config, log, filter, logDir);
}

} // namespace microdepot
