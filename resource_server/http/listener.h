#pragma once
#include <sys/socket.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "resource_server/http/transport_shared.h"

namespace microdepot::transport {

class Worker;

// The listening sockets and what happens to a new connection: the caps, the spare descriptor
// when the process has run out, and the hand-off to a request thread. The listeners are watched
// by one request thread's loop, which accepts.
class Listener {
public:
    Listener(SharedState& shared, const std::vector<std::unique_ptr<Worker>>& workers);
    ~Listener();
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    // Listens on address:port; the port really bound, or 0 with the reason in `error`.
    std::uint16_t Listen(const sockaddr_storage& address, socklen_t length, std::string& error);
    // On the failed worker's thread once its loop has been given up: another takes the listeners,
    // or, with none left, they are closed so that peers are refused rather than left waiting.
    void OnWorkerGivenUp(const Worker& worker);
    // After the request threads have ended: tells the refusals not reported yet, closes all.
    void Close();

private:
    struct Socket;
    void Accept(Socket& socket);
    void Admit(int fd, const sockaddr_storage& address);
    void ShedWithSpare(Socket& socket);
    void Refuse(TRefusal kind);
    void Tell(TRefusal kind, std::uint64_t count);
    Worker* NextWorker();

    SharedState& shared_;
    const std::vector<std::unique_ptr<Worker>>& workers_;
    std::vector<std::unique_ptr<Socket>> sockets_;
    // Held while accepting and while the accepting worker changes; the fields below belong to
    // the accepting thread.
    std::mutex lock_;
    Worker* acceptor_ = nullptr;
    std::size_t next_ = 0;
    int spareFd_ = -1; // closed to take a connection when the descriptors have run out
    std::array<std::uint64_t, kRefusalKinds> unreported_ {};
    std::array<std::int64_t, kRefusalKinds> lastReportMs_ {};
};

} // namespace microdepot::transport
