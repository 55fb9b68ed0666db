/*
 * Tests the resource server's HTTP front end over real loopback sockets. It covers opening a range
 * of ports and the log lines that report it, serving tokens without compression, and the per-key
 * index throttle on an injected clock. It also covers stop and restart, the error log file, the
 * online-peer list and the block list. The fixture builds one server per test. Its clock reads
 * `nowMs`, its log lines collect in `log` under `logLock`, and its store holds a single 5000-byte
 * map.
 */
#include "resource_server/http/mc_http_server.h"

#include <gtest/gtest.h>

#include <utility>
#include <boost/asio.hpp>
#include <thread>
#include <mutex>
#include <optional>
#include <vector>

#include "common/paths.h"
#include "resource_server/ip_filter.h"
#include "resource_server/request_token.h"
#include "tests/fixtures/file_util.h"
#include "tests/resource_server/http_test_client.h"

namespace microdepot {
namespace {

namespace fs = std::filesystem;
namespace asio = boost::asio;
using testing::FetchOnce;
using testing::GetRequest;
using testing::TestConnection;
using namespace std::chrono_literals;

// Both the server and `EncodeRequestToken` use this key, so the tokens built in these tests decode
// on the server.
const TRequestKey kKey = RequestKeyFromPassword("server-test-pass");

class ServerTest : public ::testing::Test {
protected:
    void SetUp() override { dir = fixtures::FreshTempDir("mc-server"); }
    void TearDown() override
    {
        // The server is destroyed before its log directory under `dir` is removed.
        server.reset();
        fs::remove_all(dir);
    }

    void MakeServer(int threads = 4)
    {
        TMcHttpServerOptions options;
        options.BindAddress = "127.0.0.1";
        options.Threads = threads;
        options.LogDir = dir / "Logs";
        // The server's clock is the fixture's atomic, so a test moves time by adding to `nowMs`.
        options.NowMs = [this] { return nowMs.load(); };
        server = std::make_unique<TMcHttpServer>(
            kKey,
            [this](const std::string& line) {
                std::lock_guard lock(logLock);
                log.push_back(line);
            },
            nullptr, options);
        TResourceStoreBuilder builder;
        // Requests for `map|0.map` with kind 3 return these 5000 'm' bytes, so two answers total
        // 10,000 bytes.
        builder.AddMap("\\map\\0.map", TMcBuffer {std::string(5000, 'm'), "0.map"});
        server->SetStore(builder.Build());
    }
    std::uint16_t OpenEphemeral()
    {
        // Port 0 lets the system choose one free port; the chosen port is then read back from the
        // first binding.
        EXPECT_TRUE(server->Open(0, 1, 0));
        return server->Bindings().at(0).BoundPort;
    }

    fs::path dir;
    // Milliseconds; tests add 60,000 for a minute and 300,000 for the five-minute windows.
    std::atomic<std::int64_t> nowMs {5'000'000};
    std::mutex logLock;
    std::vector<std::string> log;
    std::unique_ptr<TMcHttpServer> server;
};

// A port P such that P and P + 1 were both free a moment ago.
std::optional<std::uint16_t> TwoFreePorts(asio::io_context& io)
{
    const auto loopback = asio::ip::make_address("127.0.0.1");
    // Up to 50 tries. Each try takes an ephemeral port P and then binds P + 1 on a second
    // acceptor. Both acceptors close when the iteration ends, so the ports are only known to have
    // been free a moment ago. 65535 is skipped because P + 1 would not fit in 16 bits.
    for (int attempt = 0; attempt < 50; ++attempt) {
        asio::ip::tcp::acceptor probe(io, {loopback, 0});
        const std::uint16_t port = probe.local_endpoint().port();
        if (port == 65535)
            continue;
        asio::ip::tcp::acceptor next(io);
        boost::system::error_code ec;
        next.open(asio::ip::tcp::v4());
        next.bind({loopback, static_cast<std::uint16_t>(port + 1)}, ec);
        if (!ec)
            return port;
    }
    return std::nullopt;
}

TEST_F(ServerTest, OpenLogsTheDeployedPortsAndTheBusyOne)
{
    asio::io_context io;
    const auto port = TwoFreePorts(io);
    ASSERT_TRUE(port);
    // Holding P + 1 makes a two-port `Open` succeed on P and fail on P + 1.
    asio::ip::tcp::acceptor holder(io, {asio::ip::make_address("127.0.0.1"), static_cast<std::uint16_t>(*port + 1)});
    MakeServer();
    // `Open` returns true when at least one port of the range binds, as this line and the all-busy
    // call below show.
    ASSERT_TRUE(server->Open(*port, 2, 100));
    EXPECT_TRUE(server->Running());
    const std::vector<std::string> expected = {
        "微端服务已启动...",
        "微端密钥加载: 0",
        "微端成功部署地址: http://127.0.0.1:" + std::to_string(*port) + "/wclientdat/",
        "微端部署失败或部分失败！端口可能存在占用情况： " + std::to_string(*port + 1),
    };
    // The order is: started, key loaded, the deployed address, then the line naming each busy
    // port.
    EXPECT_EQ(log, expected);
    // The root path alone is answered 404 even while serving.
    const auto answer = FetchOnce(*port, GetRequest("/wclientdat"));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->Status, 404);
    server->Stop();

