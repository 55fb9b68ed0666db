/*
 * Accepts connections for the transport. Every listening socket is watched by one accepting
 * worker, which takes waiting connections in batches, counts each against the total and
 * per-address caps, and hands the admitted ones round-robin to live workers. Refusals are counted
 * in the shared state and reported through OnRefused at most once per kind per interval; Close
 * reports whatever is left. When descriptors run out, a spare descriptor is given up so that
 * queued connections can be accepted and closed at once. Accept, OnWorkerGivenUp and Close are
 * serialized by lock_, so a change of accepting worker never races an accept.
 */
#include "resource_server/http/listener.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <utility>

#include "resource_server/http/worker.h"
#include "resource_server/window_texts.h"

namespace microdepot::transport {
namespace {

// Connections taken off a listener's queue in one go.
constexpr int kAcceptBatch = 64;
// Out of descriptors, the listener is looked at again after this long rather than spun on.
constexpr std::int64_t kAcceptRetryMs = 50;

// The key a peer's connections are counted under: its address bytes (IPv4-mapped IPv6 as IPv4),
// and the peer text the handler gets.
bool PeerOf(const sockaddr_storage& address, std::string& key, std::string& text)
{
    // Sized for IPv6 text, which also fits any IPv4 text.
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
        // Any other family gets no key, and Admit closes the connection.
        return false;
    }
    text = buffer;
    return true;
}

} // namespace

struct Listener::Socket final : Pollable {
    Socket(Listener& owner, int fd) : Owner(owner), Fd(fd) {}
    ~Socket() override
    {
        if (Fd >= 0)
            ::close(Fd);
    }
    void OnEvents(std::uint32_t) override { Owner.Accept(*this); }

    Listener& Owner;
    int Fd;
};

Listener::Listener(SharedState& shared, const std::vector<std::unique_ptr<Worker>>& workers)
    : shared_(shared), workers_(workers), acceptor_(workers.front().get())
{
    // Held in reserve for ShedWithSpare. If the open fails, the descriptor stays -1 and shedding
    // still tries to accept.
    spareFd_ = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
}

Listener::~Listener()
{
    if (spareFd_ >= 0)
        ::close(spareFd_);
}

std::uint16_t Listener::Listen(const sockaddr_storage& address, socklen_t length, std::string& error)
{
    // Non-blocking, so that Accept's loop ends on EAGAIN instead of stalling the event loop.
    const int fd = ::socket(address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = std::strerror(errno);
        return 0;
    }
    const int one = 1;
    // SO_REUSEADDR lets a restarted server bind a port whose old connections still linger.
    if (::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one) != 0 ||
        ::bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0 || ::listen(fd, SOMAXCONN) != 0) {
        error = std::strerror(errno);
        ::close(fd);
        return 0;
    }
    sockaddr_storage bound {};
    socklen_t boundLength = sizeof bound;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &boundLength);
    auto socket = std::make_unique<Socket>(*this, fd);
    acceptor_->Watch(fd, socket.get(), EPOLLIN);
    sockets_.push_back(std::move(socket));
    // 0 means failure. When port 0 was asked, the kernel picks a nonzero port, and getsockname
    // reports it here.
    return ntohs(bound.ss_family == AF_INET ? reinterpret_cast<sockaddr_in&>(bound).sin_port
                                            : reinterpret_cast<sockaddr_in6&>(bound).sin6_port);
}

// On the accepting thread: takes the waiting connections of a listener.
void Listener::Accept(Socket& socket)
{
    std::lock_guard lock(lock_);
    // The cap keeps one busy listener from holding its thread away from its other events.
    for (int i = 0; i < kAcceptBatch; ++i) {
        sockaddr_storage address {};
        socklen_t length = sizeof address;
        const int fd =
            ::accept4(socket.Fd, reinterpret_cast<sockaddr*>(&address), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd >= 0) {
            Admit(fd, address);
            continue;
        }
        // ECONNABORTED means the peer left before the accept; that attempt is skipped and the loop
        // goes on.
        if (errno == EINTR || errno == ECONNABORTED)
            continue;
        if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
            ShedWithSpare(socket);
            Worker* acceptor = acceptor_;
            // Left watched, the still-full queue would wake the thread at once and spin. It is
            // watched again after kAcceptRetryMs.
            acceptor->Unwatch(socket.Fd);
            acceptor->After(SteadyMs() + kAcceptRetryMs,
                            [acceptor, &socket] { acceptor->Watch(socket.Fd, &socket, EPOLLIN); });
        }
        // EAGAIN and any other error end this call.
        return; // EAGAIN: nothing more waits
    }
}

