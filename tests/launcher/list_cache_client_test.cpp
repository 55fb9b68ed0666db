/*
 * Tests the list-cache client against a scripted socket and a hand-moved clock, with no real
 * network. Each test builds a Harness, which fills a config record with two cross servers, a
 * channel, a game id and a salted list key, owns the client, and records the statuses, latency
 * texts and fetch deliveries the client reports through its hooks. A test starts a fetch or a
 * synchronisation, advances time with Run so the client's Tick fires its reconnect and
 * connect-wait timers, then feeds bytes through OnRead and ticks again so buffered frames are cut.
 * Frames run from '#' to '!' and hold either a numeric status or a ciphered list.
 */
#include "launcher/configurator/list_cache_client.h"

#include "common/block_ciphers.h"
#include "common/paths.h"
#include "common/salted_text.h"
#include "common/text_codec.h"
#include "launcher/configurator/list_fetch.h"
#include "launcher/launcher_texts.h"
#include "tests/fixtures/file_util.h"
#include "tests/launcher/support/fake_update_server.h"
#include "tests/launcher/support/session_doubles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace launchsmith;

namespace {

using testsupport::ScriptedSocket;

// One FetchResult call as the harness saw it: list kind, answer body and answer code. The
// defaulted equality lets tests compare whole vectors of deliveries at once.
struct Delivery {
    TListKind kind;
    std::string msg;
    std::int32_t code;
    bool operator==(const Delivery&) const = default;
};

// The key stored salted in sGateLoginKey and used by ListFrame to cipher, so frames built here
// decipher to their text in the client.
const std::string kListKey = "the list key";

struct Harness {
    TLauncherConfigRec rec;
    ScriptedSocket socket;
    // Test clock in milliseconds, read by the client through the lambda given at construction.
    // Tests move it directly (for latency) or through Run.
    std::uint32_t now = 500000;
    std::vector<std::string> status, latency;
    std::vector<Delivery> fetched;
    bool boxTicked = false;
    // Whether FetchResult accepts a delivery. It is accepted only when this is set, the code is 0
    // and the body is non-empty, so status-only answers are never taken.
    bool takeFetch = true;
    std::unique_ptr<TListCacheClient> client;

    explicit Harness(TListCacheEdition edition = PcListCacheEdition(), std::string modListUrl = {})
    {
        rec.Fun[kFunListCache] = 1;
        rec.nChannel = 3;
        rec.nGameId = 77;
        rec.sCrossServer1 = "10.0.0.1:8408";
        rec.sCrossServer2 = "10.0.0.2:8409";
        rec.sGameListUrl1 = "http://h/lists/GameList.txt?v=2";
        rec.sModListUrl = std::move(modListUrl);
        // A fixed salt makes the encoded key the same on every run, so tests can compare the exact
        // ListCreate request, which carries sGateLoginKey as it stands.
        rec.sGateLoginKey = common::EncodeSaltedTextWithSalt(kListKey, "abcdefgh");
        TListCacheHooks hooks;
        hooks.ShowStatus = [this](const std::string& s) { status.push_back(s); };
        hooks.ShowLatency = [this](const std::string& s) { latency.push_back(s); };
        hooks.SyncBoxTicked = [this] { return boxTicked; };
        // Every delivery is recorded, refused or not, so tests also see failed answers (empty
        // body, nonzero code).
        hooks.FetchResult = [this](TListKind kind, const THttpRequest&, const THttpAnswer& answer) {
            fetched.push_back({kind, answer.Body, answer.Code});
            return takeFetch && answer.Code == 0 && !answer.Body.empty();
        };
        // Tests change rec after this point, as NoConnectionWithoutHostOrPort and
        // ListCacheSwitchOffIgnoresTheConnection do, and expect the client to act on the new
        // values.
        client = std::make_unique<TListCacheClient>(
            rec, socket, [this] { return now; }, std::move(edition), std::move(hooks));
    }

