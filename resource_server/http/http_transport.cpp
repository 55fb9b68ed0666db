#include "resource_server/http/http_transport.h"

#include <utility> // before Asio: its coroutine header needs std::exchange
#include <array>
#include <atomic>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <cerrno>
#include <cstring>
#include <charconv>
#include <ctime>
#include <fcntl.h>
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
#include "resource_server/http/bandwidth_limiter.h"
#include "resource_server/http/error_page.h"
#include "resource_server/http/peer_table.h"

namespace microdepot {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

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
// user space; smaller pieces are gathered with the others into one sendmsg.
constexpr std::size_t kSendfileMinBytes = 16 * 1024;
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

class Session;

// One request thread: its event loop and the connections it serves. A coarse sweep closes the
// connections whose deadline has passed, so that no operation needs a timer of its own.
struct Worker {
    explicit Worker(SharedState& shared) : Shared(shared) {}

    SharedState& Shared;
    std::vector<Session*> Sessions; // before Context: sessions leave it when the loop dies
    asio::io_context Context {1};
    std::optional<asio::steady_timer> Sweep;
    std::chrono::milliseconds SweepInterval {250};

    void StartSweep();
};

class Session : public std::enable_shared_from_this<Session> {
public:
    Session(tcp::socket&& socket, Worker& worker, std::string peer, std::string addressKey)
        : socket_(std::move(socket)), worker_(worker), peer_(std::move(peer)), addressKey_(std::move(addressKey))
    {
        slot_ = worker_.Sessions.size();
        worker_.Sessions.push_back(this);
    }

    ~Session()
    {
        worker_.Sessions[slot_] = worker_.Sessions.back();
        worker_.Sessions[slot_]->slot_ = slot_;
        worker_.Sessions.pop_back();
        worker_.Shared.Connections.Remove(addressKey_);
    }

    void Run()
    {
        beast::error_code ec;
        socket_.set_option(tcp::no_delay(true), ec);
        socket_.native_non_blocking(true, ec);
        firstRequest_ = true;
        if (StartRequest())
            Read();
    }

    // Called by the sweep.
    void Expire(std::int64_t nowMs)
    {
        if (deadlineMs_ != 0 && nowMs >= deadlineMs_)
            Close();
    }

private:
    const THttpLimits& Limits() const { return worker_.Shared.Options.Limits; }

    void SetDeadline(std::chrono::milliseconds after) { deadlineMs_ = SteadyMs() + after.count(); }

    // ---- reading

    // Prepares for the next request and parses what the buffer holds of it. True when the
    // parser needs more bytes.
    bool StartRequest()
    {
        parser_.emplace();
        parser_->header_limit(static_cast<std::uint32_t>(Limits().MaxHeaderBytes));
        parser_->body_limit(Limits().MaxBodyBytes);
        parser_->eager(true);
        continueSent_ = false;
        requestStarted_ = false;
        // A new connection gets a short time for its first bytes; a request under way, or the
        // next one on a kept connection, the read timeout.
        SetDeadline(firstRequest_ && buffer_.size() == 0 ? Limits().FirstRequestTimeout : Limits().ReadTimeout);
        return buffer_.size() == 0 || OnBytes();
    }

    // Reads into the buffer. Asio reads at once while the socket last had more than one read's
    // worth, and otherwise waits for the socket first, so a kept connection costs no empty read.
    void Read()
    {
        socket_.async_receive(buffer_.prepare(kReadChunk),
                              [self = shared_from_this()](beast::error_code ec, std::size_t n) {
                                  if (ec)
                                      return self->Close(); // end of stream, reset, closed by the sweep
                                  self->buffer_.commit(n);
                                  if (!self->requestStarted_) {
                                      self->requestStarted_ = true;
                                      if (self->firstRequest_)
                                          self->SetDeadline(self->Limits().ReadTimeout);
                                  }
                                  if (self->OnBytes())
                                      self->Read();
                              });
    }

