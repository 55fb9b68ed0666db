/*
 * Runs each download run on its own thread and carries its news back to the user-interface thread.
 * The UI thread queues items and calls Start, which spawns Execute. Execute is a poll loop that
 * steps through TakeQueue, then Downloading or NothingQueued, then Finished. Download streams each
 * item either into an in-memory buffer or into an atomic file. Progress is coalesced through a
 * per-run pending flag, and every posted task holds a weak copy of self_ plus the run number, so
 * news of a stopped run or a destroyed downloader is dropped. The run's end reaches Finish, which
 * joins the thread and tells the observer.
 */
#include "launcher/configurator/downloader.h"

#include "common/ascii_case.h"
#include "common/atomic_file.h"
#include "launcher/configurator/answer_text.h"

#include <algorithm>

namespace launchsmith {

bool IsPlainItemFileName(std::string_view name)
{
    // The name is joined to programDir_ as a file, so anything that could name another folder or
    // an invalid path is refused.
    if (name.empty() || name == "." || name == "..")
        return false;
    for (char ch : name) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F || ch == '/' || ch == '\\' || ch == ':')
            return false;
    }
    return true;
}

std::string BodyRefusal(std::string_view name, std::string_view body, std::string_view contentType)
{
    // What came instead is named by its first kAnswerHeadChars characters.
    auto refuse = [&](std::string_view what) { return AnswerNotWords(what, AnswerHead(body, kAnswerHeadChars)); };
    // A body shorter than two bytes yields a shorter substring and is refused too.
    if (name == kItemTemplate && body.substr(0, 2) != "MZ")
        return refuse(kAnswerTemplate);
    if (name == kItemKernel) {
        // Parameters after ';' and leading blanks are dropped before the case-insensitive test, so
        // " Text/HTML; charset=utf-8" counts as HTML.
        const std::string_view type = contentType.substr(0, contentType.find(';'));
        const std::size_t start = type.find_first_not_of(" \t");
        const bool html = start != std::string_view::npos && common::StartsWithNoCase(type.substr(start), "text/html");
        // A web host's error page or script warning may come after blanks or a byte-order mark.
        if (html || BeginsWithMarkup(body))
            return refuse(kAnswerKernel);
    }
    return {};
}

TBarShare BarAtEnd(const TDownloadEnd& end)
{
    // A run with no results, as when nothing was queued, leaves the bar full.
    for (const TDownloadResult& r : end.Results)
        if (!r.Success)
            return kBarEmpty;
    return {100, 100};
}

std::string DownloadFailureText(const TDownloadResult& result, const std::filesystem::path& programDir)
{
    if (result.SaveFailed)
        return DownloadSaveFailedText((programDir / result.Name).string(), result.Error);
    return DownloadFailedText(result.Url, result.Error);
}

// self_ points back to this object; posted tasks hold weak copies, and the destructor nulls it, so
// a task still queued on the UI thread finds nothing to act on.
TDownloader::TDownloader(std::filesystem::path programDir, TUiDispatcher post, TDownloadTiming timing,
                         THttpTimeouts timeouts)
    : programDir_(std::move(programDir)),
      post_(std::move(post)),
      timing_(timing),
      timeouts_(timeouts),
      self_(std::make_shared<TDownloader*>(this))
{}

TDownloader::~TDownloader()
{
    // The thread is joined before self_ is nulled, so no post can follow.
    StopThread();
    *self_ = nullptr;
}

void TDownloader::StopThread()
{
    terminate_.store(true);
    if (thread_.joinable())
        thread_.join();
    // Reset after the join, so that the next run is not cancelled at once.
    terminate_.store(false);
}

TDownloader::TBuffered* TDownloader::BufferOf(std::string_view name)
{
    if (name == kItemKernel)
        return &kernel_;
    if (name == kItemTemplate)
        return &template_;
    return nullptr;
}

bool TDownloader::Queue(TDownloadItem item)
{
    // The buffers are only touched by the thread while a run goes on.
    if (running_)
        return false;
    if (TBuffered* buffer = BufferOf(item.name)) {
        // Swapping with an empty string releases the capacity, which clear() would keep.
        std::string().swap(buffer->body); // hands the memory back
        buffer->verifiedTls = false;
    }
    if (item.name == kItemDesigner) {
        // Dropping the earlier writer removes that temporary file, so DesignerFile only ever shows
        // a file from this run.
        designerFile_.reset();
        designerVerifiedTls_ = false;
    }
    // The lock is needed because TakeQueue swaps queue_ on the run's thread.
    std::lock_guard lock(queueLock_);
    queue_.push_back(std::move(item));
    return true;
}

