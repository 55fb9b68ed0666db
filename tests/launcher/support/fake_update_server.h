#pragma once
// A small HTTP server on 127.0.0.1 (ephemeral port) standing in for the update server: each path
// answers with a fixed status and body, delivered in one of several ways, and every request is
// counted. One connection per request; the server closes it after the answer, unless the route
// keeps it open.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

namespace testsupport {

enum class Delivery {
    ContentLength, // Content-Length and the whole body
    Chunked, // chunked transfer coding, no length
    CloseDelimited, // neither length nor chunks: the body ends when the connection closes
    Truncated, // announces the body's length but sends only its first half, then closes
    Delayed, // like ContentLength, after `delay`
    Trickle, // announces the body's length, then sends one byte every `delay`
    TrickleUnannounced, // like Trickle without a length: the body ends when the connection closes
    Padded, // announces `size` bytes: the body, then filler made as it is sent (never held whole)
    Paced, // announces the body's length, then sends it at `rate` bytes a second, a piece every 50 ms
};

struct Route {
    Route(int status = 200, std::string body = {}, Delivery delivery = Delivery::ContentLength,
          std::chrono::milliseconds delay = {}, std::string location = {})
        : status(status), body(std::move(body)), delivery(delivery), delay(delay), location(std::move(location))
    {}
    int status;
    std::string body;
    Delivery delivery;
    std::chrono::milliseconds delay;
    std::string location; // sent as Location when not empty (redirects)
    std::uint64_t size = 0; // Padded: the whole length
    std::uint64_t rate = 0; // Paced: bytes a second
    std::string headers; // further header lines, each ending in CR LF
    bool keepAlive = false; // the connection stays open for the next request after the answer
};

class FakeUpdateServer {
public:
    FakeUpdateServer();
    ~FakeUpdateServer();

    std::uint16_t Port() const { return port_; }
    // "http://127.0.0.1:<port>" + path
    std::string Url(const std::string& path) const;

    // Routes by the request target's path (the query is ignored); unknown paths get 404 "not found".
    void Set(const std::string& path, Route route);
    // Paths without a route answer with the file of that path under `folder`, as a static web
    // server does (empty and "." parts skipped, ".." refused); 404 when there is none.
    void ServeFolder(const std::filesystem::path& folder);
    // Requests seen for a path (query ignored), and the last full target and User-Agent.
    int Hits(const std::string& path) const;
    std::string LastTarget() const;
    std::string LastUserAgent() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::uint16_t port_ = 0;
};

// A port on 127.0.0.1 where nothing listens (connections are refused).
std::uint16_t ClosedPort();

} // namespace testsupport
