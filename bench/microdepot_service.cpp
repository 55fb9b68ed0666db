// The request path of the micro-client service without the network: token decoding, store key
// look-up and the assembly of image-list answers by the request handler.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "common/kv_images.h"
#include "resource_server/http/http_counters.h"
#include "resource_server/http/index_throttle.h"
#include "resource_server/http/request_handler.h"
#include "resource_server/open_game_lib.h"
#include "resource_server/request_token.h"
#include "tests/fixtures/file_util.h"
#include "tests/fixtures/wzl_writer.h"

namespace {

using namespace microdepot;
namespace fs = std::filesystem;

const TRequestKey kKey = RequestKeyFromPassword("bench-pass");

void BM_TokenDecode(benchmark::State& state)
{
    const TRequestTokenCodec codec(kKey);
    std::string plain = "data|hum.wzl|";
    for (int i = 0; i < state.range(0); ++i) {
        if (i)
            plain += ',';
        plain += std::to_string(1000 + i * 7);
    }
    const std::string token = codec.Encode(plain);
    for (auto _ : state)
        benchmark::DoNotOptimize(codec.Decode(token));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * token.size()));
}
BENCHMARK(BM_TokenDecode)->Arg(1)->Arg(20);

// A store with many maps: the look-up of a key that is there and of one that is not.
void BM_KeyLookup(benchmark::State& state)
{
    TResourceStoreBuilder builder;
    for (int i = 0; i < state.range(0); ++i)
        builder.AddMap("\\map\\" + std::to_string(i) + ".map", TMcBuffer {"x", ""});
    const TResourceSnapshot store = builder.Build();
    const std::string hit = "\\map\\" + std::to_string(state.range(0) / 2) + ".map";
    const std::string miss = "\\map\\none.map";
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->GetMap(hit));
        benchmark::DoNotOptimize(store->GetMap(miss));
    }
}
BENCHMARK(BM_KeyLookup)->Arg(100)->Arg(10000);

// One WZL library of 2000 images of 200 B to 64 KB, shared by the benchmarks below.
struct LibraryFixture {
    fs::path dir = fixtures::FreshTempDir("bench-mc-service");
    TResourceSnapshot store;
    LibraryFixture()
    {
        std::mt19937 rng(7);
        fixtures::WzlLibrary library;
        for (int i = 0; i < 2000; ++i) {
            fixtures::WzlImage image;
            image.Width = 8;
            image.Height = 8;
            image.Zip = true;
            image.Stored = std::string(200 + rng() % (65536 - 200), static_cast<char>(i));
            library.Images.push_back(std::move(image));
        }
        fixtures::WriteWzl(dir / "Hum.wzl", library);
        TResourceStoreBuilder builder;
        builder.AddLib("\\data\\hum.wzl", OpenGameLib((dir / "Hum.wzl").string(), "", true));
        store = builder.Build();
    }
    ~LibraryFixture() { fs::remove_all(dir); }
};

LibraryFixture& Library()
{
    static LibraryFixture fixture;
    return fixture;
}

// The handler answering a list of N images (token decoding, look-up, reads, assembly).
void BM_ListAssembly(benchmark::State& state)
{
    THttpCounters counters;
    TIndexThrottle throttle;
    TMcRequestHandler handler(kKey, counters, throttle, {});
    handler.SetStore(Library().store);
    std::string names;
    for (int i = 0; i < state.range(0); ++i) {
        if (i)
            names += ',';
        names += std::to_string((i * 97) % 2000);
    }
    const std::string url = "/wclientdat/" + EncodeRequestToken("data|hum.wzl|" + names, kKey) + "/1.html";
    McResponse response;
    std::size_t bytes = 0;
    for (auto _ : state) {
        response.Reset();
        handler.Handle({"127.0.0.1", "GET", url, {}}, response);
        bytes += response.Body.Size();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_ListAssembly)->Arg(1)->Arg(10)->Arg(20);

} // namespace

BENCHMARK_MAIN();
