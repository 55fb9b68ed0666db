#pragma once
// A list-cache server for tests: a real TCP server on 127.0.0.1 (ephemeral port). Every piece of
// text a connection sends is one request; a handler decides the answer: pieces written one after
// the other (with a pause between them, so that they tend to arrive in separate reads), and
// whether the connection is dropped afterwards.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

struct ListCacheReply {
    std::vector<std::string> pieces;
    std::chrono::milliseconds gap {20};
    bool close = false; // drop the connection after the pieces
};

class FakeListCacheServer {
public:
    using Handler = std::function<ListCacheReply(const std::string& request)>;

    FakeListCacheServer();
    ~FakeListCacheServer();

    std::uint16_t Port() const { return port_; }
    // "127.0.0.1:<port>"
    std::string Address() const;

    // Without a handler a request gets no answer.
    void SetHandler(Handler handler);
    std::vector<std::string> Requests() const;
    int Connections() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::uint16_t port_ = 0;
};

// "#" payload "!"
inline std::string Frame(const std::string& payload)
{
    return "#" + payload + "!";
}

} // namespace testsupport
