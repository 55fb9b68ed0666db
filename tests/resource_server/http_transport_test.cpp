#include "resource_server/http/http_transport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <boost/asio.hpp>
#include <mutex>
#include <sched.h>
#include <set>
#include <thread>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#include <filesystem>

#include "common/processors.h"
#include "resource_server/http/bandwidth_limiter.h"
#include "resource_server/http/peer_table.h"
#include "tests/fixtures/file_util.h"
#include "tests/resource_server/http_test_client.h"

namespace microdepot {
namespace {

using testing::FetchOnce;
using testing::GetRequest;
using testing::TestConnection;
using namespace std::chrono_literals;

// Echoes what the handler saw.
void EchoHandler(const McRequest& request, McResponse& response)
{
    response.Status = 200;
    response.ContentType = kContentTypeOctetStream;
    response.Body.AppendCopy(std::string(request.Method) + " " + std::string(request.URL) + " " +
                             std::string(request.RemoteIP) + " [" + std::string(request.InContent) + "]");
}

class TransportTest : public ::testing::Test {
protected:
    void StartServer(THttpLimits limits = {}, TBandwidthLimiter* limiter = nullptr)
    {
        THttpTransportOptions options;
        options.BindAddress = "127.0.0.1";
        options.Threads = 4;
        options.Limits = limits;
        Transport = std::make_unique<THttpTransport>(options, EchoHandler, limiter);
        const auto bindings = Transport->Start({0});
        ASSERT_EQ(bindings.size(), 1u);
        ASSERT_TRUE(bindings[0].Bound) << bindings[0].Error;
        Port = bindings[0].BoundPort;
    }

    std::unique_ptr<THttpTransport> Transport;
    std::uint16_t Port = 0;
};

TEST_F(TransportTest, KeepAliveServesSeveralRequestsOnOneConnectionUncompressed)
{
    StartServer();
    TestConnection c(Port);
    ASSERT_TRUE(c.Connected());
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(c.Send(
            GetRequest("/wclientdat/a/" + std::to_string(i) + ".html", "Accept-Encoding: gzip, deflate, br\r\n")));
        const auto answer = c.Read();
        ASSERT_TRUE(answer) << i;
        EXPECT_EQ(answer->Status, 200);
        EXPECT_EQ(answer->Body, "GET /wclientdat/a/" + std::to_string(i) + ".html 127.0.0.1 []");
        EXPECT_FALSE(answer->Has("content-encoding"));
        EXPECT_FALSE(answer->Has("connection")); // HTTP/1.1 keeps the connection by default
        EXPECT_EQ(answer->Field("content-type"), "application/octet-stream");
    }
    // Two pipelined requests in one write are answered in order.
    ASSERT_TRUE(c.Send(GetRequest("/wclientdat/p1") + GetRequest("/wclientdat/p2")));
    auto a1 = c.Read();
    auto a2 = c.Read();
    ASSERT_TRUE(a1 && a2);
    EXPECT_EQ(a1->Body.substr(0, 18), "GET /wclientdat/p1");
    EXPECT_EQ(a2->Body.substr(0, 18), "GET /wclientdat/p2");
}

TEST_F(TransportTest, PostBodyReachesTheHandlerAndConnectionCloseIsHonoured)
{
    StartServer();
    TestConnection c(Port);
    ASSERT_TRUE(c.Send("POST /wclientdat/ HTTP/1.1\r\nHost: x\r\nContent-Length: 12\r\nConnection: close\r\n\r\n"
                       "/wclientdat/"));
    const auto answer = c.Read();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->Body, "POST /wclientdat/ 127.0.0.1 [/wclientdat/]");
    EXPECT_EQ(answer->Field("connection"), "close");
    EXPECT_TRUE(c.WaitClosed(30s));
}

TEST_F(TransportTest, ExpectContinueIsAnsweredBeforeTheBodyIsSent)
{
    StartServer();
    TestConnection c(Port);
    ASSERT_TRUE(c.Send("POST /wclientdat/ HTTP/1.1\r\nHost: x\r\nContent-Length: 12\r\nExpect: 100-continue\r\n\r\n"));
    const auto interim = c.Read(30s);
    ASSERT_TRUE(interim) << "no interim answer";
    EXPECT_EQ(interim->Status, 100);
    ASSERT_TRUE(c.Send("/wclientdat/"));
    const auto answer = c.Read();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->Status, 200);
    EXPECT_EQ(answer->Body, "POST /wclientdat/ 127.0.0.1 [/wclientdat/]");
}

TEST_F(TransportTest, StartRaisesTheDescriptorLimitToWhatTheProcessMayHave)
{
    rlimit files {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &files), 0);
    const rlim_t hard = files.rlim_max;
    files.rlim_cur = std::min<rlim_t>(hard, 256);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &files), 0);
    StartServer();
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &files), 0);
    EXPECT_EQ(files.rlim_cur, hard);
}

