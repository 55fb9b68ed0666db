/*
 * Serves HTTP/1.1 on loopback for the download tests. A path is answered from a Route given to
 * Set, or else from a file under the folder given to ServeFolder, or else with a 404. Every
 * request adds a hit for its path without the query and records its target and User-Agent under
 * the lock, which Hits, LastTarget and LastUserAgent read. Each Session reads a request with
 * Beast, writes the response head by hand and sends the body the way the route's Delivery asks.
 * ClosedPort supplies a port with no listener.
 */
#include "tests/launcher/support/fake_update_server.h"
#include "tests/launcher/support/loopback_server.h"

#include "common/paths.h"

#include <utility>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <mutex>
#include <thread>

namespace testsupport {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

struct FakeUpdateServer::Impl : LoopbackServerCore {
    mutable std::mutex lock;
    std::map<std::string, Route> routes;
    std::map<std::string, int> hits;
    std::string lastTarget;
    std::string lastUserAgent;
    std::filesystem::path folder;

    // Splits the path on '/', skips empty and "." parts, and refuses any "..". So "/a//./b.txt"
    // maps to folder/a/b.txt, while "/a/../b" gets no file. With no folder set, it returns
    // nothing.
    std::optional<std::string> FolderFile(const std::string& path) const
    {
        if (folder.empty())
            return std::nullopt;
        std::filesystem::path file = folder;
        std::size_t at = 0;
        // `<=` makes the loop visit the part after the last '/'. Setting at to end + 1 then passes
        // size() and ends the loop.
        while (at <= path.size()) {
            std::size_t end = path.find('/', at);
            if (end == std::string::npos)
                end = path.size();
            const std::string part = path.substr(at, end - at);
            if (part == "..")
                return std::nullopt;
            if (!part.empty() && part != ".")
                file /= part;
            at = end + 1;
        }
        return common::ReadWholeFile(file);
    }

    struct Session : std::enable_shared_from_this<Session> {
        Impl& server;
        beast::tcp_stream stream;
        beast::flat_buffer buffer;
        http::request<http::string_body> request;
        std::string reply;
        std::string trickle; // the body of a Trickle route
        std::chrono::milliseconds pace {};
        std::size_t step = 1; // bytes sent at each pace
        bool keepAlive = false;
        std::uint64_t padLeft = 0; // filler still to send (Padded)
        std::string filler;
        asio::steady_timer timer;

        Session(Impl& s, tcp::socket socket) : server(s), stream(std::move(socket)), timer(stream.get_executor()) {}

        void Run()
        {
            // A client that sends no complete request within 10 s fails the read and the session
            // ends.
            stream.expires_after(std::chrono::seconds(10));
            http::async_read(stream, buffer, request, [self = shared_from_this()](beast::error_code ec, std::size_t) {
                if (!ec)
                    self->Answer();
            });
        }

        void Answer()
        {
            std::string target(request.target());
            // Routes and hit counts ignore the query string, but lastTarget keeps it, so tests can
            // check encoding of the full target.
            std::string path = target.substr(0, target.find('?'));
            Route route {404, "not found"};
            {
                std::lock_guard g(server.lock);
                ++server.hits[path];
                server.lastTarget = target;
                server.lastUserAgent = std::string(request[http::field::user_agent]);
                auto it = server.routes.find(path);
                if (it != server.routes.end())
                    route = it->second;
                else if (auto bytes = server.FolderFile(path))
                    route = Route {200, std::move(*bytes)};
            }
            keepAlive = route.keepAlive;
            // The reason phrase is always "Status". route.headers is added verbatim, so each of
            // its lines must already end in CRLF.
            std::string head = "HTTP/1.1 " + std::to_string(route.status) +
                               " Status\r\nConnection: " + (keepAlive ? "keep-alive" : "close") + "\r\n" +
                               route.headers;
            if (!route.location.empty())
                head += "Location: " + route.location + "\r\n";
            std::string body;
            switch (route.delivery) {
            case Delivery::Trickle:
            case Delivery::TrickleUnannounced:
            case Delivery::Paced:
                // TrickleUnannounced leaves out Content-Length, so the client can only find the
                // end when the socket shuts down.
                if (route.delivery != Delivery::TrickleUnannounced)
                    head += "Content-Length: " + std::to_string(route.body.size()) + "\r\n";
                reply = head + "\r\n";
                trickle = route.body;
                pace = route.delay;
                if (route.delivery == Delivery::Paced) {
                    // Paced sends step bytes every 50 ms, which is about rate bytes per second.
                    // For example, rate 4000 gives 200-byte steps, and the step is never below 1.
                    pace = std::chrono::milliseconds(50);
                    step = static_cast<std::size_t>(std::max<std::uint64_t>(route.rate / 20, 1));
                }
                SendHeadThenTrickle();
                return;
            case Delivery::Padded:
                head += "Content-Length: " + std::to_string(route.size) + "\r\n";
                reply = head + "\r\n" + route.body;
                // Announces route.size, then sends the body and fills the rest with 'x' in pieces
                // of up to 1 MiB. A size of 3 MiB with a 10-byte body leaves 3 MiB − 10 bytes of
                // filler.
                padLeft = route.size > route.body.size() ? route.size - route.body.size() : 0;
                filler.assign(std::size_t(1) << 20, 'x');
                SendPadded();
                return;
            case Delivery::ContentLength:
            case Delivery::Delayed:
                head += "Content-Length: " + std::to_string(route.body.size()) + "\r\n";
                body = route.body;
                break;
            case Delivery::Chunked:
                head += "Transfer-Encoding: chunked\r\n";
                // The body goes out in 7-byte chunks, each preceded by its size in hex. A 10-byte
                // body becomes "7\r\n…\r\n3\r\n…\r\n0\r\n\r\n".
                for (std::size_t i = 0; i < route.body.size(); i += 7) {
                    std::string piece = route.body.substr(i, 7);
                    char size[16];
                    std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
                    body += size + piece + "\r\n";
                }
                body += "0\r\n\r\n";
                break;
            // No length header at all: the end of the body is marked only by the close after Send.
            case Delivery::CloseDelimited: body = route.body; break;
            case Delivery::Truncated:
                head += "Content-Length: " + std::to_string(route.body.size()) + "\r\n";
                // Announces the full length but sends only half the body, so a 5000-byte body
                // stops after 2500 bytes.
                body = route.body.substr(0, route.body.size() / 2);
                break;
            }
            reply = head + "\r\n" + body;
            // Here the route's delay holds back the whole answer. For the trickle cases above, the
            // delay is the pause between steps instead.
            if (route.delay.count() > 0) {
                timer.expires_after(route.delay);
                timer.async_wait([self = shared_from_this()](beast::error_code) { self->Send(); });
            } else {
                Send();
            }
        }

