#include "resource_server/http/http_transport.h"

#include <utility> // before Asio: its coroutine header needs std::exchange
#include <atomic>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <cerrno>
#include <ctime>
#include <sys/sendfile.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <mutex>
#include <optional>
#include <thread>

#include "common/ascii_case.h"
#include "resource_server/http/bandwidth_limiter.h"
#include "resource_server/http/error_page.h"

namespace microdepot {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

struct SharedState {
    THttpTransportOptions Options;
    THttpHandler Handler;
    TBandwidthLimiter* Limiter = nullptr;
};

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

std::int64_t MonotonicNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

class Session : public std::enable_shared_from_this<Session> {
public:
    Session(tcp::socket&& socket, const SharedState& shared)
        : FStream(std::move(socket)), FTimer(FStream.get_executor()), FShared(shared)
    {}

    void Run()
    {
        beast::error_code ec;
        const auto peer = FStream.socket().remote_endpoint(ec);
        if (ec)
            return;
        auto address = peer.address();
        if (address.is_v6() && address.to_v6().is_v4_mapped()) {
            address = asio::ip::make_address_v4(asio::ip::v4_mapped, address.to_v6());
        }
        FRemoteIP = address.to_string(ec);
        FStream.socket().set_option(tcp::no_delay(true), ec);
        FStream.socket().native_non_blocking(true, ec);
        DoRead();
    }

private:
    const THttpLimits& Limits() const { return FShared.Options.Limits; }

    void DoRead()
    {
        FParser.emplace();
        FParser->header_limit(static_cast<std::uint32_t>(Limits().MaxHeaderBytes));
        FParser->body_limit(Limits().MaxBodyBytes);
        FStream.expires_after(Limits().ReadTimeout);
        http::async_read_header(FStream, FBuffer, *FParser,
                                beast::bind_front_handler(&Session::OnHeader, shared_from_this()));
    }

    // A client that asks to hear "100 Continue" before it sends the body hears it; the rest of the
    // request is read within the same deadline.
    void OnHeader(beast::error_code ec, std::size_t)
    {
        if (ec || FParser->is_done())
            return OnRead(ec, 0);
        const auto& request = FParser->get();
        if (request.version() >= 11 && beast::iequals(request[http::field::expect], "100-continue")) {
            static constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
            asio::async_write(FStream, asio::buffer(kContinue.data(), kContinue.size()),
                              [self = shared_from_this()](beast::error_code writeEc, std::size_t) {
                                  if (writeEc)
                                      return self->Close();
                                  self->ReadBody();
                              });
            return;
        }
        ReadBody();
    }

    void ReadBody()
    {
        http::async_read(FStream, FBuffer, *FParser, beast::bind_front_handler(&Session::OnRead, shared_from_this()));
    }

    void OnRead(beast::error_code ec, std::size_t)
    {
        if (ec) {
            if (ec == http::error::header_limit)
                return SendRefusal(431);
            if (ec == http::error::body_limit)
                return SendRefusal(413);
            if (ec.category() == beast::http::make_error_code(http::error::bad_target).category() &&
                ec != http::error::end_of_stream && ec != http::error::partial_message) {
                return SendRefusal(400);
            }
            return Close(); // end of stream, timeout, reset, cancelled
        }
        const auto& request = FParser->get();
        FKeepAlive = request.keep_alive();
        FHead = request.method() == http::verb::head;
        FHttp10 = request.version() < 11;
        const std::string_view target(request.target().data(), request.target().size());
        if (target.size() > Limits().MaxRequestTargetBytes)
            return SendRefusal(414);

        FResponse.Reset();
        if (!UnderRoot(target, FShared.Options.Root)) {
            FResponse.Status = 404;
            FResponse.ContentType = kContentTypeHtml;
            FResponse.Body.AppendCopy(BuildErrorPage("404 Not Found"));
        } else {
            const McRequest in {FRemoteIP,
                                std::string_view(request.method_string().data(), request.method_string().size()),
                                target, request.body()};
            try {
                FShared.Handler(in, FResponse);
            } catch (...) {
                FResponse.Reset();
                FResponse.Status = 500;
            }
            if (FResponse.Status < 100 || FResponse.Status > 999)
                FResponse.Status = 500;
        }
        Send();
    }

    // Answers a request the server will not read further, then closes the connection.
    void SendRefusal(int status)
    {
        FKeepAlive = false;
        FHead = false;
        FHttp10 = false;
        FDrainBeforeClose = true;
        FResponse.Reset();
        FResponse.Status = status;
        FResponse.ContentType = kContentTypeHtml;
        std::string text = std::to_string(status);
        text += ' ';
        text += ReasonPhrase(status);
        FResponse.Body.AppendCopy(BuildErrorPage(text));
        Send();
    }

