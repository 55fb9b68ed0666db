#pragma once
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>
#include <cstddef>
#include <optional>

#include "resource_server/http/transport_shared.h"

namespace microdepot::transport {

// Reads one request at a time from a connection's socket and parses it under the limits: the
// header and everything after it each have their own, whatever part of the message the bytes
// belong to, so the buffer never holds more than a request may bring. Also looks at the
// framing and at a wish for "100 Continue".
class RequestReader {
public:
    using Request = boost::beast::http::request<boost::beast::http::string_body>;

    explicit RequestReader(const THttpLimits& limits) : limits_(limits) {}

    // Prepares for the next request; bytes already in the buffer (a pipelined request) are parsed
    // first.
    void Start();

    enum class Received { Bytes, Nothing, Ended };
    // One read from the socket into the buffer. `Ended`: the peer is done or the connection failed
    // (noted in `socket`; acted on once the buffered bytes are parsed).
    Received Receive(int fd, SocketState& socket);

    enum class Parsed {
        NeedMore, // the request is not whole yet
        Complete, // Request() holds it
        WantsContinue, // the header is done and the peer waits for "100 Continue" before the body
        Refused, // the request breaks a limit or the framing rules: answer RefusalStatus()
    };
    // Parses the bytes received since the last call.
    Parsed Parse();

    bool HasUnparsed() const { return unparsed_; }
    bool Buffered() const { return buffer_.size() != 0; }
    const Request& Get() const { return parser_->get(); }
    int RefusalStatus() const { return refusal_; }

private:
    Parsed Refuse(int status);
    // Bytes of the request's part under way (its header, or all that follows it), taken by the
    // parser or waiting in the buffer, and the limit of that part.
    std::size_t PartBytes() const { return requestBytes_ - headerBytes_ + buffer_.size(); }
    std::size_t PartLimit() const;

    const THttpLimits& limits_;
    boost::beast::flat_buffer buffer_;
    std::optional<boost::beast::http::request_parser<boost::beast::http::string_body>> parser_;
    std::size_t requestBytes_ = 0; // taken by the parser for the current request
    std::size_t headerBytes_ = 0; // of those, the header's (0 until it is done)
    int refusal_ = 0;
    bool unparsed_ = false; // bytes arrived (or were carried over) that the parser has not seen
    bool continueLooked_ = false; // the header was looked at for "Expect: 100-continue"
};

} // namespace microdepot::transport