TEST_F(TransportTest, Http10ClosesUnlessAskedToKeepAlive)
{
    StartServer();
    {
        TestConnection c(Port);
        ASSERT_TRUE(c.Send("GET /wclientdat/x HTTP/1.0\r\n\r\n"));
        const auto answer = c.Read();
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->Status, 200);
        EXPECT_TRUE(c.WaitClosed(30s));
    }
    TestConnection c(Port);
    ASSERT_TRUE(c.Send("GET /wclientdat/x HTTP/1.0\r\nConnection: keep-alive\r\n\r\n"));
    const auto first = c.Read();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Field("connection"), "keep-alive");
    ASSERT_TRUE(c.Send("GET /wclientdat/y HTTP/1.0\r\nConnection: keep-alive\r\n\r\n"));
    EXPECT_TRUE(c.Read());
}

TEST_F(TransportTest, OversizedRequestsAreRefusedAndClosed)
{
    THttpLimits limits;
    limits.MaxHeaderBytes = 2048;
    limits.MaxRequestTargetBytes = 512;
    limits.MaxBodyBytes = 1024;
    StartServer(limits);
    const struct {
        std::string name;
        std::string request;
        int status;
    } cases[] = {
        {"header", GetRequest("/wclientdat/a", "X-Filler: " + std::string(4000, 'a') + "\r\n"), 431},
        {"target", GetRequest("/wclientdat/" + std::string(600, 'b')), 414},
        {"body", "POST /wclientdat/ HTTP/1.1\r\nHost: x\r\nContent-Length: 5000\r\n\r\n" + std::string(5000, 'c'), 413},
        {"malformed", "GET /wclientdat/ HTTP/1.1\r\nBad Header Line\r\n\r\n", 400},
    };
    for (const auto& tc : cases) {
        TestConnection c(Port);
        c.Send(tc.request);
        const auto answer = c.Read();
        ASSERT_TRUE(answer) << tc.name;
        EXPECT_EQ(answer->Status, tc.status) << tc.name;
        EXPECT_EQ(answer->Field("connection"), "close") << tc.name;
        EXPECT_TRUE(c.WaitClosed(30s)) << tc.name;
    }
    // The limits refuse only what passes them.
    const auto fine = FetchOnce(Port, "POST /wclientdat/ HTTP/1.1\r\nHost: x\r\nContent-Length: 1000\r\n\r\n" +
                                          std::string(1000, 'd'));
    ASSERT_TRUE(fine);
    EXPECT_EQ(fine->Status, 200);
}

std::string Repeat(const std::string& text, std::size_t times)
{
    std::string result;
    for (std::size_t i = 0; i < times; ++i)
        result += text;
    return result;
}

// Sends `start`, then `filler` again and again until the server answers or `most` bytes are out.
// The bytes sent until then, and the answer.
std::pair<std::size_t, std::optional<testing::HttpAnswer>>
SendUntilAnswered(TestConnection& c, const std::string& start, const std::string& filler, std::size_t most)
{
    std::size_t sent = 0;
    bool open = c.Send(start);
    sent += start.size();
    // The server reads in far less than the wait between pieces; a refusal shows up before the
    // next piece is sent.
    while (open && sent < most && !c.Readable(20ms)) {
        open = c.Send(filler);
        sent += filler.size();
    }
    return {sent, c.Read(10s)};
}

TEST_F(TransportTest, EveryPartOfARequestCountsAgainstTheLimits)
{
    // The defaults: 8 KiB of header, 16 KiB for everything after it.
    StartServer();
    const std::string chunked = "POST /wclientdat HTTP/1.1\r\nHost: h\r\nTransfer-Encoding: chunked\r\n\r\n";
    const struct {
        std::string name;
        std::string before; // a request answered first, on the same connection
        std::string start;
        std::string filler;
        int status;
    } cases[] = {
        {"request line", "", "GET /", std::string(4096, 'a'), 431},
        {"header field", "", "GET /wclientdat/a HTTP/1.1\r\nX-Filler: ", std::string(4096, 'a'), 431},
        {"header lines", "", "GET /wclientdat/a HTTP/1.1\r\n", Repeat("X-Filler: a\r\n", 100), 431},
        {"chunk extension", "", chunked + "3;", std::string(4096, 'x'), 413},
        {"chunk data", "", chunked, "400\r\n" + std::string(1024, 'd') + "\r\n", 413},
        // One body byte per kilobyte: the decoded body stays small, the chunk lines do not.
        {"chunk lines", "", chunked, "1;e=" + std::string(1024, 'x') + "\r\nd\r\n", 413},
        {"trailer", "", chunked + "3\r\nabc\r\n0\r\nX-Trailer: ", std::string(4096, 't'), 413},
        {"pipelined garbage", GetRequest("/wclientdat/first"), "", std::string(4096, 'A'), 431},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        TestConnection c(Port);
        if (!tc.before.empty()) {
            ASSERT_TRUE(c.Send(tc.before));
            const auto first = c.Read(10s);
            ASSERT_TRUE(first);
            EXPECT_EQ(first->Status, 200);
        }
        const auto [sent, answer] = SendUntilAnswered(c, tc.start, tc.filler, 1024 * 1024);
        ASSERT_TRUE(answer) << "no answer after " << sent << " bytes";
        EXPECT_EQ(answer->Status, tc.status);
        EXPECT_LT(sent, 1024u * 1024u);
        EXPECT_TRUE(c.WaitClosed(30s));
    }
    // Within the limits every part is read: chunks with an extension and a trailer, and a
    // header just under its limit.
    const auto chunks = FetchOnce(Port, chunked + "3;name=value\r\nabc\r\n2\r\nde\r\n0\r\nX-Trailer: 1\r\n\r\n");
    ASSERT_TRUE(chunks);
    EXPECT_EQ(chunks->Body, "POST /wclientdat 127.0.0.1 [abcde]");
    const std::string fields = "X-Filler: " + std::string(7000, 'f') + "\r\n";
    const auto large = FetchOnce(Port, GetRequest("/wclientdat/large", fields));
    ASSERT_TRUE(large);
    EXPECT_EQ(large->Status, 200);
}

