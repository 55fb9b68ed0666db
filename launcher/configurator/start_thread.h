#pragma once
// The download thread: the windows queue named files of the update server and start the thread,
// which tells a listener of each change of its state, status text and progress. The body of each
// item goes where its name says: the launcher template and the client kernel stay in memory for the
// generator, the designer program for the main window, anything else is saved in the program folder
// under its name.
#include "launcher/configurator/http_get.h"
#include "launcher/launcher_texts.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace launchsmith {

struct TDownloadItem {
    std::string name; // chooses where the body goes
    std::string URL;
};

// Item names with a buffer of their own.
inline constexpr std::string_view kItemDesigner = "UiForge";
inline constexpr std::string_view kItemKernel = "BuildClient";
inline constexpr std::string_view kItemTemplate = "BuildLogin";

// The thread's states.
enum TDownloadState : std::uint8_t {
    kDownloadTakeQueue = 0,
    kDownloading = 1,
    kDownloadNothing = 2,
    kDownloadFinished = 3,
};

// The outcome of one item of the last run.
struct TDownloadResult {
    std::string name;
    std::string URL; // as requested
    bool boSuccess = false;
    bool boSaveFailed = false; // the body arrived but could not be saved
    long nStatus = 0; // HTTP status, 0 when none arrived
    std::string sError; // why it failed
};

// What the user reads about a failed item: the address and the server's answer when the download
// failed, the file and the reason when it could not be saved.
std::string DownloadFailureText(const TDownloadResult& result, const std::filesystem::path& programDir);

struct TDownloadTiming {
    std::chrono::milliseconds StartDelay {250};
    std::chrono::milliseconds PollInterval {80};
};

// True when an item name may be saved as a file of the program folder: a plain file name, without
// separators, drive colon or control characters, and not "." or "..".
bool IsPlainItemFileName(std::string_view name);

using TDownloadListener = std::function<void()>;

// A listener that hands the thread's news to the user-interface thread through `post` and runs
// `onUiThread` there. While one notice waits, later news joins it: the waiting run reads the
// current values. Each listener coalesces on its own, so a notice of an earlier run still waiting
// holds no later run back.
TDownloadListener PostedListener(std::function<void(std::function<void()>)> post, std::function<void()> onUiThread);

class TStartThread {
public:
    static constexpr std::string_view kUserAgent = "HttpOpenUrl";

    explicit TStartThread(std::filesystem::path programDir, TDownloadTiming timing = {}, THttpTimeouts timeouts = {});
    // Stops a running download and waits for the thread.
    ~TStartThread();
    TStartThread(const TStartThread&) = delete;
    TStartThread& operator=(const TStartThread&) = delete;

    // --- user-interface thread, while no download runs ---
    // Appends to the queue. The buffer the name routes to is emptied at once, so that only a
    // body of this run can ever be found there. Refused (false) while a download runs.
    bool Queue(TDownloadItem item);
    void ClearQueue();
    std::size_t QueuedCount() const;
    // Resets state, status and progress and starts a new thread. Refused (false) while a download
    // runs. `onChange` is called on the download thread after each change of state, status text,
    // current item or progress, and once more when the thread has ended; it must only hand the
    // news to the user-interface thread. It stays until the next start or DropListener().
    bool StartUpgThread(TDownloadListener onChange = {});
    // No call of the listener is under way or follows once this returns.
    void DropListener();
    // Abandons a running download, waits for the thread and clears Running(); the buffers keep
    // what had fully arrived.
    void Stop();
    // Waits up to `timeout` for the thread to end; true when it has.
    bool WaitForEnd(std::chrono::milliseconds timeout);

    // --- read on the user-interface thread, when told of a change or from a timer ---
    std::uint8_t State() const { return state_.load(std::memory_order_acquire); }
    void SetState(std::uint8_t state) { state_.store(state, std::memory_order_release); }
    // Set by StartUpgThread; cleared by the window that handles the end.
    bool Running() const { return running_.load(); }
    void ClearRunning() { running_.store(false); }
    // True once the thread has left its loop (and before the first start).
    bool Ended() const { return ended_.load(); }
    std::string GetUpgStatusText() const;
    void SetUpgStatusText(std::string_view text);
    std::string CurrentItemName() const;
    void SetCurrentItemName(std::string_view name);
    std::int64_t Done() const { return done_.load(); }
    std::int64_t Total() const { return total_.load(); }

    // --- after the state has reached 2 or 3 ---
    const std::string& GTemplateBuffer() const { return template_.body; }
    const std::string& GKernelBuffer() const { return kernel_.body; }
    const std::string& GDesignerBuffer() const { return designer_.body; }
    std::vector<TDownloadResult> Results() const;
    // True when the body in the buffer of that item name came over HTTPS with the certificate
    // verified.
    bool BufferVerifiedTls(std::string_view name) const;

private:
    void Execute();
    void TakeQueue();
    void DownloadAll();
    TDownloadResult Download(const TDownloadItem& item);
    // A program kept in memory rather than saved, and whether it came over verified HTTPS.
    struct TBuffered {
        std::string body;
        bool verifiedTls = false;
    };
    TBuffered* BufferOf(std::string_view name);
    void StopThread();
    void Notify();

    std::filesystem::path programDir_;
    TDownloadTiming timing_;
    THttpTimeouts timeouts_;

    mutable std::mutex queueLock_;
    std::vector<TDownloadItem> queue_;
    std::vector<TDownloadItem> list_; // the thread's own

    std::mutex listenerLock_;
    TDownloadListener listener_;

    mutable std::mutex statusLock_;
    std::string statusText_;
    std::string currentItemName_;
    std::vector<TDownloadResult> results_;

    std::atomic<std::uint8_t> state_ {kDownloadTakeQueue};
    std::atomic<bool> running_ {false};
    std::atomic<bool> terminate_ {false};
    std::atomic<bool> ended_ {true};
    std::atomic<std::int64_t> done_ {0};
    std::atomic<std::int64_t> total_ {0};

    TBuffered template_;
    TBuffered kernel_;
    TBuffered designer_;

    std::mutex endLock_;
    std::condition_variable endChanged_;
    std::thread thread_;
};

} // namespace launchsmith