    void Send()
    {
        FHeader.clear();
        FHeader += FHttp10 ? "HTTP/1.0 " : "HTTP/1.1 ";
        FHeader += std::to_string(FResponse.Status);
        FHeader += ' ';
        FHeader += ReasonPhrase(FResponse.Status);
        FHeader += "\r\nDate: ";
        FHeader += HttpDate();
        if (!FResponse.ContentType.empty()) {
            FHeader += "\r\nContent-Type: ";
            FHeader += FResponse.ContentType;
        }
        FHeader += "\r\nContent-Length: ";
        FHeader += std::to_string(FResponse.Body.Size());
        if (!FKeepAlive) {
            FHeader += "\r\nConnection: close";
        } else if (FHttp10) {
            FHeader += "\r\nConnection: keep-alive";
        }
        FHeader += "\r\n\r\n";

        FOut.clear();
        FOut.emplace_back(FHeader.data(), FHeader.size());
        if (!FHead) {
            for (std::size_t i = 0; i < FResponse.Body.PieceCount(); ++i) {
                const auto piece = FResponse.Body.Piece(i);
                FOut.emplace_back(piece.data(), piece.size());
            }
        }
        if (FShared.Limiter && !FShared.Limiter->Unlimited()) {
            FSuffix.emplace(FOut);
            WriteNextSlice();
            return;
        }
        if (!FHead && HasLargeFilePiece()) {
            FStream.expires_never(); // this path keeps its own write timeout
            BuildSegments();
            WriteSegments();
            return;
        }
        FStream.expires_after(Limits().WriteTimeout);
        asio::async_write(FStream, FOut, beast::bind_front_handler(&Session::OnWritten, shared_from_this()));
    }

    // Under a bandwidth limit an answer goes out in slices, each one paid for before it is sent.
    void WriteNextSlice()
    {
        const std::size_t remaining = beast::buffer_bytes(*FSuffix);
        if (remaining == 0)
            return OnWritten({}, 0);
        FSlice = std::min(remaining, Limits().WriteSliceBytes);
        const std::int64_t waitNs = FShared.Limiter->Reserve(FSlice, MonotonicNs());
        if (waitNs <= 0)
            return WriteSlice();
        FStream.expires_never(); // waiting for the bucket is not the peer's delay
        FTimer.expires_after(std::chrono::nanoseconds(waitNs));
        FTimer.async_wait([self = shared_from_this()](beast::error_code ec) {
            if (ec)
                return self->Close();
            self->WriteSlice();
        });
    }

    void WriteSlice()
    {
        FStream.expires_after(Limits().WriteTimeout);
        asio::async_write(FStream, beast::buffers_prefix(FSlice, *FSuffix),
                          [self = shared_from_this()](beast::error_code ec, std::size_t n) {
                              if (ec)
                                  return self->Close();
                              self->FSuffix->consume(n);
                              self->WriteNextSlice();
                          });
    }

    // Large pieces that lie in a file go out with sendfile, so their bytes never pass through
    // user space; the small pieces between them are gathered into one sendmsg each.
    static constexpr std::size_t kSendfileMinBytes = 16 * 1024;

    struct Segment {
        const char* Data;
        std::size_t Length;
        int Fd; // -1: memory
        std::uint64_t Offset;
    };

    bool HasLargeFilePiece() const
    {
        const McBody& body = FResponse.Body;
        for (std::size_t i = 0; i < body.PieceCount(); ++i) {
            if (body.PieceFd(i) >= 0 && body.Piece(i).size() >= kSendfileMinBytes)
                return true;
        }
        return false;
    }

    void BuildSegments()
    {
        const McBody& body = FResponse.Body;
        FSegments.clear();
        FSegments.push_back({FHeader.data(), FHeader.size(), -1, 0});
        for (std::size_t i = 0; i < body.PieceCount(); ++i) {
            const auto piece = body.Piece(i);
            const bool fromFile = body.PieceFd(i) >= 0 && piece.size() >= kSendfileMinBytes;
            FSegments.push_back({piece.data(), piece.size(), fromFile ? body.PieceFd(i) : -1, body.PieceFileOffset(i)});
        }
        FSegment = 0;
        FSegmentDone = 0;
    }