TEST_F(TransportTest, SlowClientIsCutOffWhileAnotherIsServed)
{
    THttpLimits limits;
    limits.ReadTimeout = 1500ms;
    StartServer(limits);
    TestConnection slow(Port);
    ASSERT_TRUE(slow.Connected());
    const std::string request = GetRequest("/wclientdat/slow");
    bool cut = false;
    // One byte per second: the whole request would take far longer than the read timeout.
    for (std::size_t i = 0; i < 20 && !cut; ++i) {
        if (!slow.Send(request.substr(i, 1))) {
            cut = true;
            break;
        }
        const auto fast = FetchOnce(Port, GetRequest("/wclientdat/fast", "Connection: close\r\n"));
        ASSERT_TRUE(fast) << "second " << i;
        EXPECT_EQ(fast->Status, 200);
        cut = slow.WaitClosed(1s);
    }
    EXPECT_TRUE(cut);
}

TEST_F(TransportTest, StopClosesConnectionsAndRefusesNewOnes)
{
    StartServer();
    TestConnection idle(Port);
    ASSERT_TRUE(idle.Send(GetRequest("/wclientdat/a")));
    ASSERT_TRUE(idle.Read());
    Transport->Stop();
    EXPECT_FALSE(Transport->Started());
    EXPECT_TRUE(idle.WaitClosed(30s));
    EXPECT_FALSE(FetchOnce(Port, GetRequest("/wclientdat/a")));
    // Started again it serves.
    const auto bindings = Transport->Start({Port});
    ASSERT_TRUE(bindings.at(0).Bound) << bindings[0].Error;
    EXPECT_TRUE(FetchOnce(Port, GetRequest("/wclientdat/a")));
}

TEST_F(TransportTest, PortInUseIsReportedAndTheOthersServe)
{
    boost::asio::io_context io;
    boost::asio::ip::tcp::acceptor taken(io, {boost::asio::ip::make_address("127.0.0.1"), 0});
    const std::uint16_t busy = taken.local_endpoint().port();
    THttpTransportOptions options;
    options.BindAddress = "127.0.0.1";
    options.Threads = 2;
    THttpTransport transport(options, EchoHandler);
    const auto bindings = transport.Start({busy, 0});
    ASSERT_EQ(bindings.size(), 2u);
    EXPECT_FALSE(bindings[0].Bound);
    EXPECT_FALSE(bindings[0].Error.empty());
    ASSERT_TRUE(bindings[1].Bound);
    EXPECT_TRUE(FetchOnce(bindings[1].BoundPort, GetRequest("/wclientdat/a")));
}

TEST_F(TransportTest, BandwidthLimitSlowsLargeAnswersButDeliversThemWhole)
{
    // 1 MB/s with a small bucket: an answer of ~300 KB needs a measurable share of a second.
    TBandwidthLimiter limiter(1'000'000, 64 * 1024);
    THttpTransportOptions options;
    options.BindAddress = "127.0.0.1";
    options.Threads = 2;
    const std::string big(300'000, 'z');
    THttpTransport transport(
        options,
        [&big](const McRequest&, McResponse& response) {
            response.Status = 200;
            response.ContentType = kContentTypeOctetStream;
            response.Body.AppendView(big);
        },
        &limiter);
    const auto port = transport.Start({0}).at(0).BoundPort;
    const auto start = std::chrono::steady_clock::now();
    const auto answer = FetchOnce(port, GetRequest("/wclientdat/big"));
    const auto took = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->Body, big);
    EXPECT_GE(took, 150ms);
}

