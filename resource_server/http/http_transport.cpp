#include "resource_server/http/http_transport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <pthread.h>
#include <sched.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>
#include <cerrno>
#include <cstring>
#include <charconv>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <optional>
#include <sys/resource.h>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <thread>
#include <unistd.h>
#include <unordered_map>

#include "common/ascii_case.h"
#include "common/processors.h"
#include "resource_server/http/bandwidth_limiter.h"
#include "resource_server/http/error_page.h"
#include "resource_server/http/peer_table.h"
#include "resource_server/http/read_epoch.h"

namespace microdepot {
namespace {

namespace beast = boost::beast;
namespace http = beast::http;

// Descriptors kept free beside the connections: log files, image libraries, the spare.
constexpr std::size_t kReservedDescriptors = 64;
// Bytes read from a socket at once.
constexpr std::size_t kReadChunk = 16 * 1024;
// A peer's request time is written to the peer table at most this often per connection.
constexpr std::int64_t kPeerRecordIntervalMs = 1'000;
// After a refusal, what the peer still sends is read and dropped for this long, up to this much.
constexpr std::chrono::milliseconds kDrainTime {1'000};
constexpr std::size_t kDrainMaxBytes = 256 * 1024;
// Large pieces that lie in a file go out with sendfile, so their bytes never pass through
// user space; smaller pieces are gathered with the others into one sendmsg. Below this size a
// sendfile of its own costs more than the copy it saves, and splits the answer into more packets
// (measured on answers of many images).
constexpr std::size_t kSendfileMinBytes = 64 * 1024;
constexpr std::size_t kMaxIov = 64;

std::int64_t SteadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::int64_t SteadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::string_view ReasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 413: return "Payload Too Large";
    case 414: return "URI Too Long";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Unknown";
    }
}

// True when the target's path lies under "/<root>" (letter case ignored, as URL prefixes are
// matched by the platform server).
bool UnderRoot(std::string_view target, std::string_view root)
{
    if (target.empty() || target[0] != '/')
        return false;
    const std::string_view path = target.substr(1);
    if (!common::StartsWithNoCase(path, root))
        return false;
    return path.size() == root.size() || path[root.size()] == '/' || path[root.size()] == '?';
}

// "Date" field value, rebuilt once per second per thread.
std::string_view HttpDate()
{
    thread_local std::time_t cachedSecond = -1;
    thread_local char text[64];
    thread_local std::size_t length = 0;
    const std::time_t now = std::time(nullptr);
    if (now != cachedSecond) {
        std::tm tm {};
        gmtime_r(&now, &tm);
        length = std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &tm);
        cachedSecond = now;
    }
    return {text, length};
}

// The connection caps, shared by the accepting thread and the request threads.
class ConnectionCount {
public:
    // Takes a place for a connection from `address`; nothing when a cap is reached.
    std::optional<TRefusal> TryAdd(const std::string& address, std::size_t maxTotal, std::size_t maxPerAddress)
    {
        std::lock_guard lock(lock_);
        if (total_ >= maxTotal)
            return TRefusal::TotalCap;
        auto& count = perAddress_[address];
        if (count >= maxPerAddress) {
            if (count == 0)
                perAddress_.erase(address);
            return TRefusal::AddressCap;
        }
        ++count;
        ++total_;
        return std::nullopt;
    }

    void Remove(const std::string& address)
    {
        std::lock_guard lock(lock_);
        const auto it = perAddress_.find(address);
        if (it == perAddress_.end())
            return;
        if (--it->second == 0)
            perAddress_.erase(it);
        --total_;
    }

    void Clear()
    {
        std::lock_guard lock(lock_);
        perAddress_.clear();
        total_ = 0;
    }

    std::size_t Total() const
    {
        std::lock_guard lock(lock_);
        return total_;
    }

private:
    mutable std::mutex lock_;
    std::unordered_map<std::string, std::size_t> perAddress_;
    std::size_t total_ = 0;
};

struct SharedState {
    THttpTransportOptions Options;
    THttpHandler Handler;
    TBandwidthLimiter* Limiter = nullptr;
    ConnectionCount Connections;
    std::size_t MaxConnections = 0; // the cap in force, below the descriptor limit
    std::array<std::atomic<std::uint64_t>, 4> Refused {};
};

// Something a request thread's event loop waits on.
class Pollable {
public:
    virtual ~Pollable() = default;
    // First pass over a round's events: take in what has arrived, act on nothing yet.
    virtual void Prefetch(std::uint32_t) {}
    virtual void OnEvents(std::uint32_t events) = 0;
};

class Session;
class Worker;

// A listening socket; its connections are taken on the first request thread.
struct Listener final : Pollable {
    int Fd = -1;
    std::function<void()> Ready;
    void OnEvents(std::uint32_t) override { Ready(); }
    ~Listener() override
    {
        if (Fd >= 0)
            ::close(Fd);
    }
};

// One request thread: an epoll loop over its connections. Readiness is edge-triggered and each
// connection remembers whether its socket may hold more bytes, so that a kept connection costs
// one read per request and no read that finds nothing. A coarse sweep closes the connections
// whose deadline has passed; bandwidth waits are timers of the loop.
class Worker final : public Pollable {
public:
    Worker(SharedState& shared, std::chrono::milliseconds sweepInterval)
        : Shared(shared), sweepMs_(sweepInterval.count())
    {
        epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
        wake_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        if (epoll_ < 0 || wake_ < 0)
            throw std::runtime_error(std::string("event loop: ") + std::strerror(errno));
        Watch(wake_, this, EPOLLIN);
    }
    ~Worker() override;
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    SharedState& Shared;

