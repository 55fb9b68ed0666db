// Applying a full layout file: every registered screen is built once, its records are saved as a
// layout file, and the file's records are applied to every control again, beside the time to
// RC4-decipher that file, in one run. The apply is linear in the records (hashed look-ups), so it
// should stay within 20 times the decipher. Until the screens come close to the client's ~1,700
// controls, a synthetic screen of plain controls makes up the difference.
#include "common/rc4.h"
#include "designer/editor/gui_manager.h"
#include "designer/editor/layout_file.h"
#include "designer/editor/screen_table.h"
#include "designer/screens/all_screens.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace uiforge;

constexpr std::size_t kClientControls = 1700;
constexpr const char* kPass = "bench-layout-pass";

// Windows of twenty controls each, to bring the build up to the client's size.
class TFillerScreen : public TTableScreen {
public:
    TFillerScreen(TDControl* container, std::size_t controls) : TTableScreen(container, Rows(controls)) {}

private:
    static std::vector<TScreenRow> Rows(std::size_t controls)
    {
        static std::vector<std::string> names;
        names.clear();
        names.reserve(controls);
        for (std::size_t i = 0; i < controls; ++i)
            names.push_back((i % 20 == 0 ? "DBenchWin" : "DBenchCtl") + std::to_string(i));
        std::vector<TScreenRow> rows;
        std::string_view parent;
        for (std::size_t i = 0; i < controls; ++i) {
            TScreenRow row;
            row.Name = names[i];
            row.Class = "TDControl";
            row.Parent = i % 20 == 0 ? std::string_view() : parent;
            row.ShowName = "bench";
            row.L = TCoord::Val(int32_t(i % 97));
            row.T = TCoord::Val(int32_t(i % 89));
            if (i % 20 == 0)
                parent = names[i];
            rows.push_back(row);
        }
        return rows;
    }
};

struct TScene {
    TScene()
    {
        RegisterAllScreens(registry);
        std::size_t registered = 0;
        {
            TGuiManager probe(registry);
            probe.WinManager().SetScreenSize(1024, 768);
            probe.SetupBackground();
            probe.BuildAllScreens();
            registered = probe.DefaultRecords().Size();
        }
        if (registered < kClientControls) {
            const std::size_t filler = kClientControls - registered;
            registry.Add(
                {"TBenchFiller", "", [filler](TDControl* c) { return std::make_unique<TFillerScreen>(c, filler); }});
        }
        manager = std::make_unique<TGuiManager>(registry);
        manager->WinManager().SetScreenSize(1024, 768);
        manager->SetupBackground();
        manager->BuildAllScreens();
        manager->CollectAllRecords();
        const std::vector<TLayoutRecord> records = manager->LoadedRecords().Copy();
        file = *EncodeLayoutFile(records, kPass, "", 0.0);
        body = file.substr(TLayoutFileHeader::kSize);
        std::function<void(TComponent*)> walk = [&](TComponent* c) {
            for (TComponent* owned : c->Components())
                if (auto* control = dynamic_cast<TDControl*>(owned)) {
                    controls.push_back(control);
                    walk(control);
                }
        };
        walk(manager->Background());
        std::printf("layout_apply: %zu registered controls, %zu in the bench, %zu records, %zu file bytes\n",
                    registered, controls.size(), records.size(), file.size());
    }

    TScreenRegistry registry;
    std::unique_ptr<TGuiManager> manager;
    std::string file;
    std::string body;
    std::vector<TDControl*> controls;
};

TScene& Scene()
{
    static TScene scene;
    return scene;
}

void BM_DecipherLayoutFile(benchmark::State& state)
{
    TScene& s = Scene();
    for (auto _ : state) {
        std::optional<std::string> plain = common::Rc4DecryptBuffer(kPass, s.body);
        benchmark::DoNotOptimize(plain->data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(s.body.size()));
}
BENCHMARK(BM_DecipherLayoutFile);

// Reading the file's records into the loaded list and applying each control's record.
void BM_ApplyLayoutFile(benchmark::State& state)
{
    TScene& s = Scene();
    for (auto _ : state) {
        LayoutReadResult read = DecodeLayoutFile(s.file, kPass);
        s.manager->SetLoadedRecords(std::move(read.records));
        for (TDControl* c : s.controls)
            s.manager->ApplyRecord(c, false, false);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(s.controls.size()));
}
BENCHMARK(BM_ApplyLayoutFile);

// The ratio of the two, measured in this run.
void PrintRatio()
{
    TScene& s = Scene();
    using Clock = std::chrono::steady_clock;
    auto timeOf = [](const std::function<void()>& f) {
        constexpr int kRounds = 20;
        f(); // warm
        const auto start = Clock::now();
        for (int i = 0; i < kRounds; ++i)
            f();
        return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / kRounds;
    };
    const double decipher = timeOf([&] { benchmark::DoNotOptimize(common::Rc4DecryptBuffer(kPass, s.body)); });
    const double apply = timeOf([&] {
        LayoutReadResult read = DecodeLayoutFile(s.file, kPass);
        s.manager->SetLoadedRecords(std::move(read.records));
        for (TDControl* c : s.controls)
            s.manager->ApplyRecord(c, false, false);
    });
    std::printf("layout_apply: decipher %.1f us, read and apply %.1f us, ratio %.1fx (aim: at most 20x)\n", decipher,
                apply, apply / decipher);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    PrintRatio();
    benchmark::Shutdown();
    return 0;
}
