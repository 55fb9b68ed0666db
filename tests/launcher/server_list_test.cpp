/*
 * Drives the update client's list fetcher against a local fake HTTP server and checks what reaches
 * the callback: the URL split, the result code for each kind of answer, GBK decoding or raw bytes,
 * the 16 MiB body cap, the low-speed timeout, routing to the list cache, and how callbacks cross
 * to the user-interface thread. Fetch runs one TServerList through THttpRequests with a dispatcher
 * that runs tasks where they are posted, waits for the workers with JoinAll, then reads the
 * callback's promise. PostedQueue stands in for the user-interface queue, so a test decides when,
 * or whether, a posted callback runs.
 */
#include "launcher/configurator/server_list.h"

#include "common/text_codec.h"
#include "tests/launcher/support/fake_update_server.h"

#include <gtest/gtest.h>

#include <deque>
#include <future>

namespace launchsmith {
namespace {

using testsupport::Delivery;
using testsupport::FakeUpdateServer;
using testsupport::Route;

// Everything the callback was given, plus the request that sent it and the thread it ran on, so
// tests can check where the callback executed.
struct Answer {
    std::string msg, params;
    std::int32_t code = -1;
    bool refresh = false;
    const TServerList* sender = nullptr;
    std::thread::id thread;
};

// Runs each task on whatever thread posts it, so callbacks run on the worker thread itself rather
// than the test's.
TUiDispatcher RunAtOnce()
{
    return [](std::function<void()> task) { task(); };
}

// Sends one request and waits for its callback.
std::optional<Answer> Fetch(const std::string& url, const std::string& params = "p", bool refresh = true,
                            THttpTimeouts timeouts = {}, bool rawBody = false)
{
    // Timeouts default to THttpTimeouts' own values unless a test passes patient or quick ones.
    THttpRequests requests(RunAtOnce(), timeouts);
    std::promise<Answer> promise;
    auto request = std::make_unique<TServerList>(url, params, refresh);
    request->boRawBody = rawBody;
    // The callback captures the promise by reference, so Fetch must not return before JoinAll; a
    // second callback for the same request would make set_value throw.
    request->Callback = [&](TServerList& sender, const std::string& msg, const std::string& p, std::int32_t code,
                            bool r) {
        promise.set_value({msg, p, code, r, &sender, std::this_thread::get_id()});
    };
    requests.Resume(std::move(request));
    auto future = promise.get_future();
    requests.JoinAll();
    // A zero wait only looks at the promise: a request that never called back (such as an empty
    // URL) gives nullopt instead of blocking forever.
    if (future.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return std::nullopt;
    return future.get();
}

// Scheme matching ignores case, a missing port becomes 443 for https and 80 otherwise, a URL
// without a scheme counts as http, and an empty path becomes "/" while the query stays attached.
TEST(RequestTarget, SplitsUrlsByTheirScheme)
{
    struct Case {
        std::string url;
        bool secure;
        std::string host;
        int port;
        std::string object;
    } cases[] = {
        {"https://update.example.com/x/y.dat?v=1", true, "update.example.com", 443, "/x/y.dat?v=1"},
        {"HTTPS://update.example.com/x/y.dat", true, "update.example.com", 443, "/x/y.dat"},
        {"http://update.example.com:8080/a/b.txt", false, "update.example.com", 8080, "/a/b.txt"},
        {"http://update.example.com", false, "update.example.com", 80, "/"},
        {"update.example.com/list.txt", false, "update.example.com", 80, "/list.txt"},
        {"https://h:8443/p?a=1&b=2", true, "h", 8443, "/p?a=1&b=2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        auto target = SplitRequestUrl(c.url);
        ASSERT_TRUE(target);
        EXPECT_EQ(target->boSecure, c.secure);
        EXPECT_EQ(target->sHost, c.host);
        EXPECT_EQ(target->nPort, c.port);
        EXPECT_EQ(target->sObjectName, c.object);
    }
    // ToUrl writes the port out even when it is the default, so 443 appears in the rebuilt
    // address.
    EXPECT_EQ(SplitRequestUrl("https://h/x/y.dat?v=1")->ToUrl(), "https://h:443/x/y.dat?v=1");
    // A scheme with no host after it gives no target at all.
    EXPECT_FALSE(SplitRequestUrl("http://"));
}

// Every 200 answer with a body arrives whatever its framing, and a 302 is followed to "/ok"; an
// empty body, an error status, a cut-off body, a closed port or an unresolvable host all fail with
// an empty message. Parameters and the refresh flag come back unchanged in every case.
TEST(ServerList, CodesFollowTheAnswer)
{
    FakeUpdateServer server;
    const std::string page = "{\"version\":\"1.0\"}";
    server.Set("/ok", {200, page});
    server.Set("/chunked", {200, page, Delivery::Chunked});
    server.Set("/close", {200, page, Delivery::CloseDelimited});
    server.Set("/empty", {200, ""});
    server.Set("/missing", {404, "<html>not here</html>"});
    server.Set("/error", {500, "oops"});
    server.Set("/truncated", {200, std::string(4000, 'x'), Delivery::Truncated});
    server.Set("/moved", {302, "", Delivery::ContentLength, {}, "/ok"});

    struct Case {
        std::string url;
        std::int32_t code;
        std::string body;
    } cases[] = {
        {server.Url("/ok?v=17"), kHttpBodyArrived, page},
        {server.Url("/chunked"), kHttpBodyArrived, page},
        {server.Url("/close"), kHttpBodyArrived, page},
        {server.Url("/moved"), kHttpBodyArrived, page},
        {server.Url("/empty"), kHttpFailed, ""},
        // An error page must never pass for a list.
        {server.Url("/missing"), kHttpFailed, ""},
        {server.Url("/error"), kHttpFailed, ""},
        {server.Url("/truncated"), kHttpFailed, ""},
        {"http://127.0.0.1:" + std::to_string(testsupport::ClosedPort()) + "/ok", kHttpFailed, ""},
        {"http://bad host name/x", kHttpFailed, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        auto answer = Fetch(c.url, "params", true);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->code, c.code);
        EXPECT_EQ(answer->msg, c.body);
        EXPECT_EQ(answer->params, "params");
        EXPECT_TRUE(answer->refresh);
    }
    // The last request the server saw carried "HttpGet" as its User-Agent.
    EXPECT_EQ(server.LastUserAgent(), "HttpGet");
}

// The server sends GBK bytes; the callback gets the UTF-8 text back, and on a worker thread, since
// RunAtOnce runs it where it was posted.
TEST(ServerList, BodyIsReadAsGbkAndParametersPassThrough)
{
    FakeUpdateServer server;
    server.Set("/list", {200, common::Utf8ToGbk("[Server]\r\n一区|127.0.0.1")});
    auto answer = Fetch(server.Url("/list"), "ListUpdate", false);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->code, kHttpBodyArrived);
    EXPECT_EQ(answer->msg, "[Server]\r\n一区|127.0.0.1");
    EXPECT_EQ(answer->params, "ListUpdate");
    EXPECT_FALSE(answer->refresh);
    EXPECT_NE(answer->thread, std::this_thread::get_id());
}

// With boRawBody set, the UTF-8 body is passed through without the GBK conversion.
TEST(ServerList, ARawBodyRequestGetsTheBytesAsTheyCame)
{
    FakeUpdateServer server;
    const std::string utf8 = R"({"modData":[{"name":"电信一区"}]})";
    server.Set("/modlist", {200, utf8});
    auto answer = Fetch(server.Url("/modlist"), "", true, {}, true);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->code, kHttpBodyArrived);
    EXPECT_EQ(answer->msg, utf8);
}

// Lists and version files stop at 16 MiB while they download, whether the length is announced or
// not; a body of exactly 16 MiB still arrives.
TEST(ServerList, BodiesAreCappedAt16MiB)
{
    FakeUpdateServer server;
    // The body at the cap arrives; one byte more is refused, for each of the three framings.
    const std::string limit(kMaxRequestBodyBytes, 'x');
    const std::string over = limit + "x";
    // 16 MiB through a sanitized build on a loaded machine can stall for a while: only the cap is tested.
    THttpTimeouts patient;
    patient.nConnectMs = 30000;
    patient.nLowSpeedSeconds = 600;
    for (Delivery delivery : {Delivery::ContentLength, Delivery::Chunked, Delivery::CloseDelimited}) {
        server.Set("/over", {200, over, delivery});
        server.Set("/limit", {200, limit, delivery});
        auto refused = Fetch(server.Url("/over"), "p", true, patient);
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->code, kHttpFailed) << int(delivery);
        EXPECT_EQ(refused->msg, "") << int(delivery);
        auto taken = Fetch(server.Url("/limit"), "p", true, patient);
        ASSERT_TRUE(taken);
        EXPECT_EQ(taken->code, kHttpBodyArrived) << int(delivery);
        EXPECT_EQ(taken->msg.size(), limit.size()) << int(delivery);
    }
}

TEST(ServerList, EmptyUrlGivesNoCallback)
{
    EXPECT_FALSE(Fetch(""));
}

// A server that delays its answer far past a one-second low-speed limit makes the request fail
// rather than wait for it.
TEST(ServerList, StalledServerRunsIntoTheLowSpeedLimit)
{
    FakeUpdateServer server;
    // The answer comes 30 times later than the one-second limit; the server drops it when the test ends.
    server.Set("/slow", {200, "late", Delivery::Delayed, std::chrono::milliseconds(30000)});
    THttpTimeouts quick;
    quick.nLowSpeedSeconds = 1;
    auto answer = Fetch(server.Url("/slow"), "", false, quick);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->code, kHttpFailed);
}

