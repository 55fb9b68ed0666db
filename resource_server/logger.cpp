/*
 * Writes queued error and debug lines to dated files in the log folder. WriteError and WriteDebug
 * only append to their kind's queue under that queue's own lock, while the thread started by Start
 * calls Poll about every 100 ms and runs a Pass once kPassInterval has passed since the last. A
 * pass, under passMutex_, moves each queue's lines into pending and appends them as GBK with CR
 * LF, a blank line closing each group. Files roll over past kMaxFileBytes, and the daily byte cap
 * turns later lines into a count that ReportDropped writes when the date changes or at Stop. Until
 * Initialize sets a folder, a pass writes nothing and lines stay queued.
 */
#include "resource_server/logger.h"

#include "common/text_codec.h"
#include "resource_server/main_log.h"
#include "resource_server/window_texts.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace microdepot {
namespace {

class TSystemLogClock final : public TLogClock {
public:
    std::chrono::steady_clock::time_point Now() override { return std::chrono::steady_clock::now(); }
    std::string LocalDate() override { return LocalTimeText("%Y%m%d"); }
};

// The number is padded to three digits: kind "error" with n 7 gives "error_<date>_007.txt".
std::string FileName(std::string_view kind, const std::string& date, int n)
{
    char num[8];
    std::snprintf(num, sizeof num, "%03d", n);
    return std::string(kind) + "_" + date + "_" + num + ".txt";
}

// Appends all of `bytes` to the file, creating it when missing; 0 or the error number. A write
// cut short (a full disk) is taken back, so the file never ends in half a line and the retry
// does not repeat a part.
int AppendToFile(const fs::path& path, const std::string& bytes)
{
    // O_APPEND puts every write at the file's current end.
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return errno;
    // The end before writing is kept so that a partial write can be cut back to it.
    const off_t start = ::lseek(fd, 0, SEEK_END);
    std::size_t done = 0;
    int error = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A write of zero bytes is taken as a full disk (ENOSPC), which ends the loop instead of
        // retrying forever.
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    // Truncation only happens when something was written and the starting offset is known.
    if (error != 0 && done > 0 && start >= 0)
        (void)::ftruncate(fd, start);
    // A close error only counts when the writes themselves worked; an errno of 0 is reported as
    // EIO.
    if (::close(fd) != 0 && error == 0)
        error = errno != 0 ? errno : EIO;
    return error;
}

} // namespace

std::shared_ptr<TLogClock> SystemLogClock()
{
    return std::make_shared<TSystemLogClock>();
}

TLogger::TLogger(std::shared_ptr<TLogClock> clock, std::uintmax_t maxBytesPerDay)
    : clock_(std::move(clock)), maxBytesPerDay_(maxBytesPerDay)
{
    error_.kind = "error";
    debug_.kind = "debug";
    // The first timed pass comes kPassInterval after construction.
    lastPass_ = clock_->Now();
}

TLogger::~TLogger()
{
    Stop();
}

void TLogger::SetTroubleReport(std::function<void(const std::string&)> report)
{
    std::lock_guard g(passMutex_);
    report_ = std::move(report);
}

// writeFailing_ is cleared by a successful append in FlushQueue, so the next failure is reported
// again. The file name fills the first "%s" of the text and the error text the next.
void TLogger::WriteFailed(const fs::path& file, int error)
{
    if (writeFailing_)
        return;
    writeFailing_ = true;
    if (!report_)
        return;
    std::string line = texts::Fill(texts::kLogErrorLogUnwritable, "%s", file.string());
    report_(texts::Fill(line, "%s", std::strerror(error)));
}

void TLogger::Initialize(const fs::path& logDir)
{
    std::error_code ec;
    // A failure to create the folder is ignored here; it shows up later as failed writes.
    fs::create_directories(logDir, ec);
    std::lock_guard g(passMutex_);
    logDir_ = logDir;
    std::string date = clock_->LocalDate();
    PickFile(error_, date);
    PickFile(debug_, date);
}

