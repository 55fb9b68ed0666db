/*
 * Exercises TStartThread against a FakeUpdateServer on loopback. Each test queues items as a name
 * and a URL, starts the thread, waits for its end, and then calls ClearRunning as the window
 * would. The tests check which of three in-memory buffers or which file in the program folder each
 * body goes to. They also check per-item results and status text, listener notices,
 * PostedListener's coalescing, each failure path, rejected names, and percent-encoding. A running
 * thread must refuse a second start or a new item. Every test works in its own fresh temp folder.
 */
#include "launcher/configurator/start_thread.h"

#include "common/paths.h"
#include "tests/fixtures/file_util.h"
#include "tests/launcher/support/fake_update_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <thread>

namespace launchsmith {
namespace {

using testsupport::Delivery;
using testsupport::FakeUpdateServer;
namespace fs = std::filesystem;

// The thread is built on dir/"program", so the parent dir stays empty and shows whether an item
// name escaped the program folder.
fs::path FreshDir(const std::string& name)
{
    fs::path dir = fixtures::FreshTempDir("launchsmith-dl-" + name);
    fs::create_directories(dir / "program");
    return dir;
}

// Every thread in this file gets this timing of 0 ms and 1 ms.
constexpr TDownloadTiming kFast {std::chrono::milliseconds(0), std::chrono::milliseconds(1)};

// Runs the thread to its end, as the window's timer would see it.
std::uint8_t RunToEnd(TStartThread& thread)
{
    // These are EXPECTs rather than ASSERTs, so a failed start or wait still reaches ClearRunning
    // below and later runs in the same test can go on.
    EXPECT_TRUE(thread.StartUpgThread());
    EXPECT_TRUE(thread.WaitForEnd(std::chrono::seconds(20)));
    std::uint8_t state = thread.State();
    // State is read before clearing. Running stays true after the end until this call, and without
    // it the next StartUpgThread returns false (see the busy test below).
    thread.ClearRunning();
    return state;
}

// Lists boSuccess for each result in queue order, so {false, true} means the first queued item
// failed and the second succeeded.
std::vector<bool> Successes(const TStartThread& thread)
{
    std::vector<bool> out;
    for (const auto& r : thread.Results())
        out.push_back(r.boSuccess);
    return out;
}

// With nothing queued the run still ends, with the "nothing to download" state and no results.
TEST(StartThread, EmptyQueueEndsWithNothingToDownload)
{
    fs::path dir = FreshDir("empty");
    TStartThread thread(dir / "program", kFast);
    EXPECT_EQ(RunToEnd(thread), kDownloadNothing);
    EXPECT_EQ(thread.GetUpgStatusText(), "当前没有更新文件！");
    EXPECT_TRUE(thread.Results().empty());
}

// Four names, four destinations: BuildLogin goes to the template buffer, BuildClient to the kernel
// buffer, UiForge to the designer buffer, and any other name to a file of that name in the program
// folder.
TEST(StartThread, RoutesEachBodyByItsName)
{
    fs::path dir = FreshDir("route");
    FakeUpdateServer server;
    // The bodies have distinct sizes (70000 and 1234), so Done and Total at the end show which
    // item was current last.
    const std::string tmpl(70000, 'T'), kernel = "kernel-bytes", designer = "designer", pack(1234, 'P');
    server.Set("/client/BuildLogin/v31abc", {200, tmpl});
    server.Set("/kernels/24.08.07.0/k1", {200, kernel});
    server.Set("/tools/GUI/uiforge", {200, designer});
    server.Set("/tools/GUI/pack", {200, pack});

    TStartThread thread(dir / "program", kFast);
    EXPECT_TRUE(thread.Queue({"BuildLogin", server.Url("/client/BuildLogin/v31abc")}));
    EXPECT_TRUE(thread.Queue({"BuildClient", server.Url("/kernels/24.08.07.0/k1")}));
    EXPECT_TRUE(thread.Queue({"UiForge", server.Url("/tools/GUI/uiforge")}));
    EXPECT_TRUE(thread.Queue({"NewopUI.Jpk", server.Url("/tools/GUI/pack")}));
    EXPECT_EQ(RunToEnd(thread), kDownloadFinished);

    EXPECT_EQ(thread.GetUpgStatusText(), "文件更新完成……");
    EXPECT_EQ(thread.GTemplateBuffer(), tmpl);
    EXPECT_EQ(thread.GKernelBuffer(), kernel);
    EXPECT_EQ(thread.GDesignerBuffer(), designer);
    EXPECT_EQ(common::ReadWholeFile(dir / "program" / "NewopUI.Jpk"), pack);
    // A buffered item must not also be written to disk.
    EXPECT_FALSE(fs::exists(dir / "program" / "BuildLogin"));
    EXPECT_EQ(Successes(thread), (std::vector<bool> {true, true, true, true}));
    // After the run the current item, Done and Total still describe the last item: 1234 of 1234
    // bytes.
    EXPECT_EQ(thread.CurrentItemName(), "NewopUI.Jpk");
    EXPECT_EQ(thread.Done(), 1234);
    EXPECT_EQ(thread.Total(), 1234);
    EXPECT_EQ(server.LastUserAgent(), "HttpOpenUrl");
    // The run consumes the queue.
    EXPECT_EQ(thread.QueuedCount(), 0u);
}

// What the listener is told, read as a window reads it when told: the last call comes after the
// end, with the final state and status; a stop mid-item ends the thread without a further call.
TEST(StartThread, TellsItsListenerOfEachChangeAndOfItsEnd)
{
    fs::path dir = FreshDir("listener");
    FakeUpdateServer server;
    server.Set("/t", {200, std::string(70000, 'T')});
    server.Set("/slow", {200, "late", Delivery::Delayed, std::chrono::seconds(2)});
    TStartThread thread(dir / "program", kFast);
    // A snapshot of what the listener could read from the thread at the moment it was called.
    struct Seen {
        std::uint8_t state;
        bool ended;
        std::string status;
        std::int64_t done, total;
    };
    std::mutex lock;
    std::vector<Seen> seen;
    // The listener is taken under a mutex because it may be called from the download thread while
    // the test thread reads seen.
    auto listener = [&] {
        std::lock_guard g(lock);
        seen.push_back({thread.State(), thread.Ended(), thread.GetUpgStatusText(), thread.Done(), thread.Total()});
    };
    thread.Queue({"BuildLogin", server.Url("/t")});
    ASSERT_TRUE(thread.StartUpgThread(listener));
    ASSERT_TRUE(thread.WaitForEnd(std::chrono::seconds(20)));
    {
        std::lock_guard g(lock);
        ASSERT_FALSE(seen.empty());
        EXPECT_TRUE(seen.back().ended);
        EXPECT_EQ(seen.back().state, kDownloadFinished);
        EXPECT_EQ(seen.back().status, "文件更新完成……");
        // Exactly one notice may see the thread as ended, and it must be the last one.
        EXPECT_EQ(std::count_if(seen.begin(), seen.end(), [](const Seen& s) { return s.ended; }), 1);
        // The whole item was reported while it was the current one.
        EXPECT_NE(
            std::find_if(seen.begin(), seen.end(),
                         [](const Seen& s) { return s.state == kDownloading && s.done == 70000 && s.total == 70000; }),
            seen.end());
        seen.clear();
    }
    EXPECT_TRUE(thread.Running()); // until the window that handles the end clears it

    // A run stopped while the server holds its answer back; the listener was dropped first.
    thread.ClearRunning();
    // This route holds its answer for 2 s, so a Stop issued once the server has the request lands
    // mid-item.
    thread.Queue({"BuildClient", server.Url("/slow")});
    ASSERT_TRUE(thread.StartUpgThread(listener));
    // Polls for up to 4000 × 5 ms = 20 s, until the request has reached the server.
    for (int i = 0; i < 4000 && server.Hits("/slow") == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The listener is dropped before Stop, so no notice may be added from here on. The count is
    // taken after the drop.
    thread.DropListener();
    const std::size_t before = [&] {
        std::lock_guard g(lock);
        return seen.size();
    }();
    // After Stop returns the thread counts as ended and no longer running. The kernel buffer stays
    // empty because the body never arrived.
    thread.Stop();
    EXPECT_TRUE(thread.Ended());
    EXPECT_FALSE(thread.Running());
    EXPECT_TRUE(thread.GKernelBuffer().empty());
    std::lock_guard g(lock);
    EXPECT_EQ(seen.size(), before);
}

// News that comes while a notice waits joins it; once the waiting notice has run, news posts again.
// A notice dropped unrun (its queue went with a window) holds back only its own listener.
TEST(PostedListener, CoalescesUntilTheWaitingNoticeRuns)
{
    // post only stores the tasks, so the test decides when or whether each posted notice runs.
    std::vector<std::function<void()>> posted;
    const auto post = [&](std::function<void()> task) { posted.push_back(std::move(task)); };
    int runs = 0;
    TDownloadListener listener = PostedListener(post, [&] { ++runs; });
    // Three notices before anything runs produce a single posted task.
    listener();
    listener();
    listener();
    ASSERT_EQ(posted.size(), 1u);
    posted.front()();
    EXPECT_EQ(runs, 1);
    listener();
    ASSERT_EQ(posted.size(), 2u);
    // Clearing the vector drops the waiting task unrun. The next call on this listener then posts
    // nothing, because it still counts a notice as waiting.
    posted.clear(); // dropped unrun
    listener();
    EXPECT_TRUE(posted.empty());

    // A new listener has its own waiting state and posts normally.
    TDownloadListener next = PostedListener(post, [&] { ++runs; });
    next();
    ASSERT_EQ(posted.size(), 1u);
    posted.front()();
    EXPECT_EQ(runs, 2);
}

TEST(StartThread, FailedItemNeverLeavesTheBytesOfAnEarlierRun)
{
    fs::path dir = FreshDir("stale");
    FakeUpdateServer server;
    server.Set("/t", {200, "template-1"});
    server.Set("/k", {200, "kernel-1"});
    TStartThread thread(dir / "program", kFast);
    thread.Queue({"BuildLogin", server.Url("/t")});
    thread.Queue({"BuildClient", server.Url("/k")});
    // The first run fills both buffers, so a later failure can be seen to empty the template
    // buffer rather than keep these bytes.
    RunToEnd(thread);
    ASSERT_EQ(thread.GTemplateBuffer(), "template-1");
    ASSERT_EQ(thread.GKernelBuffer(), "kernel-1");

    // Each way of failing empties the item's buffer and marks the item failed; the state is still 3.
    // The reason is in the user's words.
    struct Case {
        const char* what;
        testsupport::Route route;
        std::string error;
    } cases[] = {
        {"404 page", {404, "<html>gone</html>"}, "服务器答复错误（HTTP状态 404）"},
        {"empty body", {200, ""}, "服务器答复的内容为空"},
        {"no Content-Length (chunked)",
         {200, "template-2", Delivery::Chunked},
         "服务器的答复没有注明文件大小（Content-Length）"},
        {"no Content-Length (close)",
         {200, "template-2", Delivery::CloseDelimited},
         "服务器的答复没有注明文件大小（Content-Length）"},
        {"shorter than Content-Length", {200, std::string(5000, 'z'), Delivery::Truncated}, "下载内容不完整"},
    };
    // Only /t changes per case. /k keeps serving kernel-1, so the kernel buffer shows that only
    // the failed item's buffer is emptied.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.Set("/t", c.route);
        thread.Queue({"BuildLogin", server.Url("/t")});
        thread.Queue({"BuildClient", server.Url("/k")});
        // A failed item does not change the end state: the run still ends as finished.
        EXPECT_EQ(RunToEnd(thread), kDownloadFinished);
        EXPECT_EQ(thread.GTemplateBuffer(), "");
        EXPECT_EQ(thread.GKernelBuffer(), "kernel-1");
        EXPECT_EQ(Successes(thread), (std::vector<bool> {false, true}));
        EXPECT_EQ(thread.Results().at(0).sError, c.error);
        // The run's last word names the address and the cause, not "文件更新完成……".
        EXPECT_EQ(thread.GetUpgStatusText(), "下载失败：" + server.Url("/t") + "（" + c.error + "）");
    }

    // Unreachable server.
    thread.Queue({"BuildClient", "http://127.0.0.1:" + std::to_string(testsupport::ClosedPort()) + "/k"});
    // ClosedPort returns a port with no listener, so the connect is refused.
    RunToEnd(thread);
    EXPECT_EQ(thread.GKernelBuffer(), "");
    EXPECT_EQ(Successes(thread), (std::vector<bool> {false}));
    EXPECT_EQ(thread.Results().at(0).sError, "无法连接服务器（服务器未开启或端口被拒绝）");
}

TEST(StartThread, AFileThatCannotBeSavedIsNamedWithTheReason)
{
    fs::path dir = FreshDir("unsaved");
    FakeUpdateServer server;
    server.Set("/pack", {200, "pack bytes"});
    // A folder stands where the pack would go: the body arrives, the save fails.
    fs::create_directories(dir / "program" / "NewopUI.Jpk");
    TStartThread thread(dir / "program", kFast);
    thread.Queue({"NewopUI.Jpk", server.Url("/pack")});
    EXPECT_EQ(RunToEnd(thread), kDownloadFinished);
    ASSERT_EQ(Successes(thread), (std::vector<bool> {false}));
    // The result is copied, so it stays valid after the accessor's container changes.
    const TDownloadResult r = thread.Results().at(0);
    EXPECT_TRUE(r.boSaveFailed);
    EXPECT_EQ(r.nStatus, 200);
    const std::string head = "文件写入失败：" + (dir / "program" / "NewopUI.Jpk").string() + "（";
    // rfind(head, 0) == 0 is a prefix test: the text must start with the save-failure words, the
    // full path and "（".
    EXPECT_EQ(thread.GetUpgStatusText().rfind(head, 0), 0u) << thread.GetUpgStatusText();
    // Something longer than the closing "）" must follow the head, so the reason is not empty.
    EXPECT_GT(thread.GetUpgStatusText().size(), head.size() + std::string("）").size());
    EXPECT_TRUE(fs::is_directory(dir / "program" / "NewopUI.Jpk"));
}

// Seven names fail the plain-file-name check: parent steps, either slash, an empty name, an
// absolute path and a drive prefix. Only the last name is accepted and saved.
TEST(StartThread, ItemNamesNeverLeaveTheProgramFolder)
{
    fs::path dir = FreshDir("names");
    FakeUpdateServer server;
    server.Set("/f", {200, "payload"});
    TStartThread thread(dir / "program", kFast);
    for (const char* name : {"../escaped.txt", "sub/x.txt", "..\\x.txt", "..", "", "/tmp/abs.txt", "C:x.txt"})
        thread.Queue({name, server.Url("/f")});
    thread.Queue({"plain name.txt", server.Url("/f")});
    RunToEnd(thread);
    EXPECT_EQ(Successes(thread), (std::vector<bool> {false, false, false, false, false, false, false, true}));
    EXPECT_EQ(thread.Results().front().sError, "下载项的名称不是单纯的文件名");
    EXPECT_FALSE(fs::exists(dir / "escaped.txt"));
    EXPECT_FALSE(fs::exists(dir / "program" / "sub"));
    EXPECT_EQ(common::ReadWholeFile(dir / "program" / "plain name.txt"), "payload");
    // Exactly one hit means rejected names are refused before any request is made.
    EXPECT_EQ(server.Hits("/f"), 1);
    EXPECT_EQ(server.LastTarget(), "/f");
}

TEST(StartThread, UrlIsPercentEncodedAndNoSecondRunStartsMeanwhile)
{
    fs::path dir = FreshDir("busy");
    FakeUpdateServer server;
    // The route is registered under the encoded path. The request only matches if the thread
    // encoded the space as %20 and the UTF-8 bytes of 登 as %E7%99%BB.
    server.Set("/client/BuildLogin/v%203.1/%E7%99%BB",
               {200, "slow", Delivery::Delayed, std::chrono::milliseconds(300)});
    TStartThread thread(dir / "program", kFast);
    thread.Queue({"BuildLogin", server.Url("/client/BuildLogin/v 3.1/登")});
    ASSERT_TRUE(thread.StartUpgThread());
    EXPECT_TRUE(thread.Running());
    // While the first run is active, both a second start and a new Queue are refused.
    EXPECT_FALSE(thread.StartUpgThread());
    EXPECT_FALSE(thread.Queue({"BuildClient", server.Url("/x")}));
    ASSERT_TRUE(thread.WaitForEnd(std::chrono::seconds(20)));
    // The end alone is not enough to allow a new start: Running must be cleared first.
    EXPECT_FALSE(thread.StartUpgThread()); // the window has not handled the end yet
    thread.ClearRunning();
    EXPECT_EQ(thread.GTemplateBuffer(), "slow");
    EXPECT_EQ(server.LastTarget(), "/client/BuildLogin/v%203.1/%E7%99%BB");
    // Only the space is encoded. The query separators and the existing %41 are kept as they are,
    // so already-encoded text is not encoded twice.
    EXPECT_EQ(PercentEncodeUrl("http://h/a b?x=1&y=%41"), "http://h/a%20b?x=1&y=%41");
}

} // namespace
} // namespace launchsmith
