#pragma once
// MicroDepot's service without a window: the settings, lists and block lists of one client folder,
// the resource store loaded once, and the HTTP service until told to stop.
#include "resource_server/http/mc_http_server.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace microdepot {

struct THeadlessOptions {
    std::filesystem::path Folder; // the client folder: Config.ini, the lists, the block lists, Logs
    std::optional<std::uint16_t> Port; // first port (0: any free one); none: Config.ini's Port
    std::optional<std::uint16_t> Count; // none: Config.ini's Count
    std::uint16_t MaxBandwidth = 0; // megabytes per second; 0: no limit
    int Threads = 0; // request threads; 0: the transport's default (one per usable processor)
    std::string BindAddress = "0.0.0.0";
    // Called once the store is loaded, before the service is made: from here on a stop is to be
    // orderly (until then nothing has been written).
    std::function<void()> Loaded;
};

enum THeadlessExit : int {
    kExitServed = 0, // served until told to stop
    kExitNoFolder = 3, // the folder is missing or no folder
    kExitNoPort = 4, // no port could be bound
};

// Loads, serves, and calls `waitForStop` once serving (it returns when the service is to end:
// a signal, or a test that is done). Then stops the service and flushes the error log; the block
// lists are read, never written. Log lines go to `log`. Never creates anything in a folder that is missing.
int RunHeadlessService(const THeadlessOptions& options, const std::function<void(const std::string&)>& log,
                       const std::function<void(TMcHttpServer&)>& waitForStop);

} // namespace microdepot
