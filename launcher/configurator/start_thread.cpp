/*
 * Runs the update download on a worker thread driven by a small state machine: StartUpgThread
 * resets the shared progress and launches Execute, which polls state_ from taking the queue to
 * downloading and then to "nothing" or "finished". Queue and StartUpgThread are refused unless no
 * run is going, so the thread can use list_ and the three buffers without a lock. The queue, the
 * listener and the status, current item and results each have their own mutex, while state,
 * progress and the flags are atomics. Each item's body either fills the in-memory buffer its name
 * selects or is saved atomically under the program folder.
 */
#include "launcher/configurator/start_thread.h"

#include "common/atomic_file.h"

namespace launchsmith {

bool IsPlainItemFileName(std::string_view name)
{
    // Bytes above 0x7F pass, so UTF-8 names are accepted. For example "a.dll" passes, while "..\x"
    // fails at the backslash.
    if (name.empty() || name == "." || name == "..")
        return false;
    for (char ch : name) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F || ch == '/' || ch == '\\' || ch == ':')
            return false;
    }
    return true;
}

std::string DownloadFailureText(const TDownloadResult& result, const std::filesystem::path& programDir)
{
    // The download itself worked here, so the message names the target path in the program folder
    // instead of the address.
    if (result.boSaveFailed)
        return DownloadSaveFailedText((programDir / result.name).string(), result.sError);
    return DownloadFailedText(result.URL, result.sError);
}

TDownloadListener PostedListener(std::function<void(std::function<void()>)> post, std::function<void()> onUiThread)
{
    // The flag is shared by the listener and each posted task. exchange(true) returns the old
    // value, so only the first call while a task waits posts anything.
    auto pending = std::make_shared<std::atomic<bool>>(false);
    // Held in a shared_ptr so that every posted task shares the one function.
    auto run = std::make_shared<const std::function<void()>>(std::move(onUiThread));
    return [pending, run, post = std::move(post)] {
        if (pending->exchange(true))
            return;
        post([pending, run] {
            pending->store(false); // before reading: news after this point posts again
            (*run)();
        });
    };
}

TStartThread::TStartThread(std::filesystem::path programDir, TDownloadTiming timing, THttpTimeouts timeouts)
    : programDir_(std::move(programDir)), timing_(timing), timeouts_(timeouts)
{}

TStartThread::~TStartThread()
{
    StopThread();
}

void TStartThread::StopThread()
{
    // Seen by the poll loop, by each short sleep and by the transfer through its Cancel pointer.
    // It is cleared after the join so that a later start does not end at once.
    terminate_.store(true);
    if (thread_.joinable())
        thread_.join();
    terminate_.store(false);
}

TStartThread::TBuffered* TStartThread::BufferOf(std::string_view name)
{
    if (name == kItemDesigner)
        return &designer_;
    if (name == kItemKernel)
        return &kernel_;
    if (name == kItemTemplate)
        return &template_;
    return nullptr;
}

bool TStartThread::Queue(TDownloadItem item)
{
    // The buffers are only touched by the thread while it downloads.
    if (running_.load() || !ended_.load())
        return false;
    if (TBuffered* buffer = BufferOf(item.name)) {
        std::string().swap(buffer->body); // hands the memory back
        buffer->verifiedTls = false;
    }
    std::lock_guard lock(queueLock_);
    queue_.push_back(std::move(item));
    return true;
}

void TStartThread::ClearQueue()
{
    std::lock_guard lock(queueLock_);
    queue_.clear();
}

std::size_t TStartThread::QueuedCount() const
{
    std::lock_guard lock(queueLock_);
    return queue_.size();
}

bool TStartThread::StartUpgThread(TDownloadListener onChange)
{
    if (running_.load() || !ended_.load())
        return false;
    // The previous thread has left its loop but may still be in its last Notify. Assigning to a
    // joinable std::thread would call std::terminate, so it must be joined first.
    if (thread_.joinable())
        thread_.join();
    {
        std::lock_guard lock(listenerLock_);
        listener_ = std::move(onChange);
    }
    state_.store(kDownloadTakeQueue);
    done_.store(0);
    total_.store(0);
    {
        std::lock_guard lock(statusLock_);
        statusText_.clear();
        results_.clear();
    }
    // Cleared before the thread exists, so a WaitForEnd right after this returns no stale "ended".
    ended_.store(false);
    running_.store(true);
    thread_ = std::thread([this] { Execute(); });
    return true;
}

void TStartThread::DropListener()
{
    std::lock_guard lock(listenerLock_);
    listener_ = nullptr;
}

void TStartThread::Stop()
{
    StopThread();
    running_.store(false);
}

void TStartThread::Notify()
{
    // Also called from inside the HTTP transfer's callbacks, which nothing may throw through.
    try {
        // The lock is held through the call, which is how DropListener waits out a call under way.
        // The listener must therefore not call DropListener or StartUpgThread.
        std::lock_guard lock(listenerLock_);
        if (listener_)
            listener_();
    } catch (...) {}
}

bool TStartThread::WaitForEnd(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(endLock_);
    // Execute sets ended_ under endLock_, so its notify cannot fall between this check and the
    // wait.
    return endChanged_.wait_for(lock, timeout, [this] { return ended_.load(); });
}

std::string TStartThread::GetUpgStatusText() const
{
    std::lock_guard lock(statusLock_);
    return statusText_;
}

void TStartThread::SetUpgStatusText(std::string_view text)
{
    std::lock_guard lock(statusLock_);
    statusText_ = text;
}