void TDownloader::ClearQueue()
{
    std::lock_guard lock(queueLock_);
    queue_.clear();
}

std::size_t TDownloader::QueuedCount() const
{
    std::lock_guard lock(queueLock_);
    return queue_.size();
}

bool TDownloader::Start(TDownloadObserver observer)
{
    if (running_)
        return false;
    // A thread that ended but was never joined must be joined first, since assigning to a joinable
    // std::thread calls std::terminate.
    if (thread_.joinable())
        thread_.join();
    observer_ = std::move(observer);
    phase_.store(TPhase::TakeQueue);
    done_.store(0);
    total_.store(0);
    {
        std::lock_guard lock(statusLock_);
        statusText_.clear();
        currentItemName_.clear();
        results_.clear();
    }
    // A fresh flag each run, so a notice of an earlier run still waiting cannot hold back this
    // run's notices.
    progressPending_ = std::make_shared<std::atomic<bool>>(false);
    running_ = true;
    const std::uint64_t run = ++run_;
    thread_ = std::thread([this, run] { Execute(run); });
    return true;
}

void TDownloader::Stop()
{
    StopThread();
    running_ = false;
    ++run_; // news of the stopped run still on its way is dropped
    observer_ = {};
}

TDownloadProgress TDownloader::Snapshot() const
{
    TDownloadProgress p;
    p.Downloading = phase_.load() == TPhase::Downloading;
    {
        std::lock_guard lock(statusLock_);
        p.Status = statusText_;
        p.Item = currentItemName_;
    }
    p.Done = done_.load();
    p.Total = total_.load();
    return p;
}

void TDownloader::Notify()
{
    // Also called from inside the HTTP transfer's callbacks, which nothing may throw through.
    try {
        // exchange returns the previous value: while a notice waits, later news only updates the
        // atomics, and the waiting notice reads the latest values.
        if (!post_ || progressPending_->exchange(true))
            return;
        post_([weak = std::weak_ptr<TDownloader*>(self_), pending = progressPending_, run = run_.load()] {
            pending->store(false); // before reading: news after this point posts again
            auto self = weak.lock();
            if (!self || !*self)
                return;
            TDownloader& d = **self;
            // Dropped when Stop or a new Start changed run_, when the run has ended, or when there
            // is no Progress callback.
            if (d.run_ != run || !d.running_ || !d.observer_.Progress)
                return;
            d.observer_.Progress(d.Snapshot());
        });
    } catch (...) {}
}

void TDownloader::Finish(std::uint64_t run, const TDownloadEnd& end)
{
    // An end from an earlier or stopped run is ignored.
    if (run != run_ || !running_)
        return;
    if (thread_.joinable())
        thread_.join(); // posting the end was its last step
    running_ = false;
    // The observer is moved out and running_ cleared before Ended runs, so Ended may start a new
    // run without its new observer being cleared afterwards.
    const TDownloadObserver observer = std::move(observer_);
    observer_ = {};
    if (observer.Ended)
        observer.Ended(end);
}

bool TDownloader::BufferVerifiedTls(std::string_view name) const
{
    if (name == kItemDesigner)
        return designerFile_ && designerVerifiedTls_;
    // The const_cast only reuses the name lookup; nothing is written.
    const TBuffered* buffer = const_cast<TDownloader*>(this)->BufferOf(name);
    return buffer && buffer->verifiedTls;
}

const std::filesystem::path* TDownloader::DesignerFile() const
{
    // Hidden while a run goes on, because the thread may replace designerFile_.
    return designerFile_ && !running_ ? &designerFile_->TempPath() : nullptr;
}

bool TDownloader::InstallDesigner(std::string* error)
{
    if (!designerFile_ || running_)
        return false;
    const bool ok = designerFile_->Commit();
    if (!ok && error)
        *error = designerFile_->Error();
    // The writer is released whether or not Commit succeeded, so a second call returns false.
    designerFile_.reset();
    return ok;
}