    bool Watch(int fd, Pollable* target, std::uint32_t events) { return Control(EPOLL_CTL_ADD, fd, target, events); }
    // Changes what an already watched descriptor is watched for.
    bool Rewatch(int fd, Pollable* target, std::uint32_t events) { return Control(EPOLL_CTL_MOD, fd, target, events); }
    void Unwatch(int fd) { ::epoll_ctl(epoll_, EPOLL_CTL_DEL, fd, nullptr); }

    // From any thread: a new connection for this loop.
    void Hand(int fd, std::string peer, std::string addressKey, bool blocked)
    {
        bool wasEmpty;
        {
            std::lock_guard lock(handLock_);
            wasEmpty = handed_.empty();
            handed_.push_back({fd, std::move(peer), std::move(addressKey), blocked});
        }
        if (wasEmpty)
            Wake();
    }

    void RequestStop()
    {
        stop_.store(true, std::memory_order_relaxed);
        Wake();
    }

    // This thread only.
    void Adopt(int fd, std::string peer, std::string addressKey, bool blocked);
    void Retire(Session* session) { retired_.push_back(session); }
    void Defer(Session* session) { deferred_.push_back(session); }
    void AddTimer(std::int64_t atNs, Session* session) { timers_.emplace(atNs, session); }
    void CancelTimers(Session* session)
    {
        for (auto it = timers_.begin(); it != timers_.end();)
            it = it->second == session ? timers_.erase(it) : std::next(it);
    }
    // Runs `job` once `atMs` has passed (steady milliseconds).
    void After(std::int64_t atMs, std::function<void()> job) { jobs_.emplace(atMs, std::move(job)); }

    void Run();

private:
    bool Control(int operation, int fd, Pollable* target, std::uint32_t events)
    {
        epoll_event ev {};
        ev.events = events;
        ev.data.ptr = target;
        return ::epoll_ctl(epoll_, operation, fd, &ev) == 0;
    }
    void OnEvents(std::uint32_t) override
    {
        std::uint64_t count;
        while (::read(wake_, &count, sizeof count) > 0) {}
    }
    void Wake()
    {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto n = ::write(wake_, &one, sizeof one);
    }
    void AdoptHanded();
    void RunTimers();
    void Sweep();
    void Reap();

    int epoll_ = -1;
    int wake_ = -1;
    std::atomic<bool> stop_ {false};
    struct Handed {
        int Fd;
        std::string Peer;
        std::string AddressKey;
        bool Blocked;
    };
    std::mutex handLock_;
    std::vector<Handed> handed_;
    std::vector<std::unique_ptr<Session>> sessions_;
    std::vector<Session*> retired_;
    std::vector<Session*> deferred_;
    std::multimap<std::int64_t, Session*> timers_; // steady nanoseconds
    std::multimap<std::int64_t, std::function<void()>> jobs_; // steady milliseconds
    std::int64_t sweepMs_;
    std::int64_t nextSweepMs_ = 0;
};

// What a connection's socket is watched for, besides room to write while an answer waits for it.
constexpr std::uint32_t kReadEvents = EPOLLIN | EPOLLRDHUP | EPOLLET;

class Session final : public Pollable {
public:
    Session(int fd, Worker& worker, std::string peer, std::string addressKey, bool blocked)
        : fd_(fd), worker_(worker), peer_(std::move(peer)), addressKey_(std::move(addressKey)), blocked_(blocked)
    {}

    ~Session() override
    {
        if (fd_ >= 0)
            ::close(fd_);
        worker_.Shared.Connections.Remove(addressKey_);
    }

    std::size_t Slot = 0; // place in the worker's list

    bool Start()
    {
        const int one = 1;
        ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        if (!worker_.Watch(fd_, this, kReadEvents))
            return false;
        StartRequest();
        // A client usually sends its request with the connection: look before waiting.
        ReadSome();
        return true;
    }

    void Prefetch(std::uint32_t events) override
    {
        if (closed_)
            return;
        NoteEvents(events);
        if (waiting_ == Waiting::Read && readReady_ && !prefetched_ && !ended_) {
            if (Receive() == Received::Bytes)
                prefetched_ = true;
        }
    }

    // The events were noted in the first pass, whose read may since have emptied the socket.
    void OnEvents(std::uint32_t) override
    {
        if (closed_)
            return;
        switch (waiting_) {
        case Waiting::Read:
            if (readReady_ || prefetched_ || ended_)
                ReadSome();
            break;
        case Waiting::Write:
            if (writeReady_)
                WriteSome();
            break;
        case Waiting::Drain:
            if (readReady_)
                DrainSome();
            break;
        case Waiting::None:
        case Waiting::Bandwidth: break;
        }
    }

    // The sweep.
    void Expire(std::int64_t nowMs)
    {
        if (!closed_ && deadlineMs_ != 0 && nowMs >= deadlineMs_)
            Close();
    }

    // A bandwidth wait has ended.
    void OnTimer()
    {
        if (closed_ || waiting_ != Waiting::Bandwidth)
            return;
        waiting_ = Waiting::None;
        WriteSome();
    }

    // A pipelined request waits in the buffer.
    void OnDeferred()
    {
        if (closed_)
            return;
        if (StartRequest())
            ReadSome();
    }

    bool Closed() const { return closed_; }

private:
    enum class Waiting { None, Read, Write, Bandwidth, Drain };

    const THttpLimits& Limits() const { return worker_.Shared.Options.Limits; }

    // Bytes of the current request's part under way (its header, or all that follows the
    // header), taken by the parser or waiting in the buffer, and the limit of that part.
    std::size_t PhaseBytes() const { return requestBytes_ - headerBytes_ + buffer_.size(); }
    std::size_t PhaseLimit() const
    {
        return parser_->is_header_done() ? Limits().MaxBodyBytes : Limits().MaxHeaderBytes;
    }

    void SetDeadline(std::chrono::milliseconds after) { deadlineMs_ = SteadyMs() + after.count(); }

