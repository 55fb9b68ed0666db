#include "launcher/tables/sheet_exporter.h"

#include "common/digests.h"
#include "launcher/tables/cell_readings.h"
#include "launcher/tables/gbk_stream.h"
#include "launcher/tables/json_text.h"

#include <condition_variable>
#include <deque>
#include <exception>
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

// The cell's text without a copy when it is a text cell; other cells are written into `buffer`.
std::string_view TextOf(const TSheetCell& cell, std::string& buffer)
{
    if (cell.kind == TSheetCell::Kind::Text)
        return cell.sText;
    buffer = CellText(cell);
    return buffer;
}

// Appends one data row's object; `lossy` is set when a written text has characters GBK lacks.
// `keys` holds each column's key written as JSON with its colon.
void AppendRowObject(std::string& out, const TTableMap& map, const std::vector<std::string>& keys,
                     const TXlsSheet& sheet, std::uint32_t row, bool& lossy)
{
    out += '{';
    bool first = true;
    std::size_t columnIndex = 0;
    const auto key = [&] {
        if (!first)
            out += ',';
        first = false;
        out += keys[columnIndex];
    };
    const auto text = [&](std::string_view value) {
        lossy = lossy || !FitsGbk(value);
        AppendJsonString(out, value);
    };
    std::string buffer;
    for (; columnIndex < map.Columns.size(); ++columnIndex) {
        const TColumnMap& column = map.Columns[columnIndex];
        const TSheetCell cell = sheet.Cell(row, column.nColumn);
        if (column.boOnlyWhenSet && IsEmptyText(cell))
            continue;
        switch (column.Reading) {
        case TCellReading::Integer:
            key();
            AppendJsonNumber(out, CellInteger(cell));
            break;
        case TCellReading::Float:
            key();
            AppendJsonNumber(out, CellFloat(cell));
            break;
        case TCellReading::IntegerAsFloat:
            key();
            AppendJsonNumber(out, static_cast<double>(CellInteger(cell)));
            break;
        case TCellReading::Text:
            key();
            text(TextOf(cell, buffer));
            break;
        case TCellReading::TolerantText:
        case TCellReading::TolerantInteger: {
            const bool asInteger = column.Reading == TCellReading::TolerantInteger;
            const TTolerantValue value = TolerantReading(TextOf(cell, buffer), asInteger);
            if (!value.boPresent)
                break;
            key();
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
constexpr std::uint32_t kRowsToEstimate = 64;
constexpr std::string_view kValueHead = "\",\"Value\":";
// The value text leaves the reading thread in stretches of whole rows of about this size, with at
// most this many stretches waiting.
constexpr std::size_t kStretchBytes = 256 * 1024;
constexpr std::size_t kStretchesWaiting = 4;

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

// A helper thread appends the value text to the document, digests it and converts it to GBK while
// the reading thread goes on with the next rows. The few stretch buffers are reused, so the reading
// thread keeps writing into memory it has touched already.
class TValueWriter {
public:
    TValueWriter(std::string& document, std::string& gbk) : document_(document), gbk_(gbk)
    {
        common::MD5Init(md5_);
        current_.reserve(kStretchBytes + kStretchBytes / 4);
        worker_ = std::thread([this] { Run(); });
    }
    ~TValueWriter() { Stop(); }
    TValueWriter(const TValueWriter&) = delete;
    TValueWriter& operator=(const TValueWriter&) = delete;

    // Where the reading thread appends the value text.
    std::string& Text() { return current_; }
    // Bytes of value text so far.
    std::size_t Written() const { return handedOver_ + current_.size(); }
    // Called between rows: a full stretch is handed over.
    void RowDone()
    {
        if (current_.size() >= kStretchBytes)
            HandOver();
    }
    // Room for documents of about this size, taken by the helper before it next grows them.
    void Reserve(std::size_t bytes)
    {
        const std::lock_guard lock(mutex_);
        reserve_ = bytes;
    }
    // Hands over the rest, waits for the helper and answers the digest of the whole value text.
    std::string Finish()
    {
        if (!current_.empty())
            HandOver();
        Stop();
        if (error_)
            std::rethrow_exception(error_);
        std::uint8_t digest[16];
        common::MD5Final(md5_, digest);
        return common::BytesToHex(digest, sizeof digest, false);
    }

private:
    void HandOver()
    {
        handedOver_ += current_.size();
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return waiting_.size() < kStretchesWaiting; });
        waiting_.push_back(std::move(current_));
        if (spare_.empty()) {
            current_ = std::string();
            current_.reserve(kStretchBytes + kStretchBytes / 4);
        } else {
            current_ = std::move(spare_.back());
            spare_.pop_back();
        }
        lock.unlock();
        changed_.notify_all();
        current_.clear();
    }

    void Stop()
    {
        if (!worker_.joinable())
            return;
        {
            const std::lock_guard lock(mutex_);
            done_ = true;
        }
        changed_.notify_all();
        worker_.join();
    }

    void Run()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] { return done_ || !waiting_.empty(); });
            if (waiting_.empty())
                return;
            std::string stretch = std::move(waiting_.front());
            waiting_.pop_front();
            const std::size_t reserve = reserve_;
            lock.unlock();
            if (!error_) {
                try {
                    if (reserve > document_.capacity()) {
                        document_.reserve(reserve);
                        gbk_.reserve(reserve);
                    }
                    common::MD5Update(md5_, stretch.data(), stretch.size());
                    document_ += stretch;
                    AppendGbk(stretch, gbk_);
                } catch (...) {
                    error_ = std::current_exception();
                }
            }
            stretch.clear();
            lock.lock();
            spare_.push_back(std::move(stretch));
            changed_.notify_all();
        }
    }

    std::string& document_; // the helper's alone until Finish
    std::string& gbk_;
    common::MD5Context md5_;
    std::exception_ptr error_;
    std::string current_;
    std::size_t handedOver_ = 0;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::string> waiting_;
    std::vector<std::string> spare_;
    std::size_t reserve_ = 0;
    bool done_ = false;
    std::thread worker_;
};

