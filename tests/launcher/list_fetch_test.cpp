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

const char* kOldList = "[Server]\r\n1=old|t|n|h|1\r\n";

struct FetchRig {
    fs::path dir;
    fs::path listFile;
    TModinfo modinfo;
    std::mutex lock;
    std::vector<std::string> status;
    int generateEnabled = 0;
    TListFetch fetch;

    explicit FetchRig(const std::string& name)
        : dir(fixtures::FreshTempDir(name)),
          listFile(dir / "GameList.txt"),
          fetch(listFile, modinfo,
                {[this](const std::string& s) {
                     std::lock_guard g(lock);
                     status.push_back(s);
                 },
                 [this] { ++generateEnabled; }})
    {
        fixtures::WriteBytes(listFile, kOldList);
    }
    ~FetchRig() { fs::remove_all(dir); }

    std::string ListBytes() const
    {
        std::ifstream in(listFile, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // One fetch through the HTTP worker, the way the rotation starts it with the list cache off.
    bool Fetch(const std::string& url, TListKind kind)
    {
        bool taken = false;
        THttpRequests requests([](std::function<void()> task) { task(); });
        auto request = std::make_unique<TServerList>(url, "", true);
        request->Callback = [&](TServerList& sender, const std::string& msg, const std::string&, std::int32_t code,
                                bool) { taken = fetch.Result(kind, sender, msg, code); };
        TLauncherConfigRec rec;
        requests.Start(std::move(request), rec);
        requests.JoinAll();
        return taken;
    }
};

} // namespace

TEST(ListFetch, ServerListOverHttp)
{
    FakeUpdateServer server;
    server.Set("/GameList.txt", Route(200, common::Utf8ToGbk("[Server]\n1=新|t|n|h|7000")));
    server.Set("/moved.txt", Route(302, "", Delivery::ContentLength, {}, server.Url("/GameList.txt")));
    server.Set("/short.txt", Route(200, "[Server]\r\n1=cut|t|n|h|1\r\n", Delivery::Truncated));
    server.Set("/empty.txt", Route(200, ""));
    server.Set("/error.txt", Route(500, "<html>error page</html>"));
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        FetchRig rig("list-fetch");
        EXPECT_EQ(rig.Fetch(server.Url(c.path), TListKind::ServerList), c.taken);
        ASSERT_EQ(rig.status.size(), 1u);
        if (c.taken) {
            EXPECT_EQ(rig.status[0], kStatusServerListFetched);
            EXPECT_EQ(rig.generateEnabled, 1);
            EXPECT_EQ(rig.ListBytes(), common::Utf8ToGbk("[Server]\r\n1=新|t|n|h|7000\r\n"));
        } else {
            EXPECT_EQ(rig.status[0], kStatusServerListFailed);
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
        EXPECT_EQ(rig.status, std::vector<std::string> {std::string(kStatusModListFetched) + "3.1"});
        EXPECT_EQ(rig.modinfo.Name(), "m");
        EXPECT_EQ(rig.ListBytes(), kOldList);
    }
    for (const char* path : {"/api/other.json", "/api/broken/modlist.json"}) {
        // A URL without "modlist", or a document that does not parse: nothing changes, nothing shown.
        FetchRig rig("mod-fetch");
        EXPECT_FALSE(rig.Fetch(server.Url(path), TListKind::ModList)) << path;
        EXPECT_TRUE(rig.status.empty());
        EXPECT_EQ(rig.modinfo.Runtime(), 0);
        EXPECT_EQ(rig.generateEnabled, 0);
    }
    FetchRig rig("mod-fetch");
    EXPECT_FALSE(rig.Fetch(server.Url("/api/missing/modlist.json"), TListKind::ModList));
    EXPECT_EQ(rig.status, std::vector<std::string> {std::string(kStatusModListFailed)});
}

TEST(ListFetch, StatusWithoutListUpdateIsAFailure)
{
    FetchRig rig("fetch-status");
    EXPECT_FALSE(rig.fetch.ServerListResult("", 404));
    EXPECT_FALSE(rig.fetch.ServerListResult("text", 404));
    EXPECT_EQ(rig.status, (std::vector<std::string>(2, std::string(kStatusServerListFailed))));
    EXPECT_EQ(rig.ListBytes(), kOldList);
}
