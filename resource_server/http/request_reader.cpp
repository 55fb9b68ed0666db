#include "resource_server/http/request_reader.h"

#include <sys/socket.h>

#include <algorithm>
#include <cerrno>

namespace microdepot::transport {
namespace {

namespace beast = boost::beast;
namespace http = beast::http;

// Bytes read from a socket at once.
constexpr std::size_t kReadChunk = 16 * 1024;

// A request with a transfer coding must end its codings with "chunked" (RFC 9112, 6.3): any
// other body length is unknowable, and reading it by Content-Length would let a second request
// hide in the body of the first.
bool FramedByTheStandard(const RequestReader::Request& request)
{
    beast::string_view last;
    bool any = false;
    for (const auto& field : request.base()) {
        if (field.name() != http::field::transfer_encoding)
            continue;
        any = true;
        for (const auto& coding : http::token_list(field.value()))
            last = coding;
    }
    return !any || beast::iequals(last, "chunked");
}

int StatusOf(beast::error_code ec)
{
    if (ec == http::error::header_limit)
        return 431;
    if (ec == http::error::body_limit)
        return 413;
    return 400;
}

} // namespace

void RequestReader::Start()
{
    parser_.emplace();
    parser_->header_limit(static_cast<std::uint32_t>(limits_.MaxHeaderBytes));
    parser_->body_limit(limits_.MaxBodyBytes);
    // The header is parsed on its own, so that its size is known and what follows it is counted
    // apart.
    parser_->eager(false);
    requestBytes_ = 0;
    headerBytes_ = 0;
    refusal_ = 0;
    continueLooked_ = false;
    unparsed_ = buffer_.size() != 0;
}

std::size_t RequestReader::PartLimit() const
{
    return parser_->is_header_done() ? limits_.MaxBodyBytes : limits_.MaxHeaderBytes;
}

RequestReader::Received RequestReader::Receive(int fd, SocketState& socket)
{
    for (;;) {
        // Never more than the request may still bring: every byte kept counts against a limit.
        const std::size_t room = PartBytes() < PartLimit() ? PartLimit() - PartBytes() : 1;
        const auto space = buffer_.prepare(std::min(kReadChunk, room));
        const ssize_t n = ::recv(fd, space.data(), space.size(), 0);
        if (n > 0) {
            buffer_.commit(static_cast<std::size_t>(n));
            unparsed_ = true;
            // A short read emptied the socket; the next bytes bring a new edge. After the peer's
            // close no edge comes: the next read finds the end.
            if (static_cast<std::size_t>(n) < space.size() && !socket.HungUp)
                socket.Readable = false;
            return Received::Bytes;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            socket.Readable = false;
            return Received::Nothing;
        }
        socket.Ended = true;
        return Received::Ended;
    }
}

RequestReader::Parsed RequestReader::Refuse(int status)
{
    refusal_ = status;
    return Parsed::Refused;
}

RequestReader::Parsed RequestReader::Parse()
{
    unparsed_ = false;
    while (buffer_.size() != 0) {
        beast::error_code ec;
        const std::size_t used = parser_->put(buffer_.data(), ec);
        buffer_.consume(used);
        requestBytes_ += used;
        if (ec && ec != http::error::need_more)
            return Refuse(StatusOf(ec));
        if (headerBytes_ == 0 && parser_->is_header_done()) {
            headerBytes_ = requestBytes_;
            parser_->eager(true);
            // The parser lets the request line and the fields each reach the limit.
            if (headerBytes_ > limits_.MaxHeaderBytes)
                return Refuse(431);
            if (!FramedByTheStandard(parser_->get()))
                return Refuse(400);
        }
        if (ec == http::error::need_more)
            break;
        if (parser_->is_done())
            return Parsed::Complete;
        if (used == 0)
            break;
    }
    // The parser keeps an unfinished line (a chunk-size line and its extension, a trailer field)
    // in the buffer uncounted: the request as a whole stays within its limits.
    if (PartBytes() >= PartLimit())
        return Refuse(parser_->is_header_done() ? 413 : 431);
    if (parser_->is_header_done() && !continueLooked_) {
        continueLooked_ = true;
        const auto& request = parser_->get();
        if (request.version() >= 11 && beast::iequals(request[http::field::expect], "100-continue"))
            return Parsed::WantsContinue;
    }
    return Parsed::NeedMore;
}

} // namespace microdepot::transport
