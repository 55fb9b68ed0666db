/*
 * Runs the FakeListCacheServer declared in the header on a LoopbackServerCore. The constructor
 * calls Listen, then Accept, then Start, and the destructor calls Stop. Each accepted socket gets
 * a Session that records every read as one request, asks the current handler for a reply, and
 * queues its pieces. The pieces are written one at a time with the reply's gap between them, and
 * the socket is closed once the queue drains if a reply asked for that. One mutex guards the
 * handler, the requests and the connection count, which the test thread reads.
 */
#include "tests/launcher/support/fake_list_cache_server.h"
#include "tests/launcher/support/loopback_server.h"

#include <utility>

#include <boost/asio.hpp>

#include <array>
#include <deque>
#include <mutex>
#include <thread>

namespace testsupport {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using error_code = boost::system::error_code;

// lock guards handler, requests and connections, which both the I/O side and the test thread
// touch.
struct FakeListCacheServer::Impl : LoopbackServerCore {
    mutable std::mutex lock;
    Handler handler;
    std::vector<std::string> requests;
    int connections = 0;

    // Each pending read, write or timer handler holds a shared_ptr to the session, which keeps it
    // alive. It is freed once none is pending, for example after a read error with nothing queued.
    struct Session : std::enable_shared_from_this<Session> {
        Impl& server;
        tcp::socket socket;
        asio::steady_timer timer;
        std::array<char, 4096> buffer {};
        std::deque<std::string> outgoing;
        std::chrono::milliseconds gap {0};
        bool closeAfter = false;
        bool writing = false;

        Session(Impl& s, tcp::socket sock) : server(s), socket(std::move(sock)), timer(socket.get_executor()) {}

        void Read()
        {
            // Whatever one read returns, up to 4096 bytes, counts as one request, whatever framing
            // the client used. Any read error, including EOF, ends the loop.
            socket.async_read_some(asio::buffer(buffer), [self = shared_from_this()](error_code ec, std::size_t n) {
                if (ec)
                    return;
                self->Handle(std::string(self->buffer.data(), n));
                self->Read();
            });
        }

        void Handle(const std::string& request)
        {
            // The handler is copied under the lock and called outside it, so SetHandler from the
            // test thread is never blocked while a reply is built.
            Handler handler;
            {
                std::lock_guard g(server.lock);
                server.requests.push_back(request);
                handler = server.handler;
            }
            // Without a handler the request is still recorded but gets no answer.
            if (!handler)
                return;
            ListCacheReply reply = handler(request);
            for (auto& p : reply.pieces)
                outgoing.push_back(std::move(p));
            // The newest reply's gap applies to every piece still queued, including pieces left
            // over from earlier replies.
            gap = reply.gap;
            // Once any reply asks to close, the close stays due until the queue drains.
            closeAfter = closeAfter || reply.close;
            // Only one async_write may be in flight on the socket. If a chain is already running,
            // it will pick up the new pieces.
            if (!writing)
                WriteNext();
        }

        void WriteNext()
        {
            // The close waits until every queued piece has been written.
            if (outgoing.empty()) {
                writing = false;
                if (closeAfter) {
                    error_code ignored;
                    socket.shutdown(tcp::socket::shutdown_both, ignored);
                    socket.close(ignored);
                }
                return;
            }
            writing = true;
            // The piece leaves the deque now, so a shared_ptr kept in the handler holds its bytes
            // alive until the write completes.
            auto piece = std::make_shared<std::string>(std::move(outgoing.front()));
            outgoing.pop_front();
            asio::async_write(socket, asio::buffer(*piece),
                              [self = shared_from_this(), piece](error_code ec, std::size_t) {
                                  if (ec)
                                      return;
                                  // There is no pause after the last piece and none when the gap
                                  // is zero.
                                  if (self->outgoing.empty() || self->gap.count() == 0) {
                                      self->WriteNext();
                                      return;
                                  }
                                  self->timer.expires_after(self->gap);
                                  self->timer.async_wait([self](error_code) { self->WriteNext(); });
                              });
        }
    };

    void Accept()
    {
        acceptor.async_accept([this](error_code ec, tcp::socket socket) {
            if (ec)
                return;
            {
                std::lock_guard g(lock);
                ++connections;
            }
            // no_delay sends each small piece at once instead of holding it back to merge with the
            // next one.
            socket.set_option(tcp::no_delay(true));
            std::make_shared<Session>(*this, std::move(socket))->Read();
            // Re-arms the accept after each connection. An error, such as the acceptor closing on
            // Stop, ends the chain.
            Accept();
        });
    }
};

FakeListCacheServer::FakeListCacheServer() : impl_(std::make_unique<Impl>())
{
    // Listen must run first so the acceptor is open before Accept arms it. Start comes last, after
    // the first accept is queued.
    port_ = impl_->Listen();
    impl_->Accept();
    impl_->Start();
}

FakeListCacheServer::~FakeListCacheServer()
{
    impl_->Stop();
}

std::string FakeListCacheServer::Address() const
{
    return "127.0.0.1:" + std::to_string(port_);
}

void FakeListCacheServer::SetHandler(Handler handler)
{
    std::lock_guard g(impl_->lock);
    impl_->handler = std::move(handler);
}

std::vector<std::string> FakeListCacheServer::Requests() const
{
    std::lock_guard g(impl_->lock);
    return impl_->requests;
}

int FakeListCacheServer::Connections() const
{
    std::lock_guard g(impl_->lock);
    return impl_->connections;
}

} // namespace testsupport
