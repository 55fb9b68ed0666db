#pragma once
// Background writer of the service's error lines: request threads only queue a line; a thread of
// its own appends the queued lines to dated files in the log folder every five seconds.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace microdepot {

// Time as the logger sees it: a monotonic clock for its cadence, the local date for file names.
class TLogClock {
public:
    virtual ~TLogClock() = default;
    virtual std::chrono::steady_clock::time_point Now() = 0;
    // Today's local date as "YYYYMMDD".
    virtual std::string LocalDate() = 0;
};

// The system's clocks.
std::shared_ptr<TLogClock> SystemLogClock();

class TLogger {
public:
    static constexpr std::size_t kMaxQueuedLines = 2000;
    static constexpr std::uintmax_t kMaxFileBytes = 52428800;
    static constexpr int kMaxFilesPerDay = 100;
    static constexpr std::chrono::seconds kPassInterval {5};
    // Bytes one kind's files of one day may hold (a client that provokes error lines must not
    // fill the disk); later lines of the day are only counted, and one line at the end of the
    // day (or at Stop) says how many were dropped.
    static constexpr std::uintmax_t kMaxBytesPerDay = 256ull * 1024 * 1024;

    explicit TLogger(std::shared_ptr<TLogClock> clock = SystemLogClock(),
                     std::uintmax_t maxBytesPerDay = kMaxBytesPerDay);
    // Stops the thread; what is still queued is written.
    ~TLogger();
    TLogger(const TLogger&) = delete;
    TLogger& operator=(const TLogger&) = delete;

    // Told once (from the logger's thread) when a file cannot be written, with a line for the
    // operator; again only after writing has worked in between. Set before Start.
    void SetTroubleReport(std::function<void(const std::string&)> report);

    // Creates the folder when missing and picks today's files.
    void Initialize(const std::filesystem::path& logDir);
    void Start();
    // Ends the thread and writes what is queued.
    void Stop();

    // Queue one line (UTF-8) from any thread; false when the queue is full and the line dropped.
    bool WriteError(std::string_view line);
    bool WriteDebug(std::string_view line);

    // One turn of the thread's loop: a write pass when five seconds have passed since the last.
    void Poll();
    // A write pass now.
    void Flush();

    std::filesystem::path ErrorFile() const;
    std::filesystem::path DebugFile() const;

    // Size of a file in bytes, or -1 when it does not exist.
    static int64_t GetLogFileSize(const std::filesystem::path& path);
    // The first of today's names for the kind ("error" or "debug") whose file is missing or
    // not larger than the limit; the last name when all are.
    std::filesystem::path NextLogFileName(std::string_view kind) const;

private:
    struct TQueue {
        std::string kind;
        std::mutex lock;
        std::vector<std::string> lines; // guarded by lock
        std::uint64_t queueDrops = 0; // lines refused by a full queue, guarded by lock
        // Below: the pass's own, under passMutex_.
        std::vector<std::string> pending; // taken from the queue, not yet written
        std::filesystem::path file;
        std::string fileDate;
        std::uintmax_t size = 0;
        std::uintmax_t dayBytes = 0; // in all of fileDate's files
        std::uint64_t dropped = 0; // lines of fileDate over the daily cap
    };

    bool Enqueue(TQueue& q, std::string_view line);
    void Pass();
    void FlushQueue(TQueue& q);
    void PickFile(TQueue& q, const std::string& date);
    // Writes the line that counts the day's dropped lines, once.
    void ReportDropped(TQueue& q);
    std::filesystem::path NextName(std::string_view kind, const std::string& date) const;
    void Run();

    // A failed write: reported once per run of failures.
    void WriteFailed(const std::filesystem::path& file, int error);

    std::shared_ptr<TLogClock> clock_;
    std::function<void(const std::string&)> report_;
    bool writeFailing_ = false; // under passMutex_
    std::uintmax_t maxBytesPerDay_;
    std::filesystem::path logDir_;
    TQueue error_;
    TQueue debug_;

    mutable std::mutex passMutex_;
    std::chrono::steady_clock::time_point lastPass_;

    std::mutex runMutex_;
    std::condition_variable runWake_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace microdepot
