#pragma once
// What the fake servers share: an acceptor on 127.0.0.1 at a free port and the thread that runs
// their I/O. The owner calls Stop() before its own state goes, so no handler outlives it.

#include <cstdint>
#include <thread>
#include <utility> // before asio: its coroutine header uses std::exchange without it

#include <boost/asio.hpp>

namespace testsupport {

struct LoopbackServerCore {
    boost::asio::io_context io;
    boost::asio::ip::tcp::acceptor acceptor {io};
    std::thread thread;

    // Binds and listens; answers the port the system gave.
    std::uint16_t Listen()
    {
        const boost::asio::ip::tcp::endpoint endpoint(boost::asio::ip::make_address("127.0.0.1"), 0);
        acceptor.open(endpoint.protocol());
        acceptor.set_option(boost::asio::socket_base::reuse_address(true));
        acceptor.bind(endpoint);
        acceptor.listen();
        return acceptor.local_endpoint().port();
    }

    void Start()
    {
        thread = std::thread([this] { io.run(); });
    }

    void Stop()
    {
        io.stop();
        if (thread.joinable())
            thread.join();
    }
};

} // namespace testsupport
