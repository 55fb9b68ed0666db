#include "launcher/configurator/start_thread.h"

#include "common/atomic_file.h"

namespace launchsmith {

bool IsPlainItemFileName(std::string_view name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    for (char ch : name) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F || ch == '/' || ch == '\\' || ch == ':')
            return false;
    }
    return true;
}

TStartThread::TStartThread(std::filesystem::path programDir, TDownloadTiming timing, THttpTimeouts timeouts)
    : FProgramDir(std::move(programDir)), FTiming(timing), FTimeouts(timeouts)
{}

TStartThread::~TStartThread()
{
    StopThread();
}

void TStartThread::StopThread()
{
    FTerminate.store(true);
    if (FThread.joinable())
        FThread.join();
    FTerminate.store(false);
}

std::string* TStartThread::BufferOf(std::string_view name)
{
    if (name == kItemDesigner)
        return &FDesigner;
    if (name == kItemKernel)
        return &FKernel;
    if (name == kItemTemplate)
        return &FTemplate;
    return nullptr;
}

bool TStartThread::Queue(TDownloadItem item)
{
    // The buffers are only touched by the thread while it downloads.
    if (FRunning.load() || !FEnded.load())
        return false;
    if (std::string* buffer = BufferOf(item.name))
        std::string().swap(*buffer);
    std::lock_guard lock(FQueueLock);
    GDownloadQueue.push_back(std::move(item));
    return true;
}

void TStartThread::ClearQueue()
{
    std::lock_guard lock(FQueueLock);
    GDownloadQueue.clear();
}

std::size_t TStartThread::QueuedCount() const
{
    std::lock_guard lock(FQueueLock);
    return GDownloadQueue.size();
}

bool TStartThread::StartUpgThread()
{
    if (FRunning.load() || !FEnded.load())
        return false;
    if (FThread.joinable())
        FThread.join();
    FState.store(kDownloadTakeQueue);
    FDone.store(0);
    FTotal.store(0);
    {
        std::lock_guard lock(FStatusLock);
        FStatusText.clear();
        FResults.clear();
    }
    FEnded.store(false);
    FRunning.store(true);
    FThread = std::thread([this] { Execute(); });
    return true;
}

bool TStartThread::WaitForEnd(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(FEndLock);
    return FEndChanged.wait_for(lock, timeout, [this] { return FEnded.load(); });
}

std::string TStartThread::GetUpgStatusText() const
{
    std::lock_guard lock(FStatusLock);
    return FStatusText;
}

void TStartThread::SetUpgStatusText(std::string_view text)
{
    std::lock_guard lock(FStatusLock);
    FStatusText = text;
}

std::string TStartThread::GCurrentItemName() const
{
    std::lock_guard lock(FStatusLock);
    return FCurrentItemName;
}

void TStartThread::SetCurrentItemName(std::string_view name)
{
    std::lock_guard lock(FStatusLock);
    FCurrentItemName = name;
}

std::vector<TDownloadResult> TStartThread::Results() const
{
    std::lock_guard lock(FStatusLock);
    return FResults;
}

void TStartThread::Execute()
{
    auto sleepFor = [this](std::chrono::milliseconds span) {
        // Sleeps in short steps so that a stop request is seen soon.
        auto until = std::chrono::steady_clock::now() + span;
        while (!FTerminate.load() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::min<std::chrono::milliseconds>(span, std::chrono::milliseconds(10)));
    };
    try {
        sleepFor(FTiming.StartDelay);
        bool ended = false;
        while (!FTerminate.load() && !ended) {
            sleepFor(FTiming.PollInterval);
            if (FTerminate.load())
                break;
            switch (FState.load()) {
            case kDownloadTakeQueue: TakeQueue(); break;
            case kDownloading:
                SetUpgStatusText(kStatusDownloading);
                DownloadAll();
                FState.store(kDownloadFinished, std::memory_order_release);
                break;
            case kDownloadNothing:
                SetUpgStatusText(kStatusNothing);
                ended = true;
                break;
            case kDownloadFinished:
                SetUpgStatusText(kStatusFinished);
                ended = true;
                break;
            default: break;
            }
        }
    } catch (...) {}
    GDownloadList.clear();
    {
        std::lock_guard lock(FEndLock);
        FEnded.store(true);
    }
    FEndChanged.notify_all();
}

void TStartThread::TakeQueue()
{
    std::vector<TDownloadItem> taken;
    {
        std::lock_guard lock(FQueueLock);
        taken.swap(GDownloadQueue);
    }
    if (!taken.empty())
        SetUpgStatusText(kStatusTakingQueue);
    for (auto& item : taken)
        GDownloadList.push_back(std::move(item));
    FState.store(GDownloadList.empty() ? kDownloadNothing : kDownloading, std::memory_order_release);
}

void TStartThread::DownloadAll()
{
    for (const TDownloadItem& item : GDownloadList) {
        if (FTerminate.load())
            break;
        TDownloadResult result = Download(item);
        std::lock_guard lock(FStatusLock);
        FResults.push_back(std::move(result));
    }
    GDownloadList.clear();
}

TDownloadResult TStartThread::Download(const TDownloadItem& item)
{
    TDownloadResult result;
    result.name = item.name;
    SetCurrentItemName(item.name);
    FDone.store(0);
    FTotal.store(0);
    std::string* buffer = BufferOf(item.name);
    if (!buffer && !IsPlainItemFileName(item.name)) {
        result.sError = "item name is not a plain file name";
        return result;
    }

    std::string body;
    THttpGetOptions options;
    options.sUserAgent = std::string(kUserAgent);
    options.boNoCache = true;
    options.boRequireContentLength = true;
    options.Timeouts = FTimeouts;
    options.Cancel = &FTerminate;
    options.OnBegin = [this](std::int64_t total) { FTotal.store(total); };
    options.OnProgress = [this](std::int64_t done) { FDone.store(done); };
    THttpGetResult got = HttpGet(PercentEncodeUrl(item.URL), body, options);
    if (got.nContentLength >= 0)
        FDone.store(FTotal.load()); // the end of the item, as the progress bar shows it

    if (!got.boOk) {
        result.sError = got.sError;
        return result;
    }
    if (body.empty()) {
        result.sError = "empty body";
        return result;
    }
    if (buffer) {
        *buffer = std::move(body);
    } else {
        std::string error;
        if (!common::SaveFileAtomic(FProgramDir / item.name, body, common::FileAccess::Normal, &error)) {
            result.sError = error;
            return result;
        }
    }
    result.boSuccess = true;
    return result;
}

} // namespace launchsmith