    // ---- reading

    // Prepares for the next request and parses what the buffer holds of it. True when the
    // parser needs more bytes.
    bool StartRequest()
    {
        parser_.emplace();
        parser_->header_limit(static_cast<std::uint32_t>(Limits().MaxHeaderBytes));
        parser_->body_limit(Limits().MaxBodyBytes);
        // The header is parsed on its own, so that its size is known and what follows it is
        // counted apart.
        parser_->eager(false);
        requestBytes_ = 0;
        headerBytes_ = 0;
        continueSent_ = false;
        framingChecked_ = false;
        requestStarted_ = buffer_.size() != 0;
        // A new connection gets a short time for its first bytes; a request under way, or the
        // next one on a kept connection, the read timeout.
        SetDeadline(firstRequest_ && !requestStarted_ ? Limits().FirstRequestTimeout : Limits().ReadTimeout);
        return buffer_.size() == 0 || OnBytes();
    }

    void NoteEvents(std::uint32_t events)
    {
        if (events & (EPOLLIN | EPOLLRDHUP | EPOLLERR | EPOLLHUP))
            readReady_ = true;
        // The peer's close comes as one edge, often with its last bytes: remembered, so that a
        // short read does not pass for an empty socket and the end is read once they are answered.
        if (events & (EPOLLRDHUP | EPOLLERR | EPOLLHUP))
            hungUp_ = true;
        if (events & (EPOLLOUT | EPOLLERR | EPOLLHUP))
            writeReady_ = true;
    }

    enum class Received { Bytes, Nothing, Ended };

    // One read from the socket into the buffer. `Ended`: the peer is done or the connection
    // failed (remembered; acted on once the buffered bytes are parsed).
    Received Receive()
    {
        for (;;) {
            // Never more than the request may still bring: every byte kept counts against a limit.
            const std::size_t room = PhaseBytes() < PhaseLimit() ? PhaseLimit() - PhaseBytes() : 1;
            const auto space = buffer_.prepare(std::min(kReadChunk, room));
            const ssize_t n = ::recv(fd_, space.data(), space.size(), 0);
            if (n > 0) {
                buffer_.commit(static_cast<std::size_t>(n));
                // A short read emptied the socket; the next bytes bring a new edge. After the
                // peer's close no edge comes: the next read finds the end.
                if (static_cast<std::size_t>(n) < space.size() && !hungUp_)
                    readReady_ = false;
                if (!requestStarted_) {
                    requestStarted_ = true;
                    if (firstRequest_)
                        SetDeadline(Limits().ReadTimeout);
                }
                return Received::Bytes;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                readReady_ = false;
                return Received::Nothing;
            }
            ended_ = true;
            return Received::Ended;
        }
    }

    // Feeds the parser what the buffer holds and reads what the socket holds; waits when it
    // needs more.
    void ReadSome()
    {
        if (prefetched_) {
            prefetched_ = false;
            waiting_ = Waiting::None;
            if (!OnBytes())
                return; // answered, refused or closed: the next step was taken there
        }
        while (!closed_) {
            if (ended_)
                return Close(); // the peer is done; a request cut short is no request
            if (!readReady_) {
                waiting_ = Waiting::Read;
                return;
            }
            if (Receive() != Received::Bytes)
                continue;
            // Requests read now are answered after looks at files made from here on.
            TReadEpoch::Advance();
            waiting_ = Waiting::None;
            if (!OnBytes())
                return;
        }
    }

    // Parses the buffered bytes. True when the parser needs more bytes.
    bool OnBytes()
    {
        while (buffer_.size() != 0) {
            beast::error_code ec;
            const std::size_t used = parser_->put(buffer_.data(), ec);
            buffer_.consume(used);
            requestBytes_ += used;
            if (ec && ec != http::error::need_more) {
                OnParseError(ec);
                return false;
            }
            if (!framingChecked_ && parser_->is_header_done()) {
                framingChecked_ = true;
                headerBytes_ = requestBytes_;
                parser_->eager(true);
                // The parser lets the request line and the fields each reach the limit.
                if (headerBytes_ > Limits().MaxHeaderBytes) {
                    SendRefusal(431);
                    return false;
                }
                if (!FramedByTheStandard(parser_->get())) {
                    SendRefusal(400);
                    return false;
                }
            }
            if (ec == http::error::need_more)
                break;
            if (parser_->is_done()) {
                OnRequest();
                return false;
            }
            if (used == 0)
                break;
        }
        // The parser keeps an unfinished line (a chunk-size line and its extension, a trailer
        // field) in the buffer uncounted: the request as a whole stays within its limits.
        if (PhaseBytes() >= PhaseLimit()) {
            SendRefusal(parser_->is_header_done() ? 413 : 431);
            return false;
        }
        if (parser_->is_header_done() && !parser_->is_done() && !continueSent_) {
            continueSent_ = true;
            const auto& request = parser_->get();
            if (request.version() >= 11 && beast::iequals(request[http::field::expect], "100-continue")) {
                // The peer waits to hear this before it sends the body.
                static constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
                segments_.clear();
                segments_.push_back({kContinue.data(), kContinue.size(), -1, 0});
                BeginWrite(AfterWrite::ReadMore);
                return false;
            }
        }
        return true;
    }

    // A request with a transfer coding must end its codings with "chunked" (RFC 9112, 6.3): any
    // other body length is unknowable, and reading it by Content-Length would let a second
    // request hide in the body of the first.
    static bool FramedByTheStandard(const http::request<http::string_body>& request)
    {
        beast::string_view last;
        bool any = false;
        for (const auto& field : request.base()) {
            if (field.name() != http::field::transfer_encoding)
                continue;
            any = true;
            for (const auto& coding : http::token_list(field.value()))
                last = coding;
        }
        if (!any)
            return true;
        return beast::iequals(last, "chunked");
    }