void TLogger::Start()
{
    std::lock_guard g(runMutex_);
    // Once Stop has run, Start does nothing, and a second Start while the thread runs does nothing
    // either.
    if (thread_.joinable() || stopping_)
        return;
    thread_ = std::thread([this] { Run(); });
}

void TLogger::Stop()
{
    {
        std::lock_guard g(runMutex_);
        stopping_ = true;
    }
    runWake_.notify_all();
    if (thread_.joinable())
        thread_.join();
    // This last pass runs on the caller's thread after the join and writes whatever is still
    // queued or pending.
    Flush();
    std::lock_guard g(passMutex_);
    // Drop counts are written only when Initialize has set a folder.
    if (!logDir_.empty()) {
        ReportDropped(error_);
        ReportDropped(debug_);
    }
}

void TLogger::Run()
{
    std::unique_lock lk(runMutex_);
    while (!stopping_) {
        lk.unlock();
        Poll();
        lk.lock();
        // The predicate ends the wait as soon as Stop sets stopping_; otherwise each turn lasts
        // 100 ms.
        runWake_.wait_for(lk, std::chrono::milliseconds(100), [this] { return stopping_; });
    }
}

bool TLogger::WriteError(std::string_view line)
{
    return Enqueue(error_, line);
}

bool TLogger::WriteDebug(std::string_view line)
{
    return Enqueue(debug_, line);
}

bool TLogger::Enqueue(TQueue& q, std::string_view line)
{
    std::lock_guard g(q.lock);
    // A full queue refuses the line and only counts it; the next pass writes one line with that
    // count.
    if (q.lines.size() >= kMaxQueuedLines) {
        ++q.queueDrops;
        return false;
    }
    q.lines.emplace_back(line);
    return true;
}

void TLogger::Poll()
{
    std::lock_guard g(passMutex_);
    if (clock_->Now() - lastPass_ >= kPassInterval)
        Pass();
}

void TLogger::Flush()
{
    std::lock_guard g(passMutex_);
    Pass();
}

void TLogger::Pass()
{
    // A pass that fails to write keeps its lines and tries again at the next pass, not sooner.
    lastPass_ = clock_->Now();
    if (logDir_.empty())
        return;
    FlushQueue(error_);
    FlushQueue(debug_);
}

void TLogger::FlushQueue(TQueue& q)
{
    std::string date = clock_->LocalDate();
    // On a new local date, the old day's drop count goes to the old file first, then PickFile
    // resets the counters for the new day.
    if (date != q.fileDate) {
        ReportDropped(q);
        PickFile(q, date);
    }

    auto writeGroup = [&](std::vector<std::string>& lines) {
        std::string text;
        std::uint64_t dropped = 0;
        for (const std::string& line : lines) {
            std::string bytes = common::Utf8ToGbk(line) + "\r\n";
            // The extra 2 reserves the CR LF that closes the group, so a group never passes the
            // cap. With a cap of 1000 and dayBytes 990, a 6-byte line (8 with CR LF) gives
            // 990+0+8+2 = 1000 and is kept; a 7-byte line gives 1001 and is dropped.
            if (q.dayBytes + text.size() + bytes.size() + 2 > maxBytesPerDay_) {
                ++dropped;
                continue;
            }
            text += bytes;
        }
        // When every line is over the cap, nothing is written, but the lines still count as
        // dropped and are cleared.
        if (text.empty()) {
            q.dropped += dropped;
            lines.clear();
            return true;
        }
        text += "\r\n";
        // On failure the lines stay in pending and their drop count is not added, so the next pass
        // tries them again and counts them afresh.
        if (const int error = AppendToFile(q.file, text); error != 0) {
            WriteFailed(q.file, error);
            return false;
        }
        writeFailing_ = false;
        q.dropped += dropped;
        lines.clear();
        q.size += text.size();
        q.dayBytes += text.size();
        // A roll within the same date keeps the day's counters; NextName picks the first file that
        // is still under the limit.
        if (q.size > kMaxFileBytes)
            PickFile(q, date);
        return true;
    };

    // Lines of an earlier failed pass go first, so the file keeps the order they were queued in.
    if (!q.pending.empty() && !writeGroup(q.pending))
        return;
    std::uint64_t queueDrops = 0;
    {
        std::lock_guard g(q.lock);
        // The swap takes all queued lines in one step, so enqueuing threads only wait for the
        // swap. pending is empty here because a failed earlier group has already returned.
        q.pending.swap(q.lines);
        std::swap(queueDrops, q.queueDrops);
    }
    // Written after the lines that filled the queue, where the dropped ones belonged.
    if (queueDrops > 0)
        q.pending.push_back(texts::Fill(texts::kLogQueueFullDropped, "%d", std::to_string(queueDrops)));
    if (!q.pending.empty())
        writeGroup(q.pending);
}

