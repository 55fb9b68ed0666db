/*
 * Runs the resource service without a window. It checks the folder, loads Config.ini and logs its
 * problems, then works out the port range and loads the resource store once. Next it builds the IP
 * filter and the HTTP server and binds the ports. It then blocks in `waitForStop` and finally
 * stops the server and flushes its log. Options given by the caller override Config.ini's Port and
 * Count.
 */
#include "resource_server/app/headless_service.h"

#include "resource_server/game_lib.h"
#include "resource_server/game_lib_loader.h"
#include "resource_server/ip_filter.h"
#include "resource_server/request_token.h"
#include "resource_server/server_config.h"
#include "resource_server/window_texts.h"

#include <algorithm>

namespace fs = std::filesystem;

namespace microdepot {

int RunHeadlessService(const THeadlessOptions& options, const std::function<void(const std::string&)>& log,
                       const std::function<void(TMcHttpServer&)>& waitForStop)
{
    std::error_code ec;
    // The folder check comes first, so nothing below runs for a missing folder and it returns
    // kExitNoFolder.
    if (options.Folder.empty() || !fs::is_directory(options.Folder, ec)) {
        log(texts::Fill(texts::kLogFolderMissing, "%s", options.Folder.string()));
        return kExitNoFolder;
    }
    const fs::path folder = fs::absolute(options.Folder, ec);
    const fs::path configFile = folder / std::string(kConfigFileName);
    RemoveStaleServerSaves(folder);

    TServerConfig config;
    std::vector<std::string> warnings = LoadServerConfig(configFile, config);
    for (const std::string& line : ConfigFileProblems(configFile))
        log(line);
    for (const std::string& line : warnings)
        log(line);
    const std::uint16_t port = options.Port.value_or(config.Port);
    // Count is at least 1, even when Config.ini says 0.
    std::uint16_t count = std::max<std::uint16_t>(1, options.Count.value_or(config.Count));
    // The range is cut so it ends at 65535. Port 65530 with count 10 would end at 65539, so count
    // becomes 6 (65530 to 65535). Port 0 skips this.
    if (port != 0 && unsigned(port) + count - 1 > 65535)
        count = static_cast<std::uint16_t>(65535 - port + 1);

    TLoadReport report;
    report.Log = log;
    const TResourceSnapshot store = LoadGameLib(ReadResourceListFiles(folder, log), config.SearchDir, folder, report);
    // Loaded is called after the store is loaded and before any server exists.
    if (options.Loaded)
        options.Loaded();

    TMcHttpServerOptions serverOptions;
    serverOptions.BindAddress = options.BindAddress;
    serverOptions.Threads = options.Threads;
    serverOptions.LogDir = folder / "Logs";
    TIPAddrFilter filter(folder);
    filter.LoadBlockIPList(log);
    filter.LoadBlockIPAreaList(log);
    TMcHttpServer server(RequestKeyFromPassword(config.WClientPass), log, &filter, serverOptions);
    server.SetStore(store);
    if (!server.Open(port, count, options.MaxBandwidth)) {
        std::string ports = std::to_string(port);
        // The failure line names the whole range; port 7000 with count 4 gives "7000-7003".
        if (count > 1)
            ports.append("-").append(std::to_string(unsigned(port) + count - 1));
        log(texts::Fill(texts::kLogNoPort, "%s", ports));
        return kExitNoPort;
    }
    if (waitForStop)
        waitForStop(server);
    // The server is stopped before its error log is flushed.
    server.Stop();
    server.Logger().Flush();
    // Nothing edits the block lists here: they are not written, so that lines an operator added
    // by hand while serving stay.
    return kExitServed;
}

} // namespace microdepot