std::string TStartThread::CurrentItemName() const
{
    std::lock_guard lock(statusLock_);
    return currentItemName_;
}

void TStartThread::SetCurrentItemName(std::string_view name)
{
    std::lock_guard lock(statusLock_);
    currentItemName_ = name;
}

std::vector<TDownloadResult> TStartThread::Results() const
{
    std::lock_guard lock(statusLock_);
    return results_;
}

bool TStartThread::BufferVerifiedTls(std::string_view name) const
{
    // The const_cast only reuses the lookup; the buffer is read, not changed.
    const TBuffered* buffer = const_cast<TStartThread*>(this)->BufferOf(name);
    return buffer && buffer->verifiedTls;
}

void TStartThread::Execute()
{
    auto sleepFor = [this](std::chrono::milliseconds span) {
        // Sleeps in short steps so that a stop request is seen soon.
        auto until = std::chrono::steady_clock::now() + span;
        while (!terminate_.load() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::min<std::chrono::milliseconds>(span, std::chrono::milliseconds(10)));
    };
    try {
        sleepFor(timing_.StartDelay);
        bool ended = false;
        while (!terminate_.load() && !ended) {
            sleepFor(timing_.PollInterval);
            if (terminate_.load())
                break;
            // One transition per poll: take queue, then downloading or nothing; downloading, then
            // finished.
            switch (state_.load()) {
            case kDownloadTakeQueue: TakeQueue(); break;
            case kDownloading:
                SetUpgStatusText(kStatusDownloading);
                Notify();
                DownloadAll();
                state_.store(kDownloadFinished, std::memory_order_release);
                break;
            case kDownloadNothing:
                SetUpgStatusText(kStatusNothing);
                ended = true;
                break;
            case kDownloadFinished: {
                // "Finished" only when every item arrived and was kept; otherwise what failed.
                std::string failures;
                for (const TDownloadResult& r : Results())
                    if (!r.boSuccess)
                        failures += (failures.empty() ? "" : "；") + DownloadFailureText(r, programDir_);
                SetUpgStatusText(failures.empty() ? std::string(kStatusFinished) : failures);
                ended = true;
                break;
            }
            // An unknown value, which SetState can write, skips the notice and keeps polling.
            default: continue;
            }
            Notify();
        }
    } catch (...) {}
    // Items left after a stop between taking the queue and downloading are dropped, so they do not
    // reach the next run.
    list_.clear();
    {
        std::lock_guard lock(endLock_);
        ended_.store(true);
    }
    endChanged_.notify_all();
    Notify();
}

void TStartThread::TakeQueue()
{
    std::vector<TDownloadItem> taken;
    {
        std::lock_guard lock(queueLock_);
        // The swap keeps the lock brief and leaves the queue empty for the next run.
        taken.swap(queue_);
    }
    if (!taken.empty())
        SetUpgStatusText(kStatusTakingQueue);
    for (auto& item : taken)
        list_.push_back(std::move(item));
    // An empty queue ends the run as "nothing" rather than "finished".
    state_.store(list_.empty() ? kDownloadNothing : kDownloading, std::memory_order_release);
}

void TStartThread::DownloadAll()
{
    for (const TDownloadItem& item : list_) {
        // The stop check comes between items. Items not yet reached get no result.
        if (terminate_.load())
            break;
        TDownloadResult result = Download(item);
        // Each result is published as it arrives, so Results() shows progress during the run.
        std::lock_guard lock(statusLock_);
        results_.push_back(std::move(result));
    }
    list_.clear();
}

TDownloadResult TStartThread::Download(const TDownloadItem& item)
{
    TDownloadResult result;
    result.name = item.name;
    result.URL = item.URL;
    SetCurrentItemName(item.name);
    // Progress is per item, reset before each request.
    done_.store(0);
    total_.store(0);
    Notify();
    TBuffered* buffer = BufferOf(item.name);
    // Buffered names never touch the disk, so only the other names must be plain file names. A
    // failing name makes no request.
    if (!buffer && !IsPlainItemFileName(item.name)) {
        result.sError = "下载项的名称不是单纯的文件名";
        return result;
    }

    std::string body;
    THttpGetOptions options;
    options.sUserAgent = std::string(kUserAgent);
    options.boNoCache = true;
    options.boRequireContentLength = true;
    options.Timeouts = timeouts_;
    options.Cancel = &terminate_;
    options.OnBegin = [this](std::int64_t total) {
        total_.store(total);
        Notify();
    };
    options.OnProgress = [this](std::int64_t done) {
        done_.store(done);
        Notify();
    };
    THttpGetResult got = HttpGet(PercentEncodeUrl(item.URL), body, options);
    if (got.nContentLength >= 0) {
        done_.store(total_.load()); // the end of the item, as the progress bar shows it
        Notify();
    }

    result.nStatus = got.nStatus;
    if (!got.boOk) {
        result.sError = got.sError;
        return result;
    }
    // An empty body counts as a failure even when the request succeeded.
    if (body.empty()) {
        result.sError = kEmptyBodyWords;
        return result;
    }
    if (buffer) {
        buffer->body = std::move(body);
        buffer->verifiedTls = got.boVerifiedTls;
    } else {
        std::string error;
        // A failed save sets boSaveFailed, so DownloadFailureText names the file instead of the
        // address.
        if (!common::SaveFileAtomic(programDir_ / item.name, body, common::FileAccess::Normal, &error)) {
            result.boSaveFailed = true;
            result.sError = error;
            return result;
        }
    }
    result.boSuccess = true;
    return result;
}

} // namespace launchsmith