    void OnParseError(beast::error_code ec)
    {
        if (ec == http::error::header_limit)
            return SendRefusal(431);
        if (ec == http::error::body_limit)
            return SendRefusal(413);
        return SendRefusal(400);
    }

    void OnRequest()
    {
        deadlineMs_ = 0;
        firstRequest_ = false;
        const auto& request = parser_->get();
        keepAlive_ = request.keep_alive();
        head_ = request.method() == http::verb::head;
        http10_ = request.version() < 11;
        const std::string_view target(request.target().data(), request.target().size());
        if (target.size() > Limits().MaxRequestTargetBytes)
            return SendRefusal(414);
        if (blocked_)
            return SendBlocked();
        RecordPeer();

        response_.Reset();
        // A target that is no path (absolute form, "*") goes to the handler, which refuses it as
        // a malformed request.
        if (!target.empty() && target[0] == '/' && !UnderRoot(target, worker_.Shared.Options.Root)) {
            response_.Status = 404;
            response_.ContentType = kContentTypeHtml;
            response_.Body.AppendCopy(BuildErrorPage("404 Not Found"));
        } else {
            const McRequest in {peer_, std::string_view(request.method_string().data(), request.method_string().size()),
                                target, request.body()};
            try {
                worker_.Shared.Handler(in, response_);
            } catch (...) {
                response_.Reset();
                response_.Status = 500;
            }
            if (response_.Status < 100 || response_.Status > 999)
                response_.Status = 500;
        }
        Send();
    }

    void RecordPeer()
    {
        TPeerTable* peers = worker_.Shared.Options.Peers;
        if (!peers)
            return;
        const std::int64_t now = SteadyMs();
        if (lastRecordedMs_ != 0 && now - lastRecordedMs_ < kPeerRecordIntervalMs)
            return;
        lastRecordedMs_ = now;
        const auto& clock = worker_.Shared.Options.PeerClockMs;
        peers->Seen(peer_, clock ? clock() : now);
    }

    // Answers a request the server will not read further, then closes the connection.
    void SendRefusal(int status)
    {
        deadlineMs_ = 0;
        keepAlive_ = false;
        head_ = false;
        http10_ = false;
        drainBeforeClose_ = true;
        response_.Reset();
        response_.Status = status;
        response_.ContentType = kContentTypeHtml;
        std::string text = std::to_string(status);
        text += ' ';
        text += ReasonPhrase(status);
        response_.Body.AppendCopy(BuildErrorPage(text));
        Send();
    }

    // A peer on a block list: its first request gets the fixed refusal, without the handler or
    // a log line, and the connection closes; nothing after that request is parsed.
    void SendBlocked()
    {
        keepAlive_ = false;
        head_ = false;
        drainBeforeClose_ = true;
        response_.Reset();
        response_.Status = 403;
        response_.Body.AppendView(worker_.Shared.Options.BlockedAnswer);
        Send();
    }

    // ---- writing

    enum class AfterWrite { Answered, ReadMore };

    struct Segment {
        const char* Data;
        std::size_t Length;
        int Fd; // -1: memory
        std::uint64_t Offset;
    };

    void Append(std::string_view text)
    {
        const std::size_t n = std::min(text.size(), header_.size() - headerLength_);
        std::memcpy(header_.data() + headerLength_, text.data(), n);
        headerLength_ += n;
    }

    void AppendNumber(std::uint64_t value)
    {
        const auto result = std::to_chars(header_.data() + headerLength_, header_.data() + header_.size(), value);
        headerLength_ = static_cast<std::size_t>(result.ptr - header_.data());
    }

    void Send()
    {
        headerLength_ = 0;
        Append(http10_ ? "HTTP/1.0 " : "HTTP/1.1 ");
        AppendNumber(static_cast<std::uint64_t>(response_.Status));
        Append(" ");
        Append(ReasonPhrase(response_.Status));
        Append("\r\nDate: ");
        Append(HttpDate());
        if (!response_.ContentType.empty()) {
            Append("\r\nContent-Type: ");
            Append(response_.ContentType);
        }
        Append("\r\nContent-Length: ");
        AppendNumber(response_.Body.Size());
        if (!keepAlive_)
            Append("\r\nConnection: close");
        else if (http10_)
            Append("\r\nConnection: keep-alive");
        Append("\r\n\r\n");

        segments_.clear();
        segments_.push_back({header_.data(), headerLength_, -1, 0});
        if (!head_) {
            const McBody& body = response_.Body;
            for (std::size_t i = 0; i < body.PieceCount(); ++i) {
                const auto piece = body.Piece(i);
                if (piece.empty())
                    continue;
                const bool fromFile = body.PieceFd(i) >= 0 && piece.size() >= kSendfileMinBytes;
                segments_.push_back(
                    {piece.data(), piece.size(), fromFile ? body.PieceFd(i) : -1, body.PieceFileOffset(i)});
            }
        }
        BeginWrite(AfterWrite::Answered);
    }

    void BeginWrite(AfterWrite after)
    {
        after_ = after;
        segment_ = 0;
        segmentDone_ = 0;
        sliceLeft_ = 0;
        WriteSome();
    }

    bool Limited() const
    {
        const TBandwidthLimiter* limiter = worker_.Shared.Limiter;
        return limiter && !limiter->Unlimited() && after_ == AfterWrite::Answered;
    }

    std::size_t BytesLeft() const
    {
        std::size_t left = 0;
        for (std::size_t i = segment_; i < segments_.size(); ++i)
            left += segments_[i].Length;
        return left - segmentDone_;
    }

