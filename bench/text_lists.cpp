// Look-ups in the hashed string lists against std::unordered_map, and token splitting against a
// plain find_first_of loop, measured in one run.
#include "common/hashed_string_list.h"
#include "common/string_hash.h"
#include "common/token_split.h"

#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <vector>

namespace {

std::vector<std::string> AddressLines(int n)
{
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        lines.push_back("10." + std::to_string((i >> 16) & 255) + "." + std::to_string((i >> 8) & 255) + "." +
                        std::to_string(i & 255));
    return lines;
}

// A transparent hash, paired with std::equal_to<> in the map below, lets find take a string_view
// without building a std::string key.
struct ViewHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view> {}(s); }
};

template<class List, bool CaseSensitive = false> void BM_ListIndexOf(benchmark::State& state)
{
    const auto lines = AddressLines(static_cast<int>(state.range(0)));
    List list;
    list.SetCaseSensitive(CaseSensitive);
    for (const auto& l : lines)
        list.Add(l);
    // Because this warm-up look-up happens before the timed loop, the build cost stays out of the
    // measurement.
    list.IndexOf(lines[0]); // the index is built on first use
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(list.IndexOf(lines[i]));
        // Every stored line starts with "10.", so this look-up always misses. Each iteration
        // therefore times one hit and one miss, which is why items processed is iterations times
        // 2.
        benchmark::DoNotOptimize(list.IndexOf("192.168.0.1"));
        // Stepping by 97 scatters successive keys instead of walking adjacent entries. With 1000
        // lines, 97 shares no factor with 1000, so every index comes up before any repeats.
        i = (i + 97) % lines.size();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 2);
}
BENCHMARK_TEMPLATE(BM_ListIndexOf, common::THStringList2)->Arg(1000)->Arg(100000);
BENCHMARK_TEMPLATE(BM_ListIndexOf, common::THStringList)->Arg(1000)->Arg(100000);
// This is the same benchmark as the first line, with case sensitivity switched on.
BENCHMARK_TEMPLATE(BM_ListIndexOf, common::THStringList2, true)->Arg(1000)->Arg(100000);

void BM_PeerUnorderedMap(benchmark::State& state)
{
    const auto lines = AddressLines(static_cast<int>(state.range(0)));
    std::unordered_map<std::string, int, ViewHash, std::equal_to<>> map;
    for (std::size_t k = 0; k < lines.size(); ++k)
        map.emplace(lines[k], static_cast<int>(k));
    std::size_t i = 0;
    for (auto _ : state) {
        auto a = map.find(std::string_view(lines[i]));
        auto b = map.find(std::string_view("192.168.0.1"));
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
        i = (i + 97) % lines.size();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 2);
}
BENCHMARK(BM_PeerUnorderedMap)->Arg(1000)->Arg(100000);

void BM_StringHashValueOf(benchmark::State& state)
{
    const auto lines = AddressLines(static_cast<int>(state.range(0)));
    common::TStringHash hash(256);
    for (std::size_t k = 0; k < lines.size(); ++k)
        hash.Add(lines[k], static_cast<int>(k));
    std::size_t i = 0;
    for (auto _ : state) {
        // Only hits are timed here, unlike the list benchmarks, which time a hit and a miss per
        // iteration.
        benchmark::DoNotOptimize(hash.ValueOf(lines[i]));
        i = (i + 97) % lines.size();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_StringHashValueOf)->Arg(1000);

// A temporary block list: one address removed from the middle, then looked up, over and over.
void BM_DeleteThenIndexOf(benchmark::State& state)
{
    const auto lines = AddressLines(static_cast<int>(state.range(0)));
    common::THStringList list;
    for (const auto& l : lines)
        list.Add(l);
    for (auto _ : state) {
        // One entry is removed and one is added back each round, so Count stays at the starting
        // size. From the first round on, lines[0] is held more than once.
        list.Delete(list.Count() / 2);
        benchmark::DoNotOptimize(list.IndexOf(lines[3]));
        list.Add(lines[0]);
    }
}
BENCHMARK(BM_DeleteThenIndexOf)->Arg(1000);

// Appends "fieldN," until the text reaches at least `bytes`, so it may overrun by one field and
// always ends with a divider.
std::string CsvText(std::size_t bytes)
{
    std::string s;
    for (int i = 0; s.size() < bytes; ++i)
        s += "field" + std::to_string(i) + ",";
    return s;
}

void BM_SplitTokenView(benchmark::State& state)
{
    const std::string text = CsvText(static_cast<std::size_t>(state.range(0)));
    const common::DividerSet dividers(",");
    for (auto _ : state) {
        std::string_view rest = text;
        std::size_t n = 0;
        // The text ends with ",", so the last split leaves rest empty and the loop stops without a
        // trailing empty token.
        while (!rest.empty()) {
            const auto cut = common::SplitTokenView(rest, dividers);
            n += cut.token.size();
            rest = cut.rest;
        }
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_SplitTokenView)->Arg(64 << 10);

void BM_SplitTokenClassic(benchmark::State& state)
{
    const std::string text = CsvText(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        // The text is copied each iteration, and rest is a std::string reassigned per token. This
        // version's time therefore includes string work that the view version avoids.
        std::string rest = text;
        std::string token;
        std::size_t n = 0;
        while (!rest.empty()) {
            rest = common::SplitToken(rest, token, ",");
            n += token.size();
        }
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_SplitTokenClassic)->Arg(4 << 10)->Arg(64 << 10);

void BM_PeerFindFirstOf(benchmark::State& state)
{
    const std::string text = CsvText(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        std::string_view rest = text;
        std::size_t n = 0;
        while (!rest.empty()) {
            const std::size_t p = rest.find_first_of(',');
            // When no comma remains, p is npos; min turns that into the length of rest, so the
            // last token is counted whole.
            n += std::min(p, rest.size());
            rest = p == std::string_view::npos ? std::string_view() : rest.substr(p + 1);
        }
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_PeerFindFirstOf)->Arg(64 << 10);

} // namespace

BENCHMARK_MAIN();
