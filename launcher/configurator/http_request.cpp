/*
 * Runs HTTP GETs for one event loop through a libcurl multi handle. Send wraps each request in a
 * TTransfer keyed by a rising id and adds its easy handle. libcurl reports socket interests and a
 * single deadline through OnSocket and OnTimer, and the loop feeds readiness back through
 * SocketReady and Work. Answer then collects finished transfers, builds a THttpAnswer and calls
 * each handler. Callers hold a THttpCall that reaches back through the shared self_ slot, which
 * the destructor nulls; Pump and RunUntilIdle drive the same path with poll() where no outside
 * loop exists.
 */
#include "launcher/configurator/http_request.h"

#include "common/text_codec.h"

#include <curl/curl.h>
#include <poll.h>

#include <algorithm>
#include <vector>

namespace launchsmith {

// Everything one transfer needs until its answer, held in one heap object whose address stays the
// same while the map rebalances; Body is handed to the THttpTransfer at construction and read in
// Answer after Finish.
struct THttpRequests::TTransfer {
    THttpRequest Request;
    std::string Body;
    std::unique_ptr<THttpTransfer> Transfer;
    bool Unusable = false; // the URL could not be split: the transfer fails on its own
};

// True only for switch value 1 and a URL without "list-new-dev"; switch 1 with a URL containing
// "list-new-dev" gives false, so that list goes over HTTP.
bool UsesListCache(std::uint8_t listCacheSwitch, std::string_view sModListUrl)
{
    return listCacheSwitch == 1 && sModListUrl.find("list-new-dev") == std::string_view::npos;
}

// The moved-from handle gets id 0, so its destructor's Cancel does nothing and only the new owner
// can cancel the transfer.
THttpCall::THttpCall(THttpCall&& other) noexcept : owner_(std::move(other.owner_)), id_(other.id_)
{
    other.id_ = 0;
}

THttpCall& THttpCall::operator=(THttpCall&& other) noexcept
{
    if (this != &other) {
        // This handle's own transfer is cancelled first, because overwriting id_ would leave it
        // running with no handle able to drop it.
        Cancel();
        owner_ = std::move(other.owner_);
        id_ = other.id_;
        other.id_ = 0;
    }
    return *this;
}

void THttpCall::Cancel()
{
    if (id_ == 0)
        return;
    // owner_ has expired or holds null once the THttpRequests is destroyed; then nothing is
    // cancelled, but id_ is still cleared.
    if (auto owner = owner_.lock(); owner && *owner)
        (*owner)->Cancel(id_);
    id_ = 0;
}

bool THttpCall::Active() const
{
    auto owner = owner_.lock();
    // Runs(id_) turns false as soon as Answer or Remove takes the entry out of the map, which
    // happens before the handler runs.
    return id_ != 0 && owner && *owner && (*owner)->Runs(id_);
}

THttpRequests::THttpRequests(THttpTimeouts timeouts)
    : timeouts_(timeouts), self_(std::make_shared<THttpRequests*>(this))
{
    InitCurlOnce();
    CURLM* multi = curl_multi_init();
    multi_ = multi;
    // Without a multi handle every later call returns early: Send gives an empty call, and
    // SocketReady and Work do nothing.
    if (!multi)
        return;
    curl_multi_setopt(multi, CURLMOPT_SOCKETFUNCTION, &THttpRequests::OnSocket);
    // Both callbacks get this as their user pointer, so the object must stay where it is; copying
    // is deleted.
    curl_multi_setopt(multi, CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(multi, CURLMOPT_TIMERFUNCTION, &THttpRequests::OnTimer);
    curl_multi_setopt(multi, CURLMOPT_TIMERDATA, this);
}

THttpRequests::~THttpRequests()
{
    *self_ = nullptr;
    // The watcher is dropped before the handles are removed, so any socket callback raised during
    // removal reaches no outside loop.
    watcher_ = nullptr;
    while (!transfers_.empty())
        Remove(transfers_.begin());
    if (multi_)
        curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

int THttpRequests::OnSocket(void*, int socket, int what, void* self, void*)
{
    // CURL_POLL_REMOVE and any other unlisted value map to None, which erases the socket from
    // sockets_.
    auto& r = *static_cast<THttpRequests*>(self);
    TSocketInterest interest = TSocketInterest::None;
    switch (what) {
    case CURL_POLL_IN: interest = TSocketInterest::Read; break;
    case CURL_POLL_OUT: interest = TSocketInterest::Write; break;
    case CURL_POLL_INOUT: interest = TSocketInterest::ReadWrite; break;
    default: break;
    }
    if (interest == TSocketInterest::None)
        r.sockets_.erase(socket);
    else
        r.sockets_[socket] = interest;
    // A throwing watcher is swallowed so that no exception crosses back into libcurl.
    if (r.watcher_) {
        try {
            r.watcher_(socket, interest);
        } catch (...) {}
    }
    return 0;
}

int THttpRequests::OnTimer(void*, long timeoutMs, void* self)
{
    auto& r = *static_cast<THttpRequests*>(self);
    // A negative value means libcurl wants no timer; otherwise, for example, 250 sets a deadline
    // 250 ms from now that Work checks.
    if (timeoutMs < 0)
        r.deadline_.reset();
    else
        r.deadline_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    return 0;
}

void THttpRequests::SetWatcher(std::function<void(int, TSocketInterest)> watcher)
{
    watcher_ = std::move(watcher);
    // A new watcher is told of every socket already known, so sockets opened before it was set are
    // watched too.
    if (watcher_)
        for (const auto& [socket, interest] : sockets_)
            watcher_(socket, interest);
}

THttpCall THttpRequests::Send(THttpRequest request)
{
    // An empty URL or a missing multi handle gives an empty THttpCall, and no handler will ever
    // run.
    if (request.Url.empty() || !multi_)
        return {};
    auto transfer = std::make_unique<TTransfer>();
    transfer->Request = std::move(request);
    THttpGetOptions options;
    options.UserAgent = std::string(kRequestUserAgent);
    options.Timeouts = timeouts_;
    options.WholeAnswerDeadline = true; // a peer that trickles must not hold a fetch for ever
    options.MaxBodyBytes = kMaxRequestBodyBytes;
    const auto target = SplitRequestUrl(transfer->Request.Url);
    // An address that cannot be requested fails like a transfer: its answer comes from the loop
    // too, never from inside this call.
    transfer->Unusable = !target;
    transfer->Transfer =
        std::make_unique<THttpTransfer>(target ? target->ToUrl() : std::string(), transfer->Body, std::move(options));
    CURL* easy = static_cast<CURL*>(transfer->Transfer->Handle());
    if (!easy)
        return {};
    // Ids start at 1, because 0 marks an empty THttpCall.
    const std::uint64_t id = ++lastId_;
    // The id travels in the easy handle's private pointer so that Answer can map a finished handle
    // back to its map entry.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, reinterpret_cast<void*>(static_cast<std::uintptr_t>(id)));
    transfers_.emplace(id, std::move(transfer));
    curl_multi_add_handle(static_cast<CURLM*>(multi_), easy);
    // Adding a handle moves libcurl's timer, so the loop is woken to read MsUntilDue again.
    if (wake_)
        wake_();
    return THttpCall(self_, id);
}

THttpCall THttpRequests::Start(THttpRequest request, bool useListCache)
{
    // A handed-over request gets an empty handle: the hook now owns it and its answer, and
    // THttpCall cannot cancel it.
    if (useListCache && listCacheHook_) {
        listCacheHook_(std::move(request));
        return {};
    }
    return Send(std::move(request));
}

void THttpRequests::Remove(std::map<std::uint64_t, std::unique_ptr<TTransfer>>::iterator it)
{
    // The entry leaves the map before its handle leaves the multi handle, so Runs reports false at
    // once.
    std::unique_ptr<TTransfer> transfer = std::move(it->second);
    transfers_.erase(it);
    if (CURL* easy = static_cast<CURL*>(transfer->Transfer->Handle()))
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), easy);
}

void THttpRequests::Cancel(std::uint64_t id)
{
    if (auto it = transfers_.find(id); it != transfers_.end())
        Remove(it);
}

void THttpRequests::SocketReady(int socket, bool readable, bool writable)
{
    if (!multi_)
        return;
    // Readable alone gives CURL_CSELECT_IN; neither flag gives 0, and libcurl then tests the
    // socket itself.
    const int mask = (readable ? CURL_CSELECT_IN : 0) | (writable ? CURL_CSELECT_OUT : 0);
    int running = 0;
    curl_multi_socket_action(static_cast<CURLM*>(multi_), socket, mask, &running);
    Answer();
}

void THttpRequests::Work()
{
    if (!multi_ || transfers_.empty())
        return;
    // libcurl is told of a timeout only once the deadline has passed; the deadline is cleared
    // first because OnTimer may set a new one during the call.
    if (deadline_ && *deadline_ <= std::chrono::steady_clock::now()) {
        deadline_.reset();
        int running = 0;
        curl_multi_socket_action(static_cast<CURLM*>(multi_), CURL_SOCKET_TIMEOUT, 0, &running);
    }
    Answer();
}

std::optional<std::int64_t> THttpRequests::MsUntilDue() const
{
    if (transfers_.empty() || !deadline_)
        return std::nullopt;
    // Rounded up so the loop never wakes just short of the deadline; a deadline already past gives
    // 0.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline_ - std::chrono::steady_clock::now());
    return std::max<std::int64_t>(0, left.count());
}

void THttpRequests::Answer()
{
    // The ended transfers are taken out first: a handler may send or cancel requests.
    std::vector<std::pair<std::unique_ptr<TTransfer>, THttpGetResult>> ended;
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(static_cast<CURLM*>(multi_), &left)) {
        if (msg->msg != CURLMSG_DONE)
            continue;
        void* priv = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &priv);
        const auto id = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(priv));
        const CURLcode code = msg->data.result;
        auto it = transfers_.find(id);
        // An id that is not in the map has no one to answer, so it is skipped.
        if (it == transfers_.end())
            continue;
        std::unique_ptr<TTransfer> transfer = std::move(it->second);
        transfers_.erase(it);
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), msg->easy_handle);
        THttpGetResult got = transfer->Transfer->Finish(code);
        ended.emplace_back(std::move(transfer), std::move(got));
    }
    // A handler may destroy this object; the weak copy lets the loop notice without touching any
    // member.
    const std::weak_ptr<THttpRequests*> alive = self_;
    for (auto& [transfer, got] : ended) {
        THttpAnswer answer;
        answer.Status = got.Status;
        // Reasons are checked in order: an unusable address comes before libcurl's error, and an
        // empty body also counts as a failure, leaving Code at kHttpFailed.
        if (transfer->Unusable) {
            answer.Reason = kUnusableUrlWords;
        } else if (!got.Ok) {
            answer.Reason = got.Error;
        } else if (transfer->Body.empty()) {
            answer.Reason = kEmptyBodyWords;
        } else {
            answer.Code = kHttpBodyArrived;
            // Raw bodies keep their bytes; all other bodies are read as GBK and converted to
            // UTF-8.
            answer.Body = transfer->Request.RawBody ? std::move(transfer->Body) : common::GbkToUtf8(transfer->Body);
        }
        if (transfer->Request.OnAnswer) {
            try {
                transfer->Request.OnAnswer(transfer->Request, answer);
            } catch (...) {}
        }
        // A handler may have ended the program's requests with its window.
        if (auto self = alive.lock(); !self || !*self)
            return;
    }
}

