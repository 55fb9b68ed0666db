#pragma once
// One HTTP GET on libcurl, shared by the HTTP requests and the downloader: how a stored URL is split
// into the request target, the time-outs, and the transfer itself with a body that only counts when
// the server answered 2xx and delivered every byte it announced.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace launchsmith {

// Where a URL is requested: "HTTPS" (any letter case) gives TLS with default port 443, every other
// scheme plain HTTP with default port 80. The object name is the path plus "?" and the query.
struct TRequestTarget {
    bool Secure = false;
    std::string Host;
    std::uint16_t Port = 80;
    std::string ObjectName;
    // The URL as sent: scheme, host, port and object name.
    std::string ToUrl() const;
};

// Nothing when the URL has no host or cannot be parsed.
std::optional<TRequestTarget> SplitRequestUrl(std::string_view url);

// Percent-encodes the bytes a URL cannot carry as they are (controls, blanks, non-ASCII and the
// unsafe marks), leaving the URL's own syntax and existing escapes alone.
std::string PercentEncodeUrl(std::string_view url);

// The limits of every transfer, in one place. A peer that sends one byte a second passes any
// speed floor a small file could be held to, so version files and lists also get a deadline for
// the whole answer; downloads (templates, kernels, the designer) are large and get only the floor.
// The words of a transfer that ran into one of them name it (DeadlineWords, LowSpeedWords).
struct THttpTimeouts {
    long nConnectMs = 1000; // connect time-out
    long nTotalMs = 30000; // version files and lists: the whole answer within this time
    long nLowSpeedBytes = 1024; // a transfer slower than this many bytes per second...
    long nLowSpeedSeconds = 30; // ...for this long is abandoned
    long nMaxRedirects = 5;
};

struct THttpGetOptions {
    std::string UserAgent;
    bool NoCache = false; // asks caches on the way not to answer
    bool RequireContentLength = false; // a response without Content-Length fails at once
    std::uint64_t MaxBodyBytes = std::uint64_t(1) << 31;
    THttpTimeouts Timeouts;
    bool WholeAnswerDeadline = false; // Timeouts.nTotalMs applies (version files and lists)
    const std::atomic<bool>* Cancel = nullptr; // set from another thread to abandon the transfer
    // Called once the response headers are in, with the announced length (-1 when none).
    std::function<void(std::int64_t total)> OnBegin;
    // Called after each piece of body with the running total.
    std::function<void(std::int64_t done)> OnProgress;
};

struct THttpGetResult {
    bool Ok = false; // a 2xx answer whose body arrived whole
    // The body came over HTTPS from a server whose certificate was verified, on every hop (an
    // HTTPS request follows redirects only to HTTPS).
    bool VerifiedTls = false;
    long Status = 0; // HTTP status, 0 when none arrived
    std::int64_t ContentLength = -1;
    std::string Error; // why it failed, in the words the user reads
};

// Failures that are not the transfer's: a 2xx answer without a body, an address that cannot be
// requested.
inline constexpr std::string_view kEmptyBodyWords = "服务器答复的内容为空";
inline constexpr std::string_view kUnusableUrlWords = "地址无法识别";
// The words the user reads for a transfer libcurl ended with this result code (a CURLcode); codes
// without words of their own give "网络错误（错误码 N）".
std::string TransferErrorWords(int curlCode);
// The words for a transfer that ran into the whole-answer deadline or the speed floor.
std::string DeadlineWords(long totalMs);
std::string LowSpeedWords(long bytesPerSecond, long seconds);

// libcurl's process-wide set-up, done once before the first handle.
void InitCurlOnce();

// One GET set up with every limit above, before or while it runs: a blocking HttpGet performs it,
// the request loop (THttpRequests) adds its handle to a multi handle. Finish() judges the outcome.
class THttpTransfer {
public:
    // `body` receives the bytes and must outlive the transfer; `options` are copied.
    THttpTransfer(const std::string& url, std::string& body, THttpGetOptions options);
    ~THttpTransfer();
    THttpTransfer(const THttpTransfer&) = delete;
    THttpTransfer& operator=(const THttpTransfer&) = delete;

    // The easy handle (a CURL*), null when libcurl could not make one.
    void* Handle() const { return curl_; }
    // The outcome once libcurl has ended the transfer with `curlCode` (a CURLcode). On failure the
    // bytes appended so far are removed again, so `body` is as it was.
    THttpGetResult Finish(int curlCode);

    struct TState;

private:
    // Which time limit ended the transfer, in the user's words.
    std::string TimeoutWords(void* handle) const;
    void* curl_ = nullptr;
    void* headers_ = nullptr;
    std::unique_ptr<TState> state_;
};

// Fetches the URL (already in its final form) and appends the body to `body`, on the calling thread.
THttpGetResult HttpGet(const std::string& url, std::string& body, const THttpGetOptions& options);

} // namespace launchsmith
