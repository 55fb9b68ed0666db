#include "launcher/configurator/http_request.h"

#include "common/text_codec.h"
#include "tests/launcher/support/fake_update_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <thread>

namespace launchsmith {
namespace {

using testsupport::Delivery;
using testsupport::FakeUpdateServer;
using testsupport::Route;

struct Answer {
    std::string msg, params, reason;
    std::int32_t code = -1;
    long status = 0;
    std::thread::id thread;
};

// Sends one request and runs the requests until its answer is in.
std::optional<Answer> Fetch(const std::string& url, const std::string& params = "p", THttpTimeouts timeouts = {},
                            bool rawBody = false)
{
    THttpRequests requests(timeouts);
    std::optional<Answer> got;
    THttpCall call =
        requests.Send({url, params, rawBody, [&](const THttpRequest& r, const THttpAnswer& a) {
                           got = Answer {a.Body, r.Params, a.Reason, a.Code, a.Status, std::this_thread::get_id()};
                       }});
    EXPECT_TRUE(requests.RunUntilIdle(std::chrono::seconds(120)));
    EXPECT_FALSE(call.Active());
    return got;
}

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
        EXPECT_EQ(target->Secure, c.secure);
        EXPECT_EQ(target->Host, c.host);
        EXPECT_EQ(target->Port, c.port);
        EXPECT_EQ(target->ObjectName, c.object);
    }
    EXPECT_EQ(SplitRequestUrl("https://h/x/y.dat?v=1")->ToUrl(), "https://h:443/x/y.dat?v=1");
    EXPECT_FALSE(SplitRequestUrl("http://"));
}

TEST(HttpRequest, CodesFollowTheAnswer)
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
        auto answer = Fetch(c.url, "params");
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->code, c.code);
        EXPECT_EQ(answer->msg, c.body);
        EXPECT_EQ(answer->params, "params");
        // A failure always names its cause.
        EXPECT_EQ(answer->reason.empty(), c.code == kHttpBodyArrived);
    }
    EXPECT_EQ(server.LastUserAgent(), "HttpGet");
}

TEST(HttpRequest, BodyIsReadAsGbkAndParametersPassThrough)
{
    FakeUpdateServer server;
    server.Set("/list", {200, common::Utf8ToGbk("[Server]\r\n一区|127.0.0.1")});
    auto answer = Fetch(server.Url("/list"), "ListUpdate");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->code, kHttpBodyArrived);
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(answer->msg, "[Server]\r\n一区|127.0.0.1");
    EXPECT_EQ(answer->params, "ListUpdate");
    // Answered on the thread that runs the loop: no thread of its own.
    EXPECT_EQ(answer->thread, std::this_thread::get_id());
}

TEST(HttpRequest, ARawBodyRequestGetsTheBytesAsTheyCame)
{
    FakeUpdateServer server;
    const std::string utf8 = R"({"modData":[{"name":"电信一区"}]})";
    server.Set("/modlist", {200, utf8});
    auto answer = Fetch(server.Url("/modlist"), "", {}, true);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->code, kHttpBodyArrived);
    EXPECT_EQ(answer->msg, utf8);
}

// Lists and version files stop at 16 MiB while they download, whether the length is announced or
// not; a body of exactly 16 MiB still arrives.
TEST(HttpRequest, BodiesAreCappedAt16MiB)
{
    FakeUpdateServer server;
    const std::string limit(kMaxRequestBodyBytes, 'x');
    const std::string over = limit + "x";
    // 16 MiB through a sanitized build on a loaded machine can stall for a while: only the cap is tested.
    THttpTimeouts patient;
    patient.nConnectMs = 30000;
    patient.nLowSpeedSeconds = 600;
    for (Delivery delivery : {Delivery::ContentLength, Delivery::Chunked, Delivery::CloseDelimited}) {
        server.Set("/over", {200, over, delivery});
        server.Set("/limit", {200, limit, delivery});
        auto refused = Fetch(server.Url("/over"), "p", patient);
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->code, kHttpFailed) << int(delivery);
        EXPECT_EQ(refused->msg, "") << int(delivery);
        auto taken = Fetch(server.Url("/limit"), "p", patient);
        ASSERT_TRUE(taken);
        EXPECT_EQ(taken->code, kHttpBodyArrived) << int(delivery);
        EXPECT_EQ(taken->msg.size(), limit.size()) << int(delivery);
    }
}