        // The head and body, then the filler a piece at a time; a client that gave up ends it.
        void SendPadded()
        {
            // The stream timeout is switched off because padding may run far longer than 10 s. A
            // client that gives up ends it with a failed write.
            stream.expires_never();
            asio::async_write(stream, asio::buffer(reply),
                              [self = shared_from_this()](beast::error_code ec, std::size_t) {
                                  if (!ec)
                                      self->PadNext();
                              });
        }
        void PadNext()
        {
            // Once all filler is sent the socket is shut down, which ends the session.
            if (padLeft == 0) {
                beast::error_code ignored;
                stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
                return;
            }
            const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(padLeft, filler.size()));
            padLeft -= n;
            asio::async_write(stream, asio::buffer(filler.data(), n),
                              [self = shared_from_this()](beast::error_code ec, std::size_t) {
                                  if (!ec)
                                      self->PadNext();
                              });
        }

        void SendHeadThenTrickle()
        {
            stream.expires_never();
            asio::async_write(stream, asio::buffer(reply),
                              [self = shared_from_this()](beast::error_code ec, std::size_t) {
                                  if (!ec)
                                      self->TrickleNext(0);
                              });
        }

        // A step of bytes, then a pause; a client that gave up ends the trickle with a failed write.
        void TrickleNext(std::size_t at)
        {
            // Past the last byte the socket is shut down, which marks the end for
            // TrickleUnannounced.
            if (at >= trickle.size()) {
                beast::error_code ignored;
                stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
                return;
            }
            timer.expires_after(pace);
            timer.async_wait([self = shared_from_this(), at](beast::error_code ec) {
                if (ec)
                    return;
                // The last step may be shorter than step.
                const std::size_t n = std::min(self->step, self->trickle.size() - at);
                asio::async_write(self->stream, asio::buffer(self->trickle.data() + at, n),
                                  [self, at, n](beast::error_code ec2, std::size_t) {
                                      if (!ec2)
                                          self->TrickleNext(at + n);
                                  });
            });
        }

        void Send()
        {
            // After a keep-alive reply the request is cleared and Run reads the next one on the
            // same connection. Otherwise, or if the write failed, the socket is shut down and
            // closed.
            stream.expires_after(std::chrono::seconds(10));
            asio::async_write(stream, asio::buffer(reply),
                              [self = shared_from_this()](beast::error_code ec, std::size_t) {
                                  if (!ec && self->keepAlive) {
                                      self->request = {};
                                      self->Run(); // the next request on this connection
                                      return;
                                  }
                                  beast::error_code ignored;
                                  self->stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
                                  self->stream.socket().close(ignored);
                              });
        }
    };

    void Accept()
    {
        // Each accepted socket gets its own session, and the accept is re-armed. An error, such as
        // the acceptor closing on Stop, ends the chain.
        acceptor.async_accept([this](beast::error_code ec, tcp::socket socket) {
            if (ec)
                return;
            std::make_shared<Session>(*this, std::move(socket))->Run();
            Accept();
        });
    }
};

FakeUpdateServer::FakeUpdateServer() : impl_(std::make_unique<Impl>())
{
    // Listen runs before Accept so the acceptor is open, and Start runs last.
    port_ = impl_->Listen();
    impl_->Accept();
    impl_->Start();
}

FakeUpdateServer::~FakeUpdateServer()
{
    impl_->Stop();
}

std::string FakeUpdateServer::Url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void FakeUpdateServer::Set(const std::string& path, Route route)
{
    std::lock_guard g(impl_->lock);
    impl_->routes[path] = std::move(route);
}

void FakeUpdateServer::ServeFolder(const std::filesystem::path& folder)
{
    std::lock_guard g(impl_->lock);
    impl_->folder = folder;
}

int FakeUpdateServer::Hits(const std::string& path) const
{
    std::lock_guard g(impl_->lock);
    auto it = impl_->hits.find(path);
    return it == impl_->hits.end() ? 0 : it->second;
}

std::string FakeUpdateServer::LastTarget() const
{
    std::lock_guard g(impl_->lock);
    return impl_->lastTarget;
}

std::string FakeUpdateServer::LastUserAgent() const
{
    std::lock_guard g(impl_->lock);
    return impl_->lastUserAgent;
}

// Binds port 0, reads back the port the system assigned, and releases it. A connect to that port
// is refused unless something else binds it in the meantime.
std::uint16_t ClosedPort()
{
    asio::io_context io;
    tcp::acceptor acceptor(io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    std::uint16_t port = acceptor.local_endpoint().port();
    acceptor.close();
    return port;
}

} // namespace testsupport