TEST_F(TransportTest, FileBackedPiecesArriveWholeAndInOrder)
{
    // A file of 3 MB (more than a socket buffer holds, so the send has to wait for the peer)
    // sent as large and small pieces between bytes held in memory.
    const auto path = fixtures::FreshTempDir("mc-transport") / "pieces";
    std::string content(3 * 1024 * 1024, '\0');
    for (std::size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>((i * 131) >> 7);
    fixtures::WriteBytes(path, content);
    const int fd = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    THttpTransportOptions options;
    options.BindAddress = "127.0.0.1";
    options.Threads = 2;
    const std::string_view whole(content);
    THttpTransport transport(options, [&](const McRequest&, McResponse& response) {
        response.Status = 200;
        response.ContentType = kContentTypeOctetStream;
        response.Body.AppendCopy("head|");
        response.Body.AppendFileView(whole.substr(100, 2'000'000), fd, 100);
        response.Body.AppendFileView(whole.substr(5, 300), fd, 5); // small: goes with the memory bytes
        response.Body.AppendCopy("|mid|");
        response.Body.AppendFileView(whole.substr(2'500'000, 600'000), fd, 2'500'000);
        response.Body.AppendCopy("|tail");
    });
    const auto port = transport.Start({0}).at(0).BoundPort;
    const std::string expected = "head|" + content.substr(100, 2'000'000) + content.substr(5, 300) + "|mid|" +
                                 content.substr(2'500'000, 600'000) + "|tail";
    TestConnection c(port);
    for (int i = 0; i < 2; ++i) { // the connection stays usable afterwards
        ASSERT_TRUE(c.Send(GetRequest("/wclientdat/file")));
        const auto answer = c.Read();
        ASSERT_TRUE(answer) << i;
        EXPECT_EQ(answer->Field("content-length"), std::to_string(expected.size()));
        EXPECT_TRUE(answer->Body == expected) << i;
    }
    transport.Stop();
    ::close(fd);
    std::filesystem::remove_all(path.parent_path());
}

TEST_F(TransportTest, PeerThatStopsReadingIsCutOffByTheWriteTimeout)
{
    const auto path = fixtures::FreshTempDir("mc-transport-w") / "chunk";
    const std::string chunk(4 * 1024 * 1024, 'w');
    fixtures::WriteBytes(path, chunk);
    const int fd = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    THttpTransportOptions options;
    options.BindAddress = "127.0.0.1";
    options.Threads = 2;
    options.Limits.WriteTimeout = 500ms;
    THttpTransport transport(options, [&](const McRequest& request, McResponse& response) {
        response.Status = 200;
        if (request.URL == "/wclientdat/small") {
            response.Body.AppendCopy("small");
            return;
        }
        for (int i = 0; i < 16; ++i)
            response.Body.AppendFileView(chunk, fd, 0); // 64 MB: far more than the socket buffers hold
    });
    const auto port = transport.Start({0}).at(0).BoundPort;
    TestConnection c(port);
    ASSERT_TRUE(c.Send(GetRequest("/wclientdat/big")));
    std::this_thread::sleep_for(5s); // 10x the write timeout, reading nothing
    // What the buffers held arrives, then the connection ends: the server gave up. (A server that
    // had not given up would deliver all 64 MB and keep the connection.)
    EXPECT_TRUE(c.WaitClosed(60s));
    const auto next = FetchOnce(port, GetRequest("/wclientdat/small")); // and it serves on
    ASSERT_TRUE(next);
    EXPECT_EQ(next->Body, "small");
    transport.Stop();
    ::close(fd);
    std::filesystem::remove_all(path.parent_path());
}

// Waits (bounded) until the transport holds `count` connections.
bool WaitForConnections(const THttpTransport& transport, std::size_t count)
{
    for (int i = 0; i < 1000; ++i) {
        if (transport.OpenConnections() == count)
            return true;
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

TEST_F(TransportTest, ConnectionsOverTheCapsAreClosedWhileOpenOnesAreServed)
{
    THttpLimits limits;
    limits.MaxConnectionsPerAddress = 2;
    limits.MaxConnections = 3;
    StartServer(limits);
    auto served = [&](TestConnection& c, const std::string& name) {
        return c.Send(GetRequest("/wclientdat/" + name)) && c.Read(10s).has_value();
    };
    TestConnection a1(Port), a2(Port);
    ASSERT_TRUE(served(a1, "a1") && served(a2, "a2"));
    // A third connection from the same address is closed unanswered.
    TestConnection a3(Port);
    a3.Send(GetRequest("/wclientdat/a3"));
    EXPECT_FALSE(a3.Read(10s));
    EXPECT_EQ(Transport->Refused(TRefusal::AddressCap), 1u);
    // Another address still has room, until the total is reached.
    TestConnection b1(Port, "127.0.0.2");
    ASSERT_TRUE(served(b1, "b1"));
    TestConnection c1(Port, "127.0.0.3");
    c1.Send(GetRequest("/wclientdat/c1"));
    EXPECT_FALSE(c1.Read(10s));
    EXPECT_EQ(Transport->Refused(TRefusal::TotalCap), 1u);
    // The connections that were let in are served on.
    EXPECT_TRUE(served(a1, "again") && served(b1, "again"));
    // A closed connection gives its place back.
    a2.Close();
    ASSERT_TRUE(WaitForConnections(*Transport, 2));
    TestConnection a4(Port);
    EXPECT_TRUE(served(a4, "a4"));
}

// Runs in a child process of its own, as it lowers the descriptor limit for good. Exit codes
// name the check that failed.
int RunOutOfDescriptors()
{
    rlimit files {200, 200};
    if (::setrlimit(RLIMIT_NOFILE, &files) != 0)
        return 10;
    THttpTransportOptions options;
    options.BindAddress = "127.0.0.1";
    options.Threads = 1;
    std::atomic<std::uint64_t> reported {0};
    options.OnRefused = [&](TRefusal kind, std::uint64_t count) {
        if (kind == TRefusal::NoDescriptors)
            reported += count;
    };
    THttpTransport transport(options, EchoHandler);
    const auto port = transport.Start({0}).at(0).BoundPort;
    TestConnection first(port);
    // Two requests, so that the second arrives through the event loop before the descriptors
    // run out (the sanitizers' checks of a first call need descriptors of their own).
    for (int i = 0; i < 2; ++i) {
        if (!first.Send(GetRequest("/wclientdat/first")) || !first.Read(10s))
            return 11;
    }
    // Every descriptor taken, then one given back: for the second client, none for the server's
    // side of its connection.
    std::vector<int> fillers;
    for (int fd; fillers.size() < 400 && (fd = ::open("/dev/null", O_RDONLY)) >= 0;)
        fillers.push_back(fd);
    ::close(fillers.back());
    fillers.pop_back();
    TestConnection second(port);
    if (!second.Connected())
        return 12;
    second.Send(GetRequest("/wclientdat/second"));
    if (second.Read(10s))
        return 13; // should have been closed unanswered
    if (transport.Refused(TRefusal::NoDescriptors) == 0 || reported == 0)
        return 14;
    if (!first.Send(GetRequest("/wclientdat/again")) || !first.Read(10s))
        return 15;
    second.Close();
    for (int fd : fillers)
        ::close(fd);
    if (!FetchOnce(port, GetRequest("/wclientdat/third")))
        return 16; // served again once descriptors are free
    return 0;
}

TEST(TransportDeathTest, OutOfDescriptorsTheWaitingConnectionIsClosedAndServiceGoesOn)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(RunOutOfDescriptors()), ::testing::ExitedWithCode(0), "");
}

TEST_F(TransportTest, BlockedPeersGetOneRefusalAndAreClosed)
{
    THttpTransportOptions options;
    options.BindAddress = "127.0.0.1";
    options.Threads = 2;
    options.Limits.FirstRequestTimeout = 1s;
    std::mutex lock;
    std::set<std::string> blockedPeers {"127.0.0.2"};
    std::vector<std::string> faults;
    options.IsBlocked = [&](std::string_view peer) {
        std::lock_guard g(lock);
        if (peer == "127.0.0.4")
            throw std::runtime_error("list unreadable");
        return blockedPeers.count(std::string(peer)) != 0;
    };
    options.BlockedAnswer = "Access denied";
    options.OnFault = [&](std::string_view line) {
        std::lock_guard g(lock);
        faults.emplace_back(line);
    };
    std::atomic<int> handled {0};
    THttpTransport transport(options, [&handled](const McRequest& request, McResponse& response) {
        ++handled;
        EchoHandler(request, response);
    });
    const auto port = transport.Start({0}).at(0).BoundPort;

    // Two requests in one packet: the first is refused, the second never read.
    TestConnection blocked(port, "127.0.0.2");
    ASSERT_TRUE(blocked.Send(GetRequest("/wclientdat/x") + GetRequest("/wclientdat/y")));
    const auto refusal = blocked.Read();
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->Status, 403);
    EXPECT_EQ(refusal->Body, "Access denied");
    EXPECT_EQ(refusal->Field("connection"), "close");
    EXPECT_FALSE(blocked.Read(10s)); // no second answer: the connection ends
    EXPECT_TRUE(blocked.WaitClosed(10s));

    // Whatever it asks for.
    const auto other = FetchOnce(port, GetRequest("/elsewhere"), "127.0.0.2");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->Status, 403);

    // A blocked peer that sends nothing is closed by the first-request deadline.
    TestConnection silent(port, "127.0.0.2");
    EXPECT_TRUE(silent.WaitClosed(60s));
    EXPECT_EQ(transport.Refused(TRefusal::Blocked), 2u);
    EXPECT_EQ(handled.load(), 0);

    // A peer blocked while its connection is open is refused at its next request.
    TestConnection kept(port, "127.0.0.3");
    ASSERT_TRUE(kept.Send(GetRequest("/wclientdat/x")));
    const auto served = kept.Read(10s);
    ASSERT_TRUE(served);
    EXPECT_EQ(served->Status, 200);
    {
        std::lock_guard g(lock);
        blockedPeers.insert("127.0.0.3");
    }
    ASSERT_TRUE(kept.Send(GetRequest("/wclientdat/y")));
    const auto late = kept.Read(10s);
    ASSERT_TRUE(late);
    EXPECT_EQ(late->Status, 403);
    EXPECT_TRUE(kept.WaitClosed(10s));
    EXPECT_EQ(handled.load(), 1);

    // A check that fails refuses, and says so.
    const auto failed = FetchOnce(port, GetRequest("/wclientdat/x"), "127.0.0.4");
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->Status, 403);
    {
        std::lock_guard g(lock);
        ASSERT_EQ(faults.size(), 1u);
        EXPECT_NE(faults[0].find("127.0.0.4"), std::string::npos) << faults[0];
        EXPECT_NE(faults[0].find("list unreadable"), std::string::npos) << faults[0];
    }
    EXPECT_EQ(handled.load(), 1);

    const auto answer = FetchOnce(port, GetRequest("/wclientdat/x"));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->Status, 200);
    EXPECT_EQ(handled.load(), 2);
}