    // Advances the clock in steps of the work timer, ticking each time.
    void Run(std::uint32_t ms)
    {
        // Since the loop runs while t < ms, a span that is not a whole number of intervals gets
        // one extra tick. For example, one and a half intervals gives two ticks and moves the
        // clock two full intervals.
        for (std::uint32_t t = 0; t < ms; t += kWorkIntervalMs) {
            now += kWorkIntervalMs;
            client->Tick();
        }
    }
    // Lets the reconnect timer fire and the connection open.
    void ToOpen() { Run(kReconnectDelayMs + kConnectWaitMs); }
    // The socket reports connected before the client hears OnConnect. Tests expect the request to
    // be sent and the latency shown at that moment.
    void Connect()
    {
        socket.connected = true;
        client->OnConnect();
    }
    // Simulates a failed attempt: the socket goes inactive before the client hears the error,
    // which moves the rotation on.
    void ConnectError()
    {
        socket.active = false;
        client->OnError(true);
    }
    // Returns an empty string when nothing was shown, so tests can compare without checking the
    // size first.
    std::string Last() const { return status.empty() ? std::string() : status.back(); }
};

// The text is converted to GBK before ciphering. Tests expect the delivered body to equal the
// original UTF-8 text, so the client converts it back.
std::string ListFrame(const std::string& text)
{
    return "#" + common::Cast256EncryptText(common::Utf8ToGbk(text), kListKey) + "!";
}

} // namespace

// The fetch waits kReconnectDelayMs before choosing server one and opens only after a further
// kConnectWaitMs. Latency is the clock difference from open to connect: 1200 ms shows as "1.20".
// The request keeps only the file name of the list URL: "…/GameList.txt?v=2" becomes
// "GameList.txt" after the game id 77.
TEST(ListCacheClient, FetchAtStartUpOverServerOne)
{
    Harness h;
    h.client->StartFetch();
    h.Run(kReconnectDelayMs);
    EXPECT_EQ(h.client->Tag(), 0);
    EXPECT_EQ(h.client->CrossServer(), "10.0.0.1:8408");
    ASSERT_NE(h.client->ServerListRequest(), nullptr);
    EXPECT_TRUE(h.socket.opens.empty()); // the connection waits a second
    h.Run(kConnectWaitMs);
    ASSERT_EQ(h.socket.opens, std::vector<std::string> {"10.0.0.1:8408"});
    EXPECT_EQ(h.Last(), "开始连接列表服务器...(10.0.0.1:8408)");

    h.now += 1200;
    h.Connect();
    EXPECT_EQ(h.latency, std::vector<std::string> {"列表服务器状态良好... 延迟：(1.20)"});
    ASSERT_EQ(h.socket.sent, std::vector<std::string> {"\\GameList\\77\\GameList.txt"});

    // Bytes before the first '#' are skipped.
    h.client->OnRead("noise" + ListFrame("[Server]\r\n1=组|t|n|h|1"));
    h.Run(kWorkIntervalMs);
    ASSERT_EQ(h.fetched.size(), 1u);
    EXPECT_EQ(h.fetched[0], (Delivery {TListKind::ServerList, "[Server]\r\n1=组|t|n|h|1", 0}));
    EXPECT_TRUE(h.client->WaitCrossOK());
}

TEST(ListCacheClient, RotationOnConnectionErrors)
{
    Harness h;
    h.client->StartFetch();
    // Tags 0 and 1 both use server one. Only tag 2 moves to server two.
    const std::pair<int, const char*> steps[] = {{0, "10.0.0.1:8408"}, {1, "10.0.0.1:8408"}, {2, "10.0.0.2:8409"}};
    for (const auto& [tag, server] : steps) {
        h.ToOpen();
        EXPECT_EQ(h.client->Tag(), tag);
        ASSERT_EQ(h.socket.opens.back(), server);
        h.ConnectError();
        EXPECT_EQ(h.Last(), kStatusSwitchServer);
        EXPECT_TRUE(h.client->ReconnectTimerActive());
    }
    // Tag 2 without a finished synchronisation: the rotation ends.
    h.Run(5 * kReconnectDelayMs);
    // No fourth open: after tag 2 fails, the timer is not armed again.
    EXPECT_EQ(h.socket.opens.size(), 3u);
    EXPECT_FALSE(h.client->ReconnectTimerActive());
    EXPECT_EQ(h.client->Tag(), 2);
}

