// Decode throughput of WZL and JPK pictures (read, decipher, unpack, convert into a texture)
// beside plain zlib inflate of the same packed bytes, in one run: MB of unpacked picture data per
// second, and their ratio. Also a scroll through a 10,000-picture library, showing the texture
// cache's peak memory against its budget.

#include <benchmark/benchmark.h>

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "common/block_ciphers.h"
#include "common/zlib_util.h"
#include "designer/render/jpk_key_text.h"
#include "designer/render/kv_base_images.h"
#include "designer/render/soft_engine.h"
#include "tests/fixtures/file_util.h"
#include "tests/fixtures/jpk_writer.h"
#include "tests/fixtures/picture_rows.h"
#include "tests/fixtures/wzl_writer.h"

namespace {

namespace fs = std::filesystem;
using namespace uiforge;

// Forty-eight pictures per library keeps one decode pass over a whole library long enough to time,
// while the set below still builds once in reasonable time.
constexpr int kPictures = 48;
constexpr int kSide = 256;
constexpr int kScrollPictures = 10000;

// Interface-like pictures: gradients, panels and some noise, so that they pack as real ones do.
fixtures::Picture MakePicture(int seed)
{
    // Each seed gets its own generator, so every picture can be rebuilt exactly and the WZL and
    // JPK copies of picture i hold the same pixels.
    fixtures::Picture p(kSide, kSide);
    std::mt19937 rng(static_cast<unsigned>(seed));
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            // The low four bits of the generator give noise of 0 to 15, added to every channel but
            // alpha; the uint8_t casts let the gradients wrap around at 256.
            const uint8_t n = static_cast<uint8_t>(rng() & 15);
            p.Set(x, y,
                  fixtures::Rgba {uint8_t(x + seed * 7 + n), uint8_t(y * 2 + n), uint8_t((x ^ y) + seed),
                                  uint8_t(255 - (x + y) / 4)});
        }
    }
    // The panel's left edge moves with seed % 40, so the pictures differ in layout as well as in
    // colour.
    p.FillRect(20 + seed % 40, 30, 120, 60, fixtures::Rgba {200, 180, 40, 255});
    p.FillCircle(180, 170, 50, fixtures::Rgba {30, 60, 200, 200});
    return p;
}

struct TSet {
    fs::path Dir;
    // These streams are what InflateAll unpacks, so the baseline works on bytes packed at the same
    // level 6 from the same data the libraries hold.
    std::vector<std::string> WzlPacked; // the zlib streams as stored
    std::vector<std::string> JpkPacked; // the zlib streams before encipherment
    // Both byte totals count unpacked data, so decode and inflate rates are measured in the same
    // units.
    std::size_t WzlBytes = 0; // unpacked bytes of all pictures
    std::size_t JpkBytes = 0;
    // This holds the enciphered form of the package password, which is the form DecodeAll hands to
    // the library.
    std::string JpkPassword;
};

const TSet& Set()
{
    // The static lambda builds the files on the first call only, so later benchmarks reuse the
    // same directory, and main removes it at the end.
    static const TSet set = [] {
        TSet s;
        s.Dir = fixtures::FreshTempDir("bench-picture-decode");
        fixtures::WzlLibrary wzl;
        fixtures::JpkPackage jpk;
        jpk.Password = "bench-pass";
        for (int i = 0; i < kPictures; ++i) {
            const fixtures::Picture p = MakePicture(i);
            fixtures::WzlImage w;
            w.Width = w.Height = kSide;
            w.Zip = true;
            // Odd pictures use the alpha form and even ones the 565 rows, so a WZL decode pass
            // goes through both of these paths.
            w.Data = i % 2 ? fixtures::WzlAlphaForm(p) : fixtures::Rows565BottomUp(p);
            s.WzlPacked.push_back(common::ZlibCompress(w.Data, 6));
            s.WzlBytes += w.Data.size();
            wzl.Images.push_back(std::move(w));
            fixtures::JpkImage j;
            j.Width = j.Height = kSide;
            j.BitCount = 32;
            j.Alpha = true;
            j.Pixels = fixtures::Rows32BottomUp(p) + fixtures::AlphaPlaneBottomUp(p);
            s.JpkPacked.push_back(common::ZlibCompress(j.Pixels, 6));
            s.JpkBytes += j.Pixels.size();
            jpk.Images.push_back(std::move(j));
        }
        fixtures::WriteWzl(s.Dir / "bench.wzl", wzl);
        fixtures::WriteJpk(s.Dir / "bench.jpk", jpk);
        // The plain password is enciphered with a key text derived from the CRC of the package
        // name, so the name given here has to match the file written above.
        s.JpkPassword = common::TripleDesEncryptText(jpk.Password, JpkKeyText(PackageNameCrc("bench.jpk")));
        return s;
    }();
    return set;
}