TEST_F(TransportTest, ARequestThreadThatKeepsFailingIsReportedAndStopped)
{
    // The peer clock is asked on the request thread for every request; throwing from it makes
    // the thread's loop fail.
    std::atomic<bool> failing {true};
    std::mutex lock;
    std::vector<std::string> faults;
    TPeerTable peers;
    THttpTransportOptions options;
    options.BindAddress = "127.0.0.1";
    options.Threads = 1;
    options.Peers = &peers;
    options.PeerClockMs = [&failing]() -> std::int64_t {
        if (failing)
            throw std::runtime_error("clock gone");
        return 1;
    };
    options.OnFault = [&](std::string_view line) {
        std::lock_guard g(lock);
        faults.emplace_back(line);
    };
    THttpTransport transport(options, EchoHandler);
    const auto port = transport.Start({0}).at(0).BoundPort;
    const auto faultCount = [&] {
        std::lock_guard g(lock);
        return faults.size();
    };

    // A failure closes the thread's connections, and the thread goes on.
    TestConnection first(port);
    ASSERT_TRUE(first.Send(GetRequest("/wclientdat/a")));
    EXPECT_FALSE(first.Read(10s));
    EXPECT_EQ(faultCount(), 1u);
    failing = false;
    ASSERT_TRUE(FetchOnce(port, GetRequest("/wclientdat/b"), "127.0.0.2"));

    // The third failure within a minute stops it; with no request thread left, new
    // connections are refused rather than left waiting.
    failing = true;
    for (const char* peer : {"127.0.0.3", "127.0.0.4"}) {
        TestConnection c(port, peer);
        ASSERT_TRUE(c.Send(GetRequest("/wclientdat/c")));
        EXPECT_FALSE(c.Read(10s));
    }
    for (int i = 0; i < 500 && faultCount() < 5; ++i)
        std::this_thread::sleep_for(20ms);
    std::lock_guard g(lock);
    ASSERT_EQ(faults.size(), 5u);
    EXPECT_NE(faults[0].find("clock gone"), std::string::npos) << faults[0];
    EXPECT_EQ(faults[3], "请求线程 1 一分钟内多次异常，已停止");
    EXPECT_EQ(faults[4], "没有可用的请求线程，已停止接受连接");
    EXPECT_FALSE(TestConnection(port).Connected());
}