// The first two flag pairs are turned away and leave the reconnect timer off. Only (false, false)
// starts the synchronisation.
TEST(ListCacheClient, SynchronisationWithCreationThenFetch)
{
    Harness h;
    EXPECT_EQ(h.client->StartSync(true, false), TSyncStart::Ignored);
    EXPECT_EQ(h.client->StartSync(false, true), TSyncStart::SaveFirst);
    EXPECT_FALSE(h.client->ReconnectTimerActive());
    ASSERT_EQ(h.client->StartSync(false, false), TSyncStart::Started);
    EXPECT_EQ(h.Last(), kStatusPrepareSync);

    // Server 1: no copy yet (404), the creation request follows on the same connection, then 200.
    h.ToOpen();
    // A synchronisation starts at tag 1, where a fetch starts at tag 0.
    EXPECT_EQ(h.client->Tag(), 1);
    h.Connect();
    EXPECT_EQ(h.socket.sent.back(), "\\GameList\\77\\GameList.txt\\ListUpdate");
    h.client->OnRead("#404!");
    h.Run(kWorkIntervalMs);
    EXPECT_EQ(h.socket.sent.back(), "\\GameList\\77\\GameList.txt\\ListCreate\\" + h.rec.sGateLoginKey);
    EXPECT_EQ(h.Last(), kStatusSendLicence);
    h.client->OnRead("#200!");
    h.Run(kWorkIntervalMs);
    EXPECT_EQ(h.Last(), kStatusSyncSwitch);
    // The connect time is cleared once server one's exchange ends.
    EXPECT_EQ(h.client->ConnectTick(), 0u);

    // Server 2 answers 200 at once: the synchronisation is done.
    h.ToOpen();
    EXPECT_EQ(h.client->Tag(), 2);
    EXPECT_EQ(h.socket.opens.back(), "10.0.0.2:8409");
    h.Connect();
    h.client->OnRead("#200!");
    h.Run(kWorkIntervalMs);
    EXPECT_EQ(h.Last(), kStatusSyncDone);
    EXPECT_TRUE(h.client->WaitCrossOK());

    // The next firing turns into a fetch from server 1 without parameter.
    h.Run(kReconnectDelayMs);
    EXPECT_EQ(h.Last(), kStatusPrepareFetch);
    // After a completed synchronisation the rotation is put on kRotationFetch, with no request
    // parameter left over.
    EXPECT_EQ(h.client->Tag(), kRotationFetch);
    EXPECT_TRUE(h.client->CrossReqParams().empty());
    h.ToOpen();
    EXPECT_EQ(h.client->Tag(), 0);
    h.Connect();
    EXPECT_EQ(h.socket.sent.back(), "\\GameList\\77\\GameList.txt");
    // Status answers received during synchronisation never reach FetchResult.
    EXPECT_TRUE(h.fetched.empty()); // the statuses were synchronisation answers
}

TEST(ListCacheClient, StatusAnsweringAFetchIsAFailureAndSendsNothing)
{
    Harness h;
    h.client->StartFetch();
    h.ToOpen();
    h.Connect();
    const std::size_t sent = h.socket.sent.size();
    // Two frames give two deliveries: "404" as status 404, and three non-numeric characters as
    // status 0, both with empty bodies. Neither is a list, so nothing further is sent and the wait
    // does not end well.
    h.client->OnRead("#404!#abc!");
    h.Run(kWorkIntervalMs);
    EXPECT_EQ(h.fetched, (std::vector<Delivery> {{TListKind::ServerList, "", 404}, {TListKind::ServerList, "", 0}}));
    EXPECT_EQ(h.socket.sent.size(), sent);
    EXPECT_FALSE(h.client->WaitCrossOK());
}

TEST(ListCacheClient, FramesSplitAtEveryByte)
{
    // Stray "x!" and "y" lie outside any frame. The empty "#!" yields nothing and "#12" never
    // ends, so only the 200 and the list are delivered however the stream is split.
    const std::string stream = "x!y#200!" + ListFrame("列表") + "#!#12";
    std::vector<Delivery> expected;
    for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
        SCOPED_TRACE(cut);
        Harness h;
        h.client->StartFetch();
        h.ToOpen();
        h.Connect();
        h.client->OnRead(stream.substr(0, cut));
        h.Run(kWorkIntervalMs);
        h.client->OnRead(stream.substr(cut));
        h.Run(kWorkIntervalMs);
        // Cut 0 passes the whole stream in the second read and serves as the baseline every other
        // split must match.
        if (cut == 0)
            expected = h.fetched;
        EXPECT_EQ(h.fetched, expected);
    }
    ASSERT_EQ(expected.size(), 2u);
    EXPECT_EQ(expected[0].code, 200);
    EXPECT_EQ(expected[1].msg, "列表");
}

