// The list-cache client over QTcpSocket against the fake list-cache server: real connections on
// 127.0.0.1, the client's time from a test clock, Qt events pumped in bounded rounds.
#include "launcher/configurator/ui/qt_cross_socket.h"

#include "common/block_ciphers.h"
#include "common/paths.h"
#include "common/salted_text.h"
#include "common/text_codec.h"
#include "launcher/configurator/game_list.h"
#include "launcher/launcher_texts.h"
#include "tests/fixtures/file_util.h"
#include "tests/launcher/support/session_doubles.h"
#include "tests/launcher/support/fake_list_cache_server.h"
#include "tests/launcher/support/fake_update_server.h"
#include "tests/launcher/support/record_edits.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>

namespace fs = std::filesystem;
using namespace launchsmith;
using testsupport::FakeListCacheServer;
using testsupport::Frame;
using testsupport::ListCacheReply;

namespace {

// The list key is used twice: it enciphers every payload the fake servers send, and its salted
// form goes into the gate login key that the client is given.
const std::string kListKey = "socket list key";
// The list in UTF-8. Tests compare fetched bodies against this text, so the client has to undo
// both the GBK conversion and the cipher applied by ListPayload.
const std::string kList = "[Server]\r\n1=组|标题|名|127.0.0.1|7000|1|";
// This is the fetch request for game 77, the id set in Rig and in UseListCache. Request logs are
// compared against it byte for byte.
const std::string kFetch = "\\GameList\\77\\GameList.txt";
// The synchronisation request is the fetch path followed by a suffix. The sync test expects it
// first on each server.
const std::string kUpdate = kFetch + "\\ListUpdate";

// Runs the event loop in turns of 20 ms until `done` holds or `limitMs` have passed.
template<class Done> bool RunLoopUntil(const Done& done, qint64 limitMs)
{
    // The limit is checked only between turns, so a wait can run past `limitMs` by up to one 20 ms
    // turn. The result is a final check of `done`, not whether time ran out.
    QElapsedTimer spent;
    spent.start();
    while (!done() && spent.elapsed() < limitMs) {
        // Each turn runs a fresh nested loop. The single-shot timer has `wait` as its context, so
        // it is dropped if the loop goes first.
        QEventLoop wait;
        QTimer::singleShot(20, &wait, &QEventLoop::quit);
        wait.exec();
    }
    return done();
}

std::string ListPayload()
{
    // The payload is GBK bytes enciphered with Cast256 under the list key, which is how the fake
    // server is made to look like a real peer.
    return common::Cast256EncryptText(common::Utf8ToGbk(kList), kListKey);
}

// A list-cache client on a real Qt socket, driven by a manual clock. `status` and `fetched`
// collect what its hooks report. `client` is declared last, so it is built after `rec` and
// `socket` are filled in and is destroyed before them.
struct Rig {
    TLauncherConfigRec rec;
    TQtCrossSocket socket;
    // Test time in milliseconds. RunUntil moves it 20 ms per round, so a one-second pause on the
    // client passes in about 50 rounds.
    std::uint32_t now = 100000;
    std::vector<std::string> status;
    std::vector<std::pair<std::string, std::int32_t>> fetched;
    std::unique_ptr<TListCacheClient> client;

    Rig(const std::string& server1, const std::string& server2)
    {
        rec.Fun[kFunListCache] = 1;
        rec.nGameId = 77;
        rec.sCrossServer1 = server1;
        rec.sCrossServer2 = server2;
        rec.sGameListUrl1 = "http://h/GameList.txt";
        // The key is stored in salted form. The sync test expects that exact salted string inside
        // the ListCreate request.
        rec.sGateLoginKey = common::EncodeSaltedText(kListKey);
        TListCacheHooks hooks;
        hooks.ShowStatus = [this](const std::string& s) { status.push_back(s); };
        // Every answer is recorded as body and code. Only code 0 with a non-empty body is reported
        // back as success, so failed attempts show up as extra entries.
        hooks.FetchResult = [this](TListKind, const THttpRequest&, const THttpAnswer& answer) {
            fetched.emplace_back(answer.Body, answer.Code);
            return answer.Code == 0 && !answer.Body.empty();
        };
        client = std::make_unique<TListCacheClient>(
            rec, socket, [this] { return now; }, PcListCacheEdition(), std::move(hooks));
        // The socket delivers its events to the client only after this call, which needs the
        // client to exist already.
        socket.SetEvents(client.get());
    }

