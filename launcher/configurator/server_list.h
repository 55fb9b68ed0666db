#pragma once
// The request worker: fetches one URL on a thread of its own and hands the body to a result
// callback on the user-interface thread, waiting until the callback has returned. Requests are
// owned by a THttpRequests, which joins their threads; list requests may instead be handed to the
// list-cache path through a hook that the main window registers.
#include "launcher/configurator/http_get.h"
#include "launcher/configurator/launcher_config_rec.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace launchsmith {

class TServerList;

// Lists and version files are small: a larger body is refused while it downloads.
inline constexpr std::uint64_t kMaxRequestBodyBytes = std::uint64_t(16) << 20;

// Error codes of a result.
inline constexpr std::int32_t kHttpBodyArrived = 0;
inline constexpr std::int32_t kHttpFailed = 99;

// Sender, body (UTF-8, read from GBK bytes; the bytes as they came when the request's boRawBody is
// set), parameter text, error code, the caller's flag.
using TGameListCallBack = std::function<void(TServerList& Sender, const std::string& sMsg, const std::string& sParams,
                                             std::int32_t nErrorCode, bool boRefreshUpg)>;

// Hands a task to the user-interface thread. It may run the task at once on the calling thread
// (tests) or post it; a posted task that is never run must be destroyed, which releases the worker.
using TUiDispatcher = std::function<void(std::function<void()> task)>;

class TServerList {
public:
    static constexpr std::string_view kUserAgent = "HttpGet";

    TServerList(std::string sUrl, std::string sParams, bool boRefreshUpg);
    // Cancels a running transfer and joins the thread.
    ~TServerList();
    TServerList(const TServerList&) = delete;
    TServerList& operator=(const TServerList&) = delete;

    const std::string& RequestURL() const { return FUrl; }
    const std::string& RequestParams() const { return FParams; }
    bool RequestRefreshUpg() const { return FRefreshUpg; }

    // Assigned by the caller after creation and before the thread starts; empty after creation.
    TGameListCallBack Callback;
    // Set for module lists: their reader tells UTF-8, its look-alike form and GBK apart, which a
    // conversion on the way would make impossible.
    bool boRawBody = false;
    // Why the transfer gave no body, in the user's words ("" when a body arrived); set before the
    // callback runs.
    const std::string& FailureWords() const { return failure_; }

    // Starts the thread; the callback goes through `dispatcher`. A second call does nothing.
    // `ended` runs on the request's own thread as its last step (it may only post).
    void Resume(TUiDispatcher dispatcher, THttpTimeouts timeouts = {}, std::function<void()> ended = {});
    // Abandons the transfer and the delivery of its result; the callback is not called after this
    // returns (unless it is already running on another thread).
    void Cancel();
    bool Finished() const { return finished_.load(); }
    void Join();

    // Fetches the URL, split by the rule of SplitRequestUrl, and appends the body to `stream`.
    // False (nothing appended) when the URL is bad, the transfer fails, the status is not 2xx or the
    // body would exceed kMaxRequestBodyBytes.
    static bool Get(std::string_view url, std::string& stream, const THttpTimeouts& timeouts = {},
                    const std::atomic<bool>* cancel = nullptr, std::string* why = nullptr);

private:
    struct Delivery {
        std::mutex Lock;
        std::condition_variable Changed;
        bool boDone = false;
        bool boCancelled = false;
    };
    void Execute(TUiDispatcher dispatcher, THttpTimeouts timeouts);

    std::string FUrl;
    std::string FParams;
    bool FRefreshUpg = false;
    std::string failure_;
    std::atomic<bool> cancel_ {false};
    std::atomic<bool> finished_ {false};
    std::shared_ptr<Delivery> delivery_ = std::make_shared<Delivery>();
    std::thread thread_;
};

// True when a list request goes to the list-cache servers instead of HTTP: list-cache servers on
// (function switch 5 is 1) and a module-list URL without "list-new-dev".
bool UsesListCache(std::uint8_t listCacheSwitch, std::string_view sModListUrl);

// Receives a list request that is not sent over HTTP: the list-cache path keeps it as its pending
// request (URL, parameters, callback) and reconnects its socket.
using TListCacheHook = std::function<void(std::unique_ptr<TServerList> request)>;

// Owner of the running requests of a program.
class THttpRequests {
public:
    explicit THttpRequests(TUiDispatcher dispatcher, THttpTimeouts timeouts = {});
    // Cancels every request still running and joins it.
    ~THttpRequests();

    // Registered by the main window that exists (PC or Cocos); an empty hook unregisters.
    void SetListCacheHook(TListCacheHook hook) { listCacheHook_ = std::move(hook); }

    // Always over HTTP (version files, downloads' version lists).
    TServerList& Resume(std::unique_ptr<TServerList> request);
    // A list request: handed to the list-cache hook when `useListCache` is true and a hook is
    // registered (then nullptr is returned), otherwise sent over HTTP.
    TServerList* Start(std::unique_ptr<TServerList> request, bool useListCache);
    // The same, deciding by the record's list-cache switch and module-list URL.
    TServerList* Start(std::unique_ptr<TServerList> request, const TLauncherConfigRec& rec)
    {
        return Start(std::move(request), UsesListCache(rec.Fun[kFunListCache], rec.sModListUrl));
    }

    // Runs on a request's own thread when it ends, so that the owner can reap without polling; it
    // may only post to the owner's thread.
    void SetEndedHook(std::function<void()> hook) { endedHook_ = std::move(hook); }
    // Frees the requests whose threads have ended.
    void Reap();
    std::size_t Count() const { return requests_.size(); }
    // Waits for every request to end (tests and shutdown).
    void JoinAll();

private:
    TUiDispatcher dispatcher_;
    THttpTimeouts timeouts_;
    TListCacheHook listCacheHook_;
    std::function<void()> endedHook_;
    std::vector<std::unique_ptr<TServerList>> requests_;
};

} // namespace launchsmith