// The processors the calling thread may run on, as text ("0,1").
std::string ThreadProcessors()
{
    std::string text;
    for (const int cpu : common::AllowedProcessors())
        text += (text.empty() ? "" : ",") + std::to_string(cpu);
    return text;
}

TEST(TransportPlacement, AConfinedProcessKeepsEachRequestThreadOnItsOwnProcessor)
{
    cpu_set_t all;
    CPU_ZERO(&all);
    ASSERT_EQ(::sched_getaffinity(0, sizeof all, &all), 0);
    const std::vector<int> cpus = common::AllowedProcessors();
    if (cpus.size() < 3 || ::sysconf(_SC_NPROCESSORS_ONLN) < 3)
        GTEST_SKIP() << "needs three processors";
    // Confined to two processors, as by taskset; the request threads start from this thread.
    cpu_set_t two;
    CPU_ZERO(&two);
    CPU_SET(cpus[0], &two);
    CPU_SET(cpus[1], &two);
    ASSERT_EQ(::sched_setaffinity(0, sizeof two, &two), 0);
    const std::string both = std::to_string(cpus[0]) + "," + std::to_string(cpus[1]);

    // Each answer names the processors of the thread that made it.
    const auto placements = [](int threads) {
        THttpTransportOptions options;
        options.BindAddress = "127.0.0.1";
        options.Threads = threads;
        THttpTransport transport(options, [](const McRequest&, McResponse& response) {
            response.Status = 200;
            response.Body.AppendCopy(ThreadProcessors());
        });
        const auto port = transport.Start({0}).at(0).BoundPort;
        // Connections go to the request threads in turn: as many connections as threads reach each.
        std::set<std::string> seen;
        for (int i = 0; i < threads; ++i) {
            const auto answer = FetchOnce(port, GetRequest("/wclientdat/x"));
            if (answer)
                seen.insert(answer->Body);
        }
        return seen;
    };
    // One thread for each of the two processors: each on its own.
    EXPECT_EQ(placements(2), (std::set<std::string> {std::to_string(cpus[0]), std::to_string(cpus[1])}));
    // More threads than processors: the scheduler places them.
    EXPECT_EQ(placements(3), (std::set<std::string> {both}));
    // A process on every processor leaves its threads free (other programs share them).
    ASSERT_EQ(::sched_setaffinity(0, sizeof all, &all), 0);
    if (static_cast<long>(cpus.size()) == ::sysconf(_SC_NPROCESSORS_ONLN)) {
        EXPECT_EQ(placements(static_cast<int>(cpus.size())), (std::set<std::string> {ThreadProcessors()}));
    }
}