std::uint64_t TDownloader::CapOf(std::string_view name) const
{
    if (name == kItemTemplate)
        return timeouts_.nMaxTemplateBytes;
    if (name == kItemKernel)
        return timeouts_.nMaxKernelBytes;
    if (name == kItemDesigner)
        return timeouts_.nMaxDesignerBytes;
    return timeouts_.nMaxUiPackBytes; // every other item is a UI pack
}

void TDownloader::SetStatusText(std::string_view text)
{
    std::lock_guard lock(statusLock_);
    statusText_ = text;
}

void TDownloader::SetCurrentItemName(std::string_view name)
{
    std::lock_guard lock(statusLock_);
    currentItemName_ = name;
}

void TDownloader::Execute(std::uint64_t run)
{
    auto sleepFor = [this](std::chrono::milliseconds span) {
        // Sleeps in short steps so that a stop request is seen soon.
        auto until = std::chrono::steady_clock::now() + span;
        while (!terminate_.load() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::min<std::chrono::milliseconds>(span, std::chrono::milliseconds(10)));
    };
    TDownloadEnd end;
    bool ended = false;
    try {
        // With the default timing, the queue is taken about 330 ms after Start and downloading
        // begins about 80 ms later, since every pass first sleeps PollInterval.
        sleepFor(timing_.StartDelay);
        while (!terminate_.load() && !ended) {
            sleepFor(timing_.PollInterval);
            if (terminate_.load())
                break;
            switch (phase_.load()) {
            case TPhase::TakeQueue: TakeQueue(); break;
            case TPhase::Downloading:
                SetStatusText(kStatusDownloading);
                Notify();
                // The whole list is fetched in one pass, then the run moves to Finished.
                DownloadAll();
                phase_.store(TPhase::Finished);
                break;
            case TPhase::NothingQueued:
                SetStatusText(kStatusNothing);
                end.Outcome = TDownloadOutcome::NothingQueued;
                ended = true;
                break;
            case TPhase::Finished: {
                // "Finished" only when every item arrived and was kept; otherwise what failed.
                std::string failures;
                {
                    std::lock_guard lock(statusLock_);
                    // results_ is guarded by statusLock_ because the thread appends to it while
                    // Snapshot and the catch block read it.
                    end.Results = results_;
                }
                for (const TDownloadResult& r : end.Results)
                    if (!r.Success)
                        failures += (failures.empty() ? "" : "；") + DownloadFailureText(r, programDir_);
                SetStatusText(failures.empty() ? std::string(kStatusFinished) : failures);
                end.Outcome = TDownloadOutcome::Finished;
                ended = true;
                break;
            }
            }
            // The final pass posts no progress, because the end notice follows it.
            if (!ended)
                Notify();
        }
    } catch (...) {
        // What was tried is told as a finished run.
        std::lock_guard lock(statusLock_);
        end.Outcome = TDownloadOutcome::Finished;
        end.Results = results_;
        ended = true;
    }
    // The items, and their Check functions, do not outlive the run.
    list_.clear();
    // A stopped run tells nothing; otherwise the end is the thread's last step.
    if (!ended || terminate_.load() || !post_)
        return;
    {
        std::lock_guard lock(statusLock_);
        // The end carries the last status text, which is the failures or the finished text.
        end.Status = statusText_;
    }
    try {
        // Finish checks the run number again, so an end posted just before Stop or a new Start is
        // dropped.
        post_([weak = std::weak_ptr<TDownloader*>(self_), run, end = std::move(end)] {
            if (auto self = weak.lock(); self && *self)
                (*self)->Finish(run, end);
        });
    } catch (...) {}
}

void TDownloader::TakeQueue()
{
    std::vector<TDownloadItem> taken;
    {
        std::lock_guard lock(queueLock_);
        // The whole queue is taken at once under the lock.
        taken.swap(queue_);
    }
    if (!taken.empty())
        SetStatusText(kStatusTakingQueue);
    for (auto& item : taken)
        list_.push_back(std::move(item));
    // An empty queue ends the run as NothingQueued.
    phase_.store(list_.empty() ? TPhase::NothingQueued : TPhase::Downloading);
}

