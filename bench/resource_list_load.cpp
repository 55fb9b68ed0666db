// Loading a JpkList.txt of 5,000 to 200,000 lines: the shared list loader (LaunchSmith and
// MicroDepot), MicroDepot's whole start on the list (read, then the store load over entries whose
// files are missing), and UiForge's password list. Time per line should stay flat as the list
// grows; the fitted complexity is printed after each family.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "common/resource_lists.h"
#include "designer/editor/designer_settings.h"
#include "resource_server/game_lib.h"
#include "resource_server/game_lib_loader.h"
#include "tests/fixtures/file_util.h"

namespace {

namespace fs = std::filesystem;

// A folder holding a JpkList.txt of `lines` distinct packages (one per line).
fs::path ListFolder(int64_t lines)
{
    const fs::path dir = fixtures::FreshTempDir("bench-resource-list-" + std::to_string(lines));
    std::string text;
    text.reserve(static_cast<std::size_t>(lines) * 40);
    for (int64_t i = 0; i < lines; ++i)
        text += "Data\\Pack" + std::to_string(i) + "\\ui" + std::to_string(i % 97) + ".jpk|pass" + std::to_string(i) +
                "\r\n";
    fixtures::WriteBytes(dir / "JpkList.txt", text);
    return dir;
}

void Finish(benchmark::State& state)
{
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

// Every family runs on the same list sizes and fits the same complexity.
void ListSizes(benchmark::internal::Benchmark* b)
{
    for (int64_t lines : {5000, 20000, 50000, 100000, 200000})
        b->Arg(lines);
    b->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
}

void BM_LoadJpkListFile(benchmark::State& state)
{
    const fs::path dir = ListFolder(state.range(0));
    for (auto _ : state) {
        common::ResourceLists lists(dir);
        lists.LoadJpkListFile();
        benchmark::DoNotOptimize(lists.JpkPassList.Count());
    }
    Finish(state);
}
BENCHMARK(BM_LoadJpkListFile)->Apply(ListSizes);

void BM_MicroDepotStart(benchmark::State& state)
{
    const fs::path dir = ListFolder(state.range(0));
    for (auto _ : state) {
        const microdepot::TResourceLists lists = microdepot::ReadResourceListFiles(dir, [](const std::string&) {});
        microdepot::TLoadReport report;
        report.Log = [](const std::string&) {};
        benchmark::DoNotOptimize(microdepot::LoadGameLib(lists, "", dir, report));
    }
    Finish(state);
}
BENCHMARK(BM_MicroDepotStart)->Apply(ListSizes);

void BM_DesignerPasswordList(benchmark::State& state)
{
    const fs::path dir = ListFolder(state.range(0));
    for (auto _ : state) {
        uiforge::TJpkPasswordList list;
        list.Load(dir);
        benchmark::DoNotOptimize(list.Count());
    }
    Finish(state);
}
BENCHMARK(BM_DesignerPasswordList)->Apply(ListSizes);

} // namespace

BENCHMARK_MAIN();