bool THttpRequests::Pump(std::chrono::milliseconds wait)
{
    if (transfers_.empty())
        return false;
    // The wait is cut to the deadline: a wait of 100 ms with 30 ms due polls for at most 30 ms.
    if (const auto due = MsUntilDue())
        wait = std::min(wait, std::chrono::milliseconds(*due));
    std::vector<pollfd> fds;
    for (const auto& [socket, interest] : sockets_) {
        short events = 0;
        if (interest == TSocketInterest::Read || interest == TSocketInterest::ReadWrite)
            events |= POLLIN;
        if (interest == TSocketInterest::Write || interest == TSocketInterest::ReadWrite)
            events |= POLLOUT;
        fds.push_back({socket, events, 0});
    }
    // With no watched sockets, poll only sleeps for the wait.
    const int ready = ::poll(fds.data(), fds.size(), static_cast<int>(wait.count()));
    if (ready > 0) {
        for (const pollfd& p : fds) {
            if (p.revents == 0)
                continue;
            // Errors and hangups count as both readable and writable, so libcurl reads the failure
            // and ends the transfer.
            const bool failed = (p.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0;
            SocketReady(p.fd, (p.revents & POLLIN) != 0 || failed, (p.revents & POLLOUT) != 0 || failed);
        }
    }
    // Work runs after every pass, even when no socket was ready, so a passed deadline is acted on.
    Work();
    return !transfers_.empty();
}

bool THttpRequests::RunUntilIdle(std::chrono::milliseconds limit)
{
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!transfers_.empty()) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= until)
            return false;
        // Each pass waits at most 100 ms, or less near the limit: with 250 ms left the passes wait
        // 100, 100 and then 50.
        Pump(std::min(std::chrono::duration_cast<std::chrono::milliseconds>(until - now),
                      std::chrono::milliseconds(100)));
    }
    return true;
}

} // namespace launchsmith