TEST(HttpRequest, EmptyUrlGivesNoCallback)
{
    EXPECT_FALSE(Fetch(""));
}

TEST(HttpRequest, StalledServerRunsIntoTheLowSpeedLimit)
{
    FakeUpdateServer server;
    // The answer comes 30 times later than the one-second limit; the server drops it when the test ends.
    server.Set("/slow", {200, "late", Delivery::Delayed, std::chrono::milliseconds(30000)});
    THttpTimeouts quick;
    quick.nLowSpeedSeconds = 1;
    auto answer = Fetch(server.Url("/slow"), "", quick);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->code, kHttpFailed);
}

// The second request on a connection kept open from the first has no connect time of its own: when
// its answer runs past the whole-answer limit, the words name that limit, not a connect time-out.
TEST(HttpRequest, ALateAnswerOnAReusedConnectionNamesTheLimitThatFired)
{
    FakeUpdateServer server;
    Route first(200, "first");
    first.keepAlive = true;
    server.Set("/first", first);
    server.Set("/late", {200, "late", Delivery::Delayed, std::chrono::milliseconds(20000)});
    THttpTimeouts quick;
    quick.nTotalMs = 1500;
    THttpRequests requests(quick);
    std::vector<Answer> got;
    auto fetch = [&](const std::string& path) {
        THttpCall call = requests.Send({server.Url(path), "", false, [&](const THttpRequest&, const THttpAnswer& a) {
                                            got.push_back(Answer {a.Body, {}, a.Reason, a.Code, a.Status, {}});
                                        }});
        EXPECT_TRUE(requests.RunUntilIdle(std::chrono::seconds(60)));
    };
    fetch("/first");
    fetch("/late");
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].msg, "first");
    EXPECT_EQ(got[1].code, kHttpFailed);
    EXPECT_EQ(got[1].reason, DeadlineWords(quick.nTotalMs));
}

TEST(HttpRequest, ListRequestsGoToTheListCacheWhenItIsOn)
{
    EXPECT_TRUE(UsesListCache(1, "http://sdk.example.com/modlist"));
    EXPECT_FALSE(UsesListCache(1, "http://sdk.example.com/list-new-dev/modlist"));
    EXPECT_FALSE(UsesListCache(0, ""));
    EXPECT_FALSE(UsesListCache(2, ""));

    FakeUpdateServer server;
    server.Set("/list", {200, "x"});
    THttpRequests requests;
    std::optional<THttpRequest> pending;
    requests.SetListCacheHook([&](THttpRequest r) { pending = std::move(r); });

    bool called = false;
    const auto handler = [&](const THttpRequest&, const THttpAnswer&) { called = true; };
    TLauncherConfigRec rec;
    rec.Fun[kFunListCache] = 1;
    rec.sModListUrl = "http://sdk.example.com/modlist";
    THttpCall diverted = requests.Start({server.Url("/list"), "ListUpdate", false, handler}, rec);
    EXPECT_FALSE(diverted.Active());
    EXPECT_EQ(requests.Count(), 0u);
    ASSERT_TRUE(pending);
    EXPECT_EQ(pending->Url, server.Url("/list"));
    EXPECT_EQ(pending->Params, "ListUpdate");
    EXPECT_FALSE(called);
    EXPECT_EQ(server.Hits("/list"), 0);

    // Off: the same request goes over HTTP.
    rec.sModListUrl = "http://sdk.example.com/list-new-dev/modlist";
    THttpCall direct = requests.Start({server.Url("/list"), "", false, handler}, rec);
    EXPECT_TRUE(direct.Active());
    EXPECT_TRUE(requests.RunUntilIdle(std::chrono::seconds(60)));
    EXPECT_TRUE(called);
    EXPECT_EQ(server.Hits("/list"), 1);
}