    void WriteSegments()
    {
        const int sock = FStream.socket().native_handle();
        while (FSegment < FSegments.size()) {
            const Segment& first = FSegments[FSegment];
            ssize_t n;
            if (first.Fd < 0) {
                std::array<iovec, 64> iov;
                std::size_t count = 0;
                std::size_t j = FSegment;
                for (; j < FSegments.size() && count < iov.size() && FSegments[j].Fd < 0; ++j) {
                    const std::size_t skip = j == FSegment ? FSegmentDone : 0;
                    iov[count++] = {const_cast<char*>(FSegments[j].Data + skip), FSegments[j].Length - skip};
                }
                msghdr message {};
                message.msg_iov = iov.data();
                message.msg_iovlen = count;
                n = ::sendmsg(sock, &message, MSG_NOSIGNAL | (j < FSegments.size() ? MSG_MORE : 0));
            } else {
                off_t offset = static_cast<off_t>(first.Offset + FSegmentDone);
                n = ::sendfile(sock, first.Fd, &offset, first.Length - FSegmentDone);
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
            while (left > 0) {
                const std::size_t take = std::min(left, FSegments[FSegment].Length - FSegmentDone);
                FSegmentDone += take;
                left -= take;
                if (FSegmentDone == FSegments[FSegment].Length) {
                    ++FSegment;
                    FSegmentDone = 0;
                }
            }
        }
        OnWritten({}, 0);
    }

    void WaitWritable()
    {
        FTimer.expires_after(Limits().WriteTimeout);
        FTimer.async_wait([self = shared_from_this()](beast::error_code ec) {
            if (!ec)
                self->Close();
        });
        FStream.socket().async_wait(tcp::socket::wait_write, [self = shared_from_this()](beast::error_code ec) {
            self->FTimer.cancel();
            if (ec)
                return self->Close();
            self->WriteSegments();
        });
    }

    void OnWritten(beast::error_code ec, std::size_t)
    {
        FSuffix.reset();
        FResponse.Reset();
        if (ec)
            return Close();
        if (!FKeepAlive) {
            if (FDrainBeforeClose)
                return DrainAndClose();
            return Close();
        }
        DoRead();
    }

    // After refusing a request whose rest was never read, read and drop what the peer still
    // sends for a moment, so that closing does not reset the connection before the peer has
    // read the answer.
    void DrainAndClose()
    {
        beast::error_code ec;
        FStream.socket().shutdown(tcp::socket::shutdown_send, ec);
        FDrained = 0;
        FStream.expires_after(std::chrono::seconds(1));
        DrainSome();
    }

    void DrainSome()
    {
        if (!FDrainBuffer)
            FDrainBuffer = std::make_unique<std::array<char, 4096>>();
        FStream.async_read_some(asio::buffer(*FDrainBuffer),
                                [self = shared_from_this()](beast::error_code ec, std::size_t n) {
                                    self->FDrained += n;
                                    if (ec || self->FDrained > 256 * 1024)
                                        return self->Close();
                                    self->DrainSome();
                                });
    }

    void Close()
    {
        beast::error_code ec;
        FTimer.cancel();
        FStream.socket().shutdown(tcp::socket::shutdown_send, ec);
        FStream.socket().close(ec);
    }

    beast::tcp_stream FStream;
    asio::steady_timer FTimer;
    const SharedState& FShared;
    beast::flat_buffer FBuffer;
    std::optional<http::request_parser<http::string_body>> FParser;
    McResponse FResponse;
    std::string FHeader;
    std::vector<asio::const_buffer> FOut;
    std::optional<beast::buffers_suffix<std::vector<asio::const_buffer>>> FSuffix;
    std::size_t FSlice = 0;
    std::vector<Segment> FSegments;
    std::size_t FSegment = 0;
    std::size_t FSegmentDone = 0;
    std::string FRemoteIP;
    bool FKeepAlive = false;
    bool FHead = false;
    bool FHttp10 = false;
    bool FDrainBeforeClose = false;
    std::size_t FDrained = 0;
    std::unique_ptr<std::array<char, 4096>> FDrainBuffer; // only for a connection being refused
};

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

} // namespace

struct THttpTransport::Impl {
    SharedState Shared;
    std::mutex Lock; // Start and Stop
    bool Running = false;
    std::vector<std::unique_ptr<asio::io_context>> Contexts;
    std::vector<asio::executor_work_guard<asio::io_context::executor_type>> Guards;
    std::vector<std::unique_ptr<tcp::acceptor>> Acceptors;
    std::vector<std::thread> Threads;
    std::size_t NextContext = 0; // used on the accepting thread only