TEST(ListCacheClient, PayloadForms)
{
    struct Case {
        std::string frame;
        std::int32_t code;
        bool text;
    } cases[] = {
        {"#20x!", 0, false}, // three characters that are not a number: status 0
        {"#QUJD!", 0, true}, // four characters: deciphered as text
        {"#@@@@@!", kHttpFailed, false}, // not Base64: a failed answer, never an empty list
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        Harness h;
        h.client->StartFetch();
        h.ToOpen();
        h.Connect();
        h.client->OnRead(c.frame);
        h.Run(kWorkIntervalMs);
        ASSERT_EQ(h.fetched.size(), 1u);
        EXPECT_EQ(h.fetched[0].code, c.code);
        EXPECT_EQ(!h.fetched[0].msg.empty(), c.text);
    }
}

TEST(ListCacheClient, ABufferOfManySmallFramesIsCutOverPassesOfBoundedWork)
{
    // Many status frames at once: answering a fetch (each a failure shown) and answering a
    // synchronisation (each 404 sends the creation request). Each pass cuts a bounded number.
    for (const bool sync : {false, true}) {
        SCOPED_TRACE(sync);
        Harness h;
        if (sync)
            ASSERT_EQ(h.client->StartSync(false, false), TSyncStart::Started);
        else
            h.client->StartFetch();
        h.ToOpen();
        h.Connect();
        const std::string frame = sync ? "#404!" : "#200!";
        // Twenty times the per-pass cap plus seven, so at least twenty passes are needed and each
        // pass can be checked against the cap.
        const std::size_t frames = 20 * kMaxFramesPerPass + 7;
        std::string stream;
        for (std::size_t i = 0; i < frames; ++i)
            stream += frame;
        // A trailing incomplete frame stays buffered. It is completed later with "04!" and then
        // gives status 204.
        stream += "#2";
        h.client->OnRead(stream);
        // In synchronisation each 404 sends one ListCreate. The first sent item is the initial
        // ListUpdate, so it is subtracted.
        const auto handled = [&] { return sync ? h.socket.sent.size() - 1 : h.fetched.size(); };
        std::size_t passes = 0;
        for (std::size_t before = 0; handled() < frames; before = handled(), ++passes) {
            h.Run(kWorkIntervalMs);
            ASSERT_GT(handled(), before);
            ASSERT_LE(handled() - before, kMaxFramesPerPass);
        }
        EXPECT_EQ(handled(), frames);
        EXPECT_GE(passes, frames / kMaxFramesPerPass);
        if (!sync) {
            EXPECT_EQ(h.fetched.back().code, 200);
            // The incomplete frame waits for its end.
            h.client->OnRead("04!");
            h.Run(kWorkIntervalMs);
            ASSERT_EQ(h.fetched.size(), frames + 1);
            EXPECT_EQ(h.fetched.back().code, 204);
        }
    }
}