    // Sends what the socket takes, header and body pieces gathered into one sendmsg, large file
    // pieces with sendfile; under a bandwidth limit in slices, each one paid for before it is sent.
    void WriteSome()
    {
        waiting_ = Waiting::None;
        while (!closed_ && segment_ < segments_.size()) {
            if (Limited() && sliceLeft_ == 0) {
                const std::size_t slice = std::min(BytesLeft(), Limits().WriteSliceBytes);
                const std::int64_t maxWait =
                    std::chrono::duration_cast<std::chrono::nanoseconds>(Limits().BandwidthWaitTimeout).count();
                const std::int64_t now = SteadyNs();
                const std::int64_t waitNs = worker_.Shared.Limiter->Reserve(slice, now, maxWait);
                if (waitNs == TBandwidthLimiter::kRefused)
                    return Close();
                sliceLeft_ = slice;
                if (waitNs > 0) {
                    // Waiting for the bucket is not the peer's delay: no deadline runs meanwhile
                    // (the wait itself is bounded by the bandwidth wait timeout).
                    deadlineMs_ = 0;
                    waiting_ = Waiting::Bandwidth;
                    worker_.AddTimer(now + waitNs, this);
                    return;
                }
            }
            if (!writeReady_) {
                SetDeadline(Limits().WriteTimeout);
                waiting_ = Waiting::Write;
                return;
            }
            const std::size_t budget = Limited() ? sliceLeft_ : SIZE_MAX;
            const Segment& first = segments_[segment_];
            ssize_t n;
            if (first.Fd < 0) {
                std::array<iovec, kMaxIov> iov;
                std::size_t count = 0;
                std::size_t total = 0;
                std::size_t j = segment_;
                for (; j < segments_.size() && count < iov.size() && segments_[j].Fd < 0 && total < budget; ++j) {
                    const std::size_t skip = j == segment_ ? segmentDone_ : 0;
                    const std::size_t length = std::min(segments_[j].Length - skip, budget - total);
                    iov[count++] = {const_cast<char*>(segments_[j].Data + skip), length};
                    total += length;
                }
                msghdr message {};
                message.msg_iov = iov.data();
                message.msg_iovlen = count;
                n = ::sendmsg(fd_, &message, MSG_NOSIGNAL | (j < segments_.size() ? MSG_MORE : 0));
            } else {
                off_t offset = static_cast<off_t>(first.Offset + segmentDone_);
                n = ::sendfile(fd_, first.Fd, &offset, std::min(first.Length - segmentDone_, budget));
                if (n == 0)
                    return Close(); // the file is shorter than when it was opened
            }
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                if (errno == EAGAIN || errno == EWOULDBLOCK) {
                    writeReady_ = false;
                    // Room in the socket is waited for only while an answer waits for it: most
                    // answers fit at once, and the peer's acknowledgements then wake no one.
                    if (!watchingWrite_ && !worker_.Rewatch(fd_, this, kReadEvents | EPOLLOUT))
                        return Close();
                    watchingWrite_ = true;
                    continue;
                }
                return Close();
            }
            auto left = static_cast<std::size_t>(n);
            if (Limited())
                sliceLeft_ -= std::min(sliceLeft_, left);
            while (left > 0) {
                const std::size_t take = std::min(left, segments_[segment_].Length - segmentDone_);
                segmentDone_ += take;
                left -= take;
                if (segmentDone_ == segments_[segment_].Length) {
                    ++segment_;
                    segmentDone_ = 0;
                }
            }
        }
        if (closed_)
            return;
        deadlineMs_ = 0;
        if (watchingWrite_) {
            if (!worker_.Rewatch(fd_, this, kReadEvents))
                return Close();
            watchingWrite_ = false;
        }
        OnWritten();
    }

    void OnWritten()
    {
        if (after_ == AfterWrite::ReadMore) {
            SetDeadline(Limits().ReadTimeout);
            return ReadSome();
        }
        response_.Reset();
        if (!keepAlive_) {
            if (drainBeforeClose_)
                return DrainAndClose();
            return Close();
        }
        if (buffer_.size() != 0) {
            // A pipelined request: parsed from the loop rather than deeper in this call.
            waiting_ = Waiting::None;
            worker_.Defer(this);
            return;
        }
        if (StartRequest())
            ReadSome();
    }

    // After refusing a request whose rest was never read, read and drop what the peer still
    // sends for a moment, so that closing does not reset the connection before the peer has
    // read the answer.
    void DrainAndClose()
    {
        ::shutdown(fd_, SHUT_WR);
        drained_ = 0;
        SetDeadline(kDrainTime);
        DrainSome();
    }

    void DrainSome()
    {
        while (!closed_) {
            if (!readReady_) {
                waiting_ = Waiting::Drain;
                return;
            }
            char scratch[4096];
            const ssize_t n = ::recv(fd_, scratch, sizeof scratch, 0);
            if (n > 0) {
                drained_ += static_cast<std::size_t>(n);
                if (drained_ > kDrainMaxBytes)
                    return Close();
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                readReady_ = false;
                continue;
            }
            return Close();
        }
    }

    void Close()
    {
        if (closed_)
            return;
        closed_ = true;
        deadlineMs_ = 0;
        waiting_ = Waiting::None;
        ::shutdown(fd_, SHUT_WR);
        ::close(fd_); // leaves the event loop's set with it
        fd_ = -1;
        worker_.Retire(this);
    }

    int fd_;
    Worker& worker_;
    std::string peer_;
    std::string addressKey_;
    bool blocked_ = false; // the peer is on a block list
    std::int64_t deadlineMs_ = 0; // steady milliseconds; 0: none
    std::int64_t lastRecordedMs_ = 0;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    std::size_t requestBytes_ = 0; // taken by the parser for the current request
    std::size_t headerBytes_ = 0; // of those, the header's (0 until it is done)
    McResponse response_;
    std::array<char, 512> header_ {};
    std::size_t headerLength_ = 0;
    std::vector<Segment> segments_;
    std::size_t segment_ = 0;
    std::size_t segmentDone_ = 0;
    std::size_t sliceLeft_ = 0;
    AfterWrite after_ = AfterWrite::Answered;
    Waiting waiting_ = Waiting::None;
    std::size_t drained_ = 0;
    bool readReady_ = true; // the socket may hold bytes
    bool watchingWrite_ = false; // the event loop reports room in the socket
    bool prefetched_ = false; // bytes read in a round's first pass, not parsed yet
    bool ended_ = false; // the peer is done or the connection failed
    bool writeReady_ = true; // the socket may take bytes
    bool closed_ = false;
    bool firstRequest_ = true;
    bool requestStarted_ = false;
    bool continueSent_ = false;
    bool framingChecked_ = false; // the request's transfer codings were looked at
    bool hungUp_ = false; // the peer has closed its side (or the connection failed)
    bool keepAlive_ = false;
    bool head_ = false;
    bool http10_ = false;
    bool drainBeforeClose_ = false;
};

