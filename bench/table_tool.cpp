// The table tool on a 50,000-row "cfg_model_info" workbook: the whole conversion (read, JSON, digest,
// GBK, zlib, file) beside FreeXL's bare cell-by-cell read of the same file, in one run. The counter
// "ratio" of BM_ConversionVsBareRead is conversion time over bare-read time, measured back to back.
#include "common/paths.h"
#include "common/program_start.h"
#include "launcher/configurator/maker_state.h"
#include "launcher/tables/cfg_tool.h"
#include "launcher/tables/sheet_exporter.h"
#include "launcher/tables/table_maps.h"
#include "launcher/tables/xls_sheet.h"

#include <benchmark/benchmark.h>
#include <freexl.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;
using namespace launchsmith;

namespace {

constexpr int kRows = 50000;

// The workbook of `rows` data rows, written once by the test-fixture script and kept beside the
// benchmark program.
fs::path Folder(int rows = kRows)
{
    {
        const fs::path dir = common::OwnExecutable().Path.parent_path() / ("table_tool_data_" + std::to_string(rows));
        const fs::path book = dir / "cfg_model_info.xls";
        if (!fs::exists(book)) {
            fs::create_directories(dir);
            const std::string command = std::string("/usr/bin/python3 '") + SUITE_SOURCE_DIR +
                                        "/tests/fixtures/make_table_workbooks.py' --model-info " +
                                        std::to_string(rows) + " '" + dir.string() + "'";
            if (std::system(command.c_str()) != 0)
                throw std::runtime_error("cannot write the workbook (is python3-xlwt installed?)");
        }
        fs::create_directories(dir / "prog");
        return dir;
    }
}

// FreeXL alone: open, first sheet, every cell of every row fetched.
std::size_t BareRead(const fs::path& book)
{
    const void* handle = nullptr;
    std::size_t touched = 0;
    if (freexl_open(book.c_str(), &handle) == FREEXL_OK && freexl_select_active_worksheet(handle, 0) == FREEXL_OK) {
        unsigned int rows = 0;
        unsigned short columns = 0;
        freexl_worksheet_dimensions(handle, &rows, &columns);
        FreeXL_CellValue value;
        for (unsigned int r = 0; r < rows; ++r)
            for (unsigned short c = 0; c < columns; ++c)
                if (freexl_get_cell_value(handle, r, c, &value) == FREEXL_OK && value.type != FREEXL_CELL_NULL)
                    ++touched;
    }
    if (handle)
        freexl_close(handle);
    return touched;
}

// What a run does for the table: read, document, and the compressed GBK file.
std::size_t Convert(const fs::path& folder, TCfgTool& tool)
{
    const TTableMap& map = *FindTableMap("cfg_model_info");
    TXlsSheet sheet;
    if (!sheet.Open(folder / map.sFileName))
        throw std::runtime_error("cannot open the workbook");
    const TSheetDocument document = ExportSheet(map, sheet);
    if (!tool.WriteCfgData(document, map.sLabel))
        throw std::runtime_error("cannot write the table");
    return document.sDocument.size();
}

struct TBenchTool {
    TMakerState state;
    TCfgTool tool {state, {}};
    explicit TBenchTool(const fs::path& folder) { state.SetProgramDir(folder); }
};

void BM_BareRead(benchmark::State& state)
{
    const fs::path book = Folder() / "cfg_model_info.xls";
    for (auto _ : state)
        benchmark::DoNotOptimize(BareRead(book));
    state.SetItemsProcessed(state.iterations() * kRows);
}

// The read alone, through the reader program: what the conversion pays over FreeXL in-process.
void BM_ReaderOpen(benchmark::State& state)
{
    const fs::path book = Folder() / "cfg_model_info.xls";
    for (auto _ : state) {
        TXlsSheet sheet;
        if (!sheet.Open(book))
            throw std::runtime_error("cannot open the workbook");
        benchmark::DoNotOptimize(sheet.Rows());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// The table tool's side of the pipe alone: the frames of the workbook checked and kept, fed in
// pieces of the pipe's size.
void BM_FrameDecode(benchmark::State& state)
{
    const fs::path book = Folder() / "cfg_model_info.xls";
    const fs::path frames = book.parent_path() / "frames.bin";
    std::string command = "'";
    command.append((common::OwnExecutable().Path.parent_path() / kXlsReaderProgramName).string());
    command.append("' 2048 30 '").append(book.string()).append("' > '").append(frames.string()).append("'");
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("cannot run the reader");
    std::ifstream in(frames, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (auto _ : state) {
        TSheetFrameReader reader;
        for (std::size_t at = 0; at < bytes.size(); at += 1 << 20)
            reader.Feed(std::string_view(bytes).substr(at, 1 << 20));
        if (reader.Status() != TSheetFrameReader::TStatus::Done)
            throw std::runtime_error("frames refused: " + reader.Problem());
        benchmark::DoNotOptimize(reader.TakeSheet());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
    state.counters["frame_MB"] = static_cast<double>(bytes.size()) / (1 << 20);
}

// The export alone, from a sheet read once.
void BM_ExportOnly(benchmark::State& state)
{
    const fs::path folder = Folder();
    TBenchTool bench(folder);
    const TTableMap& map = *FindTableMap("cfg_model_info");
    TXlsSheet sheet;
    if (!sheet.Open(folder / map.sFileName))
        throw std::runtime_error("cannot open the workbook");
    for (auto _ : state) {
        const TSheetDocument document = ExportSheet(map, sheet);
        if (!bench.tool.WriteCfgData(document, map.sLabel))
            throw std::runtime_error("cannot write the table");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// Over two sizes: the time per row stays the same (no step grows faster than the sheet).
void BM_Conversion(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    const fs::path folder = Folder(rows);
    TBenchTool bench(folder);
    for (auto _ : state)
        benchmark::DoNotOptimize(Convert(folder, bench.tool));
    state.SetItemsProcessed(state.iterations() * rows);
}

void BM_ConversionVsBareRead(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const fs::path folder = Folder();
    TBenchTool bench(folder);
    const fs::path book = folder / "cfg_model_info.xls";
    double bare = 0;
    double convert = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(BareRead(book));
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(Convert(folder, bench.tool));
        const auto t2 = Clock::now();
        bare += std::chrono::duration<double, std::milli>(t1 - t0).count();
        convert += std::chrono::duration<double, std::milli>(t2 - t1).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["bare_ms"] = bare / n;
    state.counters["convert_ms"] = convert / n;
    state.counters["ratio"] = bare > 0 ? convert / bare : 0;
}

} // namespace

BENCHMARK(BM_BareRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReaderOpen)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Conversion)->Arg(10000)->Arg(kRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConversionVsBareRead)->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
