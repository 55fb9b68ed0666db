#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "resource_server/http/transport_shared.h"

namespace microdepot::transport {

// The reason phrase of a status code the transport sends.
std::string_view ReasonPhrase(int status);

// How an answer is framed: the request's HTTP version, whether it was a HEAD, whether the
// connection stays open after it.
struct AnswerForm {
    bool Http10 = false;
    bool Head = false;
    bool KeepAlive = false;
};

// Sends one answer (status line, header, body pieces) or one interim answer on a connection's
// socket: header and body pieces gathered into one sendmsg, large file pieces with sendfile;
// under a bandwidth limit in slices, each one paid for before it is sent.
class ResponseWriter {
public:
    ResponseWriter(const THttpLimits& limits, TBandwidthLimiter* limiter) : limits_(limits), limiter_(limiter) {}

    // `response` must stay as it is until the answer is sent. A status the status line cannot
    // carry becomes 500.
    void BeginAnswer(McResponse& response, AnswerForm form);
    // Bytes sent as they are, outside the bandwidth limit; they must outlive the write.
    void BeginInterim(std::string_view bytes);

    enum class Progress {
        Done,
        WaitRoom, // the socket takes no more now
        Throttled, // the bandwidth limit holds the next slice until ResumeAtNs()
        Failed, // the connection failed, or the wait for the limit would be too long
    };
    Progress Write(int fd, SocketState& socket);
    std::int64_t ResumeAtNs() const { return resumeAtNs_; }

private:
    struct Segment {
        const char* Data;
        std::size_t Length;
        int Fd; // -1: memory
        std::uint64_t Offset;
    };

    void Append(std::string_view text);
    void AppendNumber(std::uint64_t value);
    void Begin(bool limited);
    std::size_t BytesLeft() const;
    void Advance(std::size_t sent);

    const THttpLimits& limits_;
    TBandwidthLimiter* limiter_;
    std::array<char, 512> header_ {};
    std::size_t headerLength_ = 0;
    std::vector<Segment> segments_;
    std::size_t segment_ = 0;
    std::size_t segmentDone_ = 0;
    std::size_t sliceLeft_ = 0; // bytes of the paid slice not sent yet
    bool limited_ = false;
    std::int64_t resumeAtNs_ = 0;
};

} // namespace microdepot::transport