Worker::~Worker()
{
    // Connections handed over but never taken: closed, their places given back.
    for (const auto& h : handed_) {
        ::close(h.Fd);
        Shared.Connections.Remove(h.AddressKey);
    }
    timers_.clear();
    deferred_.clear();
    retired_.clear();
    sessions_.clear(); // closes the connections; their places are given back
    if (wake_ >= 0)
        ::close(wake_);
    if (epoll_ >= 0)
        ::close(epoll_);
}

void Worker::Adopt(int fd, std::string peer, std::string addressKey, bool blocked)
{
    auto session = std::make_unique<Session>(fd, *this, std::move(peer), std::move(addressKey), blocked);
    session->Slot = sessions_.size();
    Session* raw = session.get();
    sessions_.push_back(std::move(session));
    if (!raw->Start() && !raw->Closed())
        Retire(raw);
}

void Worker::Run()
{
    std::array<epoll_event, 256> events;
    nextSweepMs_ = SteadyMs() + sweepMs_;
    while (!stop_.load(std::memory_order_relaxed)) {
        // Sleep until the next sweep, timer or job, unless work is waiting.
        std::int64_t untilMs = nextSweepMs_;
        if (!jobs_.empty())
            untilMs = std::min(untilMs, jobs_.begin()->first);
        if (!timers_.empty())
            untilMs = std::min(untilMs, timers_.begin()->first / 1'000'000 + 1);
        const std::int64_t now = SteadyMs();
        const int timeout = deferred_.empty() ? static_cast<int>(std::clamp<std::int64_t>(untilMs - now, 0, 1000)) : 0;
        const int n = ::epoll_wait(epoll_, events.data(), static_cast<int>(events.size()), timeout);
        // Every request of the round is read before any is answered, so that the answers' looks
        // at files on disk, made in the new read epoch, come after all of them arrived.
        for (int i = 0; i < n; ++i)
            static_cast<Pollable*>(events[i].data.ptr)->Prefetch(events[i].events);
        if (n > 0)
            TReadEpoch::Advance();
        for (int i = 0; i < n; ++i)
            static_cast<Pollable*>(events[i].data.ptr)->OnEvents(events[i].events);
        // Pipelined requests: each one waiting now, once per round.
        std::vector<Session*> deferred;
        deferred.swap(deferred_);
        for (Session* session : deferred)
            session->OnDeferred();
        AdoptHanded();
        RunTimers();
        Reap();
    }
}

void Worker::AdoptHanded()
{
    std::vector<Handed> handed;
    {
        std::lock_guard lock(handLock_);
        handed.swap(handed_);
    }
    for (auto& h : handed)
        Adopt(h.Fd, std::move(h.Peer), std::move(h.AddressKey), h.Blocked);
}

void Worker::RunTimers()
{
    const std::int64_t nowNs = SteadyNs();
    while (!timers_.empty() && timers_.begin()->first <= nowNs) {
        Session* session = timers_.begin()->second;
        timers_.erase(timers_.begin());
        session->OnTimer();
    }
    const std::int64_t nowMs = nowNs / 1'000'000;
    while (!jobs_.empty() && jobs_.begin()->first <= nowMs) {
        auto job = std::move(jobs_.begin()->second);
        jobs_.erase(jobs_.begin());
        job();
    }
    if (nowMs >= nextSweepMs_) {
        nextSweepMs_ = nowMs + sweepMs_;
        for (const auto& session : sessions_)
            session->Expire(nowMs);
    }
}

void Worker::Reap()
{
    if (retired_.empty())
        return;
    if (!deferred_.empty()) {
        std::erase_if(deferred_,
                      [this](Session* s) { return std::find(retired_.begin(), retired_.end(), s) != retired_.end(); });
    }
    for (Session* session : retired_) {
        if (!timers_.empty())
            CancelTimers(session);
        const std::size_t slot = session->Slot;
        if (slot != sessions_.size() - 1) {
            std::swap(sessions_[slot], sessions_.back());
            sessions_[slot]->Slot = slot;
        }
        sessions_.pop_back();
    }
    retired_.clear();
}

// The key a peer's connections are counted under: its address bytes (IPv4-mapped IPv6 as IPv4),
// and the peer text the handler gets.
bool PeerOf(const sockaddr_storage& address, std::string& key, std::string& text)
{
    char buffer[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        key.assign(reinterpret_cast<const char*>(&v4.sin_addr), 4);
        if (!::inet_ntop(AF_INET, &v4.sin_addr, buffer, sizeof buffer))
            return false;
    } else if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        if (IN6_IS_ADDR_V4MAPPED(&v6.sin6_addr)) {
            key.assign(reinterpret_cast<const char*>(&v6.sin6_addr) + 12, 4);
            if (!::inet_ntop(AF_INET, reinterpret_cast<const char*>(&v6.sin6_addr) + 12, buffer, sizeof buffer))
                return false;
        } else {
            key.assign(reinterpret_cast<const char*>(&v6.sin6_addr), 16);
            if (!::inet_ntop(AF_INET6, &v6.sin6_addr, buffer, sizeof buffer))
                return false;
        }
    } else {
        return false;
    }
    text = buffer;
    return true;
}

} // namespace

