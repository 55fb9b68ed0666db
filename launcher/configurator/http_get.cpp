/*
 * Runs one HTTP GET through a libcurl easy handle and turns how it ended into a result with words
 * the user reads. The constructor sets the handle's limits and points the write and progress
 * callbacks at a Transfer record in heap state, so the record's address stays fixed while libcurl
 * runs. WriteBody and Progress fill that record: Begin judges status, length and size cap once,
 * when the first piece of body arrives, and every piece is then checked against cancellation and
 * the cap before it is kept. Finish runs after libcurl has ended the transfer, picks one error
 * from the record's flags in a fixed order, and on failure trims the caller's string back to its
 * starting size. Free helpers split and encode URLs and word the limits that messages name.
 */
#include "launcher/configurator/http_get.h"

#include "common/ascii_case.h"

#include <curl/curl.h>

#include <algorithm>
#include <charconv>
#include <limits>
#include <memory>
#include <mutex>

namespace launchsmith {
namespace {

struct UrlHandle {
    CURLU* h = curl_url();
    ~UrlHandle() { curl_url_cleanup(h); }
    // Copies the requested part out and frees libcurl's copy; nothing when the part is absent or
    // the lookup fails.
    std::optional<std::string> Get(CURLUPart part, unsigned flags = 0) const
    {
        char* text = nullptr;
        if (curl_url_get(h, part, &text, flags) != CURLUE_OK || !text)
            return std::nullopt;
        std::string s(text);
        curl_free(text);
        return s;
    }
};

// The record both callbacks and Finish share. The refusal flags are set by the callbacks, which
// then make libcurl stop with a generic code, so Finish reads the flags to learn the real reason.
struct Transfer {
    std::string* body = nullptr;
    std::size_t startSize = 0;
    const THttpGetOptions* options = nullptr;
    CURL* curl = nullptr;
    bool begun = false;
    bool refusedNoLength = false;
    bool refusedStatus = false;
    bool refusedTooLarge = false;
    bool sinkFailed = false;
    bool cancelled = false;
    bool pastDeadline = false; // a download ran past the time its length allows
    // The deadline from the announced length; once a deadline is passed, it holds the limit that
    // was exceeded, for the message.
    long allowedMs = 0;
    std::uint64_t received = 0; // body bytes taken
    // -1 when the response announced no length.
    std::int64_t contentLength = -1;
    std::string contentType;
    long status = 0;
};

// Runs once the headers of the final response are in (first piece of body, or the end).
bool Begin(Transfer& t)
{
    // Called from every WriteBody and from Finish; only the first call reads and judges the
    // headers, and later calls return true at once.
    if (t.begun)
        return true;
    t.begun = true;
    curl_easy_getinfo(t.curl, CURLINFO_RESPONSE_CODE, &t.status);
    curl_off_t length = -1;
    if (curl_easy_getinfo(t.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK)
        length = -1;
    t.contentLength = length;
    const char* type = nullptr;
    // Cut to 200 characters before it is kept.
    if (curl_easy_getinfo(t.curl, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type)
        t.contentType = std::string(type).substr(0, 200);
    // Any status outside 200–299 is refused; with RequireStatus200, a 206 or 204 is refused as
    // well.
    if (t.status < 200 || t.status > 299 || (t.options->RequireStatus200 && t.status != 200)) {
        t.refusedStatus = true;
        return false;
    }
    if (t.options->RequireContentLength && length < 0) {
        t.refusedNoLength = true;
        return false;
    }
    // An announced length of 0 passes. A cap of 64 MiB with an announced 65 MiB is refused here,
    // before any byte is stored.
    if (length > 0 && static_cast<std::uint64_t>(length) > t.options->MaxBodyBytes) {
        t.refusedTooLarge = true;
        return false;
    }
    // Fixed once from the announced length; a body of unannounced length is judged in Progress
    // instead.
    if (t.options->DownloadDeadline && length >= 0)
        t.allowedMs = DownloadAllowedMs(t.options->Timeouts, length);
    if (t.options->OnBegin)
        t.options->OnBegin(length);
    return true;
}

bool Cancelled(const Transfer& t)
{
    return t.options->Cancel && t.options->Cancel->load();
}

size_t WriteBody(char* data, size_t size, size_t count, void* user)
{
    auto& t = *static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    // Returning fewer bytes than given makes libcurl abort the transfer with a write error.
    if (!Begin(t))
        return 0;
    if (Cancelled(t)) {
        t.cancelled = true;
        return 0;
    }
    // Checked before the piece is kept: with a cap of 1024, 1000 bytes received and a 100-byte
    // piece, the piece is refused and 1000 bytes stay stored.
    if (t.received + n > t.options->MaxBodyBytes) {
        t.refusedTooLarge = true;
        return 0;
    }
    if (t.options->Sink) {
        if (!t.options->Sink(std::string_view(data, n))) {
            t.sinkFailed = true;
            return 0;
        }
    } else {
        t.body->append(data, n);
    }
    t.received += n;
    if (t.options->OnProgress)
        t.options->OnProgress(static_cast<std::int64_t>(t.received));
    return n;
}

// libcurl calls this periodically while the transfer runs; a nonzero return aborts it, which lets
// cancellation and the download deadline act even when no body arrives.
int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    auto& t = *static_cast<Transfer*>(user);
    if (Cancelled(t)) {
        t.cancelled = true;
        return 1;
    }
    if (t.begun && t.options->DownloadDeadline) {
        // A body of unannounced length is given the time of what has arrived so far: it ends once
        // its average falls below the download average, and never while it keeps above it.
        const long allowedMs = t.contentLength >= 0
                                   ? t.allowedMs
                                   : DownloadAllowedMs(t.options->Timeouts, static_cast<std::int64_t>(t.received));
        curl_off_t totalUs = 0;
        curl_easy_getinfo(t.curl, CURLINFO_TOTAL_TIME_T, &totalUs);
        // Total time is in microseconds. With defaults, an announced 4 MiB is allowed 60000 +
        // 4194304×1000/4096 = 1084000 ms, so it ends after 18 min 4 s.
        if (totalUs / 1000 > allowedMs) {
            // Kept so that Finish names the limit that applied, which for a body of unannounced
            // length is only known here.
            t.allowedMs = allowedMs;
            t.pastDeadline = true;
            return 1;
        }
    }
    return 0;
}

// One user-facing wording per libcurl result code; TransferErrorWords searches it in order and
// takes the first match.
struct CurlWords {
    CURLcode code;
    std::string_view text;
};

// The outcomes an operator meets with an update or list server; libcurl's own texts are English.
constexpr CurlWords kCurlWords[] = {
    {CURLE_FAILED_INIT, "网络组件无法启动"},
    {CURLE_UNSUPPORTED_PROTOCOL, "网址不是 http:// 或 https:// 地址"},
    {CURLE_URL_MALFORMAT, "网址格式不正确"},
    {CURLE_COULDNT_RESOLVE_PROXY, "无法解析代理服务器的地址"},
    {CURLE_COULDNT_RESOLVE_HOST, "无法解析服务器地址（域名不存在或网络未连接）"},
    {CURLE_COULDNT_CONNECT, "无法连接服务器（服务器未开启或端口被拒绝）"},
    {CURLE_WEIRD_SERVER_REPLY, "服务器的答复无法识别"},
    {CURLE_PARTIAL_FILE, "下载内容不完整"},
    {CURLE_WRITE_ERROR, "下载内容无法保存"},
    {CURLE_OUT_OF_MEMORY, "内存不足"},
    {CURLE_OPERATION_TIMEDOUT, "服务器响应超时"},
    {CURLE_ABORTED_BY_CALLBACK, "下载已取消"},
    {CURLE_TOO_MANY_REDIRECTS, "服务器转向次数过多"},
    {CURLE_GOT_NOTHING, "服务器没有答复"},
    {CURLE_SEND_ERROR, "网络连接中断"},
    {CURLE_RECV_ERROR, "网络连接中断"},
    {CURLE_SSL_CONNECT_ERROR, "安全连接（TLS）失败"},
    {CURLE_PEER_FAILED_VERIFICATION, "服务器证书验证失败"},
    {CURLE_SSL_ISSUER_ERROR, "服务器证书验证失败"},
    {CURLE_SSL_CACERT_BADFILE, "无法读取本机的证书列表"},
    {CURLE_FILESIZE_EXCEEDED, "服务器答复内容过大"},
    {CURLE_BAD_CONTENT_ENCODING, "服务器答复的压缩格式无法识别"},
};

// Refusals of this module, not of libcurl.
constexpr std::string_view kNoLengthWords = "服务器的答复没有注明文件大小（Content-Length）";

std::string HttpStatusWords(long status)
{
    return "服务器答复错误（HTTP状态 " + std::to_string(status) + "）";
}

// "30秒", or "1500毫秒" for a limit that is not whole seconds.
std::string Duration(long ms)
{
    return ms % 1000 == 0 ? std::to_string(ms / 1000) + "秒" : std::to_string(ms) + "毫秒";
}

} // namespace

// call_once makes any concurrent first caller wait until the one global set-up has run, so handles
// are only made after it.
void InitCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// A code missing from the table gives the generic wording with its number.
std::string TransferErrorWords(int curlCode)
{
    for (const CurlWords& w : kCurlWords)
        if (w.code == curlCode)
            return std::string(w.text);
    return "网络错误（错误码 " + std::to_string(curlCode) + "）";
}

std::string DeadlineWords(long totalMs)
{
    return "服务器未在" + Duration(totalMs) + "内答复完毕（超时）";
}

std::string LowSpeedWords(long bytesPerSecond, long seconds)
{
    return "下载速度连续" + Duration(seconds * 1000) + "低于每秒" + std::to_string(bytesPerSecond) + "字节（超时）";
}

std::string DownloadDeadlineWords(long allowedMs, long averageBytes)
{
    return "下载未在此文件大小所允许的" + Duration(allowedMs) + "内完成（平均速度低于每秒" +
           std::to_string(averageBytes) + "字节，超时）";
}

// Takes the largest unit that divides exactly: 2^31 gives "2GB", 1536 gives "1536字节", and 0 gives
// "0字节".
std::string ByteLimitText(std::uint64_t bytes)
{
    constexpr std::uint64_t KB = 1024, MB = KB * 1024, GB = MB * 1024;
    if (bytes >= GB && bytes % GB == 0)
        return std::to_string(bytes / GB) + "GB";
    if (bytes >= MB && bytes % MB == 0)
        return std::to_string(bytes / MB) + "MB";
    if (bytes >= KB && bytes % KB == 0)
        return std::to_string(bytes / KB) + "KB";
    return std::to_string(bytes) + "字节";
}

std::string TooLargeWords(std::uint64_t capBytes)
{
    return TransferErrorWords(CURLE_FILESIZE_EXCEEDED) + "（上限" + ByteLimitText(capBytes) + "）";
}

long DownloadAllowedMs(const THttpTimeouts& limits, std::int64_t length)
{
    // Whole seconds, so that the words name a plain time.
    const std::int64_t average = std::max<long>(limits.nDownloadAverageBytes, 1);
    // A negative length counts as 0, and an average below 1 is raised to 1 so the division never
    // fails. Defaults with 64 MiB: 60000 + 67108864×1000/4096 = 16444000 ms.
    const std::int64_t ms = limits.nDownloadGraceMs + std::max<std::int64_t>(length, 0) * 1000 / average;
    // Rounds up to the next whole second, so 1500 ms becomes 2000; the result is capped at the
    // largest long.
    const std::int64_t rounded = (ms + 999) / 1000 * 1000;
    return static_cast<long>(std::min<std::int64_t>(rounded, std::numeric_limits<long>::max()));
}

std::string TRequestTarget::ToUrl() const
{
    std::string host = Host;
    if (host.find(':') != std::string::npos && host.front() != '[')
        host = "[" + host + "]";
    return std::string(Secure ? "https://" : "http://") + host + ":" + std::to_string(Port) + ObjectName;
}

// A URL without "://" is read as plain HTTP. Any scheme is accepted while parsing, and blanks are
// percent-encoded; only "https" makes the target secure.
std::optional<TRequestTarget> SplitRequestUrl(std::string_view url)
{
    std::string text(url);
    if (text.find("://") == std::string::npos)
        text = "http://" + text;
    UrlHandle u;
    if (!u.h || curl_url_set(u.h, CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME | CURLU_URLENCODE) != CURLUE_OK)
        return std::nullopt;
    TRequestTarget target;
    std::string scheme = u.Get(CURLUPART_SCHEME).value_or("");
    target.Secure = common::EqualsNoCase(scheme, "https");
    target.Port = target.Secure ? 443 : 80;
    auto host = u.Get(CURLUPART_HOST);
    if (!host || host->empty())
        return std::nullopt;
    target.Host = *host;
    // Brackets of an IPv6 host are stripped here and put back by ToUrl.
    if (target.Host.size() > 2 && target.Host.front() == '[' && target.Host.back() == ']')
        target.Host = target.Host.substr(1, target.Host.size() - 2);
    // A port that does not parse in full, or is 0 or above 65535, leaves the scheme's default in
    // place.
    if (auto port = u.Get(CURLUPART_PORT)) {
        unsigned value = 0;
        auto [p, ec] = std::from_chars(port->data(), port->data() + port->size(), value);
        if (ec == std::errc() && p == port->data() + port->size() && value > 0 && value <= 65535)
            target.Port = static_cast<std::uint16_t>(value);
    }
    // An empty path becomes "/". Only the query is appended, so a fragment is not part of the
    // object name.
    std::string path = u.Get(CURLUPART_PATH).value_or(std::string());
    target.ObjectName = path.empty() ? std::string(1, '/') : std::move(path);
    if (auto query = u.Get(CURLUPART_QUERY))
        target.ObjectName.append("?").append(*query);
    return target;
}

std::string PercentEncodeUrl(std::string_view url)
{
    // '%' is kept so that existing escapes are not encoded a second time; a lone '%' passes
    // unchanged as well.
    static constexpr std::string_view kKept = "-._~:/?#[]@!$&'()*+,;=%";
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(url.size());
    for (char ch : url) {
        unsigned char c = static_cast<unsigned char>(ch);
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     kKept.find(ch) != std::string_view::npos;
        if (plain) {
            out += ch;
        } else {
            // Each other byte becomes '%' and two upper-case hex digits, high half first: a blank
            // gives "%20".
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// The callbacks receive the address of t, and t.options points at options in the same block, so
// the state lives on the heap where those addresses stay valid for the transfer's life.
struct THttpTransfer::TState {
    Transfer t;
    THttpGetOptions options;
    std::string url;
    bool secure = false;
};

THttpTransfer::THttpTransfer(const std::string& url, std::string& body, THttpGetOptions options)
    : state_(std::make_unique<TState>())
{
    InitCurlOnce();
    TState& s = *state_;
    s.options = std::move(options);
    s.url = url;
    s.t.body = &body;
    // The caller's string length before the transfer, to which Finish trims back on failure.
    s.t.startSize = body.size();
    s.t.options = &s.options;
    CURL* c = curl_easy_init();
    curl_ = c;
    // Without a handle, Handle() is null and Finish reports that the network component could not
    // start.
    if (!c)
        return;
    s.t.curl = c;

    curl_slist* headers = nullptr;
    if (s.options.NoCache) {
        headers = curl_slist_append(headers, "Pragma: no-cache");
        headers = curl_slist_append(headers, "Cache-Control: no-cache");
    }
    headers_ = headers;

    curl_easy_setopt(c, CURLOPT_URL, s.url.c_str());
    // Only HTTP and HTTPS may be requested; a plain HTTP request may still be redirected to HTTPS.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    // HTTPS is never downgraded by a redirect: its answer must come over TLS to count as verified.
    s.secure = common::StartsWithNoCase(s.url, "https://");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, s.secure ? "https" : "http,https");
    // The peer certificate and the host name it carries are both checked.
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, s.options.Timeouts.nMaxRedirects);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, s.options.Timeouts.nConnectMs);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, s.options.Timeouts.nLowSpeedBytes);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, s.options.Timeouts.nLowSpeedSeconds);
    // Otherwise the transfer is bounded by the connect time-out, the speed floor and, for
    // downloads, the deadline Progress checks.
    if (s.options.WholeAnswerDeadline)
        curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, s.options.Timeouts.nTotalMs);
    // Keeps libcurl from using signals for its time-outs, which a program with several threads
    // needs.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // A body announced larger than the cap is refused before it comes; one that grows past it
    // without an announcement is cut off by the write callback.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(s.options.MaxBodyBytes));
    // No Accept-Encoding is sent and nothing is decoded, so the bytes counted are those the
    // Content-Length announced, which Finish compares them with.
    curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, nullptr);
    if (!s.options.UserAgent.empty())
        curl_easy_setopt(c, CURLOPT_USERAGENT, s.options.UserAgent.c_str());
    if (headers)
        curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &s.t);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, Progress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &s.t);
    // Turns the progress callback on; without it, cancellation and the download deadline would
    // only act when a piece of body arrives.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
}

