// The HTTP transport's request reading and connection state machine, over a real loopback
// connection: the input is sent as one client's bytes (first byte: the size of the pieces it is
// written in, 0 for all at once), then the client closes its side and reads until the server
// closes. Every answer must be HTTP/1.x, and the server must close once the peer has closed and
// nothing is left to answer: a connection still open after 5 s is a finding. Size cap: the
// transport's own limits (8 KiB of header, 16 KiB of body); the rest of a larger input is
// refused by them.
// fuzz-max-len: 32768
#include "resource_server/http/http_transport.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

namespace {

void Handler(const microdepot::McRequest& request, microdepot::McResponse& response)
{
    response.Status = request.URL.find("/nf") != std::string_view::npos ? 404 : 200;
    response.ContentType = microdepot::kContentTypeOctetStream;
    response.Body.AppendCopy(std::string(request.Method) + " " + std::string(request.URL) + " [" +
                             std::string(request.InContent) + "]");
}

microdepot::THttpTransportOptions ServerOptions()
{
    microdepot::THttpTransportOptions options;
    options.BindAddress = "127.0.0.1";
    options.Threads = 1;
    // The default timeouts (20 s to read a request): longer than the client's 5 s, so that a
    // connection held after the peer's close is seen.
    return options;
}

std::uint16_t ServerPort()
{
    static microdepot::THttpTransport transport(ServerOptions(), Handler); // stopped at exit
    static const std::uint16_t port = [] {
        const auto bindings = transport.Start({0});
        if (bindings.empty() || !bindings[0].Bound)
            __builtin_trap();
        return bindings[0].BoundPort;
    }();
    return port;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::uint16_t port = ServerPort();
    const std::size_t piece = size > 0 ? data[0] : 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + std::min<std::size_t>(size, 1),
                                 size > 0 ? size - 1 : 0);

    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return 0;
    sockaddr_in addr {};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return 0;
    }
    // Written in pieces (each its own segment), then the client's FIN.
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t n = piece == 0 ? bytes.size() - at : std::min(piece, bytes.size() - at);
        const ssize_t sent = ::send(fd, bytes.data() + at, n, MSG_NOSIGNAL);
        if (sent <= 0)
            break; // the server closed first: a refusal
        at += static_cast<std::size_t>(sent);
    }
    ::shutdown(fd, SHUT_WR);

    std::string answers;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            __builtin_trap(); // the peer has closed and everything is answered: the server must close
        pollfd p {fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left)) <= 0)
            continue;
        char buffer[16384];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        if (answers.size() < 65536)
            answers.append(buffer, static_cast<std::size_t>(std::min<ssize_t>(n, 65536)));
    }
    ::close(fd);
    if (!answers.empty() && answers.rfind("HTTP/1.", 0) != 0)
        __builtin_trap();
    return 0;
}