struct THttpTransport::Impl {
    SharedState Shared;
    std::mutex Lock; // Start and Stop
    bool Running = false;
    std::vector<std::unique_ptr<Worker>> Workers;
    std::vector<std::unique_ptr<Listener>> Listeners;
    std::vector<std::thread> Threads;
    std::size_t NextWorker = 0; // used on the accepting thread only
    int SpareFd = -1; // closed to take a connection when the descriptors have run out
    std::array<std::uint64_t, 4> Unreported {}; // accepting thread only
    std::array<std::int64_t, 4> LastReportMs {};

    void Refuse(TRefusal kind)
    {
        const auto index = static_cast<std::size_t>(kind);
        Shared.Refused[index].fetch_add(1, std::memory_order_relaxed);
        ++Unreported[index];
        const std::int64_t now = SteadyMs();
        if (Shared.Options.OnRefused &&
            (LastReportMs[index] == 0 || now - LastReportMs[index] >= Shared.Options.RefusalReportInterval.count())) {
            LastReportMs[index] = now;
            const std::uint64_t count = std::exchange(Unreported[index], 0);
            try {
                Shared.Options.OnRefused(kind, count);
            } catch (...) {}
        }
    }

    // On the first request thread: takes the waiting connections of a listener.
    void Accept(Listener& listener)
    {
        for (int i = 0; i < 64; ++i) {
            sockaddr_storage address {};
            socklen_t length = sizeof address;
            const int fd =
                ::accept4(listener.Fd, reinterpret_cast<sockaddr*>(&address), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd >= 0) {
                Admit(fd, address);
                continue;
            }
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                ShedWithSpare(listener);
                // Look again shortly rather than spin on a queue the system cannot hand over.
                Worker& first = *Workers.front();
                first.Unwatch(listener.Fd);
                first.After(SteadyMs() + 50, [&first, &listener] { first.Watch(listener.Fd, &listener, EPOLLIN); });
            }
            return; // EAGAIN: nothing more waits
        }
    }

    void Admit(int fd, const sockaddr_storage& address)
    {
        std::string key, peer;
        if (!PeerOf(address, key, peer)) {
            ::close(fd);
            return;
        }
        if (const auto refusal =
                Shared.Connections.TryAdd(key, Shared.MaxConnections, Shared.Options.Limits.MaxConnectionsPerAddress)) {
            Refuse(*refusal);
            ::close(fd);
            return;
        }
        // A blocked peer still holds a place, so that the caps bound it like any other, until its
        // first request has had its refusal (or the first-request deadline has passed).
        bool blocked = false;
        if (Shared.Options.IsBlocked) {
            try {
                blocked = Shared.Options.IsBlocked(peer);
            } catch (...) {}
            if (blocked)
                Refuse(TRefusal::Blocked);
        }
        Worker& target = *Workers[NextWorker++ % Workers.size()];
        if (&target == Workers.front().get()) {
            target.Adopt(fd, std::move(peer), std::move(key), blocked);
            return;
        }
        // The session is made on its own thread, which alone touches that thread's sessions.
        target.Hand(fd, std::move(peer), std::move(key), blocked);
    }

    // Out of descriptors: the spare one is given up to take the waiting connections off the
    // queue and close them, so that their peers hear at once instead of hanging.
    void ShedWithSpare(Listener& listener)
    {
        if (SpareFd >= 0) {
            ::close(SpareFd);
            SpareFd = -1;
        }
        for (int i = 0; i < 64; ++i) {
            const int fd = ::accept4(listener.Fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
                break;
            Refuse(TRefusal::NoDescriptors);
            ::close(fd);
        }
        SpareFd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    }

    void StopLocked()
    {
        if (!Running)
            return;
        for (auto& worker : Workers)
            worker->RequestStop();
        for (auto& thread : Threads)
            thread.join();
        Threads.clear();
        // Refusals since the last report (the accepting thread has ended): none goes untold.
        for (std::size_t index = 0; index < Unreported.size(); ++index) {
            const std::uint64_t count = std::exchange(Unreported[index], 0);
            if (count == 0 || !Shared.Options.OnRefused)
                continue;
            LastReportMs[index] = SteadyMs();
            try {
                Shared.Options.OnRefused(static_cast<TRefusal>(index), count);
            } catch (...) {}
        }
        Listeners.clear();
        Workers.clear();
        Shared.Connections.Clear();
        if (SpareFd >= 0) {
            ::close(SpareFd);
            SpareFd = -1;
        }
        Running = false;
    }
};

THttpTransport::THttpTransport(THttpTransportOptions options, THttpHandler handler, TBandwidthLimiter* limiter)
    : impl_(std::make_unique<Impl>())
{
    impl_->Shared.Options = std::move(options);
    impl_->Shared.Handler = std::move(handler);
    impl_->Shared.Limiter = limiter;
}

THttpTransport::~THttpTransport()
{
    Stop();
}

