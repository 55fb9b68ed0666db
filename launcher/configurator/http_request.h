#pragma once
// HTTP requests of a configurator: small GETs (lists, version files) run on the session's event
// loop through libcurl's multi interface. The loop watches the sockets the transfers name and wakes
// the requests at their deadline; each answer is handed to its request's handler on that loop's
// thread, as a typed result. A request is cancelled by one call, or when the handle its sender keeps
// goes away, so an answer never reaches an object that is gone. List requests may instead be handed
// to the list-cache path through a hook that the session registers.
#include "launcher/configurator/http_get.h"
#include "launcher/configurator/launcher_config_rec.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace launchsmith {

// Lists and version files are small: a larger body is refused while it downloads.
inline constexpr std::uint64_t kMaxRequestBodyBytes = std::uint64_t(16) << 20;
inline constexpr std::string_view kRequestUserAgent = "HttpGet";

// Result codes of an answer.
inline constexpr std::int32_t kHttpBodyArrived = 0;
inline constexpr std::int32_t kHttpFailed = 99;

struct THttpAnswer {
    // kHttpBodyArrived, kHttpFailed (failed or empty), or the list-cache servers' status frame
    // number (404, 200) when the answer came from them.
    std::int32_t Code = kHttpFailed;
    long Status = 0; // the HTTP status, 0 when none arrived
    // UTF-8 read from GBK bytes; the bytes as they came when the request asked for a raw body.
    std::string Body;
    // Why no body arrived, in the user's words ("" when one did).
    std::string Reason;
    // The list-cache servers answered, not the address over HTTP.
    bool FromListCache = false;
};

// An address as the user reads it: without the query that only keeps caches from answering.
inline std::string ShownAddress(std::string_view url)
{
    return std::string(url.substr(0, url.find('?')));
}

struct THttpRequest;
using THttpAnswerHandler = std::function<void(const THttpRequest& request, const THttpAnswer& answer)>;

struct THttpRequest {
    std::string Url;
    // Handed back with the answer; "ListUpdate" marks a list-cache synchronisation.
    std::string Params;
    // Module lists: their reader tells UTF-8, its look-alike form and GBK apart, which a conversion
    // on the way would make impossible.
    bool RawBody = false;
    THttpAnswerHandler OnAnswer;
};

// True when a list request goes to the list-cache servers instead of HTTP: list-cache servers on
// (function switch 5 is 1) and a module-list URL without "list-new-dev".
bool UsesListCache(std::uint8_t listCacheSwitch, std::string_view sModListUrl);

// What a transfer's socket waits for; None: no longer watched.
enum class TSocketInterest { None, Read, Write, ReadWrite };

class THttpRequests;

// A request under way, as its sender keeps it: Cancel(), or letting the handle go, drops the
// transfer and its answer. Empty when nothing was sent (an empty URL, or a request handed to the
// list cache).
class THttpCall {
public:
    THttpCall() = default;
    ~THttpCall() { Cancel(); }
    THttpCall(THttpCall&& other) noexcept;
    THttpCall& operator=(THttpCall&& other) noexcept;
    THttpCall(const THttpCall&) = delete;
    THttpCall& operator=(const THttpCall&) = delete;

    void Cancel();
    // The transfer runs and its answer has not been delivered.
    bool Active() const;

private:
    friend class THttpRequests;
    THttpCall(std::weak_ptr<THttpRequests*> owner, std::uint64_t id) : owner_(std::move(owner)), id_(id) {}
    std::weak_ptr<THttpRequests*> owner_;
    std::uint64_t id_ = 0;
};

// Receives a list request that is not sent over HTTP: the list-cache path keeps it as its pending
// request (URL, parameters, handler) and reconnects its socket.
using TListCacheHook = std::function<void(THttpRequest request)>;

// The requests of one program on one event loop (the user-interface thread's): every call, and every
// handler, runs on that thread.
class THttpRequests {
public:
    explicit THttpRequests(THttpTimeouts timeouts = {});
    // Abandons every transfer; no handler runs.
    ~THttpRequests();
    THttpRequests(const THttpRequests&) = delete;
    THttpRequests& operator=(const THttpRequests&) = delete;

    // How the loop learns which sockets to watch; told of every change.
    void SetWatcher(std::function<void(int socket, TSocketInterest interest)> watcher);
    // Called when the next deadline moved outside the loop's own pass (a request sent from a
    // command): the loop should look at MsUntilDue() again.
    void SetWake(std::function<void()> wake) { wake_ = std::move(wake); }
    // Registered by the session; an empty hook unregisters.
    void SetListCacheHook(TListCacheHook hook) { listCacheHook_ = std::move(hook); }

    // Always over HTTP (version files). An empty URL sends nothing and gives no answer.
    [[nodiscard]] THttpCall Send(THttpRequest request);
    // A list request: handed to the list-cache hook when `useListCache` is true and a hook is
    // registered, otherwise sent over HTTP.
    [[nodiscard]] THttpCall Start(THttpRequest request, bool useListCache);
    // The same, deciding by the record's list-cache switch and module-list URL.
    [[nodiscard]] THttpCall Start(THttpRequest request, const TLauncherConfigRec& rec)
    {
        return Start(std::move(request), UsesListCache(rec.Fun[kFunListCache], rec.sModListUrl));
    }
    // Drops the transfer and its answer; harmless for one that has ended.
    void Cancel(std::uint64_t id);

    // --- the loop's side ---
    // A watched socket is ready; the transfers move on and the ended ones are answered.
    void SocketReady(int socket, bool readable, bool writable);
    // Runs what is due at the deadline and answers the ended transfers.
    void Work();
    // Milliseconds until Work() has something to do (0: now); nothing while no transfer runs.
    std::optional<std::int64_t> MsUntilDue() const;
    std::size_t Count() const { return transfers_.size(); }
    bool Runs(std::uint64_t id) const { return transfers_.count(id) != 0; }

    // Waits up to `wait` for the watched sockets or the deadline and handles what came: for tests
    // and tools that have no event loop. False when no transfer is left.
    bool Pump(std::chrono::milliseconds wait);
    // Pumps until no transfer is left; false when `limit` passed first.
    bool RunUntilIdle(std::chrono::milliseconds limit);

    struct TTransfer;

private:
    void Answer();
    void Remove(std::map<std::uint64_t, std::unique_ptr<TTransfer>>::iterator it);
    static int OnSocket(void* easy, int socket, int what, void* self, void* socketData);
    static int OnTimer(void* multi, long timeoutMs, void* self);

    THttpTimeouts timeouts_;
    void* multi_ = nullptr;
    std::shared_ptr<THttpRequests*> self_;
    std::uint64_t lastId_ = 0;
    std::map<std::uint64_t, std::unique_ptr<TTransfer>> transfers_;
    std::map<int, TSocketInterest> sockets_;
    std::optional<std::chrono::steady_clock::time_point> deadline_;
    std::function<void(int, TSocketInterest)> watcher_;
    std::function<void()> wake_;
    TListCacheHook listCacheHook_;
};

} // namespace launchsmith
