// A list-cache peer flooding the client with tiny frames, through the client and the list fetch
// that writes the list file, as the window runs them: one work-timer pass after another until the
// buffer is empty. Reported: the whole run and its longest pass (the window's longest freeze).
#include "common/salted_text.h"
#include "launcher/configurator/list_cache_client.h"
#include "launcher/configurator/list_fetch.h"
#include "tests/fixtures/file_util.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

namespace {

using namespace launchsmith;

struct QuietSocket final : TCrossSocket {
    bool connected = false, active = false;
    std::int64_t sends = 0;
    void Open(const std::string&, std::uint16_t) override { active = true; }
    void Close() override { active = connected = false; }
    bool Active() const override { return active; }
    bool Connected() const override { return connected; }
    void Send(std::string_view) override { ++sends; }
};

// `frames` copies of `frame`, or as many as stay under the buffer cap when `frames` is 0.
std::string Stream(const std::string& frame, std::size_t frames)
{
    std::string stream;
    while (frames ? stream.size() < frames * frame.size() : stream.size() + frame.size() < kMaxCrossBufferBytes)
        stream += frame;
    return stream;
}

void RunFrames(benchmark::State& state, const std::string& frame, std::size_t frames, bool sync)
{
    const std::string stream = Stream(frame, frames);
    const std::int64_t count = static_cast<std::int64_t>(stream.size() / frame.size());
    const std::filesystem::path dir = fixtures::FreshTempDir("bench_list_cache");
    double longestPassMs = 0;
    std::int64_t passes = 0, writes = 0, handled = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TLauncherConfigRec rec;
        rec.Fun[kFunListCache] = 1;
        rec.sCrossServer1 = "10.0.0.1:8408";
        rec.sCrossServer2 = "10.0.0.2:8408";
        rec.sGameListUrl1 = "http://h/GameList.txt";
        rec.sGateLoginKey = common::EncodeSaltedTextWithSalt("bench key", "abcdefgh");
        TModinfo modinfo;
        TListFetch fetch(dir / "GameList.txt", modinfo, {[&](const std::string&) {}, [&] { ++writes; }});
        QuietSocket socket;
        std::uint32_t now = 100000;
        TListCacheHooks hooks;
        hooks.ShowStatus = [](const std::string&) {};
        hooks.FetchResult = [&](TListKind kind, const THttpRequest& sender, const THttpAnswer& answer) {
            ++handled;
            return fetch.Result(kind, sender, answer);
        };
        TListCacheClient client(
            rec, socket, [&] { return now; }, PcListCacheEdition(), std::move(hooks));
        if (sync)
            client.StartSync(false, false);
        else
            client.StartFetch();
        for (std::uint32_t t = 0; t < kReconnectDelayMs + kConnectWaitMs; t += kWorkIntervalMs) {
            now += kWorkIntervalMs;
            client.Tick();
        }
        socket.connected = true;
        client.OnConnect();
        client.OnRead(stream);
        handled = 0;
        socket.sends = 0;
        state.ResumeTiming();
        // Passes until the client is done with the buffer: the exchange ended, or every frame handled
        // (a failure shown, or a creation request sent).
        while (client.CrossConnected() && handled + socket.sends < count) {
            const auto start = std::chrono::steady_clock::now();
            now += kWorkIntervalMs;
            client.Tick();
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            longestPassMs = std::max(longestPassMs, ms);
            ++passes;
        }
    }
    std::filesystem::remove_all(dir);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(stream.size()));
    state.counters["longest_pass_ms"] = longestPassMs;
    state.counters["passes"] = benchmark::Counter(static_cast<double>(passes), benchmark::Counter::kAvgIterations);
    state.counters["list_writes"] = benchmark::Counter(static_cast<double>(writes), benchmark::Counter::kAvgIterations);
}

void BM_TwoCharacterListFrames4MiB(benchmark::State& state)
{
    RunFrames(state, "#ab!", 0, false);
}

void BM_FourByteListFrames9999(benchmark::State& state)
{
    RunFrames(state, "#abcd!", 9999, false);
}

// Status frames answering a fetch: each one a failure shown, none ends the exchange.
void BM_StatusFramesAnsweringAFetch4MiB(benchmark::State& state)
{
    RunFrames(state, "#200!", 0, false);
}

// 404 frames answering a synchronisation: each one sends the creation request.
void BM_NotFoundFramesAnsweringASync4MiB(benchmark::State& state)
{
    RunFrames(state, "#404!", 0, true);
}

// The list file's write alone (temporary file, flush to disk, rename), for comparison with a pass
// that takes a list.
void BM_ListFileWrite(benchmark::State& state)
{
    const std::filesystem::path dir = fixtures::FreshTempDir("bench_list_write");
    TModinfo modinfo;
    TListFetch fetch(dir / "GameList.txt", modinfo, {});
    double longestMs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        fetch.ServerListResult("x", kHttpBodyArrived);
        longestMs = std::max(
            longestMs, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::filesystem::remove_all(dir);
    state.counters["longest_ms"] = longestMs;
}

} // namespace

BENCHMARK(BM_ListFileWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwoCharacterListFrames4MiB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FourByteListFrames9999)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StatusFramesAnsweringAFetch4MiB)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_NotFoundFramesAnsweringASync4MiB)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();
