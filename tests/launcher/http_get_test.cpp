#include "launcher/configurator/http_get.h"

#include "tests/launcher/support/fake_update_server.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <cctype>

namespace launchsmith {
namespace {

using testsupport::Delivery;
using testsupport::FakeUpdateServer;

// Latin letters other than the names an operator knows (TLS, http, https, Content-Length, HTTP).
bool HasEnglishWords(std::string text)
{
    for (std::string_view known : {"Content-Length", "https://", "http://", "HTTP", "TLS"})
        for (std::size_t at; (at = text.find(known)) != std::string::npos;)
            text.erase(at, known.size());
    for (unsigned char c : text)
        if (std::isalpha(c))
            return true;
    return false;
}

TEST(HttpGet, EveryCurlOutcomeHasChineseWords)
{
    for (int code = 1; code < CURL_LAST; ++code) {
        const std::string words = TransferErrorWords(code);
        SCOPED_TRACE(std::to_string(code) + " " + words);
        EXPECT_FALSE(words.empty());
        EXPECT_FALSE(HasEnglishWords(words));
    }
    EXPECT_EQ(TransferErrorWords(CURLE_COULDNT_CONNECT), "无法连接服务器（服务器未开启或端口被拒绝）");
    EXPECT_EQ(TransferErrorWords(CURLE_COULDNT_RESOLVE_HOST), "无法解析服务器地址（域名不存在或网络未连接）");
    EXPECT_EQ(TransferErrorWords(CURLE_OPERATION_TIMEDOUT), "服务器响应超时");
    EXPECT_EQ(TransferErrorWords(CURLE_PEER_FAILED_VERIFICATION), "服务器证书验证失败");
    EXPECT_EQ(TransferErrorWords(CURLE_SSL_CONNECT_ERROR), "安全连接（TLS）失败");
    // A code without words of its own.
    EXPECT_EQ(TransferErrorWords(CURLE_LDAP_SEARCH_FAILED), "网络错误（错误码 39）");
}

// Each way a real transfer fails gives the user's words, never libcurl's English.
TEST(HttpGet, FailedTransfersSayWhyInChinese)
{
    FakeUpdateServer server;
    server.Set("/big", {200, std::string(100, 'b')});
    server.Set("/grows", {200, std::string(100, 'g'), Delivery::Chunked});
    server.Set("/chunked", {200, "no length", Delivery::Chunked});
    server.Set("/cut", {200, std::string(5000, 'z'), Delivery::Truncated});
    server.Set("/slow", {200, "late", Delivery::Delayed, std::chrono::milliseconds(2500)});
    // A redirect to a host that no resolver knows: the words name that host, not the address asked.
    server.Set("/away", {302, "", Delivery::ContentLength, {}, "http://nowhere.invalid/x"});
    server.Set("/trickle", {200, std::string(100, 't'), Delivery::Trickle, std::chrono::milliseconds(100)});
    const std::string closed = "http://127.0.0.1:" + std::to_string(testsupport::ClosedPort()) + "/x";
    const std::string tlsToPlain = "https://127.0.0.1:" + std::to_string(server.Port()) + "/big";

    const THttpGetOptions plain;
    THttpGetOptions capped;
    capped.MaxBodyBytes = 10;
    THttpGetOptions needLength;
    needLength.RequireContentLength = true;
    THttpGetOptions impatient;
    impatient.Timeouts.nLowSpeedSeconds = 1;
    // Version files and lists: the whole answer within the deadline.
    THttpGetOptions deadline;
    deadline.WholeAnswerDeadline = true;
    deadline.Timeouts.nTotalMs = 1000;
    // The TLS handshake counts against the connect time-out: a loaded machine gets its time.
    THttpGetOptions patientConnect;
    patientConnect.Timeouts.nConnectMs = 30000;
    // Downloads: 100 bytes are given 0.5 s plus 1 s at 100 bytes a second, in whole seconds.
    THttpGetOptions download;
    download.DownloadDeadline = true;
    download.Timeouts.nDownloadGraceMs = 500;
    download.Timeouts.nDownloadAverageBytes = 100;
    struct Case {
        std::string url;
        const THttpGetOptions& options;
        std::string error;
    } cases[] = {
        {closed, plain, "无法连接服务器（服务器未开启或端口被拒绝）"},
        {server.Url("/missing"), plain, "服务器答复错误（HTTP状态 404）"},
        {server.Url("/big"), capped, "服务器答复内容过大（上限10字节）"},
        {server.Url("/grows"), capped, "服务器答复内容过大（上限10字节）"},
        {server.Url("/away"), patientConnect, "无法解析转向后的服务器地址“nowhere.invalid”（域名不存在或网络未连接）"},
        {server.Url("/trickle"), download, DownloadDeadlineWords(2000, 100)},
        {server.Url("/chunked"), needLength, "服务器的答复没有注明文件大小（Content-Length）"},
        {server.Url("/cut"), plain, "下载内容不完整"},
        {server.Url("/slow"), impatient, LowSpeedWords(1024, 1)},
        {server.Url("/slow"), deadline, DeadlineWords(1000)},
        {tlsToPlain, patientConnect, "安全连接（TLS）失败"},
        {"ftp://127.0.0.1/x", plain, "网址不是 http:// 或 https:// 地址"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        std::string body = "kept";
        const THttpGetResult got = HttpGet(c.url, body, c.options);
        EXPECT_FALSE(got.Ok);
        EXPECT_EQ(got.Error, c.error);
        EXPECT_EQ(body, "kept");
    }
}

// A download whose length is not announced is held to the average speed of what has arrived: a
// trickle ends, a body that keeps above the average runs past the grace time to its end.
TEST(HttpGet, ADownloadOfUnannouncedLengthIsHeldToTheAverageOfWhatArrived)
{
    FakeUpdateServer server;
    server.Set("/trickle", {200, std::string(100, 't'), Delivery::TrickleUnannounced, std::chrono::milliseconds(100)});
    server.Set("/steady", {200, std::string(300, 's'), Delivery::TrickleUnannounced, std::chrono::milliseconds(5)});
    THttpGetOptions download;
    download.DownloadDeadline = true;
    download.Timeouts.nDownloadGraceMs = 500;
    download.Timeouts.nDownloadAverageBytes = 20;

    std::string body;
    // 10 bytes a second against 20: ends within the first few seconds, long before its 100 bytes.
    THttpGetResult got = HttpGet(server.Url("/trickle"), body, download);
    EXPECT_FALSE(got.Ok);
    EXPECT_TRUE(got.Error.starts_with("下载未在此文件大小所允许的")) << got.Error;
    EXPECT_LT(body.size(), 100u);

    // About 200 bytes a second for 1.5 s: past the grace time, never below the average.
    body.clear();
    got = HttpGet(server.Url("/steady"), body, download);
    EXPECT_TRUE(got.Ok) << got.Error;
    EXPECT_EQ(body, std::string(300, 's'));
}

// The download deadline of the shipped limits, against a link that delivers the announced size at
// a steady rate: a sound slow link gets every item the caps allow, a trickle just above the speed
// floor still ends by itself, within the hour, with the limit in the words.
TEST(HttpGet, TheDownloadDeadlineLetsASoundSlowLinkFinishAndEndsATrickle)
{
    const THttpTimeouts limits;
    constexpr std::int64_t KiB = 1024, MiB = 1024 * KiB;
    constexpr long kHourMs = 3600 * 1000;
    const struct {
        std::int64_t size;
        std::int64_t bytesPerSecond;
        bool completes;
    } cases[] = {
        {64 * MiB, 16 * KiB, true}, // template cap, UI pack, designer: 68 min of transfer
        {static_cast<std::int64_t>(limits.nMaxKernelBytes), 16 * KiB, true},
        {static_cast<std::int64_t>(limits.nMaxUiPackBytes), 16 * KiB, true},
        {8 * MiB, 20 * KiB, true},
        {8 * MiB, 10 * KiB, true},
        {100 * KiB, 20 * KiB, true},
        {4 * MiB, 1200, false}, // just above the 1024 bytes a second floor
        {1 * MiB, 1200, false},
        {64 * MiB, 1200, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " bytes at " + std::to_string(c.bytesPerSecond) + " a second");
        ASSERT_GT(c.bytesPerSecond, limits.nLowSpeedBytes); // the speed floor alone never ends it
        const long allowedMs = DownloadAllowedMs(limits, c.size);
        const std::int64_t neededMs = c.size * 1000 / c.bytesPerSecond;
        EXPECT_EQ(neededMs <= allowedMs, c.completes) << "allowed " << allowedMs << " ms, needed " << neededMs;
    }
    // The trickle of a 4 MiB item ends within the hour, and the words name the limit.
    const long trickleMs = DownloadAllowedMs(limits, 4 * MiB);
    EXPECT_LT(trickleMs, kHourMs);
    EXPECT_EQ(DownloadDeadlineWords(trickleMs, limits.nDownloadAverageBytes),
              "下载未在此文件大小所允许的" + std::to_string(trickleMs / 1000) + "秒内完成（平均速度低于每秒" +
                  std::to_string(limits.nDownloadAverageBytes) + "字节，超时）");
}

} // namespace
} // namespace launchsmith