TEST(ServerList, ListRequestsGoToTheListCacheWhenItIsOn)
{
    // In the shown cases only flag value 1 with a mod-list URL outside the "list-new-dev" path
    // selects the cache; flags 0 and 2 do not.
    EXPECT_TRUE(UsesListCache(1, "http://sdk.example.com/modlist"));
    EXPECT_FALSE(UsesListCache(1, "http://sdk.example.com/list-new-dev/modlist"));
    EXPECT_FALSE(UsesListCache(0, ""));
    EXPECT_FALSE(UsesListCache(2, ""));

    FakeUpdateServer server;
    server.Set("/list", {200, "x"});
    THttpRequests requests(RunAtOnce());
    std::unique_ptr<TServerList> pending;
    // The hook takes ownership of a request routed to the cache; the test keeps it to inspect its
    // URL and parameters.
    requests.SetListCacheHook([&](std::unique_ptr<TServerList> r) { pending = std::move(r); });

    auto request = std::make_unique<TServerList>(server.Url("/list"), "ListUpdate", false);
    bool called = false;
    request->Callback = [&](TServerList&, const std::string&, const std::string&, std::int32_t, bool) {
        called = true;
    };
    TLauncherConfigRec rec;
    rec.Fun[kFunListCache] = 1;
    rec.sModListUrl = "http://sdk.example.com/modlist";
    // Start hands the request to the hook and returns nullptr: no HTTP hit, no callback, while URL
    // and parameters are kept.
    EXPECT_EQ(requests.Start(std::move(request), rec), nullptr);
    requests.JoinAll();
    ASSERT_TRUE(pending);
    EXPECT_EQ(pending->RequestURL(), server.Url("/list"));
    EXPECT_EQ(pending->RequestParams(), "ListUpdate");
    EXPECT_FALSE(called);
    EXPECT_EQ(server.Hits("/list"), 0);

    // Off: the same request goes over HTTP.
    auto direct = std::make_unique<TServerList>(server.Url("/list"), "", false);
    direct->Callback = [&](TServerList&, const std::string&, const std::string&, std::int32_t, bool) { called = true; };
    rec.sModListUrl = "http://sdk.example.com/list-new-dev/modlist";
    // Switching the mod-list URL to the dev path turns the cache off: Start returns the started
    // request and the server is hit once.
    EXPECT_NE(requests.Start(std::move(direct), rec), nullptr);
    requests.JoinAll();
    EXPECT_TRUE(called);
    EXPECT_EQ(server.Hits("/list"), 1);
}