TEST(ListCacheClient, AHostilePeerNeverGetsTheListFileWritten)
{
    // A flood of tiny list frames, each of which deciphers to some text that is no server list:
    // 4 MiB of two-character frames and 9,999 four-byte frames, through the client and the list
    // fetch that would write the file.
    const struct {
        const char* name;
        std::string payload;
        // Each frame is four bytes ('#', two characters, '!'). kMaxCrossBufferBytes/4 − 1 frames
        // make a stream four bytes short of the buffer limit, so the size cap is not what stops
        // it.
        std::size_t frames;
    } cases[] = {
        {"4 MiB of two-character frames", "ab", kMaxCrossBufferBytes / 4 - 1},
        {"9,999 four-byte frames", "abcd", 9999},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path dir = fixtures::FreshTempDir("list_cache_hostile");
        const std::filesystem::path listFile = dir / "GameList.txt";
        const std::string oldList = "[Server]\r\n1=g|t|n|h|1\r\n";
        fixtures::WriteBytes(listFile, oldList);
        TModinfo modinfo;
        std::vector<std::string> fetchStatus;
        TListFetchHooks fetchHooks;
        fetchHooks.ShowStatus = [&](const std::string& s) { fetchStatus.push_back(s); };
        // The real list fetch is the FetchResult hook here, so any accepted frame would rewrite
        // listFile.
        TListFetch fetch(listFile, modinfo, fetchHooks);
        Harness h;
        TListCacheHooks hooks;
        hooks.FetchResult = [&](TListKind kind, const THttpRequest& sender, const THttpAnswer& answer) {
            return fetch.Result(kind, sender, answer);
        };
        h.client = std::make_unique<TListCacheClient>(
            h.rec, h.socket, [&h] { return h.now; }, PcListCacheEdition(), std::move(hooks));
        h.client->StartFetch();
        h.ToOpen();
        h.Connect();
        std::string stream;
        for (std::size_t i = 0; i < c.frames; ++i)
            stream += "#" + c.payload + "!";
        h.client->OnRead(stream);
        h.Run(kWorkIntervalMs);

        // The first frame is the answer, a failed one that says why; the exchange ends there.
        ASSERT_EQ(fetchStatus.size(), 1u);
        EXPECT_EQ(fetchStatus[0].rfind(kStatusServerListFailed, 0), 0u) << fetchStatus[0];
        EXPECT_NE(fetchStatus[0].find(kListAnswerNotAList), std::string::npos) << fetchStatus[0];
        EXPECT_FALSE(h.client->WaitCrossOK());
        EXPECT_FALSE(h.socket.connected);
        EXPECT_FALSE(h.client->CrossConnected());
        // The file's identity is taken after the first refusal, so a later replacement by rename
        // would show as a new inode.
        struct stat first {};
        ASSERT_EQ(stat(listFile.c_str(), &first), 0);
        // More of the same, also after a reconnection of the socket, is not read.
        h.client->OnRead(stream);
        h.socket.connected = true;
        h.client->OnConnect();
        h.client->OnRead(stream);
        h.Run(10 * kWorkIntervalMs);
        struct stat after {};
        ASSERT_EQ(stat(listFile.c_str(), &after), 0);
        // Same inode, same bytes and a single directory entry mean the file was neither replaced
        // nor edited, and no side file was left behind.
        EXPECT_EQ(after.st_ino, first.st_ino);
        EXPECT_EQ(common::ReadWholeFile(listFile), oldList);
        EXPECT_EQ(fetchStatus.size(), 1u);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
        std::filesystem::remove_all(dir);
    }
}

TEST(ListCacheClient, AModuleListReachesItsReaderAsTheBytesCame)
{
    Harness h(PcListCacheEdition(), "http://sdk/api/modlist/game.json");
    h.client->StartFetch();
    h.ToOpen();
    h.Connect();
    ASSERT_NE(h.client->ModListRequest(), nullptr);
    // UTF-8 bytes: read as GBK on the way they would turn into other characters.
    const std::string utf8 = R"({"modData":[{"name":"电信一区"}]})";
    h.client->OnRead("#" + common::Cast256EncryptText(utf8, kListKey) + "!");
    h.Run(kWorkIntervalMs);
    ASSERT_EQ(h.fetched.size(), 1u);
    EXPECT_EQ(h.fetched[0], (Delivery {TListKind::ModList, utf8, 0}));
}

TEST(ListCacheClient, OversizedFrameIsCutOff)
{
    Harness h;
    h.client->StartFetch();
    h.ToOpen();
    h.Connect();
    // Frame opened with '#' and never closed: 64 KiB chunks of 'A' are fed until the client drops
    // the socket or the total passes kMaxCrossBufferBytes.
    const std::string chunk(64 * 1024, 'A');
    h.client->OnRead("#");
    for (std::size_t sent = 0; sent <= kMaxCrossBufferBytes && h.socket.connected; sent += chunk.size()) {
        h.client->OnRead(chunk);
        h.Run(kWorkIntervalMs);
    }
    EXPECT_FALSE(h.socket.connected);
    EXPECT_FALSE(h.client->CrossConnected());
    // The oversized frame ends in one failed delivery, never a partial list.
    EXPECT_EQ(h.fetched, (std::vector<Delivery> {{TListKind::ServerList, "", kHttpFailed}}));
    // The rotation goes on with the next step.
    EXPECT_TRUE(h.client->ReconnectTimerActive());
    h.ToOpen();
    EXPECT_EQ(h.client->Tag(), 1);
}