TEST_F(TransportTest, NewConnectionGetsAShortTimeForItsFirstBytes)
{
    THttpLimits limits;
    limits.FirstRequestTimeout = 1s;
    limits.ReadTimeout = 120s;
    StartServer(limits);
    TestConnection idle(Port);
    TestConnection started(Port);
    ASSERT_TRUE(started.Send("GET /wclientdat/late HTTP/1.1\r\n"));
    // Far sooner than the read timeout, the connection that sent nothing is closed.
    EXPECT_TRUE(idle.WaitClosed(60s));
    // The one whose request is under way has the read timeout.
    ASSERT_TRUE(started.Send("Host: x\r\n\r\n"));
    const auto answer = started.Read();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->Body, "GET /wclientdat/late 127.0.0.1 []");
}

TEST_F(TransportTest, TargetsThatAreNoPathReachTheHandler)
{
    StartServer();
    for (const std::string target : {"http://127.0.0.1/wclientdat/a", "*"}) {
        const auto answer = FetchOnce(Port, GetRequest(target));
        ASSERT_TRUE(answer) << target;
        EXPECT_EQ(answer->Body, "GET " + target + " 127.0.0.1 []");
    }
}

TEST_F(TransportTest, ConnectionWaitingTooLongForTheBandwidthLimitIsClosed)
{
    // 1000 B/s: the second slice of a 200 KB answer would wait about a minute.
    TBandwidthLimiter limiter(1000, 64 * 1024);
    THttpTransportOptions options;
    options.BindAddress = "127.0.0.1";
    options.Threads = 2;
    options.Limits.BandwidthWaitTimeout = 2s;
    const std::string big(200'000, 'z');
    THttpTransport transport(
        options,
        [&big](const McRequest& request, McResponse& response) {
            response.Status = 200;
            response.Body.AppendView(request.URL == "/wclientdat/big" ? std::string_view(big) : "ok");
        },
        &limiter);
    const auto port = transport.Start({0}).at(0).BoundPort;
    TestConnection c(port);
    ASSERT_TRUE(c.Send(GetRequest("/wclientdat/big")));
    EXPECT_FALSE(c.Read(30s)); // the answer stops short
    EXPECT_TRUE(c.WaitClosed(30s));
}

TEST_F(TransportTest, PeersAreRecordedWithTheTimeOfTheirLastRequest)
{
    TPeerTable peers;
    std::atomic<std::int64_t> now {1'000};
    THttpTransportOptions options;
    options.BindAddress = "127.0.0.1";
    options.Threads = 2;
    options.Peers = &peers;
    options.PeerClockMs = [&now] { return now.load(); };
    THttpTransport transport(options, EchoHandler);
    const auto port = transport.Start({0}).at(0).BoundPort;
    ASSERT_TRUE(FetchOnce(port, GetRequest("/wclientdat/a")));
    now = 2'000;
    ASSERT_TRUE(FetchOnce(port, GetRequest("/other"), "127.0.0.2")); // any request counts
    EXPECT_EQ(peers.SeenSince(0), (std::vector<std::string> {"127.0.0.2", "127.0.0.1"}));
    EXPECT_EQ(peers.SeenSince(1'500), std::vector<std::string> {"127.0.0.2"});
}

TEST_F(TransportTest, APeerThatClosesWithItsLastRequestIsAnsweredAndClosedAtOnce)
{
    StartServer(); // the read timeout stays 20 s: a held connection would outlast the checks
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        TestConnection c(Port);
        ASSERT_TRUE(c.Send(GetRequest("/wclientdat/first")));
        ASSERT_TRUE(c.Read(10s));
        // The last request and the close arrive together, as from a client that is done.
        ASSERT_TRUE(c.Send(GetRequest("/wclientdat/last")));
        c.ShutdownWrite();
        const auto last = c.Read(10s);
        ASSERT_TRUE(last);
        EXPECT_EQ(last->Body, "GET /wclientdat/last 127.0.0.1 []");
        EXPECT_TRUE(c.WaitClosed(2s));
    }
    EXPECT_TRUE(WaitForConnections(*Transport, 0));
}

TEST_F(TransportTest, ATransferCodingOtherThanFinalChunkedIsRefusedAndTheConnectionClosed)
{
    StartServer();
    for (const std::string coding : {"xchunked", "chunked, identity", "identity", "gzip", "chunked;x=1, gzip"}) {
        for (const bool withLength : {true, false}) {
            SCOPED_TRACE(coding + (withLength ? " with a length" : ""));
            TestConnection c(Port);
            // A second request in the same packet must never be answered.
            ASSERT_TRUE(c.Send("POST /wclientdat HTTP/1.1\r\nHost: h\r\nTransfer-Encoding: " + coding + "\r\n" +
                               (withLength ? "Content-Length: 3\r\n" : "") + "\r\nabc" +
                               GetRequest("/wclientdat/smuggled")));
            const auto answer = c.Read(10s);
            ASSERT_TRUE(answer);
            EXPECT_EQ(answer->Status, 400);
            EXPECT_TRUE(c.WaitClosed(10s));
        }
    }
    // Plain chunked framing is read as before.
    TestConnection c(Port);
    ASSERT_TRUE(c.Send("POST /wclientdat HTTP/1.1\r\nHost: h\r\nTransfer-Encoding: gzip, Chunked\r\n\r\n"
                       "3\r\nabc\r\n0\r\n\r\n"));
    const auto answer = c.Read(10s);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->Status, 200);
    EXPECT_EQ(answer->Body, "POST /wclientdat 127.0.0.1 [abc]");
}

TEST_F(TransportTest, EveryRefusalIsCountedAndTheRestReportedAtStop)
{
    std::mutex lock;
    std::uint64_t reported = 0;
    int reports = 0;
    THttpTransportOptions options;
    options.BindAddress = "127.0.0.1";
    options.Threads = 1;
    options.Limits.MaxConnectionsPerAddress = 1;
    options.RefusalReportInterval = std::chrono::hours(1);
    options.OnRefused = [&](TRefusal kind, std::uint64_t count) {
        std::lock_guard g(lock);
        if (kind == TRefusal::AddressCap) {
            reported += count;
            ++reports;
        }
    };
    THttpTransport transport(options, EchoHandler);
    const auto port = transport.Start({0}).at(0).BoundPort;
    TestConnection held(port);
    ASSERT_TRUE(held.Send(GetRequest("/wclientdat/held")) && held.Read(10s));
    for (int i = 0; i < 5; ++i) {
        TestConnection refused(port);
        EXPECT_TRUE(refused.WaitClosed(10s));
    }
    EXPECT_EQ(transport.Refused(TRefusal::AddressCap), 5u);
    {
        std::lock_guard g(lock);
        EXPECT_EQ(reported, 1u); // the first at once, the others wait for the interval
    }
    transport.Stop();
    std::lock_guard g(lock);
    EXPECT_EQ(reported, 5u);
    EXPECT_EQ(reports, 2);
}

TEST(PeerTable, KeepsTheMostRecentPeersWithinItsCap)
{
    TPeerTable peers(3);
    peers.Seen("10.0.0.1", 100);
    peers.Seen("10.0.0.2", 200);
    peers.Seen("10.0.0.3", 300);
    peers.Seen("10.0.0.1", 400); // seen again: now the most recent
    peers.Seen("10.0.0.4", 500); // the table is full: 10.0.0.2, heard from longest ago, goes
    EXPECT_EQ(peers.Size(), 3u);
    EXPECT_EQ(peers.SeenSince(0), (std::vector<std::string> {"10.0.0.4", "10.0.0.1", "10.0.0.3"}));
    EXPECT_EQ(peers.SeenSince(400), (std::vector<std::string> {"10.0.0.4", "10.0.0.1"}));
    EXPECT_TRUE(peers.SeenSince(501).empty());
    peers.Clear();
    EXPECT_EQ(peers.Size(), 0u);
}

TEST(BandwidthLimiter, OneBucketSharedByAllSenders)
{
    // 1000 B/s, bucket of 100 B; times in nanoseconds of a fake clock.
    TBandwidthLimiter limiter(1000, 100);
    const std::int64_t s = 1'000'000'000;
    EXPECT_EQ(limiter.Reserve(100, 10 * s), 0); // the full bucket
    EXPECT_EQ(limiter.Reserve(50, 10 * s), s / 20); // 50 B more: 50 ms
    EXPECT_EQ(limiter.Reserve(50, 10 * s), s / 10); // another sender queues behind
    EXPECT_EQ(limiter.Reserve(1000, 20 * s), 9 * s / 10); // refilled after a quiet while
    // A sender that would wait past its deadline is refused and leaves the bucket as it was.
    EXPECT_EQ(limiter.Reserve(2000, 20 * s, s), TBandwidthLimiter::kRefused);
    EXPECT_EQ(limiter.Reserve(100, 20 * s), s); // behind the 1000 B reserved before, not the 2000
    TBandwidthLimiter none(0);
    EXPECT_TRUE(none.Unlimited());
    EXPECT_EQ(none.Reserve(1u << 30, 0), 0);
}

} // namespace
} // namespace microdepot