// A request runs on the loop alone: no handler runs before the loop is let work, several requests
// go at once, and the loop is told which sockets to watch and when they are no longer needed.
TEST(HttpRequest, RequestsRunOnTheLoopThatPumpsThem)
{
    FakeUpdateServer server;
    server.Set("/a", {200, "A"});
    server.Set("/b", {200, "B", Delivery::Chunked});
    THttpRequests requests;
    std::map<int, TSocketInterest> watched;
    int wakes = 0;
    requests.SetWatcher([&](int socket, TSocketInterest interest) {
        if (interest == TSocketInterest::None)
            watched.erase(socket);
        else
            watched[socket] = interest;
    });
    requests.SetWake([&] { ++wakes; });
    std::vector<std::string> bodies;
    const auto keep = [&](const THttpRequest&, const THttpAnswer& a) { bodies.push_back(a.Body); };
    THttpCall a = requests.Send({server.Url("/a"), "", false, keep});
    THttpCall b = requests.Send({server.Url("/b"), "", false, keep});
    EXPECT_EQ(requests.Count(), 2u);
    EXPECT_EQ(wakes, 2); // each send may move the loop's next deadline
    ASSERT_TRUE(requests.MsUntilDue());
    EXPECT_TRUE(bodies.empty());
    EXPECT_TRUE(requests.RunUntilIdle(std::chrono::seconds(60)));
    std::sort(bodies.begin(), bodies.end());
    EXPECT_EQ(bodies, (std::vector<std::string> {"A", "B"}));
    EXPECT_FALSE(requests.MsUntilDue()); // idle: no deadline at all
    EXPECT_EQ(requests.Count(), 0u);
}

// Cancelling is one call, and a handle that goes cancels too: neither answer is delivered, however
// long the loop runs; requests that go with their owner deliver nothing either.
TEST(HttpRequest, ACancelledRequestNeverAnswers)
{
    FakeUpdateServer server;
    server.Set("/v", {200, "body"});
    server.Set("/slow", {200, "late", Delivery::Delayed, std::chrono::milliseconds(30000)});
    int answers = 0;
    const auto count = [&](const THttpRequest&, const THttpAnswer&) { ++answers; };
    {
        THttpRequests requests;
        THttpCall cancelled = requests.Send({server.Url("/v"), "", false, count});
        cancelled.Cancel();
        EXPECT_FALSE(cancelled.Active());
        {
            THttpCall dropped = requests.Send({server.Url("/v"), "", false, count});
        }
        THttpCall kept = requests.Send({server.Url("/v"), "", false, count});
        EXPECT_TRUE(requests.RunUntilIdle(std::chrono::seconds(60)));
        EXPECT_EQ(answers, 1);

        // The owner goes while a transfer waits for its server; the handle outlives both.
        THttpCall pending = requests.Send({server.Url("/slow"), "", false, count});
        for (int i = 0; i < 400 && server.Hits("/slow") == 0; ++i)
            requests.Pump(std::chrono::milliseconds(50));
        EXPECT_EQ(server.Hits("/slow"), 1);
        EXPECT_TRUE(pending.Active());
        kept = std::move(pending);
    }
    EXPECT_EQ(answers, 1);
}

// A handler may send the next request and cancel others from inside the answer.
TEST(HttpRequest, AHandlerMaySendAndCancel)
{
    FakeUpdateServer server;
    server.Set("/first", {200, "1"});
    server.Set("/second", {200, "2"});
    THttpRequests requests;
    std::vector<std::string> seen;
    THttpCall next;
    THttpCall other = requests.Send({server.Url("/second"), "", false, [&](const THttpRequest&, const THttpAnswer& a) {
                                         seen.push_back("other " + a.Body);
                                     }});
    THttpCall first = requests.Send(
        {server.Url("/first"), "", false, [&](const THttpRequest&, const THttpAnswer& a) {
             seen.push_back(a.Body);
             other.Cancel();
             next = requests.Send({server.Url("/second"), "", false,
                                   [&](const THttpRequest&, const THttpAnswer& b) { seen.push_back(b.Body); }});
         }});
    // The first answer may come after the other one: only the order within the chain counts.
    EXPECT_TRUE(requests.RunUntilIdle(std::chrono::seconds(60)));
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "1"), 1);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "2"), 1);
    EXPECT_LT(std::find(seen.begin(), seen.end(), "1"), std::find(seen.begin(), seen.end(), "2"));
}

} // namespace
} // namespace launchsmith