    // Moves the test clock on and lets Qt deliver socket events, until `done` or the round limit.
    bool RunUntil(const std::function<bool()>& done, int rounds = 10000)
    {
        // The test clock runs far ahead of the wall clock. 10000 rounds give 200 s of client time
        // while each round waits only about 2 ms of real time for socket events.
        for (int i = 0; i < rounds && !done(); ++i) {
            now += 20;
            client->Tick();
            QEventLoop loop;
            QTimer::singleShot(2, &loop, &QEventLoop::quit);
            loop.exec();
        }
        return done();
    }

    // Counts status lines equal to `text` as a whole; partial matches do not count.
    int Count(const std::string& text) const
    {
        return static_cast<int>(std::count(status.begin(), status.end(), text));
    }
};

std::string Connecting(std::uint16_t port)
{
    return "开始连接列表服务器...(127.0.0.1:" + std::to_string(port) + ")";
}

// The list-cache client on, at `address`, for game 77 with the list key.
void UseListCache(TMakerState& state, const std::string& address)
{
    // Mirrors what Rig sets on its record, but through the program's inputs, and with only the
    // first server set.
    testsupport::EditSettings(state.Inputs, [&](auto& s) {
        s.Fun[kFunListCache] = 1;
        s.sCrossServer1 = address;
    });
    testsupport::EditIdentity(state.Inputs, [](auto& id) {
        id.nGameId = 77;
        id.sGameListUrl1 = "http://h/GameList.txt";
        id.sGateLoginKey = common::EncodeSaltedText(kListKey);
    });
}

} // namespace

TEST(QtCrossSocket, FetchTriesServerOneTwiceThenServerTwo)
{
    FakeListCacheServer live;
    // Every request gets the same reply, so the test depends on the client ignoring the two stray
    // bytes and joining the three pieces into one frame.
    live.SetHandler([](const std::string&) {
        const std::string frame = Frame(ListPayload());
        // Stray bytes first, then the frame in three pieces.
        return ListCacheReply {{"xx", frame.substr(0, 2), frame.substr(2, 10), frame.substr(12)}};
    });
    // Nothing listens on this port, so every connection to the first server fails.
    const std::uint16_t closed = testsupport::ClosedPort();
    Rig rig("127.0.0.1:" + std::to_string(closed), live.Address());
    rig.client->StartFetch();
    ASSERT_TRUE(rig.RunUntil([&] { return !rig.fetched.empty(); }));
    EXPECT_EQ(rig.fetched[0], std::make_pair(kList, 0));
    EXPECT_TRUE(rig.client->WaitCrossOK());
    // The closed server is tried twice, each failure is followed by a switch status, and the live
    // server is tried once.
    EXPECT_EQ(rig.Count(Connecting(closed)), 2);
    EXPECT_EQ(rig.Count(Connecting(live.Port())), 1);
    EXPECT_EQ(rig.Count(std::string(kStatusSwitchServer)), 2);
    EXPECT_EQ(live.Requests(), std::vector<std::string> {kFetch});
}

TEST(QtCrossSocket, SynchronisationOverBothServersThenFetch)
{
    FakeListCacheServer first, second;
    // The update request gets its status reply split across two pieces, which the client has to
    // join. The ListCreate request gets status 200, and anything else gets the list frame.
    first.SetHandler([](const std::string& request) {
        if (request == kUpdate)
            return ListCacheReply {{"#40", "4!"}};
        if (request.find("\\ListCreate\\") != std::string::npos)
            return ListCacheReply {{"#200!"}};
        return ListCacheReply {{Frame(ListPayload())}};
    });
    // The second server answers every request, including the update, with status 200.
    second.SetHandler([](const std::string&) { return ListCacheReply {{"#200!"}}; });
    Rig rig(first.Address(), second.Address());
    ASSERT_EQ(rig.client->StartSync(false, false), TSyncStart::Started);
    ASSERT_TRUE(rig.RunUntil([&] { return !rig.fetched.empty(); }));
    EXPECT_EQ(rig.fetched[0], std::make_pair(kList, 0));

    // The first server must see three requests in this order: update, ListCreate carrying the
    // salted key, then the plain fetch.
    const auto a = first.Requests();
    ASSERT_EQ(a.size(), 3u);
    EXPECT_EQ(a[0], kUpdate);
    EXPECT_EQ(a[1], kFetch + "\\ListCreate\\" + rig.rec.sGateLoginKey);
    EXPECT_EQ(a[2], kFetch);
    EXPECT_EQ(second.Requests(), std::vector<std::string> {kUpdate});
    // Each stage of the sync is reported exactly once.
    for (std::string_view s :
         {kStatusPrepareSync, kStatusSendLicence, kStatusSyncSwitch, kStatusSyncDone, kStatusPrepareFetch})
        EXPECT_EQ(rig.Count(std::string(s)), 1) << s;
}

