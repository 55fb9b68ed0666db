#include "launcher/configurator/server_list.h"

#include "common/text_codec.h"

#include <algorithm>

namespace launchsmith {

TServerList::TServerList(std::string sUrl, std::string sParams, bool boRefreshUpg)
    : FUrl(std::move(sUrl)), FParams(std::move(sParams)), FRefreshUpg(boRefreshUpg)
{}

TServerList::~TServerList()
{
    Cancel();
    Join();
}

void TServerList::Resume(TUiDispatcher dispatcher, THttpTimeouts timeouts)
{
    if (FThread.joinable() || FFinished.load())
        return;
    FThread = std::thread([this, d = std::move(dispatcher), timeouts]() mutable { Execute(std::move(d), timeouts); });
}

void TServerList::Cancel()
{
    FCancel.store(true);
    std::lock_guard lock(FDelivery->Lock);
    FDelivery->boCancelled = true;
    FDelivery->Changed.notify_all();
}

void TServerList::Join()
{
    if (FThread.joinable() && FThread.get_id() != std::this_thread::get_id())
        FThread.join();
}

bool TServerList::Get(std::string_view url, std::string& stream, const THttpTimeouts& timeouts,
                      const std::atomic<bool>* cancel)
{
    auto target = SplitRequestUrl(url);
    if (!target)
        return false;
    THttpGetOptions options;
    options.sUserAgent = std::string(kUserAgent);
    options.Timeouts = timeouts;
    options.Cancel = cancel;
    return HttpGet(target->ToUrl(), stream, options).boOk;
}

void TServerList::Execute(TUiDispatcher dispatcher, THttpTimeouts timeouts)
{
    // Nothing may leave the thread function.
    try {
        if (!FUrl.empty()) {
            std::string body;
            std::int32_t code = kHttpBodyArrived;
            if (!Get(FUrl, body, timeouts, &FCancel) || body.empty())
                code = kHttpFailed;
            if (Callback && !FCancel.load()) {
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
                auto mark = std::make_shared<DoneMark>(FDelivery);
                auto delivery = FDelivery;
                auto task = [this, delivery, mark, cb = Callback, msg = common::GbkToUtf8(body), code]() {
                    {
                        std::lock_guard lock(delivery->Lock);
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
                std::unique_lock lock(FDelivery->Lock);
                FDelivery->Changed.wait(lock, [&] { return FDelivery->boDone || FDelivery->boCancelled; });
            }
        }
    } catch (...) {}
    FFinished.store(true);
}

bool UsesListCache(std::uint8_t listCacheSwitch, std::string_view sModListUrl)
{
    return listCacheSwitch == 1 && sModListUrl.find("list-new-dev") == std::string_view::npos;
}

THttpRequests::THttpRequests(TUiDispatcher dispatcher, THttpTimeouts timeouts)
    : FDispatcher(std::move(dispatcher)), FTimeouts(timeouts)
{}

THttpRequests::~THttpRequests()
{
    for (auto& r : FRequests)
        r->Cancel();
    FRequests.clear(); // each joins its thread
}

TServerList& THttpRequests::Resume(std::unique_ptr<TServerList> request)
{
    Reap();
    TServerList& r = *request;
    FRequests.push_back(std::move(request));
    r.Resume(FDispatcher, FTimeouts);
    return r;
}

TServerList* THttpRequests::Start(std::unique_ptr<TServerList> request, bool useListCache)
{
    if (useListCache && FListCacheHook) {
        FListCacheHook(std::move(request));
        return nullptr;
    }
    return &Resume(std::move(request));
}

void THttpRequests::Reap()
{
    std::erase_if(FRequests, [](const std::unique_ptr<TServerList>& r) {
        if (!r->Finished())
            return false;
        r->Join();
        return true;
    });
}

void THttpRequests::JoinAll()
{
    for (auto& r : FRequests)
        r->Join();
    Reap();
}

} // namespace launchsmith