void TLogger::PickFile(TQueue& q, const std::string& date)
{
    // The existing day files are summed only when the date differs, that is, on the first pick and
    // on a new day, so a program restarted the same day keeps within the cap.
    if (q.fileDate != date) {
        // A program started again the same day goes on counting what the day's files hold.
        q.dayBytes = 0;
        q.dropped = 0;
        for (int n = 1; n <= kMaxFilesPerDay; ++n) {
            int64_t size = GetLogFileSize(logDir_ / FileName(q.kind, date, n));
            if (size > 0)
                q.dayBytes += static_cast<std::uintmax_t>(size);
        }
    }
    q.fileDate = date;
    q.file = NextName(q.kind, date);
    int64_t size = GetLogFileSize(q.file);
    // An existing file's size is counted, so appending to it keeps the size limit right.
    q.size = size < 0 ? 0 : static_cast<std::uintmax_t>(size);
}

void TLogger::ReportDropped(TQueue& q)
{
    if (q.dropped == 0 || q.file.empty())
        return;
    std::string line = texts::Fill(texts::kLogLinesDropped, "%s", q.fileDate);
    line = texts::Fill(line, "%d", std::to_string(maxBytesPerDay_));
    line = texts::Fill(line, "%d", std::to_string(q.dropped));
    const std::string text = common::Utf8ToGbk(line) + "\r\n\r\n";
    // This one line may pass the cap: it is what tells the operator the cap was reached.
    if (AppendToFile(q.file, text) == 0) {
        q.size += text.size();
        q.dayBytes += text.size();
        // The count is cleared only once it is written; a failed append keeps it for the next try.
        q.dropped = 0;
    }
}

fs::path TLogger::NextName(std::string_view kind, const std::string& date) const
{
    for (int n = 1; n <= kMaxFilesPerDay; ++n) {
        fs::path p = logDir_ / FileName(kind, date, n);
        int64_t size = GetLogFileSize(p);
        // A missing file, or one not over the limit, is used; when all are over, lines keep going
        // to the last name.
        if (size < 0 || static_cast<std::uintmax_t>(size) <= kMaxFileBytes)
            return p;
    }
    return logDir_ / FileName(kind, date, kMaxFilesPerDay);
}

fs::path TLogger::NextLogFileName(std::string_view kind) const
{
    std::string date = clock_->LocalDate();
    std::lock_guard g(passMutex_);
    return NextName(kind, date);
}

fs::path TLogger::ErrorFile() const
{
    std::lock_guard g(passMutex_);
    return error_.file;
}

fs::path TLogger::DebugFile() const
{
    std::lock_guard g(passMutex_);
    return debug_.file;
}

int64_t TLogger::GetLogFileSize(const fs::path& path)
{
    std::error_code ec;
    auto size = fs::file_size(path, ec);
    // Any error reading the size, not only a missing file, gives -1.
    if (ec)
        return -1;
    return static_cast<int64_t>(size);
}

} // namespace microdepot