// A dispatcher that posts to a queue, run later by the "user-interface thread" (the test).
struct PostedQueue {
    // Guards tasks between the workers that post and the test thread that takes.
    std::mutex lock;
    std::condition_variable posted;
    std::deque<std::function<void()>> tasks;
    TUiDispatcher Dispatcher()
    {
        return [this](std::function<void()> task) {
            std::lock_guard g(lock);
            tasks.push_back(std::move(task));
            posted.notify_all();
        };
    }
    // Waits up to ten seconds for a posted task; false means nothing was posted in time.
    bool WaitForTask()
    {
        std::unique_lock g(lock);
        return posted.wait_for(g, std::chrono::seconds(10), [this] { return !tasks.empty(); });
    }
    // Call only after WaitForTask returned true: front() on an empty deque is undefined.
    std::function<void()> Take()
    {
        std::lock_guard g(lock);
        auto t = std::move(tasks.front());
        tasks.pop_front();
        return t;
    }
};

TEST(ServerList, WorkerWaitsForTheCallbackOnTheUiThread)
{
    FakeUpdateServer server;
    server.Set("/v", {200, "body"});
    PostedQueue ui;
    THttpRequests requests(ui.Dispatcher());
    std::thread::id ranOn;
    auto request = std::make_unique<TServerList>(server.Url("/v"), "", true);
    request->Callback = [&](TServerList&, const std::string& msg, const std::string&, std::int32_t code, bool) {
        EXPECT_EQ(msg, "body");
        EXPECT_EQ(code, 0);
        ranOn = std::this_thread::get_id();
    };
    TServerList& r = requests.Resume(std::move(request));
    ASSERT_TRUE(ui.WaitForTask());
    // The pause gives a worker that did not wait a chance to finish, so Finished staying false
    // shows it is blocked on the hand-over.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(r.Finished()); // still waiting for the hand-over
    // Running the posted task on the test thread releases the worker; JoinAll then finds it done
    // and Count drops to zero.
    ui.Take()();
    requests.JoinAll();
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_EQ(requests.Count(), 0u);
}