void TDownloader::DownloadAll()
{
    for (const TDownloadItem& item : list_) {
        if (terminate_.load())
            break;
        TDownloadResult result = Download(item);
        // A failed item marked RestNeedsIt stops the run, and the items after it get no result at
        // all.
        const bool endsRun = !result.Success && item.RestNeedsIt;
        {
            std::lock_guard lock(statusLock_);
            results_.push_back(std::move(result));
        }
        if (endsRun)
            break;
    }
    list_.clear();
}

TDownloadResult TDownloader::Download(const TDownloadItem& item)
{
    TDownloadResult result;
    result.Name = item.name;
    result.Url = item.URL;
    SetCurrentItemName(item.name);
    // The byte counts are reset for each item, so the bar shows only that item's progress.
    done_.store(0);
    total_.store(0);
    Notify();
    TBuffered* buffer = BufferOf(item.name);
    const bool designer = item.name == kItemDesigner;
    // Buffer and designer names are fixed constants; any other name becomes a file name and must
    // be plain.
    if (!buffer && !designer && !IsPlainItemFileName(item.name)) {
        result.Error = "下载项的名称不是单纯的文件名";
        return result;
    }

    // A body that ends in a file is written as it arrives, beside the file's name, and never held
    // whole in memory; the file is made with the first byte, so a refused answer leaves nothing.
    std::string body;
    std::unique_ptr<common::AtomicFileWriter> file;
    TLeadingBlanks lead; // of a body that goes to a file, which is never held whole
    THttpGetOptions options;
    options.UserAgent = std::string(kUserAgent);
    options.NoCache = true;
    options.RequireContentLength = true;
    options.RequireStatus200 = true;
    options.Timeouts = timeouts_;
    options.MaxBodyBytes = CapOf(item.name);
    options.DownloadDeadline = true;
    // Pointing Cancel at terminate_ lets Stop abort a transfer in progress, not only between
    // items.
    options.Cancel = &terminate_;
    // Buffered items collect in body; every other item is streamed to a file through the sink.
    if (!buffer)
        options.Sink = [&](std::string_view piece) {
            if (!file)
                file = std::make_unique<common::AtomicFileWriter>(
                    programDir_ / item.name, designer ? common::FileAccess::Executable : common::FileAccess::Normal);
            lead.Feed(piece);
            return file->Write(piece);
        };
    options.OnBegin = [this](std::int64_t total) {
        total_.store(total);
        Notify();
    };
    options.OnProgress = [this](std::int64_t done) {
        done_.store(done);
        Notify();
    };
    THttpGetResult got = HttpGet(PercentEncodeUrl(item.URL), body, options);
    // When a length was announced, the done count is set to the total.
    if (got.ContentLength >= 0) {
        done_.store(total_.load()); // the end of the item, as the progress bar shows it
        Notify();
    }

    result.Status = got.Status;
    // A write failure is reported as a save failure even when the transfer failed too, so that the
    // user is told about the file.
    if (file && !file->Ok()) {
        result.SaveFailed = true;
        result.Error = file->Error();
        return result;
    }
    if (!got.Ok) {
        result.Error = got.Error;
        return result;
    }
    // A failing download script may answer with a byte-order mark and blanks alone: no file either.
    lead.End();
    // A buffered body is judged whole; a file body is judged by the leading-blank tracker, and no
    // file at all means no byte arrived.
    if (buffer ? IsMarkAndBlanks(body) : !file || !lead.ContentSeen()) {
        result.Error = kEmptyBodyWords;
        return result;
    }
    if (buffer) {
        if (std::string refusal = BodyRefusal(item.name, body, got.ContentType); !refusal.empty()) {
            result.Error = std::move(refusal);
            return result;
        }
        buffer->body = std::move(body);
        // The TLS flag is kept beside the body for BufferVerifiedTls.
        buffer->verifiedTls = got.VerifiedTls;
    } else if (designer) {
        // Installed by the window once it has checked it.
        designerFile_ = std::move(file);
        designerVerifiedTls_ = got.VerifiedTls;
    } else {
        // On refusal the writer goes out of scope uncommitted, so the file never takes its name.
        if (item.Check) {
            if (std::string refusal = item.Check(file->TempPath()); !refusal.empty()) {
                result.Error = std::move(refusal);
                return result;
            }
        }
        // The file takes its name only after every check has passed.
        if (!file->Commit()) {
            result.SaveFailed = true;
            result.Error = file->Error();
            return result;
        }
    }
    result.Success = true;
    return result;
}

} // namespace launchsmith