namespace {

// The processor of each request thread, or none. A process confined to some of the machine's
// processors (taskset, a cpuset) with one request thread for each keeps every thread on its own:
// a saturated thread that the scheduler moves meets another on its new processor, and both
// threads' connections wait a time slice. A process on all processors leaves them free, since
// other programs share those.
std::vector<int> ProcessorPerThread(std::vector<int> allowed, int threads)
{
    const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
    if (static_cast<int>(allowed.size()) != threads || online <= 0 || static_cast<long>(allowed.size()) >= online)
        allowed.clear();
    return allowed;
}

// A listening socket on address:port; the error text when there is none.
int OpenListener(const sockaddr_storage& address, socklen_t length, std::string& error)
{
    const int fd = ::socket(address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = std::strerror(errno);
        return -1;
    }
    const int one = 1;
    if (::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one) != 0 ||
        ::bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0 || ::listen(fd, SOMAXCONN) != 0) {
        error = std::strerror(errno);
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

std::vector<TPortBinding> THttpTransport::Start(const std::vector<std::uint16_t>& ports)
{
    std::lock_guard lock(impl_->Lock);
    impl_->StopLocked();
    auto& impl = *impl_;
    auto& shared = impl.Shared;
    // Every connection holds a descriptor: the service may use as many as the system allows the
    // process, not only the lower default share; the connection cap stays below that.
    rlimit files {};
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &files);
        ::getrlimit(RLIMIT_NOFILE, &files);
    }
    shared.MaxConnections = shared.Options.Limits.MaxConnections;
    if (files.rlim_cur != RLIM_INFINITY) {
        const std::size_t usable =
            files.rlim_cur > kReservedDescriptors ? static_cast<std::size_t>(files.rlim_cur) - kReservedDescriptors : 1;
        shared.MaxConnections = std::min(shared.MaxConnections, usable);
    }
    // From here on Stop cleans up whatever exists, so a failure half-way (a thread the system
    // would not create) stops the threads already running before the error goes on.
    impl.Running = true;
    try {
        impl.SpareFd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        const std::vector<int> allowed = common::AllowedProcessors();
        int threads = shared.Options.Threads;
        if (threads <= 0) {
            threads = !allowed.empty() ? static_cast<int>(allowed.size())
                                       : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
        }
        const auto& limits = shared.Options.Limits;
        const auto shortest =
            std::min({limits.FirstRequestTimeout, limits.ReadTimeout, limits.WriteTimeout, kDrainTime});
        const auto sweep = std::clamp(shortest / 8, std::chrono::milliseconds(10), std::chrono::milliseconds(250));
        for (int i = 0; i < threads; ++i)
            impl.Workers.push_back(std::make_unique<Worker>(shared, sweep));
        impl.NextWorker = 0;

        std::vector<TPortBinding> result;
        sockaddr_storage address {};
        socklen_t length = 0;
        bool addressOk = false;
        if (auto* v4 = reinterpret_cast<sockaddr_in*>(&address);
            ::inet_pton(AF_INET, shared.Options.BindAddress.c_str(), &v4->sin_addr) == 1) {
            v4->sin_family = AF_INET;
            length = sizeof(sockaddr_in);
            addressOk = true;
        } else if (auto* v6 = reinterpret_cast<sockaddr_in6*>(&address);
                   ::inet_pton(AF_INET6, shared.Options.BindAddress.c_str(), &v6->sin6_addr) == 1) {
            v6->sin6_family = AF_INET6;
            length = sizeof(sockaddr_in6);
            addressOk = true;
        }
        for (const std::uint16_t port : ports) {
            TPortBinding binding;
            binding.RequestedPort = port;
            if (!addressOk) {
                binding.Error = "invalid address: " + shared.Options.BindAddress;
                result.push_back(binding);
                continue;
            }
            if (address.ss_family == AF_INET)
                reinterpret_cast<sockaddr_in*>(&address)->sin_port = htons(port);
            else
                reinterpret_cast<sockaddr_in6*>(&address)->sin6_port = htons(port);
            const int fd = OpenListener(address, length, binding.Error);
            if (fd >= 0) {
                sockaddr_storage bound {};
                socklen_t boundLength = sizeof bound;
                ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &boundLength);
                binding.Bound = true;
                binding.BoundPort =
                    ntohs(bound.ss_family == AF_INET ? reinterpret_cast<sockaddr_in&>(bound).sin_port
                                                     : reinterpret_cast<sockaddr_in6&>(bound).sin6_port);
                auto listener = std::make_unique<Listener>();
                listener->Fd = fd;
                Listener* raw = listener.get();
                listener->Ready = [&impl, raw] { impl.Accept(*raw); };
                impl.Workers.front()->Watch(fd, raw, EPOLLIN);
                impl.Listeners.push_back(std::move(listener));
            }
            result.push_back(binding);
        }

        const std::vector<int> processors = ProcessorPerThread(allowed, threads);
        for (std::size_t i = 0; i < impl.Workers.size(); ++i) {
            const int cpu = i < processors.size() ? processors[i] : -1;
            impl.Threads.emplace_back([w = impl.Workers[i].get(), cpu] {
                if (cpu >= 0) {
                    cpu_set_t set;
                    CPU_ZERO(&set);
                    CPU_SET(cpu, &set);
                    ::pthread_setaffinity_np(::pthread_self(), sizeof set, &set);
                }
                // No exception leaves a request thread: a handler that throws past its guard is dropped
                // and the loop goes on.
                for (;;) {
                    try {
                        w->Run();
                        return;
                    } catch (...) {}
                }
            });
        }
        return result;
    } catch (...) {
        impl.StopLocked();
        throw;
    }
}

void THttpTransport::Stop()
{
    std::lock_guard lock(impl_->Lock);
    impl_->StopLocked();
}

bool THttpTransport::Started() const
{
    std::lock_guard lock(impl_->Lock);
    return impl_->Running;
}

std::size_t THttpTransport::OpenConnections() const
{
    return impl_->Shared.Connections.Total();
}

std::uint64_t THttpTransport::Refused(TRefusal kind) const
{
    return impl_->Shared.Refused[static_cast<std::size_t>(kind)].load(std::memory_order_relaxed);
}

} // namespace microdepot
