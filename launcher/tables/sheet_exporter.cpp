#include "launcher/tables/sheet_exporter.h"

#include "common/digests.h"
#include "launcher/tables/cell_readings.h"
#include "launcher/tables/gbk_stream.h"
#include "launcher/tables/json_text.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace launchsmith {

namespace {

using Json = nlohmann::ordered_json;

std::string Dump(const Json& json)
{
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool IsEmptyText(const TSheetCell& cell)
{
    return cell.kind == TSheetCell::Kind::Empty || (cell.kind == TSheetCell::Kind::Text && cell.sText.empty());
}

// Asks for huge pages behind the unused room of a large buffer: first touching it then costs far
// fewer page faults. Only advice; the system may decline it.
void AdviseHugePages(std::string& buffer)
{
    constexpr std::uintptr_t kHugePage = std::uintptr_t(2) << 20;
    const auto at = reinterpret_cast<std::uintptr_t>(buffer.data());
    const std::uintptr_t begin = (at + buffer.size() + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t end = (at + buffer.capacity()) & ~(kHugePage - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

// Appends one data row's object; `lossy` is set when a written text has characters GBK lacks.
void AppendRowObject(std::string& out, const TTableMap& map, const TXlsSheet& sheet, std::uint32_t row, bool& lossy)
{
    out += '{';
    bool first = true;
    const auto key = [&](std::string_view name) {
        if (!first)
            out += ',';
        first = false;
        AppendJsonString(out, name);
        out += ':';
    };
    const auto text = [&](std::string_view value) {
        lossy = lossy || !FitsGbk(value);
        AppendJsonString(out, value);
    };
    for (const TColumnMap& column : map.Columns) {
        const TSheetCell cell = sheet.Cell(row, column.nColumn);
        if (column.boOnlyWhenSet && IsEmptyText(cell))
            continue;
        switch (column.Reading) {
        case TCellReading::Integer:
            key(column.sKey);
            AppendJsonNumber(out, CellInteger(cell));
            break;
        case TCellReading::Float:
            key(column.sKey);
            AppendJsonNumber(out, CellFloat(cell));
            break;
        case TCellReading::IntegerAsFloat:
            key(column.sKey);
            AppendJsonNumber(out, static_cast<double>(CellInteger(cell)));
            break;
        case TCellReading::Text:
            key(column.sKey);
            text(cell.kind == TSheetCell::Kind::Text ? cell.sText : std::string_view(CellText(cell)));
            break;
        case TCellReading::TolerantText:
        case TCellReading::TolerantInteger: {
            const std::string cellText = CellText(cell);
            const bool asInteger = column.Reading == TCellReading::TolerantInteger;
            const TTolerantValue value = TolerantReading(cellText, asInteger);
            if (!value.boPresent)
                break;
            key(column.sKey);
            if (asInteger)
                AppendJsonNumber(out, value.nNumber);
            else
                text(value.sText);
            break;
        }
        }
    }
    out += '}';
}

constexpr std::string_view kVerHead = ",\"Ver\":\"";
constexpr std::size_t kVerLength = 32;
constexpr std::string_view kValueHead = "\",\"Value\":";

// The document up to its "Value", with room for the digest; answers where the digest goes.
std::size_t BeginDocument(std::string& document, std::string_view label)
{
    document = "{\"LableName\":";
    document += Dump(Json(std::string(label)));
    document += kVerHead;
    const std::size_t verAt = document.size();
    document.append(kVerLength, '0');
    document += kValueHead;
    return verAt;
}

// Data rows are written in chunks of this many rows; a sheet of more than one chunk is written by
// several threads, each chunk on its own, and the chunks joined in order.
constexpr std::size_t kChunkRows = 2048;
constexpr unsigned kMaxWriters = 4;

struct TRowChunk {
    std::string sText; // the chunk's row objects, separated by commas
    std::string sGbk; // the same in GBK
    std::vector<std::uint32_t> LossyRows;
};

void WriteChunk(const TTableMap& map, const TXlsSheet& sheet, const std::uint32_t* rows, std::size_t count,
                TRowChunk& chunk)
{
    for (std::size_t i = 0; i < count; ++i) {
        if (i != 0)
            chunk.sText += ',';
        bool lossy = false;
        AppendRowObject(chunk.sText, map, sheet, rows[i], lossy);
        if (lossy)
            chunk.LossyRows.push_back(rows[i]);
    }
    chunk.sGbk.reserve(chunk.sText.size());
    AppendGbk(chunk.sText, chunk.sGbk);
}

// The data rows: from row 0 to the row that ends the table, comment rows left out.
std::vector<std::uint32_t> DataRows(const TXlsSheet& sheet, std::vector<std::string>* firstCells)
{
    std::vector<std::uint32_t> rows;
    // Past the last row every cell is empty, which ends the table.
    for (std::uint64_t nextRow = 0; nextRow <= sheet.Rows(); ++nextRow) {
        const auto row = static_cast<std::uint32_t>(nextRow);
        std::string first = CellText(sheet.Cell(row, 0));
        const int kind = CheckRow(first);
        if (kind == kEndOfTable)
            break;
        if (kind == kCommentRow)
            continue;
        rows.push_back(row);
        if (firstCells)
            firstCells->push_back(std::move(first));
    }
    return rows;
}

// The "Value" array of a table of rows and the document's closing brace: the text is joined to
// the document and digested, its GBK form compressed as the tail of the file, while the later
// rows are still being written.
void WriteRows(const TTableMap& map, const TXlsSheet& sheet, TSheetDocument& result, common::MD5Context& digest,
               TSplitDeflater& file, unsigned writers, const TStopSignal* stop)
{
    const std::vector<std::uint32_t> rows = DataRows(sheet, nullptr);
    const std::size_t chunkCount = std::max<std::size_t>(1, (rows.size() + kChunkRows - 1) / kChunkRows);
    std::vector<TRowChunk> chunks(chunkCount);
    auto write = [&](std::size_t k) {
        if (stop && stop->Stopped())
            throw TExportStopped(); // every later chunk ends here too, so the threads end soon
        const std::size_t begin = k * kChunkRows;
        const std::size_t count = std::min(rows.size() - std::min(rows.size(), begin), kChunkRows);
        WriteChunk(map, sheet, rows.data() + begin, count, chunks[k]);
    };

    // Writers take the chunks in order. This thread joins each finished chunk to the document and
    // digests it, a second one compresses its GBK form; whichever is done with a chunk last gives
    // its memory back.
    std::mutex lock;
    std::condition_variable finished;
    std::vector<char> done(chunkCount, 0);
    bool abandoned = false; // no more chunks will be written
    std::vector<std::atomic<int>> users(chunkCount);
    for (auto& u : users)
        u.store(2, std::memory_order_relaxed);
    // False when the chunk will never be written.
    auto waitFor = [&](std::size_t k) {
        std::unique_lock guard(lock);
        finished.wait(guard, [&] { return done[k] != 0 || abandoned; });
        return done[k] != 0;
    };
    auto release = [&](std::size_t k) {
        if (users[k].fetch_sub(1, std::memory_order_acq_rel) == 1)
            chunks[k] = TRowChunk();
    };
    // A failure on any thread is kept and raised here once every thread has ended.
    std::mutex failureLock;
    std::exception_ptr failure;
    auto fail = [&] {
        std::lock_guard guard(failureLock);
        if (!failure)
            failure = std::current_exception();
    };
    std::atomic<std::size_t> next {0};
    std::vector<std::thread> threads;
    // Ends every thread started so far and raises the failure.
    auto finish = [&] {
        for (auto& thread : threads)
            thread.join();
        if (failure)
            std::rethrow_exception(failure);
    };
    auto abandon = [&] {
        fail();
        next.store(chunkCount);
        std::lock_guard guard(lock);
        abandoned = true;
        finished.notify_all();
    };
    const unsigned writerCount = std::clamp<unsigned>(writers, 1, static_cast<unsigned>(chunkCount));
    try {
        for (unsigned t = 0; t < writerCount; ++t) {
            threads.emplace_back([&] {
                for (std::size_t k; (k = next.fetch_add(1)) < chunkCount;) {
                    try {
                        write(k);
                    } catch (...) {
                        fail();
                    }
                    std::lock_guard guard(lock);
                    done[k] = 1;
                    finished.notify_all();
                }
            });
        }
        threads.emplace_back([&] {
            std::size_t k = 0;
            try {
                file.FeedTail("[");
                for (; k < chunkCount; ++k) {
                    if (!waitFor(k))
                        break;
                    if (k != 0 && !chunks[k].sText.empty())
                        file.FeedTail(",");
                    file.FeedTail(chunks[k].sGbk);
                    release(k);
                }
                file.FeedTail("]}");
            } catch (...) {
                fail();
                for (; k < chunkCount; ++k) // nothing more is read of these here
                    release(k);
            }
        });
    } catch (...) {
        // A thread the system would not start: the ones started stop at the next chunk.
        abandon();
        finish();
    }

    try {
        std::string& document = result.sDocument;
        auto append = [&](std::string_view text) {
            document += text;
            common::MD5Update(digest, text.data(), text.size());
        };
        append("[");
        for (std::size_t k = 0; k < chunkCount; ++k) {
            if (!waitFor(k))
                break;
            const TRowChunk& chunk = chunks[k];
            if (k == 0) {
                // Room for the whole sheet at once, judged by the first chunk: growing a large
                // document step by step copies it over and over.
                document.reserve(document.size() + chunk.sText.size() * chunkCount * 11 / 10 + 16);
                AdviseHugePages(document);
            }
            if (k != 0 && !chunk.sText.empty())
                append(",");
            append(chunk.sText);
            result.LossyRows.insert(result.LossyRows.end(), chunk.LossyRows.begin(), chunk.LossyRows.end());
            release(k);
        }
        append("]");
    } catch (...) {
        abandon();
    }
    finish();
}

} // namespace

TSheetDocument ExportSheet(const TTableMap& map, const TXlsSheet& sheet, unsigned writers, const TStopSignal* stop)
{
    if (writers == 0)
        writers = std::clamp(std::thread::hardware_concurrency(), 1u, kMaxWriters);
    TSheetDocument result;
    // The rows go straight into the document, which is large for big sheets: no second copy.
    std::string& document = result.sDocument;
    const std::size_t verAt = BeginDocument(document, map.sLabel);
    const std::size_t valueAt = document.size();

    // The digest of the "Value" text is taken, and the file's tail compressed, as the text is
    // written; the head, which holds the digest, is compressed last.
    common::MD5Context digest;
    common::MD5Init(digest);
    TSplitDeflater file(kCfgDataZlibLevel);
    if (map.Shape == TTableShape::KeyValues) {
        std::vector<std::string> keys;
        const std::vector<std::uint32_t> rows = DataRows(sheet, &keys);
        Json pairs = Json::object();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const std::string key(TrimControl(keys[i]));
            const std::string value(TrimControl(CellText(sheet.Cell(rows[i], 1))));
            if (!FitsGbk(key) || !FitsGbk(value))
                result.LossyRows.push_back(rows[i]);
            pairs[key] = value; // a repeated key keeps its place and takes the later value
        }
        const std::string text = Dump(pairs);
        document += text;
        common::MD5Update(digest, text.data(), text.size());
        std::string tail;
        AppendGbk(text, tail);
        tail += '}';
        file.FeedTail(tail);
    } else {
        WriteRows(map, sheet, result, digest, file, writers, stop);
    }
    common::MD5Digest value {};
    common::MD5Final(digest, value.data());
    document.replace(verAt, kVerLength, common::MD5DigestToHex(value));
    std::string head;
    AppendGbk(std::string_view(document).substr(0, valueAt), head);
    document += '}';
    result.sFileBytes = file.Finish(head);
    return result;
}

} // namespace launchsmith