struct TEngineScope {
    TSoftEngine Engine {64, 64};
    TTextureUnit Textures {&Engine};
};

void DecodeAll(benchmark::State& state, uint8_t type, const std::string& file, const std::string& password,
               std::size_t bytes)
{
    // The engine and texture unit have to outlive the library, because the library is created on
    // the unit.
    TEngineScope scope;
    std::unique_ptr<TKVBaseImages> lib = CreateKVImages(type, &scope.Textures);
    lib->SetFileName((Set().Dir / file).string());
    lib->SetPassword(password);
    lib->Initialize();
    // If the file does not open or is short of pictures, the run is flagged as an error and is not
    // timed, and no rate is reported for it.
    if (lib->ImageCount() != kPictures) {
        state.SkipWithError("library did not open");
        return;
    }
    for (auto _ : state) {
        // Clearing the cache at the start of each iteration forces every GetImage to read,
        // decipher and unpack again, rather than hit textures kept from the last pass.
        lib->InitCache(); // every picture decodes again
        for (int i = 0; i < kPictures; ++i)
            benchmark::DoNotOptimize(lib->GetImage(i));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}

void InflateAll(benchmark::State& state, const std::vector<std::string>& packed, std::size_t bytes)
{
    // The buffer is sized at five bytes a pixel, 256 * 256 * 5 = 327,680 bytes, and is reused by
    // every inflate so that allocation stays out of the timing.
    std::vector<uint8_t> out(std::size_t(kSide) * kSide * 5);
    for (auto _ : state) {
        for (const std::string& stream : packed) {
            // uncompress takes the buffer's capacity in size and writes back the length it
            // produced, so size has to be reset for each stream.
            uLongf size = static_cast<uLongf>(out.size());
            uncompress(out.data(), &size, reinterpret_cast<const Bytef*>(stream.data()),
                       static_cast<uLong>(stream.size()));
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}

void BM_WzlDecode(benchmark::State& state)
{
    DecodeAll(state, kLibTypeWzl, "bench.wzl", "", Set().WzlBytes);
}
void BM_WzlInflate(benchmark::State& state)
{
    InflateAll(state, Set().WzlPacked, Set().WzlBytes);
}
void BM_JpkDecode(benchmark::State& state)
{
    DecodeAll(state, kLibTypeJpk, "bench.jpk", Set().JpkPassword, Set().JpkBytes);
}
void BM_JpkInflate(benchmark::State& state)
{
    InflateAll(state, Set().JpkPacked, Set().JpkBytes);
}
BENCHMARK(BM_WzlDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WzlInflate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpkDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpkInflate)->Unit(benchmark::kMillisecond);

// One pass over a 10,000-picture library at one picture per 16 ms, as a fast scroll would
// request them; the peak of loaded texture bytes is reported against the cache's budget.
void BM_CacheScroll(benchmark::State& state)
{
    // Built once: 10,000 copies of one solid 128 x 128 picture, with their packed form stored
    // directly.
    static const fs::path file = [] {
        fixtures::WzlLibrary lib;
        fixtures::WzlImage img;
        img.Width = img.Height = 128;
        img.Zip = true;
        img.Data = fixtures::Rows565BottomUp(fixtures::Picture(128, 128, {90, 120, 200, 255}));
        img.Stored = common::ZlibCompress(img.Data, 6);
        lib.Images.assign(kScrollPictures, img);
        const fs::path path = Set().Dir / "scroll.wzl";
        fixtures::WriteWzl(path, lib);
        return path;
    }();
    TEngineScope scope;
    uint32_t now = 1000;
    // The library reads the time through this lambda, so each request sees the clock moved 16 ms
    // on, whatever the real pace of the loop.
    std::unique_ptr<TKVBaseImages> lib = CreateKVImages(kLibTypeWzl, &scope.Textures, [&now] { return now; });
    lib->SetFileName(file.string());
    lib->Initialize();
    uint64_t peak = 0;
    for (auto _ : state) {
        lib->InitCache();
        for (int i = 0; i < kScrollPictures; ++i) {
            now += 16;
            benchmark::DoNotOptimize(lib->GetImage(i));
            // The peak is sampled after every request, so it catches the highest load between
            // evictions, not only the load at the end.
            peak = std::max(peak, lib->LoadedBytes());
        }
    }
    state.counters["peak_MB"] = double(peak) / (1 << 20);
    state.counters["budget_MB"] = double(kTextureBudgetBytes) / (1 << 20);
    // This is what the whole library would take with every 565 picture loaded: 10,000 * 128 * 128
    // * 2 bytes = 312.5 MB.
    state.counters["all_MB"] = double(kScrollPictures) * 128 * 128 * 2 / (1 << 20);
}
BENCHMARK(BM_CacheScroll)->Unit(benchmark::kMillisecond)->Iterations(1);

class TThroughputReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            // The bytes_per_second counter comes from SetBytesProcessed, so only the four
            // throughput benchmarks record a rate here.
            auto it = r.counters.find("bytes_per_second");
            // Aggregate rows, such as means and medians, and runs that did no iterations are left
            // out, so only real repetitions are stored, keyed by function name.
            if (r.run_type == Run::RT_Iteration && r.iterations > 0 && it != r.counters.end())
                Rates[r.run_name.function_name].push_back(it->second.value);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double Median(const std::string& name) const
    {
        auto it = Rates.find(name);
        if (it == Rates.end() || it->second.empty())
            return 0;
        std::vector<double> v = it->second;
        std::sort(v.begin(), v.end());
        // For an odd count this takes the middle value; for an even count it averages the two
        // middle values, e.g. sorted {1, 2, 3, 4} gives (2 + 3) / 2 = 2.5.
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    }
    std::map<std::string, std::vector<double>> Rates;
};

} // namespace

int main(int argc, char** argv)
{
    // Repeated and interleaved, so that decode and inflate meet the same load of a shared machine.
    std::vector<char*> args {argv[0]};
    // These defaults come before the user's arguments, so a flag given on the command line is read
    // later and overrides them.
    std::string repetitions = "--benchmark_repetitions=5", interleave = "--benchmark_enable_random_interleaving=true";
    args.push_back(repetitions.data());
    args.push_back(interleave.data());
    for (int i = 1; i < argc; ++i)
        args.push_back(argv[i]);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    // The image log is silenced so its lines do not mix with the benchmark table.
    SetImageLog([](std::string_view) {});
    TThroughputReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* kind : {"Wzl", "Jpk"}) {
        const double decode = reporter.Median(std::string("BM_") + kind + "Decode");
        const double inflate = reporter.Median(std::string("BM_") + kind + "Inflate");
        // The ratio is printed only when both benchmarks of a kind ran, since a filtered-out one
        // has a median of 0.
        if (decode > 0 && inflate > 0)
            std::printf("%s decode ratio (median): decode %.1f MB/s, raw inflate %.1f MB/s, decode/inflate = %.2f\n",
                        kind, decode / 1e6, inflate / 1e6, decode / inflate);
    }
    std::error_code ec;
    // The error code form keeps a removal failure from throwing at exit.
    fs::remove_all(Set().Dir, ec);
    benchmark::Shutdown();
    return 0;
}
