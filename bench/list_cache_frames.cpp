// The list-cache client cutting a buffer just under its cap into frames: status frames, and
// two-character list frames that each need deciphering. Once quadratic (seconds per buffer).
#include "common/salted_text.h"
#include "launcher/configurator/list_cache_client.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace launchsmith;

struct QuietSocket final : TCrossSocket {
    bool connected = false, active = false;
    void Open(const std::string&, std::uint16_t) override { active = true; }
    void Close() override { active = connected = false; }
    bool Active() const override { return active; }
    bool Connected() const override { return connected; }
    void Send(std::string_view) override {}
};

void RunFrames(benchmark::State& state, const std::string& frame)
{
    std::string stream;
    while (stream.size() + frame.size() < kMaxCrossBufferBytes)
        stream += frame;
    std::int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TLauncherConfigRec rec;
        rec.Fun[kFunListCache] = 1;
        rec.sCrossServer1 = "10.0.0.1:8408";
        rec.sGameListUrl1 = "http://h/GameList.txt";
        rec.sGateLoginKey = common::EncodeSaltedTextWithSalt("bench key", "abcdefgh");
        QuietSocket socket;
        std::uint32_t now = 100000;
        TListCacheHooks hooks;
        hooks.FetchResult = [&](TListKind, TServerList&, const std::string&, std::int32_t) {
            ++frames;
            return false;
        };
        TListCacheClient client(
            rec, socket, [&] { return now; }, PcListCacheEdition(), std::move(hooks));
        client.StartFetch();
        for (std::uint32_t t = 0; t < kReconnectDelayMs + kConnectWaitMs; t += kWorkIntervalMs) {
            now += kWorkIntervalMs;
            client.Tick();
        }
        socket.connected = true;
        client.OnConnect();
        client.OnRead(stream);
        state.ResumeTiming();
        now += kWorkIntervalMs;
        client.Tick(); // the work timer's pass over the whole buffer
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(stream.size()));
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}

void BM_StatusFrames4MiB(benchmark::State& state)
{
    RunFrames(state, "#200!");
}

void BM_TwoCharacterListFrames4MiB(benchmark::State& state)
{
    RunFrames(state, "#ab!");
}

} // namespace

BENCHMARK(BM_StatusFrames4MiB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwoCharacterListFrames4MiB)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