THttpTransfer::~THttpTransfer()
{
    if (curl_)
        curl_easy_cleanup(static_cast<CURL*>(curl_));
    // The header list is freed after the handle that refers to it.
    curl_slist_free_all(static_cast<curl_slist*>(headers_));
}

std::string THttpTransfer::TimeoutWords(void* handle) const
{
    // libcurl gives one code for its three time limits. Without a connection it was the connect
    // time-out; after it, the deadline when the transfer ran that long, else the speed floor. A
    // reused connection has no connect time of its own, but its request went out.
    CURL* c = static_cast<CURL*>(handle);
    const THttpTimeouts& limits = state_->options.Timeouts;
    curl_off_t connectUs = 0, totalUs = 0;
    long requestBytes = 0;
    curl_easy_getinfo(c, CURLINFO_CONNECT_TIME_T, &connectUs);
    curl_easy_getinfo(c, CURLINFO_TOTAL_TIME_T, &totalUs);
    curl_easy_getinfo(c, CURLINFO_REQUEST_SIZE, &requestBytes);
    // No connect time and no request sent: the connect time-out fired.
    if (connectUs <= 0 && requestBytes <= 0)
        return TransferErrorWords(CURLE_OPERATION_TIMEDOUT);
    // A total within 50 ms of the limit counts as the deadline: with 30000 ms, a transfer that
    // ended at 29960 ms gets the deadline words.
    if (state_->options.WholeAnswerDeadline && totalUs / 1000 >= limits.nTotalMs - 50)
        return DeadlineWords(limits.nTotalMs);
    return LowSpeedWords(limits.nLowSpeedBytes, limits.nLowSpeedSeconds);
}