TEST(ServerList, OwnerGoneBeforeTheCallbackRunsCancelsIt)
{
    FakeUpdateServer server;
    server.Set("/v", {200, "body"});
    PostedQueue ui;
    bool called = false;
    {
        THttpRequests requests(ui.Dispatcher());
        auto request = std::make_unique<TServerList>(server.Url("/v"), "", true);
        request->Callback = [&](TServerList&, const std::string&, const std::string&, std::int32_t, bool) {
            called = true;
        };
        requests.Resume(std::move(request));
        ASSERT_TRUE(ui.WaitForTask());
    } // joins without deadlock although the task has not run
    ui.Take()(); // a late delivery does nothing
    EXPECT_FALSE(called);

    // A posted task dropped unrun also releases its worker.
    THttpRequests requests(ui.Dispatcher());
    auto request = std::make_unique<TServerList>(server.Url("/v"), "", true);
    request->Callback = [&](TServerList&, const std::string&, const std::string&, std::int32_t, bool) {
        called = true;
    };
    requests.Resume(std::move(request));
    ASSERT_TRUE(ui.WaitForTask());
    // The task is taken and destroyed without being called; that alone has to free the worker so
    // JoinAll returns.
    ui.Take();
    requests.JoinAll();
    EXPECT_EQ(requests.Count(), 0u);
    EXPECT_FALSE(called);
}

} // namespace
} // namespace launchsmith
