// Serves a client folder without a window: reads its Config.ini, the four resource lists and the
// address block lists, loads the store (the folder is the game client root) and runs the
// micro-client HTTP service until SIGINT or SIGTERM. The micro-client password is the folder's
// Config.ini "WClientPass" (the default one when the file has none), never a command-line
// argument, which any user could read from the process list.
#include "common/program_options.h"
#include "resource_server/app/headless_service.h"
#include "resource_server/server_constants.h"

#include <CLI/CLI.hpp>

#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <pthread.h>
#include <string>
#include <thread>

using namespace microdepot;

namespace {

// SIGINT and SIGTERM, taken by one thread from the first moment. While the program reads its lists
// and loads the store it has written nothing, so a stop ends it at once, however long the load
// would still take; from then on the stop is orderly (service stopped, error log flushed, block
// lists saved) and happens on the main thread.
class TStopSignals {
public:
    explicit TStopSignals(bool quiet) : quiet_(quiet)
    {
        sigemptyset(&signals_);
        sigaddset(&signals_, SIGINT);
        sigaddset(&signals_, SIGTERM);
        // Blocked before any thread exists, so that every thread inherits the mask and only the
        // watcher takes them.
        pthread_sigmask(SIG_BLOCK, &signals_, nullptr);
        std::thread([this] { Watch(); }).detach();
    }

    // The store is loaded: from now on a stop waits for the main thread, which serves.
    void Loaded()
    {
        std::lock_guard lock(mutex_);
        phase_ = Phase::Serving;
    }
    // Waits for a stop signal (one that came since Loaded counts).
    void WaitWhileServing()
    {
        std::unique_lock lock(mutex_);
        stopped_.wait(lock, [this] { return stop_; });
    }
    // The program is ending by itself (or has stopped serving): a late signal changes nothing,
    // and the exit status stays the one it has.
    void Ending()
    {
        std::lock_guard lock(mutex_);
        phase_ = Phase::Ending;
    }

private:
    void Watch()
    {
        for (;;) {
            int signal = 0;
            if (sigwait(&signals_, &signal) != 0)
                continue;
            std::lock_guard lock(mutex_);
            if (phase_ == Phase::Starting) {
                if (!quiet_)
                    std::cout << "microdepot-serve: stopped while starting" << std::endl;
                std::_Exit(kExitServed);
            }
            if (phase_ == Phase::Serving) {
                stop_ = true;
                stopped_.notify_all();
            }
        }
    }

    bool quiet_;
    sigset_t signals_ {};
    std::mutex mutex_;
    std::condition_variable stopped_;
    enum class Phase { Starting, Serving, Ending } phase_ = Phase::Starting;
    bool stop_ = false;
};

} // namespace

int main(int argc, char** argv)
{
    CLI::App app {"MicroDepot's micro-client service without a window, on one client folder.\n"
                  "Exit status: 0 stopped by SIGINT/SIGTERM, 2 bad options, 3 folder missing, 4 no port bound.",
                  "microdepot-serve"};
    THeadlessOptions options;
    std::string folder;
    int port = 0, count = 0;
    bool quiet = false;
    app.add_option("--folder", folder, "client folder (Config.ini, resource lists, block lists, Logs)")->required();
    CLI::Option* portOption =
        app.add_option("--port", port, "first TCP port (default: Config.ini's Port)")->check(CLI::Range(1, 65535));
    CLI::Option* countOption =
        app.add_option("--count", count, "number of consecutive ports (default: Config.ini's Count)")
            ->check(CLI::Range(1, 65535));
    app.add_option("--threads", options.Threads, "request threads (0: one per usable processor)")
        ->check(CLI::Range(0, 1024))
        ->capture_default_str();
    app.add_option("--max-bandwidth", options.MaxBandwidth, "limit of all answers in MB/s (0: none)")
        ->check(CLI::Range(0, 65535))
        ->capture_default_str();
    app.add_option("--bind", options.BindAddress, "address to listen on")->capture_default_str();
    app.add_flag("--quiet", quiet, "print nothing but errors");
    if (std::optional<int> status = common::ParseOptions(app, argc, argv))
        return *status;
    options.Folder = folder;
    if (*portOption)
        options.Port = static_cast<std::uint16_t>(port);
    if (*countOption)
        options.Count = static_cast<std::uint16_t>(count);

    // Never destroyed: the watcher may still look at it while the program ends.
    static TStopSignals* const stopSignals = new TStopSignals(quiet);
    options.Loaded = [] { stopSignals->Loaded(); };

    auto log = [quiet](const std::string& line) {
        if (!quiet)
            std::cout << line << std::endl;
    };
    const int status = RunHeadlessService(options, log, [&](TMcHttpServer& server) {
        stopSignals->WaitWhileServing();
        if (!quiet) {
            std::cout << "requests " << server.Counters().Requests.Read() << ", errors "
                      << server.Counters().Errors.Read() << ", bytes " << server.Counters().BytesTotal.Read()
                      << std::endl;
        }
    });
    stopSignals->Ending();
    if (status != kExitServed && quiet) {
        // The reason was logged to the quiet log; say it where an operator looks.
        std::cerr << (status == kExitNoFolder ? "microdepot-serve: folder missing: " + folder
                                              : std::string("microdepot-serve: no port could be bound"))
                  << "\n";
    }
    return status;
}