    // With every port busy the service does not count as running, and the log never says it started.
    log.clear();
    EXPECT_FALSE(server->Open(static_cast<std::uint16_t>(*port + 1), 1, 100));
    EXPECT_FALSE(server->Running());
    EXPECT_EQ(log,
              std::vector<std::string> {"微端部署失败或部分失败！端口可能存在占用情况： " + std::to_string(*port + 1)});
}

TEST_F(ServerTest, SeveralPortsAreListedOnePerLine)
{
    asio::io_context io;
    const auto port = TwoFreePorts(io);
    ASSERT_TRUE(port);
    MakeServer();
    ASSERT_TRUE(server->Open(*port, 2, 100));
    // With two ports bound and none busy, the log has only three lines; there is no failure line.
    ASSERT_EQ(log.size(), 3u);
    // With more than one port, each address follows its own CRLF on the deployed line.
    EXPECT_EQ(log[2], "微端成功部署地址: \r\nhttp://127.0.0.1:" + std::to_string(*port) +
                          "/wclientdat/\r\nhttp://127.0.0.1:" + std::to_string(*port + 1) + "/wclientdat/");
    EXPECT_TRUE(FetchOnce(static_cast<std::uint16_t>(*port + 1), GetRequest("/wclientdat")));
}

TEST_F(ServerTest, PortNumbersPastTheLastPortAreNamedAsMissing)
{
    MakeServer();
    // The range 65535..65537 asks for two ports that cannot exist. Only the tail and the prefix of
    // the failure line are checked, because 65535 may or may not bind.
    server->Open(65535, 3, 100); // 65535 itself may be taken on this machine
    ASSERT_FALSE(log.empty());
    const std::string last = log.back();
    const std::string tail = " 65536 65537";
    ASSERT_GE(last.size(), tail.size());
    EXPECT_EQ(last.substr(last.size() - tail.size()), tail) << last;
    // `rfind` from position 0 returning 0 is a starts-with test.
    EXPECT_EQ(last.rfind("微端部署失败或部分失败！端口可能存在占用情况：", 0), 0u) << last;
}

TEST_F(ServerTest, ServesOverSocketsWithoutCompressionAndStopsTakingRequests)
{
    MakeServer();
    const std::uint16_t port = OpenEphemeral();
    TestConnection c(port);
    const std::string map = "/wclientdat/" + EncodeRequestToken("map|0.map", kKey) + "/3.html";
    // Both requests share one connection, and gzip is offered each time, yet no content encoding
    // is used.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(c.Send(GetRequest(map, "Accept-Encoding: gzip, deflate\r\n")));
        const auto answer = c.Read();
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->Status, 200);
        EXPECT_EQ(answer->Body, std::string(5000, 'm'));
        EXPECT_FALSE(answer->Has("content-encoding"));
    }
    // A 32-character key asks for the index table. A second grant for the same key within 300,000
    // ms is refused with 403.
    const std::string index = "/wclientdat/" + std::string(32, 'k') + "/check-indexes";
    EXPECT_EQ(FetchOnce(port, GetRequest(index))->Status, 200);
    EXPECT_EQ(FetchOnce(port, GetRequest(index))->Status, 403);
    nowMs += 300'000;
    EXPECT_EQ(FetchOnce(port, GetRequest(index))->Status, 200);
    // Only the two map answers count as requests; index requests are not counted. The byte total
    // is 2 × 5000.
    EXPECT_EQ(server->Counters().Requests.Read(), 2);
    EXPECT_EQ(server->Counters().BytesTotal.Read(), 10'000);

    server->Stop();
    EXPECT_FALSE(server->Running());
    // `Stop` closes the open connection, so the client sees it closed within the wait.
    EXPECT_TRUE(c.WaitClosed(30s));
    EXPECT_FALSE(FetchOnce(port, GetRequest(map)));
    // A stopped service takes a new store and serves again on the same port.
    EXPECT_TRUE(server->SetStore(nullptr));
    ASSERT_TRUE(server->Open(port, 1, 100));
    EXPECT_FALSE(server->SetStore(nullptr));
    const auto answer = FetchOnce(port, GetRequest(map));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->Status, 200);
    EXPECT_TRUE(answer->Body.empty());
}