    // Acceptors live on the first loop; each accepted connection goes to the next loop in turn.
    void Accept(tcp::acceptor& acceptor)
    {
        auto& target = *Contexts[NextContext++ % Contexts.size()];
        acceptor.async_accept(target, [this, &acceptor](beast::error_code ec, tcp::socket socket) {
            if (ec == asio::error::operation_aborted || !acceptor.is_open())
                return;
            if (!ec) {
                auto executor = socket.get_executor();
                asio::post(executor,
                           [session = std::make_shared<Session>(std::move(socket), Shared)] { session->Run(); });
                Accept(acceptor);
                return;
            }
            // Out of descriptors or similar: try again shortly rather than spin.
            auto timer = std::make_shared<asio::steady_timer>(acceptor.get_executor(), std::chrono::milliseconds(50));
            timer->async_wait([this, &acceptor, timer](beast::error_code waitEc) {
                if (!waitEc && acceptor.is_open())
                    Accept(acceptor);
            });
        });
    }

    void StopLocked()
    {
        if (!Running)
            return;
        for (auto& context : Contexts)
            context->stop();
        for (auto& thread : Threads)
            thread.join();
        Threads.clear();
        Guards.clear();
        for (auto& acceptor : Acceptors) {
            beast::error_code ec;
            acceptor->close(ec);
        }
        Acceptors.clear();
        // Destroying a loop destroys its pending operations and with them every connection.
        // The accepting loop goes first, as its pending accepts refer to the other loops.
        for (auto& context : Contexts)
            context.reset();
        Contexts.clear();
        Running = false;
    }
};

THttpTransport::THttpTransport(THttpTransportOptions options, THttpHandler handler, TBandwidthLimiter* limiter)
    : FImpl(std::make_unique<Impl>())
{
    FImpl->Shared.Options = std::move(options);
    FImpl->Shared.Handler = std::move(handler);
    FImpl->Shared.Limiter = limiter;
}

THttpTransport::~THttpTransport()
{
    Stop();
}

std::vector<TPortBinding> THttpTransport::Start(const std::vector<std::uint16_t>& ports)
{
    std::lock_guard lock(FImpl->Lock);
    FImpl->StopLocked();
    auto& impl = *FImpl;
    // Every connection holds a descriptor: the service may use as many as the system allows the
    // process, not only the lower default share.
    if (rlimit files {}; ::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &files);
    }
    // From here on Stop cleans up whatever exists, so a failure half-way (a thread the system
    // would not create) stops the threads already running before the error goes on.
    impl.Running = true;
    try {
        const int threads = std::max(1, impl.Shared.Options.Threads);
        for (int i = 0; i < threads; ++i) {
            impl.Contexts.push_back(std::make_unique<asio::io_context>(1));
            impl.Guards.push_back(asio::make_work_guard(*impl.Contexts.back()));
        }
        impl.NextContext = 0;

        std::vector<TPortBinding> result;
        beast::error_code ec;
        const auto address = asio::ip::make_address(impl.Shared.Options.BindAddress, ec);
        for (const std::uint16_t port : ports) {
            TPortBinding binding;
            binding.RequestedPort = port;
            if (ec) {
                binding.Error = ec.message();
                result.push_back(binding);
                continue;
            }
            auto acceptor = std::make_unique<tcp::acceptor>(*impl.Contexts.front());
            const tcp::endpoint endpoint(address, port);
            beast::error_code bindEc;
            acceptor->open(endpoint.protocol(), bindEc);
            if (!bindEc)
                acceptor->set_option(asio::socket_base::reuse_address(true), bindEc);
            if (!bindEc)
                acceptor->bind(endpoint, bindEc);
            if (!bindEc)
                acceptor->listen(asio::socket_base::max_listen_connections, bindEc);
            if (bindEc) {
                binding.Error = bindEc.message();
            } else {
                binding.Bound = true;
                binding.BoundPort = acceptor->local_endpoint(bindEc).port();
                impl.Acceptors.push_back(std::move(acceptor));
            }
            result.push_back(binding);
        }
        for (auto& acceptor : impl.Acceptors)
            impl.Accept(*acceptor);

        for (auto& context : impl.Contexts) {
            impl.Threads.emplace_back([ctx = context.get(), spins = impl.Shared.Options.IdleSpins] {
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
    std::lock_guard lock(FImpl->Lock);
    FImpl->StopLocked();
}

bool THttpTransport::Started() const
{
    std::lock_guard lock(FImpl->Lock);
    return FImpl->Running;
}

} // namespace microdepot