    // Parses the buffered bytes. True when the parser needs more bytes.
    bool OnBytes()
    {
        while (buffer_.size() != 0) {
            beast::error_code ec;
            const std::size_t used = parser_->put(buffer_.data(), ec);
            buffer_.consume(used);
            if (ec == http::error::need_more)
                break;
            if (ec) {
                OnParseError(ec);
                return false;
            }
            if (parser_->is_done()) {
                OnRequest();
                return false;
            }
            if (used == 0)
                break;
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

    // Sends what the socket takes; under a bandwidth limit in slices, each one paid for before
    // it is sent.
    void WriteSome()
    {
        const int sock = socket_.native_handle();
        while (segment_ < segments_.size()) {
            if (Limited() && sliceLeft_ == 0) {
                const std::size_t slice = std::min(BytesLeft(), Limits().WriteSliceBytes);
                const std::int64_t maxWait =
                    std::chrono::duration_cast<std::chrono::nanoseconds>(Limits().BandwidthWaitTimeout).count();
                const std::int64_t waitNs = worker_.Shared.Limiter->Reserve(slice, SteadyNs(), maxWait);
                if (waitNs == TBandwidthLimiter::kRefused)
                    return Close();
                sliceLeft_ = slice;
                if (waitNs > 0)
                    return WaitForBandwidth(waitNs);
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
                n = ::sendmsg(sock, &message, MSG_NOSIGNAL | (j < segments_.size() ? MSG_MORE : 0));
            } else {
                off_t offset = static_cast<off_t>(first.Offset + segmentDone_);
                n = ::sendfile(sock, first.Fd, &offset, std::min(first.Length - segmentDone_, budget));
                if (n == 0)
                    return Close(); // the file is shorter than when it was opened
            }
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                if (errno == EAGAIN || errno == EWOULDBLOCK)
                    return WaitWritable();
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
        deadlineMs_ = 0;
        OnWritten();
    }

    void WaitWritable()
    {
        SetDeadline(Limits().WriteTimeout);
        socket_.async_wait(tcp::socket::wait_write, [self = shared_from_this()](beast::error_code ec) {
            if (ec)
                return self->Close();
            self->WriteSome();
        });
    }

    // Waiting for the bucket is not the peer's delay: no deadline runs meanwhile (the wait itself
    // is bounded by the bandwidth wait timeout).
    void WaitForBandwidth(std::int64_t waitNs)
    {
        deadlineMs_ = 0;
        if (!timer_)
            timer_.emplace(worker_.Context);
        timer_->expires_after(std::chrono::nanoseconds(waitNs));
        timer_->async_wait([self = shared_from_this()](beast::error_code ec) {
            if (ec || !self->socket_.is_open())
                return self->Close();
            self->WriteSome();
        });
    }

    void OnWritten()
    {
        if (after_ == AfterWrite::ReadMore) {
            SetDeadline(Limits().ReadTimeout);
            return Read();
        }
        response_.Reset();
        if (!keepAlive_) {
            if (drainBeforeClose_)
                return DrainAndClose();
            return Close();
        }
        if (buffer_.size() != 0) {
            // A pipelined request: parse it from a fresh handler rather than deeper in this one.
            asio::post(socket_.get_executor(), [self = shared_from_this()] {
                if (self->StartRequest())
                    self->Read();
            });
            return;
        }
        if (StartRequest())
            Read();
    }

    // After refusing a request whose rest was never read, read and drop what the peer still
    // sends for a moment, so that closing does not reset the connection before the peer has
    // read the answer.
    void DrainAndClose()
    {
        beast::error_code ec;
        socket_.shutdown(tcp::socket::shutdown_send, ec);
        drained_ = 0;
        SetDeadline(kDrainTime);
        DrainSome();
    }

    void DrainSome()
    {
        for (;;) {
            char scratch[4096];
            const ssize_t n = ::recv(socket_.native_handle(), scratch, sizeof scratch, 0);
            if (n > 0) {
                drained_ += static_cast<std::size_t>(n);
                if (drained_ > kDrainMaxBytes)
                    return Close();
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                break;
            return Close();
        }
        socket_.async_wait(tcp::socket::wait_read, [self = shared_from_this()](beast::error_code ec) {
            if (ec)
                return self->Close();
            self->DrainSome();
        });
    }

    void Close()
    {
        deadlineMs_ = 0;
        if (timer_)
            timer_->cancel();
        if (!socket_.is_open())
            return;
        beast::error_code ec;
        socket_.shutdown(tcp::socket::shutdown_send, ec);
        socket_.close(ec);
    }

    tcp::socket socket_;
    Worker& worker_;
    std::size_t slot_ = 0; // place in worker_.Sessions
    std::string peer_;
    std::string addressKey_;
    std::int64_t deadlineMs_ = 0; // steady milliseconds; 0: none
    std::int64_t lastRecordedMs_ = 0;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    McResponse response_;
    std::array<char, 512> header_ {};
    std::size_t headerLength_ = 0;
    std::vector<Segment> segments_;
    std::size_t segment_ = 0;
    std::size_t segmentDone_ = 0;
    std::size_t sliceLeft_ = 0;
    AfterWrite after_ = AfterWrite::Answered;
    std::optional<asio::steady_timer> timer_; // only for a connection under a bandwidth limit
    std::size_t drained_ = 0;
    bool firstRequest_ = true;
    bool requestStarted_ = false;
    bool continueSent_ = false;
    bool keepAlive_ = false;
    bool head_ = false;
    bool http10_ = false;
    bool drainBeforeClose_ = false;
};

void Worker::StartSweep()
{
    Sweep->expires_after(SweepInterval);
    Sweep->async_wait([this](beast::error_code ec) {
        if (ec)
            return;
        const std::int64_t now = SteadyMs();
        // Expire only closes sockets; the sessions leave the list later, from their handlers.
        for (std::size_t i = 0; i < Sessions.size(); ++i)
            Sessions[i]->Expire(now);
        StartSweep();
    });
}

// Runs one request loop until it is stopped. When nothing is ready the thread yields a few times
// and looks again before it sleeps in the kernel: under load the next request usually arrives
// within that time, and a sleep and wake-up per request costs more than the look.
void RunLoop(asio::io_context& ctx, int spins)
{
    while (!ctx.stopped()) {
        if (ctx.poll() > 0)
            continue;
        bool ready = false;
        for (int i = 0; i < spins && !ready; ++i) {
            std::this_thread::yield();
            ready = ctx.poll() > 0;
        }
        if (!ready)
            ctx.run_one();
    }
}

// The key a peer's connections are counted under: its address bytes (IPv4-mapped IPv6 as IPv4).
std::string AddressKey(const asio::ip::address& address)
{
    if (address.is_v4()) {
        const auto bytes = address.to_v4().to_bytes();
        return std::string(bytes.begin(), bytes.end());
    }
    const auto bytes = address.to_v6().to_bytes();
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

struct THttpTransport::Impl {
    SharedState Shared;
    std::mutex Lock; // Start and Stop
    bool Running = false;
    std::vector<std::unique_ptr<Worker>> Workers;
    std::vector<asio::executor_work_guard<asio::io_context::executor_type>> Guards;
    struct Listener {
        std::unique_ptr<tcp::acceptor> Acceptor;
        tcp::endpoint Peer; // of the connection being accepted
    };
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

    // Acceptors live on the first loop; each accepted connection goes to the next loop in turn.
    void Accept(Listener& listener)
    {
        Worker& target = *Workers[NextWorker++ % Workers.size()];
        listener.Acceptor->async_accept(target.Context, listener.Peer,
                                        [this, &listener, &target](beast::error_code ec, tcp::socket socket) {
                                            if (ec == asio::error::operation_aborted || !listener.Acceptor->is_open())
                                                return;
                                            if (!ec) {
                                                Admit(std::move(socket), listener.Peer, target);
                                                Accept(listener);
                                                return;
                                            }
                                            if (ec == asio::error::no_descriptors || ec.value() == ENFILE ||
                                                ec.value() == ENOBUFS || ec.value() == ENOMEM) {
                                                ShedWithSpare(listener);
                                            }
                                            // Try again shortly rather than spin on a queue the system cannot hand over.
                                            auto timer = std::make_shared<asio::steady_timer>(
                                                listener.Acceptor->get_executor(), std::chrono::milliseconds(50));
                                            timer->async_wait([this, &listener, timer](beast::error_code waitEc) {
                                                if (!waitEc && listener.Acceptor->is_open())
                                                    Accept(listener);
                                            });
                                        });
    }

    void Admit(tcp::socket socket, const tcp::endpoint& peerEndpoint, Worker& target)
    {
        auto address = peerEndpoint.address();
        if (address.is_v6() && address.to_v6().is_v4_mapped())
            address = asio::ip::make_address_v4(asio::ip::v4_mapped, address.to_v6());
        beast::error_code ec;
        std::string peer = address.to_string(ec);
        if (ec)
            return;
        if (Shared.Options.IsBlocked) {
            bool blocked = false;
            try {
                blocked = Shared.Options.IsBlocked(peer);
            } catch (...) {}
            if (blocked) {
                Refuse(TRefusal::Blocked);
                socket.close(ec);
                return;
            }
        }
        std::string key = AddressKey(address);
        if (const auto refusal =
                Shared.Connections.TryAdd(key, Shared.MaxConnections, Shared.Options.Limits.MaxConnectionsPerAddress)) {
            Refuse(*refusal);
            socket.close(ec);
            return;
        }
        // The session is made on its own thread, which alone touches that thread's session list.
        asio::post(target.Context,
                   [socket = std::move(socket), &target, peer = std::move(peer), key = std::move(key)]() mutable {
                       std::make_shared<Session>(std::move(socket), target, std::move(peer), std::move(key))->Run();
                   });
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
            const int fd = ::accept4(listener.Acceptor->native_handle(), nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
                break;
            ::close(fd);
            Refuse(TRefusal::NoDescriptors);
        }
        SpareFd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    }

    void StopLocked()
    {
        if (!Running)
            return;
        for (auto& worker : Workers)
            worker->Context.stop();
        for (auto& thread : Threads)
            thread.join();
        Threads.clear();
        Guards.clear();
        for (auto& listener : Listeners) {
            beast::error_code ec;
            listener->Acceptor->close(ec);
        }
        Listeners.clear();
        // Destroying a loop destroys its pending operations and with them every connection.
        // The accepting loop goes first, as its pending accepts hold sockets of the other loops.
        for (auto& worker : Workers) {
            worker->Sweep.reset();
            worker.reset();
        }
        Workers.clear();
        // Connections handed to a loop that never ran them were counted but never closed.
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
        int threads = shared.Options.Threads;
        if (threads <= 0)
            threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
        const auto& limits = shared.Options.Limits;
        const auto shortest =
            std::min({limits.FirstRequestTimeout, limits.ReadTimeout, limits.WriteTimeout, kDrainTime});
        const auto sweep = std::clamp(shortest / 8, std::chrono::milliseconds(10), std::chrono::milliseconds(250));
        for (int i = 0; i < threads; ++i) {
            auto worker = std::make_unique<Worker>(shared);
            worker->SweepInterval = sweep;
            worker->Sweep.emplace(worker->Context);
            worker->StartSweep();
            impl.Guards.push_back(asio::make_work_guard(worker->Context));
            impl.Workers.push_back(std::move(worker));
        }
        impl.NextWorker = 0;

        std::vector<TPortBinding> result;
        beast::error_code ec;
        const auto address = asio::ip::make_address(shared.Options.BindAddress, ec);
        for (const std::uint16_t port : ports) {
            TPortBinding binding;
            binding.RequestedPort = port;
            if (ec) {
                binding.Error = ec.message();
                result.push_back(binding);
                continue;
            }
            auto listener = std::make_unique<Impl::Listener>();
            listener->Acceptor = std::make_unique<tcp::acceptor>(impl.Workers.front()->Context);
            auto& acceptor = *listener->Acceptor;
            const tcp::endpoint endpoint(address, port);
            beast::error_code bindEc;
            acceptor.open(endpoint.protocol(), bindEc);
            if (!bindEc)
                acceptor.set_option(asio::socket_base::reuse_address(true), bindEc);
            if (!bindEc)
                acceptor.bind(endpoint, bindEc);
            if (!bindEc)
                acceptor.listen(asio::socket_base::max_listen_connections, bindEc);
            if (bindEc) {
                binding.Error = bindEc.message();
            } else {
                binding.Bound = true;
                binding.BoundPort = acceptor.local_endpoint(bindEc).port();
                impl.Listeners.push_back(std::move(listener));
            }
            result.push_back(binding);
        }
        for (auto& listener : impl.Listeners)
            impl.Accept(*listener);

        for (auto& worker : impl.Workers) {
            impl.Threads.emplace_back([ctx = &worker->Context, spins = shared.Options.IdleSpins] {
                // No exception leaves a request thread: a handler that throws past its guard is dropped
                // and the loop goes on.
                for (;;) {
                    try {
                        RunLoop(*ctx, spins);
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
