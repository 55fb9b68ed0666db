/*
 * Tests how TListFetch turns one finished HTTP fetch into a server-list file or module info,
 * together with the single status line it reports. FetchRig gives each case a fresh temp folder
 * whose GameList.txt already holds kOldList. Its hooks record every status text and count
 * EnableGenerate calls. Fetch runs one request through THttpRequests until idle and hands the
 * answer to TListFetch::Result, whose return says whether the list was taken. The checks compare
 * the file bytes, the status texts and the generate count with and without success.
 */
#include "launcher/configurator/list_fetch.h"

#include "common/text_codec.h"
#include "common/text_lines.h"
#include "launcher/launcher_texts.h"
#include "tests/fixtures/file_util.h"
#include "tests/launcher/support/fake_update_server.h"

#include <gtest/gtest.h>

#include <fstream>
#include <mutex>

namespace fs = std::filesystem;
using namespace launchsmith;
using testsupport::Delivery;
using testsupport::FakeUpdateServer;
using testsupport::Route;

namespace {

// Every rig writes these CRLF bytes first, so a rejected fetch is proven by finding them unchanged
// byte for byte.
const char* kOldList = "[Server]\r\n1=old|t|n|h|1\r\n";

struct FetchRig {
    fs::path dir;
    fs::path listFile;
    TModinfo modinfo;
    // ShowStatus takes this lock before appending, so every push onto status is serialized.
    std::mutex lock;
    std::vector<std::string> status;
    // Each EnableGenerate call adds one; a taken list is expected to raise it to exactly 1, and a
    // rejected one leaves it at 0.
    int generateEnabled = 0;
    // Members are built in declaration order, so fetch must stay last: its constructor gets
    // listFile, modinfo and hooks that capture this, and it must not see them before they are
    // built.
    TListFetch fetch;

    explicit FetchRig(const std::string& name)
        : dir(fixtures::FreshTempDir(name)), listFile(dir / "GameList.txt"), fetch(listFile, modinfo, Hooks())
    {
        // The constructor body runs after fetch is built, yet before any Fetch call, so the old
        // list is always in place when a result arrives.
        fixtures::WriteBytes(listFile, kOldList);
    }
    ~FetchRig() { fs::remove_all(dir); }

    TListFetchHooks Hooks()
    {
        TListFetchHooks hooks;
        hooks.ShowStatus = [this](const std::string& s) {
            std::lock_guard g(lock);
            status.push_back(s);
        };
        hooks.EnableGenerate = [this] { ++generateEnabled; };
        return hooks;
    }

