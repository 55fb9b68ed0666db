// Tells how many of the processors this process may use really run at once. On a virtual machine
// whose host backs fewer cores than it shows, every busy processor past that number is taken
// away for milliseconds at a time, and a latency measured with that many busy processors
// measures the host; so does one where other work is running. For each count of busy processors
// (one spinning thread on each) it prints the share of time the threads lost in stalls, then the
// largest count up to which every count lost under the limit:
//
//   processor-backing [--ms N] [--limit PERCENT]
//   1 busy: 0.02% lost
//   ...
//   BACKED 6
#include <pthread.h>
#include <sched.h>

#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include <CLI/CLI.hpp>

#include "common/processors.h"
#include "common/program_options.h"

namespace {

using Clock = std::chrono::steady_clock;

// A gap this long between two clock reads of a spinning thread is a stall, not the loop.
constexpr auto kStall = std::chrono::microseconds(50);

// Spins one thread on each of the first `count` processors for `span`; the share of the
// threads' time lost in stalls.
double LostShare(const std::vector<int>& cpus, std::size_t count, Clock::duration span)
{
    std::vector<Clock::duration> lost(count);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < count; ++i) {
        threads.emplace_back([&, i] {
            cpu_set_t set;
            CPU_ZERO(&set);
            CPU_SET(cpus[i], &set);
            ::pthread_setaffinity_np(::pthread_self(), sizeof set, &set);
            const auto start = Clock::now();
            auto previous = start;
            for (auto now = start; now - start < span; now = Clock::now()) {
                if (now - previous > kStall)
                    lost[i] += now - previous;
                previous = now;
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    Clock::duration total {};
    for (const auto& l : lost)
        total += l;
    return std::chrono::duration<double>(total).count() /
           (std::chrono::duration<double>(span).count() * static_cast<double>(count));
}

} // namespace

int main(int argc, char** argv)
{
    int ms = 400;
    double limitPercent = 1.0;
    CLI::App app("Counts the processors that really run at once");
    app.add_option("--ms", ms, "milliseconds of spinning per count")->check(CLI::Range(50, 10000));
    app.add_option("--limit", limitPercent, "largest share of time lost, in percent, for a count to pass")
        ->check(CLI::Range(0.0, 100.0));
    if (std::optional<int> status = common::ParseOptions(app, argc, argv))
        return *status;

    const std::vector<int> cpus = common::AllowedProcessors();
    if (cpus.empty()) {
        std::fprintf(stderr, "processor-backing: cannot read the processors this process may use\n");
        return 1;
    }
    std::size_t backed = 0;
    bool passing = true;
    for (std::size_t count = 1; count <= cpus.size(); ++count) {
        const double lost = LostShare(cpus, count, std::chrono::milliseconds(ms));
        std::printf("%zu busy: %.2f%% lost\n", count, lost * 100);
        std::fflush(stdout);
        passing = passing && lost * 100 <= limitPercent;
        if (passing)
            backed = count;
    }
    std::printf("BACKED %zu\n", backed);
    return 0;
}