// The GBK form of the text, when it is small.
std::string ToGbk(std::string_view utf8)
{
    std::string gbk;
    AppendGbk(utf8, gbk);
    return gbk;
}

TSheetDocument ExportKeyValues(const TTableMap& map, const TXlsSheet& sheet)
{
    TSheetDocument result;
    std::string& document = result.sDocument;
    const std::size_t verAt = BeginDocument(document, map.sLabel);
    Json pairs = Json::object();
    std::string firstBuffer;
    std::string secondBuffer;
    // Past the last row every cell is empty, which ends the table.
    for (std::uint64_t nextRow = 0; nextRow <= sheet.Rows(); ++nextRow) {
        const auto row = static_cast<std::uint32_t>(nextRow);
        const std::string_view first = TextOf(sheet.Cell(row, 0), firstBuffer);
        const int kind = CheckRow(first);
        if (kind == kEndOfTable)
            break;
        if (kind == kCommentRow)
            continue;
        const std::string key(TrimControl(first));
        const std::string value(TrimControl(TextOf(sheet.Cell(row, 1), secondBuffer)));
        if (!FitsGbk(key) || !FitsGbk(value))
            result.LossyRows.push_back(row);
        pairs[key] = value; // a repeated key keeps its place and takes the later value
    }
    const std::string value = Dump(pairs);
    document.replace(verAt, kVerLength, common::BufferMD5Hex(value));
    document += value;
    document += '}';
    result.sGbk = ToGbk(document);
    return result;
}

TSheetDocument ExportRows(const TTableMap& map, const TXlsSheet& sheet)
{
    TSheetDocument result;
    // The rows go straight into the document, which is large for big sheets: no second copy.
    std::string& document = result.sDocument;
    std::string& gbk = result.sGbk;
    const std::size_t verAt = BeginDocument(document, map.sLabel);
    const std::size_t headSize = document.size();
    // Where the digest goes in the GBK form: the label may hold characters of two bytes there.
    gbk = ToGbk(document);
    const std::size_t gbkVerAt = gbk.size() - kValueHead.size() - kVerLength;

    std::vector<std::string> keys;
    for (const TColumnMap& column : map.Columns) {
        keys.emplace_back();
        AppendJsonString(keys.back(), column.sKey);
        keys.back() += ':';
    }

    TValueWriter writer(document, gbk);
    std::string& out = writer.Text();
    out += '[';
    bool firstRow = true;
    std::uint32_t rowsWritten = 0;
    std::string firstBuffer;
    // Past the last row every cell is empty, which ends the table.
    for (std::uint64_t nextRow = 0; nextRow <= sheet.Rows(); ++nextRow) {
        const auto row = static_cast<std::uint32_t>(nextRow);
        const int kind = CheckRow(TextOf(sheet.Cell(row, 0), firstBuffer));
        if (kind == kEndOfTable)
            break;
        if (kind == kCommentRow)
            continue;
        if (!firstRow)
            out += ',';
        bool lossy = false;
        AppendRowObject(out, map, keys, sheet, row, lossy);
        if (lossy)
            result.LossyRows.push_back(row);
        firstRow = false;
        ++rowsWritten;
        // Once a few rows show their size, room for the whole sheet is taken at once: growing a
        // large document step by step copies it over and over.
        if (rowsWritten == kRowsToEstimate)
            writer.Reserve((headSize + writer.Written()) / row * (sheet.Rows() + 1) * 11 / 10);
        writer.RowDone();
    }
    out += ']';
    const std::string ver = writer.Finish();
    document.replace(verAt, kVerLength, ver);
    gbk.replace(gbkVerAt, kVerLength, ver);
    document += '}';
    gbk += '}';
    return result;
}

} // namespace

TSheetDocument ExportSheet(const TTableMap& map, const TXlsSheet& sheet)
{
    return map.Shape == TTableShape::KeyValues ? ExportKeyValues(map, sheet) : ExportRows(map, sheet);
}

} // namespace launchsmith
