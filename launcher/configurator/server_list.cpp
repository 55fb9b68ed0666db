/*
 * Runs each HTTP fetch on its own thread and hands the body to the callback through a dispatcher,
 * then blocks the worker until the delivery is marked done or cancelled. A shared Delivery record
 * can outlive the request, so a posted task can still check for cancellation safely; Cancel sets
 * that record and wakes the worker. THttpRequests owns the requests, reaps finished ones whenever
 * a new one is resumed, and routes list requests to a list-cache hook when one applies.
 */
#include "launcher/configurator/server_list.h"

#include "common/text_codec.h"

#include <algorithm>

namespace launchsmith {

TServerList::TServerList(std::string sUrl, std::string sParams, bool boRefreshUpg)
    : FUrl(std::move(sUrl)), FParams(std::move(sParams)), FRefreshUpg(boRefreshUpg)
{}

TServerList::~TServerList()
{
    // Cancel comes before Join so that a worker waiting on its delivery is released and the join
    // can finish.
    Cancel();
    Join();
}

void TServerList::Resume(TUiDispatcher dispatcher, THttpTimeouts timeouts, std::function<void()> ended)
{
    // A request that is running or has finished is not started again.
    if (thread_.joinable() || finished_.load())
        return;
    thread_ = std::thread([this, d = std::move(dispatcher), timeouts, ended = std::move(ended)]() mutable {
        Execute(std::move(d), timeouts);
        if (ended) {
            // Exceptions from ended are swallowed so that none leaves the thread function.
            try {
                ended();
            } catch (...) {}
        }
    });
}

void TServerList::Cancel()
{
    cancel_.store(true);
    // boCancelled is set under the lock and all waiters are notified, which wakes Execute's wait;
    // a posted task that checks the flag afterwards returns without calling back.
    std::lock_guard lock(delivery_->Lock);
    delivery_->boCancelled = true;
    delivery_->Changed.notify_all();
}

void TServerList::Join()
{
    // Join is skipped when called on the request's own thread, such as from a callback run inline,
    // because a thread cannot join itself.
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id())
        thread_.join();
}

bool TServerList::Get(std::string_view url, std::string& stream, const THttpTimeouts& timeouts,
                      const std::atomic<bool>* cancel, std::string* why)
{
    auto target = SplitRequestUrl(url);
    if (!target) {
        if (why)
            *why = kUnusableUrlWords;
        return false;
    }
    THttpGetOptions options;
    options.sUserAgent = std::string(kUserAgent);
    options.Timeouts = timeouts;
    options.Cancel = cancel;
    options.nMaxBodyBytes = kMaxRequestBodyBytes;
    const THttpGetResult got = HttpGet(target->ToUrl(), stream, options);
    if (why)
        *why = got.boOk ? std::string() : got.sError;
    return got.boOk;
}

void TServerList::Execute(TUiDispatcher dispatcher, THttpTimeouts timeouts)
{
    // Nothing may leave the thread function.
    try {
        if (!FUrl.empty()) {
            std::string body;
            std::int32_t code = kHttpBodyArrived;
            // The failure words come from Get; a transfer that succeeds with an empty body also
            // counts as a failure, with its own words.
            if (!Get(FUrl, body, timeouts, &cancel_, &failure_))
                code = kHttpFailed;
            else if (body.empty()) {
                code = kHttpFailed;
                failure_ = kEmptyBodyWords;
            }
            if (Callback && !cancel_.load()) {
                // The task marks the delivery done when it is destroyed: after it ran, or when a
                // posted task is dropped unrun.
                struct DoneMark {
                    explicit DoneMark(std::shared_ptr<Delivery> delivery) : d(std::move(delivery)) {}
                    DoneMark(const DoneMark&) = delete;
                    DoneMark& operator=(const DoneMark&) = delete;
                    std::shared_ptr<Delivery> d;
                    ~DoneMark()
                    {
                        std::lock_guard lock(d->Lock);
                        d->boDone = true;
                        d->Changed.notify_all();
                    }
                };
                // The local mark and the task share the DoneMark; once the local copy is reset,
                // the task's copies are the only owners, so boDone is set when the last copy of
                // the task is destroyed.
                auto mark = std::make_shared<DoneMark>(delivery_);
                auto delivery = delivery_;
                // The body is converted from GBK to UTF-8 unless boRawBody is set.
                auto task = [this, delivery, mark, cb = Callback, msg = boRawBody ? body : common::GbkToUtf8(body),
                             code]() {
                    {
                        std::lock_guard lock(delivery->Lock);
                        // This check runs on the UI thread under the lock, so a Cancel that lands
                        // before this point suppresses the callback.
                        if (delivery->boCancelled)
                            return;
                    }
                    cb(*this, msg, FParams, code, FRefreshUpg);
                };
                mark.reset();
                if (dispatcher)
                    dispatcher(std::move(task));
                else
                    task();
                std::unique_lock lock(delivery_->Lock);
                // Waits until the task's mark is destroyed or Cancel is called.
                delivery_->Changed.wait(lock, [&] { return delivery_->boDone || delivery_->boCancelled; });
            }
        }
    } catch (...) {}
    // finished_ is set as the function's last step, so Reap joins only threads that are about to
    // end.
    finished_.store(true);
}

bool UsesListCache(std::uint8_t listCacheSwitch, std::string_view sModListUrl)
{
    // Only switch value 1 turns the cache on, and a URL containing "list-new-dev" always goes over
    // HTTP.
    return listCacheSwitch == 1 && sModListUrl.find("list-new-dev") == std::string_view::npos;
}

THttpRequests::THttpRequests(TUiDispatcher dispatcher, THttpTimeouts timeouts)
    : dispatcher_(std::move(dispatcher)), timeouts_(timeouts)
{}

THttpRequests::~THttpRequests()
{
    for (auto& r : requests_)
        r->Cancel();
    // Destroying each TServerList joins its thread.
    requests_.clear(); // each joins its thread
}

TServerList& THttpRequests::Resume(std::unique_ptr<TServerList> request)
{
    // Reaping here stops the vector from filling up with finished requests.
    Reap();
    TServerList& r = *request;
    requests_.push_back(std::move(request));
    // The reference stays valid because requests_ owns the request until Reap removes it.
    r.Resume(dispatcher_, timeouts_, endedHook_);
    return r;
}

TServerList* THttpRequests::Start(std::unique_ptr<TServerList> request, bool useListCache)
{
    if (useListCache && listCacheHook_) {
        // The hook takes ownership of the request; nothing is kept here, hence the nullptr result.
        listCacheHook_(std::move(request));
        return nullptr;
    }
    return &Resume(std::move(request));
}

void THttpRequests::Reap()
{
    std::erase_if(requests_, [](const std::unique_ptr<TServerList>& r) {
        if (!r->Finished())
            return false;
        // Finished means Execute has returned, so this join waits at most for the ended hook.
        r->Join();
        return true;
    });
}

void THttpRequests::JoinAll()
{
    for (auto& r : requests_)
        r->Join();
    Reap();
}

} // namespace launchsmith
