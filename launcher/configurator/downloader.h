#pragma once
// The downloader: the windows queue named files of the update server and start a run, which fetches
// them one after another on a thread of its own and tells its observer, on the user-interface
// thread, of its progress and then of its end, as values. The body of each item goes where its name
// says: the launcher template and the client kernel stay in memory for the generator; the designer
// program is written to a temporary file that the main window installs or drops; anything else (the
// UI pack) is written to a temporary file as it arrives and takes its name in the program folder
// only once it is whole and accepted. Each item has a size cap and a deadline (THttpTimeouts), and
// counts only as a "200 OK" answer with the whole length it announced, holding more than a
// byte-order mark and blanks.
#include "common/atomic_file.h"
#include "launcher/configurator/http_get.h"
#include "launcher/launcher_texts.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace launchsmith {

struct TDownloadItem {
    std::string name; // chooses where the body goes
    std::string URL;
    // An item saved under its name: judges the whole file (at its temporary path) before it takes
    // that name. "" accepts it; anything else is why it is not kept. Runs on the download thread.
    std::function<std::string(const std::filesystem::path& file)> Check {};
    // When this item fails, the items queued after it are not fetched (they are of no use without it).
    bool RestNeedsIt = false;
};

// Item names with a buffer of their own.
inline constexpr std::string_view kItemDesigner = "UiForge";
inline constexpr std::string_view kItemKernel = "BuildClient";
inline constexpr std::string_view kItemTemplate = "BuildLogin";

// The outcome of one item of the last run.
struct TDownloadResult {
    std::string Name;
    std::string Url; // as requested
    bool Success = false;
    bool SaveFailed = false; // the body arrived but could not be saved
    long Status = 0; // HTTP status, 0 when none arrived
    std::string Error; // why it failed
};

// What the user reads about a failed item: the address and the server's answer when the download
// failed, the file and the reason when it could not be saved.
std::string DownloadFailureText(const TDownloadResult& result, const std::filesystem::path& programDir);

struct TDownloadTiming {
    std::chrono::milliseconds StartDelay {250};
    std::chrono::milliseconds PollInterval {80};
};

// What a progress bar beside downloads shows: `Position` of `Total`, empty when `Total` is 0. While a
// run fetches an item, that item's bytes; otherwise how the command's run went, so that the bar never
// tells of a download that did not happen or did not succeed.
struct TBarShare {
    std::int64_t Position = 0;
    std::int64_t Total = 0;
};
// No run of the command yet (its version file is awaited) or the run was stopped.
inline constexpr TBarShare kBarEmpty {};

// Why a body that arrived whole is not the item it was asked for ("" when it may be): a launcher
// template that does not begin as a Windows program, a kernel that is a web page (served as one,
// or "<" first after a byte-order mark and blanks). What came is named by its first characters as
// text (AnswerHead). The other items are judged where they are kept. A body of nothing but a
// byte-order mark and blanks is refused before this, for every item, as an empty one.
std::string BodyRefusal(std::string_view name, std::string_view body, std::string_view contentType);

// True when an item name may be saved as a file of the program folder: a plain file name, without
// separators, drive colon or control characters, and not "." or "..".
bool IsPlainItemFileName(std::string_view name);

// Hands a task to the user-interface thread, from any thread. A posted task that is never run must
// be destroyed.
using TUiDispatcher = std::function<void(std::function<void()> task)>;

// A run as it goes.
struct TDownloadProgress {
    bool Downloading = false; // an item is fetched; before that the queue is taken
    std::string Status; // the run's last status text
    std::string Item; // the item being fetched
    std::int64_t Done = 0, Total = 0; // its bytes received and announced
};

enum class TDownloadOutcome {
    NothingQueued, // "当前没有更新文件！"
    Finished, // every item was tried; Results says how each went
};

struct TDownloadEnd {
    TDownloadOutcome Outcome = TDownloadOutcome::NothingQueued;
    // The run's last status text: "当前没有更新文件！", "文件更新完成……", or what failed.
    std::string Status;
    std::vector<TDownloadResult> Results;
};

// Told on the user-interface thread. Progress is coalesced: news that comes while a notice waits
// joins it, and the notice carries the latest values. The end comes once, after every progress
// notice, when the run's thread has ended.
struct TDownloadObserver {
    std::function<void(const TDownloadProgress&)> Progress;
    std::function<void(const TDownloadEnd&)> Ended;
};

