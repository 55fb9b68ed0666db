// Throughput of the MARS CFB-8 stream (one block encryption per byte) and of the 6-bit text codec.
#include "common/block_ciphers.h"
#include "common/text6bit.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Deterministic bytes: byte i is (i * 131 + 7) & 0xFF, so i = 0 gives 7 and i = 1 gives 138.
// Because 131 is odd, every run of 256 consecutive bytes holds each byte value once.
std::string Payload(std::size_t n)
{
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>((i * 131 + 7) & 0xFF);
    return s;
}

void BM_MarsCfb8Stream(benchmark::State& state)
{
    const std::string data = Payload(static_cast<std::size_t>(state.range(0)));
    std::string out(data.size(), '\0');
    // The stream and its key setup are built once, outside the timed loop, so only Encrypt is
    // measured.
    common::Cfb8Stream stream(common::CipherKind::Mars, "bench section pass");
    for (auto _ : state) {
        stream.Encrypt(data.data(), out.data(), data.size());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(data.size()));
}
// The two sizes, 64 bytes and 64 KiB, set the per-call overhead beside steady throughput.
BENCHMARK(BM_MarsCfb8Stream)->Arg(64)->Arg(64 << 10);

void BM_Encode6Bit(benchmark::State& state)
{
    const std::string data = Payload(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        std::string enc = common::EncodeText6Bit(data);
        benchmark::DoNotOptimize(enc.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(data.size()));
}
BENCHMARK(BM_Encode6Bit)->Arg(40)->Arg(196608);

void BM_Decode6Bit(benchmark::State& state)
{
    // Encoding is done once, before the loop, so only decoding is timed. Bytes processed counts
    // the plain length (range 0), not the encoded length.
    const std::string enc = common::EncodeText6Bit(Payload(static_cast<std::size_t>(state.range(0))));
    for (auto _ : state) {
        std::string dec = common::DecodeText6Bit(enc);
        benchmark::DoNotOptimize(dec.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Decode6Bit)->Arg(196608);

} // namespace

BENCHMARK_MAIN();
