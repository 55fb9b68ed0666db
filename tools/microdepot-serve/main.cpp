// Serves a resource folder headless: reads the four list files and the address block lists of
// the folder, loads the store (the folder is the game client root) and runs the micro-client
// HTTP service until SIGINT or SIGTERM. The micro-client password is the folder's Config.ini
// "WClientPass" (the default one when the file has none), never a command-line argument, which
// any user could read from the process list.
//
//   microdepot-serve --folder DIR [--port 8800] [--count 1] [--threads 0 (two per core)]
//                    [--max-bandwidth MB] [--bind ADDRESS] [--quiet]
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "common/resource_lists.h"
#include "resource_server/game_lib.h"
#include "resource_server/http/mc_http_server.h"
#include "resource_server/ip_filter.h"
#include "resource_server/request_token.h"
#include "resource_server/server_config.h"
#include "resource_server/server_constants.h"

namespace fs = std::filesystem;
using namespace microdepot;

int main(int argc, char** argv)
{
    fs::path folder;
    unsigned port = kDefaultPort, count = 1, bandwidth = 0;
    int threads = 0; // the transport's default
    std::string bind = "0.0.0.0";
    bool quiet = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << "missing value of " << arg << "\n";
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--folder")
            folder = value();
        else if (arg == "--port")
            port = static_cast<unsigned>(std::stoul(value()));
        else if (arg == "--count")
            count = static_cast<unsigned>(std::stoul(value()));
        else if (arg == "--threads")
            threads = std::stoi(value());
        else if (arg == "--max-bandwidth")
            bandwidth = static_cast<unsigned>(std::stoul(value()));
        else if (arg == "--bind")
            bind = value();
        else if (arg == "--quiet")
            quiet = true;
        else {
            std::cerr << "unknown argument " << arg << "\n";
            return 2;
        }
    }
    if (folder.empty() || port == 0 || port > 65535 || count == 0 || port + count - 1 > 65535 || bandwidth > 65535) {
        std::cerr << "usage: microdepot-serve --folder DIR [--port N] [--count N] [--threads N] "
                     "[--max-bandwidth MB] [--bind ADDRESS] [--quiet]\n";
        return 2;
    }
    folder = fs::absolute(folder);

    // Signals are taken by sigwait below, on this thread only.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    auto log = [quiet](const std::string& line) {
        if (!quiet)
            std::cout << line << std::endl;
    };
    TServerConfig config;
    for (const std::string& warning : LoadServerConfig(folder / "Config.ini", config))
        log(warning);

    common::ResourceLists lists(folder);
    std::string error;
    if (!lists.LoadAll(&error)) {
        std::cerr << "cannot read the lists: " << error << "\n";
        return 1;
    }
    TLoadReport report;
    report.Log = log;
    report.Label = [](const std::string&) {};
    report.Cancelled = [] { return false; };
    const TResourceSnapshot store = LoadGameLib(ToResourceLists(lists), folder.string(), folder, report);

    TMcHttpServerOptions options;
    options.BindAddress = bind;
    options.Threads = threads;
    options.LogDir = folder / "Logs";
    // The address filter of the folder, as the program has it (created empty when missing).
    TIPAddrFilter filter(folder);
    filter.LoadBlockIPList();
    filter.LoadBlockIPAreaList();
    TMcHttpServer server(RequestKeyFromPassword(config.WClientPass), log, &filter, options);
    server.SetStore(store);
    if (!server.Open(static_cast<std::uint16_t>(port), static_cast<std::uint16_t>(count),
                     static_cast<std::uint16_t>(bandwidth))) {
        std::cerr << "no port could be bound\n";
        return 1;
    }
    int signal = 0;
    sigwait(&signals, &signal);
    server.Stop();
    if (!quiet) {
        std::cout << "requests " << server.Counters().Requests.Read() << ", errors " << server.Counters().Errors.Read()
                  << ", bytes " << server.Counters().BytesTotal.Read() << std::endl;
    }
    return 0;
}