void Listener::Admit(int fd, const sockaddr_storage& address)
{
    std::string key, peer;
    if (!PeerOf(address, key, peer)) {
        ::close(fd);
        return;
    }
    // TryAdd returns a refusal kind when a cap is reached; otherwise the connection is already
    // counted.
    if (const auto refusal =
            shared_.Connections.TryAdd(key, shared_.MaxConnections, shared_.Options.Limits.MaxConnectionsPerAddress)) {
        Refuse(*refusal);
        ::close(fd);
        return;
    }
    Worker* target = NextWorker();
    if (target == acceptor_) {
        // Accept runs on the acceptor's thread, so the connection can be set up directly.
        target->Adopt(fd, std::move(peer), std::move(key));
        return;
    }
    // The connection is made on its own thread, which alone touches that thread's connections.
    target->Hand(fd, std::move(peer), std::move(key));
}

Worker* Listener::NextWorker()
{
    for (std::size_t tried = 0; tried < workers_.size(); ++tried) {
        // Each worker is tried at most once per call; next_ keeps rotating across calls.
        Worker* worker = workers_[next_++ % workers_.size()].get();
        if (worker->Alive())
            return worker;
    }
    return acceptor_; // the accepting worker runs, so it is alive
}

// Out of descriptors: the spare one is given up to take the waiting connections off the queue
// and close them, so that their peers hear at once instead of hanging.
void Listener::ShedWithSpare(Socket& socket)
{
    if (spareFd_ >= 0) {
        ::close(spareFd_);
        spareFd_ = -1;
    }
    for (int i = 0; i < kAcceptBatch; ++i) {
        // The peer address is not needed, because these connections are only closed.
        const int fd = ::accept4(socket.Fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            break;
        Refuse(TRefusal::NoDescriptors);
        ::close(fd);
    }
    spareFd_ = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
}

void Listener::Refuse(TRefusal kind)
{
    const auto index = static_cast<std::size_t>(kind);
    shared_.Refused[index].fetch_add(1, std::memory_order_relaxed);
    ++unreported_[index];
    const std::int64_t now = SteadyMs();
    if (shared_.Options.OnRefused &&
        (lastReportMs_[index] == 0 || now - lastReportMs_[index] >= shared_.Options.RefusalReportInterval.count())) {
        lastReportMs_[index] = now;
        Tell(kind, std::exchange(unreported_[index], 0));
    }
}

void Listener::Tell(TRefusal kind, std::uint64_t count)
{
    try {
        // Runs on the accepting thread; an exception is caught so the accept loop never unwinds.
        shared_.Options.OnRefused(kind, count);
    } catch (const std::exception& e) {
        shared_.Report(texts::Fill(texts::kLogRefusalReportFailed, "%s", e.what()));
    } catch (...) {
        shared_.Report(texts::Fill(texts::kLogRefusalReportFailed, "%s", "?"));
    }
}

void Listener::OnWorkerGivenUp(const Worker& worker)
{
    std::lock_guard lock(lock_);
    // Other workers need nothing here: NextWorker already skips those that are not alive.
    if (&worker != acceptor_)
        return;
    for (const auto& candidate : workers_) {
        if (!candidate->Alive())
            continue;
        acceptor_ = candidate.get();
        // The listening sockets stay open; only the thread that watches them changes.
        for (const auto& socket : sockets_)
            acceptor_->Watch(socket->Fd, socket.get(), EPOLLIN);
        return;
    }
    // With no live worker left, destroying the sockets closes the listening descriptors.
    sockets_.clear();
    shared_.Report(texts::kLogNoRequestThreads);
}

void Listener::Close()
{
    std::lock_guard lock(lock_);
    // Refusals since the last report (the accepting thread has ended): none goes untold.
    for (std::size_t index = 0; index < unreported_.size(); ++index) {
        const std::uint64_t count = std::exchange(unreported_[index], 0);
        if (count == 0 || !shared_.Options.OnRefused)
            continue;
        lastReportMs_[index] = SteadyMs();
        Tell(static_cast<TRefusal>(index), count);
    }
    // Destroying the sockets closes the listening descriptors.
    sockets_.clear();
}

} // namespace microdepot::transport