TEST(ListCacheClient, ConnectionDrop)
{
    {
        // Cut off inside a frame: the answer fails and the rotation moves on.
        Harness h;
        h.client->StartFetch();
        h.ToOpen();
        h.Connect();
        // An unfinished frame: the disconnect turns it into a kHttpFailed delivery.
        h.client->OnRead("#QUJDRE");
        h.socket.connected = h.socket.active = false;
        h.client->OnDisconnect();
        EXPECT_EQ(h.Last(), kStatusDisconnected);
        EXPECT_EQ(h.fetched, (std::vector<Delivery> {{TListKind::ServerList, "", kHttpFailed}}));
        EXPECT_TRUE(h.client->ReconnectTimerActive());
    }
    {
        // A whole answer followed at once by the close still counts.
        Harness h;
        h.client->StartFetch();
        h.ToOpen();
        h.Connect();
        // A complete frame still buffered when the close arrives is cut and delivered. Success
        // leaves the reconnect timer off.
        h.client->OnRead(ListFrame("L"));
        h.socket.connected = h.socket.active = false;
        h.client->OnDisconnect();
        EXPECT_EQ(h.fetched, (std::vector<Delivery> {{TListKind::ServerList, "L", 0}}));
        EXPECT_TRUE(h.client->WaitCrossOK());
        EXPECT_FALSE(h.client->ReconnectTimerActive());
    }
}

TEST(ListCacheClient, SilenceTurnsAFetchIntoASynchronisationWhenTicked)
{
    for (const bool ticked : {false, true}) {
        SCOPED_TRACE(ticked);
        Harness h;
        h.boxTicked = ticked;
        h.client->StartFetch();
        h.ToOpen();
        h.Connect();
        // 100 ms before kSilenceMs the connection still holds. 200 ms later it is closed and
        // ConnectTick cleared. Only with the box ticked is the timer armed, with ListUpdate as the
        // next request's parameter.
        h.Run(kSilenceMs - 100);
        EXPECT_NE(h.client->ConnectTick(), 0u);
        h.Run(200);
        EXPECT_EQ(h.client->ConnectTick(), 0u);
        EXPECT_EQ(h.client->ReconnectTimerActive(), ticked);
        EXPECT_EQ(h.client->CrossReqParams(), ticked ? "ListUpdate" : "");
    }
}

TEST(ListCacheClient, LatencyTexts)
{
    // The PC edition shows seconds with two decimals and the Cocos edition whole milliseconds. The
    // wording switches between good state and connected as the delay grows, somewhere between the
    // paired values in each edition.
    const std::tuple<bool, std::uint32_t, std::string> cases[] = {
        {true, 3500, "列表服务器连接成功... 延迟：(3.50)"},
        {true, 2990, "列表服务器状态良好... 延迟：(2.99)"},
        {false, 2, "服务器状态良好... 延迟:(2 ms)"},
        {false, 3, "服务器连接成功... 延迟:(3 ms)"},
    };
    for (const auto& [pc, ms, text] : cases) {
        const TListCacheEdition e = pc ? PcListCacheEdition() : CocosListCacheEdition();
        EXPECT_EQ(e.FormatLatency(ms), text);
    }
}

TEST(ListCacheClient, NoConnectionWithoutHostOrPort)
{
    // Each lacks a host or a usable port. 0, a non-number and 70000 are all refused, the last
    // being above the 16-bit port range. No open is tried and no status is shown.
    for (const char* server : {"10.0.0.1", "10.0.0.1:0", ":8408", "10.0.0.1:x", "10.0.0.1:70000"}) {
        SCOPED_TRACE(server);
        Harness h;
        h.rec.sCrossServer1 = server;
        h.client->StartFetch();
        h.ToOpen();
        h.Run(3 * kConnectWaitMs);
        EXPECT_TRUE(h.socket.opens.empty());
        EXPECT_TRUE(h.status.empty());
    }
}

TEST(ListCacheClient, ListCacheSwitchOffIgnoresTheConnection)
{
    Harness h;
    // With the switch off the client ignores even a connected socket: it neither counts it as
    // connected nor sends a request.
    h.rec.Fun[kFunListCache] = 0;
    h.client->StartFetch();
    h.ToOpen();
    h.Connect();
    EXPECT_FALSE(h.client->CrossConnected());
    EXPECT_TRUE(h.socket.sent.empty());
}

