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
// the whole answer; downloads (templates, kernels, the UI pack, the designer) get a deadline that
// grows with the length they announce: a trickle just above the floor cannot hold one for hours,
// while a sound slow link still gets its file. Each download has a size cap that fits what it is.
// The words of a transfer that ran into one of them name it (DeadlineWords, LowSpeedWords,
// DownloadDeadlineWords, TooLargeWords).
struct THttpTimeouts {
    long nConnectMs = 1000; // connect time-out
    long nTotalMs = 30000; // version files and lists: the whole answer within this time
    long nLowSpeedBytes = 1024; // a transfer slower than this many bytes per second...
    long nLowSpeedSeconds = 30; // ...for this long is abandoned
    long nMaxRedirects = 5;
    // A download ends within nDownloadGraceMs plus its announced length at nDownloadAverageBytes
    // a second. Any link that keeps 4 KiB a second gets every file the caps allow (a steady
    // 16 KiB a second has four times the time it needs), and the operator can stop a download at
    // any time; the deadline only ends a trickle nobody watches: 4 MiB get 18 min 4 s (a trickle
    // of 1,200 bytes a second would need 58 min), 64 MiB 4 h 34 min. A body of unannounced length
    // gets the time of what has arrived so far, so it ends once its average falls below that speed.
    long nDownloadGraceMs = 60000;
    long nDownloadAverageBytes = 4096;
    // Size caps of the downloads: the launcher template and the client kernel are held in memory
    // for the generator; the UI pack and the designer are written to files as they arrive.
    std::uint64_t nMaxTemplateBytes = std::uint64_t(64) << 20;
    std::uint64_t nMaxKernelBytes = std::uint64_t(256) << 20;
    std::uint64_t nMaxUiPackBytes = std::uint64_t(512) << 20;
    std::uint64_t nMaxDesignerBytes = std::uint64_t(256) << 20;
};

struct THttpGetOptions {
    std::string UserAgent;
    bool NoCache = false; // asks caches on the way not to answer
    bool RequireContentLength = false; // a response without Content-Length fails at once
    // Only "200 OK" counts: a download is the whole file, never a part of it or another answer.
    bool RequireStatus200 = false;
    std::uint64_t MaxBodyBytes = std::uint64_t(1) << 31;
    THttpTimeouts Timeouts;
    bool WholeAnswerDeadline = false; // Timeouts.nTotalMs applies (version files and lists)
    // Timeouts.nDownloadGraceMs and nDownloadAverageBytes apply to the announced length (downloads).
    bool DownloadDeadline = false;
    // Where the body goes instead of the string given to the transfer (a file being written);
    // false stops the transfer as a body that could not be saved.
    std::function<bool(std::string_view piece)> Sink;
    const std::atomic<bool>* Cancel = nullptr; // set from another thread to abandon the transfer
    // Called once the response headers are in, with the announced length (-1 when none).
    std::function<void(std::int64_t total)> OnBegin;
    // Called after each piece of body with the running total.
    std::function<void(std::int64_t done)> OnProgress;
};

struct THttpGetResult {
    bool Ok = false; // a 2xx answer (200 when asked) whose body arrived whole
    // The body came over HTTPS from a server whose certificate was verified, on every hop (an
    // HTTPS request follows redirects only to HTTPS).
    bool VerifiedTls = false;
    long Status = 0; // HTTP status, 0 when none arrived
    std::int64_t ContentLength = -1;
    std::string ContentType; // as the answer named it, "" when it did not
    std::string Error; // why it failed, in the words the user reads
};

// Failures that are not the transfer's: a 2xx answer without a body, an address that cannot be
// requested.
inline constexpr std::string_view kEmptyBodyWords = "服务器答复的内容为空";
inline constexpr std::string_view kUnusableUrlWords = "地址无法识别";
// The words the user reads for a transfer libcurl ended with this result code (a CURLcode); codes
// without words of their own give "网络错误（错误码 N）".
std::string TransferErrorWords(int curlCode);
// The words for a transfer that ran into the whole-answer deadline, the speed floor, a download's
// deadline (the time its announced length allows) or a size cap.
std::string DeadlineWords(long totalMs);
std::string LowSpeedWords(long bytesPerSecond, long seconds);
std::string DownloadDeadlineWords(long allowedMs, long averageBytes);
std::string TooLargeWords(std::uint64_t capBytes);
// The time a download of `length` bytes is given under `limits`, in milliseconds.
long DownloadAllowedMs(const THttpTimeouts& limits, std::int64_t length);
// A size as a limit reads: "16MB", "512MB", "2GB", or bytes when not a whole unit.
std::string ByteLimitText(std::uint64_t bytes);

// libcurl's process-wide set-up, done once before the first handle.
void InitCurlOnce();

// One GET set up with every limit above, before or while it runs: a blocking HttpGet performs it,
// the request loop (THttpRequests) adds its handle to a multi handle. Finish() judges the outcome.
class THttpTransfer {
public:
    // `body` receives the bytes (unless the options name a sink) and must outlive the transfer;
    // `options` are copied.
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
    // The words for a host that could not be resolved, naming it when a redirect led there.
    std::string UnresolvedWords(void* handle) const;
    void* curl_ = nullptr;
    void* headers_ = nullptr;
    std::unique_ptr<TState> state_;
};

// Fetches the URL (already in its final form) and appends the body to `body`, on the calling thread.
THttpGetResult HttpGet(const std::string& url, std::string& body, const THttpGetOptions& options);

} // namespace launchsmith