TEST_F(ServerTest, MalformedRequestsGoToTheErrorLog)
{
    MakeServer();
    const std::uint16_t port = OpenEphemeral();
    // `/wclientdat/abc` has the wrong shape, so it is refused and logged.
    EXPECT_EQ(FetchOnce(port, GetRequest("/wclientdat/abc"))->Status, 403);
    // A request in absolute form is malformed like any other.
    const std::string absolute = "http://127.0.0.1/wclientdat/" + EncodeRequestToken("map|0.map", kKey) + "/3.html";
    const auto refused = FetchOnce(port, GetRequest(absolute));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->Status, 403);
    EXPECT_EQ(refused->Body, "Access denied");
    EXPECT_EQ(server->Counters().Errors.Read(), 2);
    server->Logger().Flush();
    const auto file = server->Logger().ErrorFile();
    std::string text;
    // The error file is written apart from the request, so the file is polled for up to 250 × 20
    // ms until the last line appears.
    for (int i = 0; i < 250 && text.find(absolute) == std::string::npos; ++i) {
        text = common::ReadWholeFile(file).value_or("");
        if (text.find(absolute) == std::string::npos)
            std::this_thread::sleep_for(20ms);
    }
    // Each error line ends with the target, a slash and the peer address.
    EXPECT_NE(text.find("/wclientdat/abc/127.0.0.1"), std::string::npos) << text;
    EXPECT_NE(text.find(absolute + "/127.0.0.1"), std::string::npos) << text; // after the (GBK) prefix
}

TEST_F(ServerTest, OnlineListHoldsThePeersOfTheLastFiveMinutes)
{
    MakeServer();
    const std::uint16_t port = OpenEphemeral();
    EXPECT_TRUE(server->OnlinePeers().empty());
    const std::string map = "/wclientdat/" + EncodeRequestToken("map|0.map", kKey) + "/3.html";
    ASSERT_TRUE(FetchOnce(port, GetRequest(map)));
    nowMs += 60'000;
    // The third argument picks the client's source address, so a second loopback peer is seen. A
    // malformed request still marks its peer online.
    ASSERT_TRUE(FetchOnce(port, GetRequest("/wclientdat/abc"), "127.0.0.2"));
    // The most recent peer comes first.
    EXPECT_EQ(server->OnlinePeers(), (std::vector<std::string> {"127.0.0.2", "127.0.0.1"}));
    nowMs += 4 * 60'000 + 1; // five minutes after the first request
    EXPECT_EQ(server->OnlinePeers(), std::vector<std::string> {"127.0.0.2"});
    nowMs += 60'000;
    EXPECT_TRUE(server->OnlinePeers().empty());
}

TEST_F(ServerTest, BlockedPeersAreDeniedWithoutHandlerOrLog)
{
    TIPAddrFilter filter(dir);
    ASSERT_EQ(filter.Add(TBlockList::Temporary, "127.0.0.2"), TFilterEdit::Done);
    TMcHttpServerOptions options;
    options.BindAddress = "127.0.0.1";
    options.Threads = 2;
    options.LogDir = dir / "Logs";
    server = std::make_unique<TMcHttpServer>(kKey, nullptr, &filter, options);
    const std::uint16_t port = OpenEphemeral();
    const auto denied = FetchOnce(port, GetRequest("/wclientdat/abc"), "127.0.0.2");
    ASSERT_TRUE(denied);
    EXPECT_EQ(denied->Status, 403);
    EXPECT_EQ(denied->Body, "Access denied");
    // A blocked peer gets 403 "Access denied" with the connection closed. It is counted as a
    // transport refusal, not as an error or an online peer.
    EXPECT_EQ(denied->Field("connection"), "close");
    EXPECT_EQ(server->Transport().Refused(TRefusal::Blocked), 1u);
    EXPECT_TRUE(server->OnlinePeers().empty());
    EXPECT_EQ(server->Counters().Errors.Read(), 0); // the malformed path was never looked at
    EXPECT_EQ(FetchOnce(port, GetRequest("/wclientdat/abc"))->Status, 403);
    EXPECT_EQ(server->Counters().Errors.Read(), 1);
    // Outside the root: the not-found page, uncounted; the block list still comes first.
    const auto outside = FetchOnce(port, GetRequest("/other/abc"));
    ASSERT_TRUE(outside);
    EXPECT_EQ(outside->Status, 404);
    EXPECT_NE(outside->Body.find("<h1>404 Not Found</h1>"), std::string::npos);
    // The block list is checked before the root is, so even a path outside the root gets 403 for a
    // blocked peer.
    EXPECT_EQ(FetchOnce(port, GetRequest("/other/abc"), "127.0.0.2")->Status, 403);
    EXPECT_EQ(server->Counters().Errors.Read(), 1);
    // The server is destroyed before `filter`, which it was given by address.
    server.reset();
}

} // namespace
} // namespace microdepot
