#include "resource_server/http/connection.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <string_view>

#include "resource_server/http/error_page.h"
#include "resource_server/http/peer_table.h"
#include "resource_server/http/read_epoch.h"
#include "resource_server/http/worker.h"
#include "resource_server/window_texts.h"

namespace microdepot::transport {
namespace {

namespace http = boost::beast::http;

// What a connection's socket is watched for, besides room to write while an answer waits for it.
constexpr std::uint32_t kReadEvents = EPOLLIN | EPOLLRDHUP | EPOLLET;
// A peer's request time is written to the peer table at most this often per connection.
constexpr std::int64_t kPeerRecordIntervalMs = 1'000;
constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";

} // namespace

Connection::Connection(int fd, Worker& worker, std::string peer, std::string addressKey)
    : fd_(fd),
      worker_(worker),
      peer_(std::move(peer)),
      addressKey_(std::move(addressKey)),
      reader_(worker.Shared.Options.Limits),
      writer_(worker.Shared.Options.Limits, worker.Shared.Limiter)
{}

Connection::~Connection()
{
    if (fd_ >= 0)
        ::close(fd_);
    worker_.Shared.Connections.Remove(addressKey_);
}

const THttpLimits& Connection::Limits() const
{
    return worker_.Shared.Options.Limits;
}

void Connection::SetDeadline(std::chrono::milliseconds after)
{
    deadlineMs_ = SteadyMs() + after.count();
}

bool Connection::Start()
{
    const int one = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    if (!worker_.Watch(fd_, this, kReadEvents))
        return false;
    StartRequest();
    // A client usually sends its request with the connection: look before waiting.
    ReadRequest();
    return true;
}

void Connection::Prefetch(std::uint32_t events)
{
    if (phase_ == Phase::Closed)
        return;
    socket_.Note(events);
    const bool reading = phase_ == Phase::Idle || phase_ == Phase::Reading;
    if (reading && socket_.Readable && !reader_.HasUnparsed() && !socket_.Ended)
        Receive();
}

// The events were noted in the first pass, whose read may since have emptied the socket.
void Connection::OnEvents(std::uint32_t)
{
    switch (phase_) {
    case Phase::Idle:
    case Phase::Reading:
        if (socket_.Readable || reader_.HasUnparsed() || socket_.Ended)
            ReadRequest();
        break;
    case Phase::SendingContinue:
    case Phase::SendingAnswer:
        if (socket_.Writable)
            Send();
        break;
    case Phase::Draining:
        if (socket_.Readable)
            Drain();
        break;
    case Phase::Throttled:
    case Phase::Pipelined:
    case Phase::Closed: break;
    }
}

void Connection::Expire(std::int64_t nowMs)
{
    if (phase_ != Phase::Closed && deadlineMs_ != 0 && nowMs >= deadlineMs_)
        Close();
}

void Connection::OnTimer()
{
    if (phase_ != Phase::Throttled)
        return;
    phase_ = Phase::SendingAnswer;
    Send();
}

void Connection::OnDeferred()
{
    if (phase_ != Phase::Pipelined)
        return;
    StartRequest();
    ReadRequest();
}

// ---- reading

void Connection::StartRequest()
{
    reader_.Start();
    phase_ = reader_.Buffered() ? Phase::Reading : Phase::Idle;
    // A new connection gets a short time for its first bytes; a request under way, or the next
    // one on a kept connection, the read timeout.
    SetDeadline(requests_ == 0 && phase_ == Phase::Idle ? Limits().FirstRequestTimeout : Limits().ReadTimeout);
}

RequestReader::Received Connection::Receive()
{
    const auto received = reader_.Receive(fd_, socket_);
    if (received == RequestReader::Received::Bytes && phase_ == Phase::Idle) {
        phase_ = Phase::Reading;
        if (requests_ == 0)
            SetDeadline(Limits().ReadTimeout);
    }
    return received;
}

// Parses what has arrived and reads what the socket holds until the request is whole; waits
// when the socket is empty.
void Connection::ReadRequest()
{
    for (;;) {
        if (reader_.HasUnparsed()) {
            switch (reader_.Parse()) {
            case RequestReader::Parsed::NeedMore: break;
            case RequestReader::Parsed::Complete: return OnRequest();
            case RequestReader::Parsed::WantsContinue: return SendContinue();
            case RequestReader::Parsed::Refused: return Refuse(reader_.RefusalStatus());
            }
        }
        if (socket_.Ended)
            return Close(); // the peer is done; a request cut short is no request
        if (!socket_.Readable)
            return; // the next edge brings more
        // Requests read now are answered after looks at files made from here on.
        if (Receive() == RequestReader::Received::Bytes)
            TReadEpoch::Advance();
    }
}

// ---- the request

void Connection::OnRequest()
{
    deadlineMs_ = 0;
    ++requests_;
    const auto& request = reader_.Get();
    const AnswerForm form {request.version() < 11, request.method() == http::verb::head, request.keep_alive()};
    const std::string_view target(request.target().data(), request.target().size());
    if (target.size() > Limits().MaxRequestTargetBytes)
        return Refuse(414);
    if (PeerBlocked())
        return RefuseBlocked(form.Http10);
    RecordPeer();
    response_.Reset();
    const McRequest in {peer_, std::string_view(request.method_string().data(), request.method_string().size()), target,
                        request.body()};
    CallHandler(in);
    Answer(form, form.KeepAlive ? AfterAnswer::ReadNext : AfterAnswer::Close);
}

// The handler answers its own failures; one that throws past that breaks the transport's
// contract, and ending here is better than guessing an answer.
void Connection::CallHandler(const McRequest& request) noexcept
{
    worker_.Shared.Handler(request, response_);
}

// Asked for every request rather than once at accept: a peer put on a block list while its
// connection is open is refused at its next request. A check that fails refuses.
bool Connection::PeerBlocked()
{
    const auto& isBlocked = worker_.Shared.Options.IsBlocked;
    if (!isBlocked)
        return false;
    try {
        return isBlocked(peer_);
    } catch (const std::exception& e) {
        worker_.Shared.Report(texts::Fill(texts::Fill(texts::kLogBlockCheckFailed, "%s", peer_), "%s", e.what()));
    } catch (...) {
        worker_.Shared.Report(texts::Fill(texts::Fill(texts::kLogBlockCheckFailed, "%s", peer_), "%s", "?"));
    }
    return true;
}

void Connection::RecordPeer()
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
void Connection::Refuse(int status)
{
    deadlineMs_ = 0;
    response_.Reset();
    response_.Status = status;
    response_.ContentType = kContentTypeHtml;
    std::string text = std::to_string(status);
    text += ' ';
    text += ReasonPhrase(status);
    response_.Body.AppendCopy(BuildErrorPage(text));
    Answer({}, AfterAnswer::DrainThenClose);
}

// A peer on a block list gets the fixed refusal, without the handler or a log line, and the
// connection closes; nothing after that request is parsed.
void Connection::RefuseBlocked(bool http10)
{
    worker_.Shared.Refused[static_cast<std::size_t>(TRefusal::Blocked)].fetch_add(1, std::memory_order_relaxed);
    response_.Reset();
    response_.Status = 403;
    response_.Body.AppendView(worker_.Shared.Options.BlockedAnswer);
    Answer({http10, false, false}, AfterAnswer::DrainThenClose);
}

// ---- writing

void Connection::SendContinue()
{
    // The peer waits to hear this before it sends the body.
    writer_.BeginInterim(kContinue);
    phase_ = Phase::SendingContinue;
    Send();
}

void Connection::Answer(AnswerForm form, AfterAnswer after)
{
    after_ = after;
    writer_.BeginAnswer(response_, form);
    phase_ = Phase::SendingAnswer;
    Send();
}

void Connection::Send()
{
    switch (writer_.Write(fd_, socket_)) {
    case ResponseWriter::Progress::Done:
        deadlineMs_ = 0;
        if (socket_.WatchingWrite) {
            if (!worker_.Rewatch(fd_, this, kReadEvents))
                return Close();
            socket_.WatchingWrite = false;
        }
        return OnSent();
    case ResponseWriter::Progress::WaitRoom:
        // Room in the socket is waited for only while an answer waits for it: most answers fit
        // at once, and the peer's acknowledgements then wake no one.
        if (!socket_.WatchingWrite) {
            if (!worker_.Rewatch(fd_, this, kReadEvents | EPOLLOUT))
                return Close();
            socket_.WatchingWrite = true;
        }
        SetDeadline(Limits().WriteTimeout);
        return;
    case ResponseWriter::Progress::Throttled:
        // Waiting for the bucket is not the peer's delay: no deadline runs meanwhile (the wait
        // itself is bounded by the bandwidth wait timeout).
        deadlineMs_ = 0;
        phase_ = Phase::Throttled;
        worker_.AddTimer(writer_.ResumeAtNs(), this);
        return;
    case ResponseWriter::Progress::Failed: return Close();
    }
}

void Connection::OnSent()
{
    if (phase_ == Phase::SendingContinue) {
        phase_ = Phase::Reading;
        SetDeadline(Limits().ReadTimeout);
        return ReadRequest();
    }
    response_.Reset();
    switch (after_) {
    case AfterAnswer::Close: return Close();
    case AfterAnswer::DrainThenClose:
        // The rest of the request was never read: reading and dropping what the peer still
        // sends for a moment keeps the close from resetting the connection before the peer has
        // read the answer.
        ::shutdown(fd_, SHUT_WR);
        drained_ = 0;
        phase_ = Phase::Draining;
        SetDeadline(kDrainTime);
        return Drain();
    case AfterAnswer::ReadNext: break;
    }
    if (reader_.Buffered()) {
        // A pipelined request: parsed from the loop rather than deeper in this call.
        phase_ = Phase::Pipelined;
        worker_.Defer(this);
        return;
    }
    StartRequest();
    ReadRequest();
}

void Connection::Drain()
{
    while (phase_ == Phase::Draining) {
        if (!socket_.Readable)
            return;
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
            socket_.Readable = false;
            continue;
        }
        return Close();
    }
}

void Connection::Close()
{
    if (phase_ == Phase::Closed)
        return;
    phase_ = Phase::Closed;
    deadlineMs_ = 0;
    ::shutdown(fd_, SHUT_WR);
    ::close(fd_); // leaves the event loop's set with it
    fd_ = -1;
    worker_.Retire(this);
}

} // namespace microdepot::transport