TEST(QtCrossSocket, DroppedOrOversizedAnswersFailAndTheRotationGoesOn)
{
    // Twenty pieces of 256 KiB each, about 5 MiB after the opening "#" and never closed.
    const std::vector<std::string> oversized(20, std::string(256 * 1024, 'A'));
    struct Case {
        const char* name;
        ListCacheReply bad;
    } cases[] = {
        {"drop inside a frame", {{"#QUJDRE"}, std::chrono::milliseconds(0), true}},
        {"frame never closed",
         {[&] {
              auto p = oversized;
              p.insert(p.begin(), "#");
              return p;
          }(),
          std::chrono::milliseconds(0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeListCacheServer server;
        int answered = 0;
        // `answered` counts connections served, so only the first connection gets the bad reply.
        server.SetHandler([&](const std::string&) {
            // The first connection gets the bad answer, the next one the list.
            return answered++ == 0 ? c.bad : ListCacheReply {{Frame(ListPayload())}};
        });
        // Both server slots hold the same address, so the rotation comes back to this server for
        // its second attempt.
        Rig rig(server.Address(), server.Address());
        rig.client->StartFetch();
        ASSERT_TRUE(rig.RunUntil([&] { return rig.fetched.size() >= 2; }));
        // The failed first attempt reaches FetchResult as an empty body with kHttpFailed before
        // the second attempt brings the list.
        EXPECT_EQ(rig.fetched[0], std::make_pair(std::string(), kHttpFailed));
        EXPECT_EQ(rig.fetched[1], std::make_pair(kList, 0));
        EXPECT_EQ(rig.client->Tag(), 1); // the second attempt of the rotation
        EXPECT_EQ(server.Connections(), 2);
    }
}

TEST(QtCrossSocket, AnswerSentOneByteAtATime)
{
    FakeListCacheServer server;
    server.SetHandler([](const std::string&) {
        // Stray bytes, then a status, then a frame, all sent one byte at a time with 1 ms gaps.
        // The client must yield a status result and then the list from one connection.
        const std::string stream = "zz#200!" + Frame(ListPayload());
        ListCacheReply reply;
        for (char c : stream)
            reply.pieces.emplace_back(1, c);
        reply.gap = std::chrono::milliseconds(1);
        return reply;
    });
    Rig rig(server.Address(), server.Address());
    rig.client->StartFetch();
    ASSERT_TRUE(rig.RunUntil([&] { return rig.fetched.size() >= 2; }));
    EXPECT_EQ(rig.fetched[0], std::make_pair(std::string(), 200));
    EXPECT_EQ(rig.fetched[1], std::make_pair(kList, 0));
    EXPECT_EQ(server.Connections(), 1);
}

// The session on the Qt loop: idle, no timer runs at all; a fetch wakes it at its own deadlines
// (the reconnect and connect pauses of a second each) and at the socket's events, not every few
// milliseconds; once the list is in, it is idle again.
TEST(QtSessionLoop, WakesTheSessionAtItsDeadlinesAndEventsOnly)
{
    FakeListCacheServer live;
    live.SetHandler([](const std::string&) { return ListCacheReply {{Frame(ListPayload())}}; });
    const auto dir = fixtures::FreshTempDir("qt_session_loop");
    TMakerState state;
    state.SetProgramDir(dir);
    UseListCache(state, live.Address());

    TQtSessionLoop loop;
    testsupport::SilentPrompter prompter;
    testsupport::RecordingNotices notices;
    const auto listArrived = [&] { return notices.listsArrived > 0; };
    TLauncherSessionDeps deps {state, loop, prompter, &notices};
    deps.Edition = PcListCacheEdition();
    TLauncherSession session(std::move(deps));
    loop.Drive(&session);
    // Attached but idle, the loop has no timer armed.
    EXPECT_FALSE(loop.Armed());

    QElapsedTimer exchange;
    exchange.start();
    session.ListCache().StartFetch();
    // One pass of events lets the fetch arm its first deadline, which must fall between 900 ms and
    // the reconnect delay.
    QCoreApplication::processEvents();
    ASSERT_TRUE(loop.Armed());
    EXPECT_GT(loop.ArmedMs(), 900);
    EXPECT_LE(loop.ArmedMs(), static_cast<int>(kReconnectDelayMs));

    const int before = loop.Passes();
    // Wall-clock wait in 20 ms turns for up to 30 s. The session is woken only by the loop's own
    // timer and by socket events.
    while (!listArrived() && exchange.elapsed() < 30000) {
        QEventLoop wait;
        QTimer::singleShot(20, &wait, &QEventLoop::quit);
        wait.exec();
    }
    ASSERT_TRUE(listArrived());
    // Two pauses of a second passed; a 10 ms poll would have worked some 200 times by now.
    ASSERT_GE(exchange.elapsed(), static_cast<qint64>(kReconnectDelayMs + kConnectWaitMs));
    // Sixty passes is far below the roughly 200 a 10 ms poll would make over the same two seconds.
    EXPECT_LT(loop.Passes() - before, 60);
    QCoreApplication::processEvents();
    EXPECT_FALSE(loop.Armed());
    EXPECT_EQ(live.Requests(), std::vector<std::string> {kFetch});
    // Detaches the session from the loop before the session, declared after the loop, is
    // destroyed.
    loop.Drive(nullptr);
}

// A list-cache peer's answer replaces the operator's list file only when it reads as a server list:
// a frame that deciphers to garbage, or to a text without one line of a list, is a failed fetch
// and the file keeps its bytes; a list whose lines are enciphered under the record's key is taken.
TEST(QtSessionLoop, AnAnswerThatIsNoServerListLeavesTheListFile)
{
    // The old list in GBK, which must survive byte for byte whenever the answer is rejected.
    const std::string oldList = common::Utf8ToGbk("[Server]\r\n1=旧组|旧标题|旧名|127.0.0.1|7000|1|\r\n");
    // A marker line followed by two lines, each DES-enciphered under the list key. The handler
    // then wraps the whole text in Cast256.
    const std::string enciphered =
        std::string(kListMarkerLine) + "\r\n" + common::DesEncryptText(common::Utf8ToGbk("[Server]"), kListKey) +
        "\r\n" + common::DesEncryptText(common::Utf8ToGbk("1=新组|新标题|新名|10.0.0.2|7100|1|"), kListKey);
    struct Case {
        const char* name;
        std::string plain; // what the frame deciphers to
        bool taken;
    } cases[] = {
        {"three bytes of garbage", "\xBD\r\n", false},
        {"an error page", "<html><body>502 Bad Gateway</body></html>", false},
        {"sections without one usable line", "[Server]\r\n1=only|three|fields\r\n[Setup]\r\nunknown=1", false},
        {"an enciphered list", enciphered, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeListCacheServer peer;
        peer.SetHandler([&](const std::string&) {
            return ListCacheReply {{Frame(common::Cast256EncryptText(c.plain, kListKey))}};
        });
        const auto dir = fixtures::FreshTempDir("qt_session_garbage");
        fixtures::WriteBytes(dir / "GameList.txt", oldList);
        TMakerState state;
        state.SetProgramDir(dir);
        // Read, as the program's start reads it before any fetch.
        ASSERT_TRUE(LoadGameListFile(dir / "GameList.txt", "", nullptr, &state.ListFileSeen));
        UseListCache(state, peer.Address());

        TQtSessionLoop loop;
        testsupport::SilentPrompter prompter;
        testsupport::RecordingNotices notices;
        const std::vector<std::string>& status = notices.status;
        // The count of arrived lists is used here to stand for whether generation is enabled. It
        // must be 1 only when the list is taken.
        const int& generateEnabled = notices.listsArrived;
        TLauncherSessionDeps deps {state, loop, prompter, &notices};
        deps.Edition = PcListCacheEdition();
        TLauncherSession session(std::move(deps));
        loop.Drive(&session);
        session.ListCache().StartFetch();
        // A fetch has ended when the status equals the fetched text or starts with the failure
        // prefix; `rfind(x, 0) == 0` is the prefix test.
        const auto answered = [&] {
            return std::any_of(status.begin(), status.end(), [](const std::string& s) {
                return s == kStatusServerListFetched || s.rfind(kStatusServerListFailed, 0) == 0;
            });
        };
        const bool done = RunLoopUntil(answered, 60000);
        // Detached before the assertion, so a failed ASSERT never returns with the loop still
        // pointing at a session that is being torn down.
        loop.Drive(nullptr);
        ASSERT_TRUE(done);
        EXPECT_EQ(peer.Requests(), std::vector<std::string> {kFetch});
        const std::string now = common::ReadWholeFile(dir / "GameList.txt").value_or("");
        if (c.taken) {
            EXPECT_EQ(status.back(), kStatusServerListFetched);
            EXPECT_EQ(generateEnabled, 1);
            // The file receives the deciphered text as sent, marker and enciphered lines included,
            // with a CRLF added at the end.
            EXPECT_EQ(now, common::Utf8ToGbk(enciphered) + "\r\n");
        } else {
            EXPECT_EQ(status.back().rfind(kStatusServerListFailed, 0), 0u) << status.back();
            EXPECT_NE(status.back().find(kListAnswerNotAList), std::string::npos) << status.back();
            EXPECT_EQ(generateEnabled, 0);
            // After a rejected answer the client does not report the cross connection as good.
            EXPECT_FALSE(session.ListCache().WaitCrossOK());
            EXPECT_EQ(now, oldList);
        }
        // Each case works in a fresh directory, which is removed here so the next case starts
        // without it.
        fs::remove_all(dir);
    }
}

// A list-cache answer that is no list says what came: a status that is no number, a frame that does
// not decipher, a connection cut in the middle of a frame. None of them was an empty answer.
TEST(QtSessionLoop, AnAnswerThatIsNoListSaysWhatCame)
{
    struct Case {
        const char* name;
        ListCacheReply reply;
        std::string cause;
    } cases[] = {
        {"a status that is no number", {{"#abc!"}}, std::string(kListCacheOddStatus) + "“abc”"},
        {"a frame that is no cipher text", {{"#@@@@@!"}}, std::string(kListCacheUndecipherable)},
        {"cut in the middle of a frame",
         {{"#" + ListPayload().substr(0, 10)}, std::chrono::milliseconds(0), true},
         std::string(kListCacheAnswerCut)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeListCacheServer peer;
        peer.SetHandler([&](const std::string&) { return c.reply; });
        const auto dir = fixtures::FreshTempDir("qt_session_no_list");
        TMakerState state;
        state.SetProgramDir(dir);
        UseListCache(state, peer.Address());

        TQtSessionLoop loop;
        testsupport::SilentPrompter prompter;
        testsupport::RecordingNotices notices;
        const std::vector<std::string>& status = notices.status;
        TLauncherSessionDeps deps {state, loop, prompter, &notices};
        deps.Edition = PcListCacheEdition();
        TLauncherSession session(std::move(deps));
        loop.Drive(&session);
        session.ListCache().StartFetch();
        const auto failed = [&] {
            return std::any_of(status.begin(), status.end(),
                               [](const std::string& s) { return s.rfind(kStatusServerListFailed, 0) == 0; });
        };
        const bool done = RunLoopUntil(failed, 60000);
        loop.Drive(nullptr);
        ASSERT_TRUE(done);
        // The first failure status is the one checked. Its full text must be the failure prefix
        // plus the detail built from the list URL and the cause.
        const auto said = std::find_if(status.begin(), status.end(),
                                       [](const std::string& s) { return s.rfind(kStatusServerListFailed, 0) == 0; });
        EXPECT_EQ(*said,
                  std::string(kStatusServerListFailed) + ListFetchFailureDetail("http://h/GameList.txt", c.cause));
        fs::remove_all(dir);
    }
}