std::string THttpTransfer::UnresolvedWords(void* handle) const
{
    // After a redirect the host that failed is another than the address the user reads beside it.
    CURL* c = static_cast<CURL*>(handle);
    long redirects = 0;
    char* effective = nullptr;
    curl_easy_getinfo(c, CURLINFO_REDIRECT_COUNT, &redirects);
    curl_easy_getinfo(c, CURLINFO_EFFECTIVE_URL, &effective);
    // Without a redirect, the failed host is the one the user typed, and the plain words suffice.
    if (redirects > 0 && effective)
        if (auto target = SplitRequestUrl(effective))
            return "无法解析转向后的服务器地址“" + target->Host + "”（域名不存在或网络未连接）";
    return TransferErrorWords(CURLE_COULDNT_RESOLVE_HOST);
}

THttpGetResult THttpTransfer::Finish(int curlCode)
{
    THttpGetResult result;
    Transfer& t = state_->t;
    std::string& body = *t.body;
    CURL* c = static_cast<CURL*>(curl_);
    if (!c) {
        result.Error = TransferErrorWords(CURLE_FAILED_INIT);
        return result;
    }
    const auto code = static_cast<CURLcode>(curlCode);
    // On other codes no headers are judged, so Status stays 0 when no response arrived.
    if (code == CURLE_OK)
        Begin(t); // an empty body calls no write callback
    result.Status = t.status;
    result.ContentLength = t.contentLength;
    result.ContentType = t.contentType;
    const std::uint64_t received = t.received;

    // The module's own refusals come first, since libcurl reports only the abort or write error
    // they caused; a cancel and a passed deadline both surface as an aborted transfer.
    if (t.refusedStatus)
        result.Error = HttpStatusWords(t.status);
    else if (t.refusedNoLength)
        result.Error = std::string(kNoLengthWords);
    else if (t.refusedTooLarge || code == CURLE_FILESIZE_EXCEEDED)
        result.Error = TooLargeWords(state_->options.MaxBodyBytes);
    else if (t.pastDeadline)
        result.Error = DownloadDeadlineWords(t.allowedMs, state_->options.Timeouts.nDownloadAverageBytes);
    else if (t.cancelled)
        result.Error = TransferErrorWords(CURLE_ABORTED_BY_CALLBACK);
    else if (t.sinkFailed)
        result.Error = TransferErrorWords(CURLE_WRITE_ERROR);
    else if (code == CURLE_OPERATION_TIMEDOUT)
        result.Error = TimeoutWords(c);
    else if (code == CURLE_COULDNT_RESOLVE_HOST)
        result.Error = UnresolvedWords(c);
    else if (code != CURLE_OK)
        result.Error = TransferErrorWords(code);
    else if (t.contentLength >= 0 && received != static_cast<std::uint64_t>(t.contentLength))
        result.Error = TransferErrorWords(CURLE_PARTIAL_FILE);
    else
        result.Ok = true;

    // Set only for a successful HTTPS request whose final URL is still HTTPS and whose certificate
    // check returned 0.
    if (result.Ok && state_->secure) {
        char* effective = nullptr;
        long verify = -1;
        curl_easy_getinfo(c, CURLINFO_EFFECTIVE_URL, &effective);
        curl_easy_getinfo(c, CURLINFO_SSL_VERIFYRESULT, &verify);
        result.VerifiedTls = effective && common::StartsWithNoCase(effective, "https://") && verify == 0;
    }
    // Only the caller's string is trimmed; bytes already handed to a sink stay where the sink put
    // them.
    if (!result.Ok && !state_->options.Sink)
        body.resize(t.startSize);
    return result;
}

// Blocks on the calling thread until libcurl has ended the transfer, then lets Finish judge it.
THttpGetResult HttpGet(const std::string& url, std::string& body, const THttpGetOptions& options)
{
    THttpTransfer transfer(url, body, options);
    if (!transfer.Handle())
        return transfer.Finish(CURLE_FAILED_INIT);
    return transfer.Finish(curl_easy_perform(static_cast<CURL*>(transfer.Handle())));
}

} // namespace launchsmith
