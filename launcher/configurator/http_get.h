#pragma once
// One HTTP GET on libcurl, shared by the request worker and the download thread: how a stored URL
// is split into the request target, the time-outs, and the transfer itself with a body that only
// counts when the server answered 2xx and delivered every byte it announced.
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace launchsmith {

// Where a URL is requested: "HTTPS" (any letter case) gives TLS with default port 443, every other
// scheme plain HTTP with default port 80. The object name is the path plus "?" and the query.
struct TRequestTarget {
    bool boSecure = false;
    std::string sHost;
    std::uint16_t nPort = 80;
    std::string sObjectName;
    // The URL as sent: scheme, host, port and object name.
    std::string ToUrl() const;
};

// Nothing when the URL has no host or cannot be parsed.
std::optional<TRequestTarget> SplitRequestUrl(std::string_view url);

// Percent-encodes the bytes a URL cannot carry as they are (controls, blanks, non-ASCII and the
// unsafe marks), leaving the URL's own syntax and existing escapes alone.
std::string PercentEncodeUrl(std::string_view url);

struct THttpTimeouts {
    long nConnectMs = 1000; // connect time-out
    long nLowSpeedBytes = 1; // a transfer slower than this many bytes per second...
    long nLowSpeedSeconds = 30; // ...for this long is abandoned
    long nMaxRedirects = 5;
};

struct THttpGetOptions {
    std::string sUserAgent;
    bool boNoCache = false; // asks caches on the way not to answer
    bool boRequireContentLength = false; // a response without Content-Length fails at once
    std::uint64_t nMaxBodyBytes = std::uint64_t(1) << 31;
    THttpTimeouts Timeouts;
    const std::atomic<bool>* Cancel = nullptr; // set from another thread to abandon the transfer
    // Called once the response headers are in, with the announced length (-1 when none).
    std::function<void(std::int64_t total)> OnBegin;
    // Called after each piece of body with the running total.
    std::function<void(std::int64_t done)> OnProgress;
};

struct THttpGetResult {
    bool boOk = false; // a 2xx answer whose body arrived whole
    // The body came over HTTPS from a server whose certificate was verified, on every hop (an
    // HTTPS request follows redirects only to HTTPS).
    bool boVerifiedTls = false;
    long nStatus = 0; // HTTP status, 0 when none arrived
    std::int64_t nContentLength = -1;
    std::string sError; // why it failed, in the words the user reads
};

// Failures that are not the transfer's: a 2xx answer without a body, an address that cannot be
// requested.
inline constexpr std::string_view kEmptyBodyWords = "服务器答复的内容为空";
inline constexpr std::string_view kUnusableUrlWords = "地址无法识别";
// The words the user reads for a transfer libcurl ended with this result code (a CURLcode); codes
// without words of their own give "网络错误（错误码 N）".
std::string TransferErrorWords(int curlCode);

// Fetches the URL (already in its final form) and appends the body to `body`. On failure the bytes
// appended so far are removed again, so `body` is as it was.
THttpGetResult HttpGet(const std::string& url, std::string& body, const THttpGetOptions& options);

} // namespace launchsmith