// The bar at a run's end: full when the run had nothing to fetch or every item arrived and was kept,
// empty when any failed.
TBarShare BarAtEnd(const TDownloadEnd& end);

class TDownloader {
public:
    static constexpr std::string_view kUserAgent = "HttpOpenUrl";

    // `post` carries the runs' news to the user-interface thread.
    TDownloader(std::filesystem::path programDir, TUiDispatcher post, TDownloadTiming timing = {},
                THttpTimeouts timeouts = {});
    // Stops a running download and waits for its thread; no news follows.
    ~TDownloader();
    TDownloader(const TDownloader&) = delete;
    TDownloader& operator=(const TDownloader&) = delete;

    // Everything below runs on the user-interface thread.
    // Appends to the queue. The buffer the name routes to is emptied at once, so that only a body of
    // this run can ever be found there. Refused (false) while a run goes on.
    bool Queue(TDownloadItem item);
    void ClearQueue();
    std::size_t QueuedCount() const;
    // Starts a run on what is queued. Refused (false) while a run goes on.
    bool Start(TDownloadObserver observer = {});
    // Abandons the run: no news follows; the buffers keep what had fully arrived, and a file that
    // was arriving is removed.
    void Stop();
    // From Start() until the end has been told (or Stop()).
    bool Running() const { return running_; }

    // What the last run left in memory, and whether it came over HTTPS with the certificate
    // verified.
    const std::string& TemplateBody() const { return template_.body; }
    const std::string& KernelBody() const { return kernel_.body; }
    bool BufferVerifiedTls(std::string_view name) const;
    // The designer the last run fetched, whole, in a temporary file beside its name (null: none).
    // InstallDesigner renames it into place; DropDesigner (or the next queued designer) removes it.
    const std::filesystem::path* DesignerFile() const;
    bool InstallDesigner(std::string* error);
    void DropDesigner() { designerFile_.reset(); }
    // The size cap of an item, by its name.
    std::uint64_t CapOf(std::string_view name) const;

private:
    enum class TPhase : std::uint8_t { TakeQueue, Downloading, NothingQueued, Finished };
    // A program kept in memory rather than saved, and whether it came over verified HTTPS.
    struct TBuffered {
        std::string body;
        bool verifiedTls = false;
    };
    void Execute(std::uint64_t run);
    void TakeQueue();
    void DownloadAll();
    TDownloadResult Download(const TDownloadItem& item);
    TBuffered* BufferOf(std::string_view name);
    void SetStatusText(std::string_view text);
    void SetCurrentItemName(std::string_view name);
    TDownloadProgress Snapshot() const;
    // From the run's thread: a coalesced progress notice.
    void Notify();
    // On the user-interface thread: the run has ended.
    void Finish(std::uint64_t run, const TDownloadEnd& end);
    void StopThread();

    std::filesystem::path programDir_;
    TUiDispatcher post_;
    TDownloadTiming timing_;
    THttpTimeouts timeouts_;

    // User-interface thread only, but for run_.
    bool running_ = false;
    // The current run; news of an earlier one is dropped. Read by the run's thread too.
    std::atomic<std::uint64_t> run_ {0};
    TDownloadObserver observer_;
    std::shared_ptr<TDownloader*> self_;

    mutable std::mutex queueLock_;
    std::vector<TDownloadItem> queue_;
    std::vector<TDownloadItem> list_; // the thread's own

    mutable std::mutex statusLock_;
    std::string statusText_;
    std::string currentItemName_;
    std::vector<TDownloadResult> results_;

    std::atomic<TPhase> phase_ {TPhase::TakeQueue};
    std::atomic<bool> terminate_ {false};
    std::atomic<std::int64_t> done_ {0};
    std::atomic<std::int64_t> total_ {0};
    // Per run: a progress notice waits on the user-interface thread.
    std::shared_ptr<std::atomic<bool>> progressPending_;

    TBuffered template_;
    TBuffered kernel_;
    std::unique_ptr<common::AtomicFileWriter> designerFile_;
    bool designerVerifiedTls_ = false;

    std::thread thread_;
};

} // namespace launchsmith