TEST(ListCacheClient, CocosModuleListExchange)
{
    Harness h(CocosListCacheEdition(), "http://sdk/api/modlist/game.json?x=1");
    // The line breaks are dropped when this text goes into ListCreate: "line1\r\nline2\n" is sent
    // as "line1line2".
    h.client->SetOptFileText("line1\r\nline2\n");
    ASSERT_EQ(h.client->StartSync(false, false), TSyncStart::Started);
    h.ToOpen();
    ASSERT_NE(h.client->ModListRequest(), nullptr);
    EXPECT_EQ(h.client->ServerListRequest(), nullptr);
    h.now += 2;
    h.Connect();
    EXPECT_EQ(h.latency.back(), "服务器状态良好... 延迟:(2 ms)");
    // The Cocos request is \ModList\channel\game id\file name, with the query of the module-list
    // URL left out.
    EXPECT_EQ(h.socket.sent.back(), "\\ModList\\3\\77\\game.json\\ListUpdate");
    h.client->OnRead("#404!");
    h.Run(kWorkIntervalMs);
    EXPECT_EQ(h.socket.sent.back(), "\\ModList\\3\\77\\game.json\\ListCreate\\line1line2");
    EXPECT_EQ(h.Last(), kStatusSendModLicence);
    h.client->OnRead("#200!");
    h.Run(kWorkIntervalMs);
    EXPECT_EQ(h.Last(), kStatusModSyncSwitch);
    h.ToOpen();
    h.Connect();
    h.client->OnRead("#200!");
    h.Run(kWorkIntervalMs);
    EXPECT_EQ(h.Last(), kStatusModSyncDone);
    h.Run(kReconnectDelayMs);
    EXPECT_EQ(h.Last(), kStatusPrepareModFetch);

    // Without a module-list URL the Cocos edition sends nothing.
    Harness none(CocosListCacheEdition());
    none.client->StartFetch();
    none.ToOpen();
    EXPECT_TRUE(none.socket.opens.empty());
    EXPECT_EQ(none.client->ServerListRequest(), nullptr);
}

TEST(ListCacheClient, RotationSendsOverHttpOrHandsToTheListCache)
{
    testsupport::FakeUpdateServer http;
    const std::string list = "[Server]\r\n1=g|t|n|h|1";
    http.Set("/list-new-dev/modlist.json", testsupport::Route(200, R"({"resVer": "9", "modData": [{}]})"));
    http.Set("/lists/GameList.txt", testsupport::Route(200, list));
    struct Case {
        std::string modListUrl;
        std::uint8_t listCache;
        bool overHttp;
    } cases[] = {
        {"/list-new-dev/modlist.json", 1, true}, // the development list always goes over HTTP
        {"", 0, true},
        {"", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modListUrl + " " + std::to_string(c.listCache));
        Harness h(PcListCacheEdition(), c.modListUrl.empty() ? "" : http.Url(c.modListUrl));
        h.rec.Fun[kFunListCache] = c.listCache;
        h.rec.sGameListUrl1 = http.Url("/lists/GameList.txt");
        THttpRequests requests;
        // The request owner hands requests routed to the list cache to the client's AcceptRequest
        // instead of sending them over HTTP. Which path is taken is what each case checks.
        requests.SetListCacheHook([&](THttpRequest r) { h.client->AcceptRequest(std::move(r)); });
        TListCacheHooks hooks;
        // Rebuild the client with a StartRequest hook that goes through the request owner.
        hooks.StartRequest = [&](THttpRequest r) { return requests.Start(std::move(r), h.rec); };
        hooks.FetchResult = [&](TListKind kind, const THttpRequest&, const THttpAnswer& answer) {
            h.fetched.push_back({kind, answer.Body, answer.Code});
            return answer.Code == 0;
        };
        h.client = std::make_unique<TListCacheClient>(
            h.rec, h.socket, [&h] { return h.now; }, PcListCacheEdition(), std::move(hooks));
        h.client->StartFetch();
        h.ToOpen();
        // The run waits for the HTTP requests to finish, because deliveries for the HTTP cases
        // arrive only through the request owner.
        EXPECT_TRUE(requests.RunUntilIdle(std::chrono::seconds(60)));
        if (c.overHttp) {
            EXPECT_TRUE(h.socket.opens.empty());
            ASSERT_EQ(h.fetched.size(), 1u);
            EXPECT_EQ(h.fetched[0].code, 0);
            EXPECT_TRUE(h.client->WaitCrossOK());
        } else {
            // Handed to the list cache, the request opens the socket once and waits there. It
            // stays the client's pending server-list request and nothing is delivered yet.
            EXPECT_EQ(h.socket.opens.size(), 1u);
            EXPECT_TRUE(h.fetched.empty());
            EXPECT_NE(h.client->ServerListRequest(), nullptr);
        }
    }
}