    // The file is read in binary mode so that CRLF line ends are compared as they are stored.
    std::string ListBytes() const
    {
        std::ifstream in(listFile, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // One fetch through the HTTP requests, the way the rotation starts it with the list cache off.
    bool Fetch(const std::string& url, TListKind kind)
    {
        bool taken = false;
        THttpRequests requests;
        TLauncherConfigRec rec;
        // The callback captures taken by reference; that is valid because RunUntilIdle returns
        // before Fetch does. The third field is true only for module-list fetches, and rec stays a
        // default config record.
        THttpCall call = requests.Start({url, "", kind == TListKind::ModList,
                                         [&](const THttpRequest& sender, const THttpAnswer& answer) {
                                             taken = fetch.Result(kind, sender, answer);
                                         }},
                                        rec);
        // A timeout fails the test through EXPECT, but Fetch still returns whatever the callback
        // set, which is false if the callback never ran.
        EXPECT_TRUE(requests.RunUntilIdle(std::chrono::seconds(60)));
        return taken;
    }
};

} // namespace

TEST(ListFetch, ServerListOverHttp)
{
    FakeUpdateServer server;
    server.Set("/GameList.txt", Route(200, common::Utf8ToGbk("[Server]\n1=新|t|n|h|7000")));
    // A 302 to /GameList.txt must be followed, giving the same result as fetching that path
    // directly.
    server.Set("/moved.txt", Route(302, "", Delivery::ContentLength, {}, server.Url("/GameList.txt")));
    server.Set("/short.txt", Route(200, "[Server]\r\n1=cut|t|n|h|1\r\n", Delivery::Truncated));
    server.Set("/empty.txt", Route(200, ""));
    server.Set("/error.txt", Route(500, "<html>error page</html>"));
    // A 200 status alone does not make a list; the body must contain a line of a list.
    server.Set("/page.txt", Route(200, "<html>parked domain</html>"));

    struct Case {
        std::string path;
        bool taken;
    } cases[] = {
        {"/GameList.txt", true},
        {"/moved.txt", true},
        // A cut body, an empty one or an error page never replaces the operator's file.
        {"/short.txt", false},
        {"/empty.txt", false},
        {"/error.txt", false},
        {"/page.txt", false}, // an answer in which no line is a line of a list
        {"/missing.txt", false},
    };
    // Each case gets its own rig, so one case's file or status cannot leak into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        FetchRig rig("list-fetch");
        EXPECT_EQ(rig.Fetch(server.Url(c.path), TListKind::ServerList), c.taken);
        // Success and failure alike produce exactly one status line.
        ASSERT_EQ(rig.status.size(), 1u);
        if (c.taken) {
            EXPECT_EQ(rig.status[0], kStatusServerListFetched);
            EXPECT_EQ(rig.generateEnabled, 1);
            EXPECT_EQ(rig.ListBytes(), common::Utf8ToGbk("[Server]\r\n1=新|t|n|h|7000\r\n"));
        } else {
            // The HTTP fetch's text (no list cache is in use), then the address and the cause.
            EXPECT_EQ(rig.status[0].rfind(kStatusHttpListFailed, 0), 0u) << rig.status[0];
            // The failed address is expected between a full-width opening parenthesis and a
            // full-width colon.
            EXPECT_NE(rig.status[0].find("（" + server.Url(c.path) + "："), std::string::npos) << rig.status[0];
            EXPECT_EQ(rig.generateEnabled, 0);
            EXPECT_EQ(rig.ListBytes(), kOldList);
        }
    }
}

TEST(ListFetch, ModuleList)
{
    FakeUpdateServer server;
    const std::string doc = R"({"resVer": "3.1", "modData": [{"name": "m"}]})";
    server.Set("/api/modlist.json", Route(200, doc));
    server.Set("/api/other.json", Route(200, doc));
    server.Set("/api/broken/modlist.json", Route(200, "not json"));
    {
        FetchRig rig("mod-fetch");
        EXPECT_TRUE(rig.Fetch(server.Url("/api/modlist.json"), TListKind::ModList));
        // The status is the fetched text followed directly by the document's resVer, here "3.1".
        EXPECT_EQ(rig.status, std::vector<std::string> {std::string(kStatusModListFetched) + "3.1"});
        EXPECT_EQ(rig.modinfo.Name(), "m");
        // A module-list fetch fills modinfo and leaves the server-list file as it was.
        EXPECT_EQ(rig.ListBytes(), kOldList);
    }
    // A URL without "modlist": nothing changes, nothing shown. A document that does not parse
    // changes nothing either, but says so with the address and what came back.
    const std::string broken = server.Url("/api/broken/modlist.json");
    const struct {
        std::string url;
        std::vector<std::string> status;
    } ignored[] {
        {server.Url("/api/other.json"), {}},
        {broken,
         {std::string(kStatusModListFailed) +
          ListFetchFailureDetail(broken, AnswerNotWords(kAnswerModuleList, "not json"))}},
    };
    for (const auto& c : ignored) {
        FetchRig rig("mod-fetch");
        EXPECT_FALSE(rig.Fetch(c.url, TListKind::ModList)) << c.url;
        EXPECT_EQ(rig.status, c.status);
        // Runtime stays at the 0 of a fresh rig, so nothing reached modinfo.
        EXPECT_EQ(rig.modinfo.Runtime(), 0);
        EXPECT_EQ(rig.generateEnabled, 0);
    }
    FetchRig rig("mod-fetch");
    const std::string missing = server.Url("/api/missing/modlist.json");
    // A 404 on a module-list URL is reported with the address and the HTTP status, inside
    // full-width parentheses.
    EXPECT_FALSE(rig.Fetch(missing, TListKind::ModList));
    EXPECT_EQ(rig.status, std::vector<std::string> {std::string(kStatusModListFailed) + "（" + missing +
                                                    "：服务器答复错误（HTTP状态 404））"});
}

TEST(ListFetch, AFailureNamesTheAddressAndTheCause)
{
    FakeUpdateServer server;
    server.Set("/empty.txt", Route(200, ""));
    // Nothing listens on ClosedPort, so the connection is refused and the cause comes from the
    // network layer.
    const std::string refused = "http://127.0.0.1:" + std::to_string(testsupport::ClosedPort()) + "/L.txt";
    const struct {
        std::string url, cause;
    } cases[] {
        {server.Url("/missing.txt"), "服务器答复错误（HTTP状态 404）"},
        {server.Url("/empty.txt"), std::string(kEmptyBodyWords)},
        {refused, ""}, // the network's own words
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        FetchRig rig("fetch-cause");
        EXPECT_FALSE(rig.Fetch(c.url, TListKind::ServerList));
        ASSERT_EQ(rig.status.size(), 1u);
        const std::string head = std::string(kStatusHttpListFailed) + "（" + c.url + "：";
        EXPECT_EQ(rig.status[0].rfind(head, 0), 0u) << rig.status[0];
        // An empty cause means the exact wording is not known, so the check only requires some
        // text between the head and the closing parenthesis.
        if (!c.cause.empty())
            EXPECT_EQ(rig.status[0], head + c.cause + "）");
        else
            EXPECT_GT(rig.status[0].size(), head.size() + std::string("）").size()) << rig.status[0];
    }
}

// A status frame of the list cache keeps the list cache's text.
TEST(ListFetch, StatusWithoutListUpdateIsAFailure)
{
    FetchRig rig("fetch-status");
    // ServerListResult is called directly with a body and a 404 status; with an empty body or not,
    // it reports kStatusServerListFailed and keeps the old file.
    EXPECT_FALSE(rig.fetch.ServerListResult("", 404));
    EXPECT_FALSE(rig.fetch.ServerListResult("text", 404));
    EXPECT_EQ(rig.status, (std::vector<std::string>(2, std::string(kStatusServerListFailed))));
    EXPECT_EQ(rig.ListBytes(), kOldList);
}
