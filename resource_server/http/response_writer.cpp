/*
 * Turns a handler's response into bytes on a non-blocking socket. BeginAnswer or BeginInterim
 * builds a list of segments: a header formatted into a fixed buffer, then the body's pieces, each
 * sent from memory or from a file descriptor. Write then sends segments until they are all gone,
 * the socket is full, or the bandwidth limiter asks for a pause. Segment, segmentDone_ and
 * sliceLeft_ record progress between calls, so Write can pick up where it stopped. Each answer
 * needs one Begin call before its Write calls.
 */
#include "resource_server/http/response_writer.h"

#include <sys/sendfile.h>
#include <sys/socket.h>
#include <sys/uio.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <ctime>

#include "resource_server/http/bandwidth_limiter.h"

namespace microdepot::transport {
namespace {

// Large pieces that lie in a file go out with sendfile, so their bytes never pass through user
// space; smaller pieces are gathered with the others into one sendmsg. Below this size a
// sendfile of its own costs more than the copy it saves, and splits the answer into more packets
// (measured on answers of many images).
constexpr std::size_t kSendfileMinBytes = 64 * 1024;
// Most segments gathered into a single sendmsg; any remaining segments go out on the loop's next
// pass.
constexpr std::size_t kMaxIov = 64;

// "Date" field value, rebuilt once per second per thread.
std::string_view HttpDate()
{
    // Each thread keeps its own copy, so no lock is needed; the text is rebuilt only when
    // std::time moves to a new second.
    thread_local std::time_t cachedSecond = -1;
    thread_local char text[64];
    thread_local std::size_t length = 0;
    const std::time_t now = std::time(nullptr);
    if (now != cachedSecond) {
        std::tm tm {};
        gmtime_r(&now, &tm);
        length = std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &tm);
        cachedSecond = now;
    }
    return {text, length};
}

} // namespace

std::string_view ReasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 413: return "Payload Too Large";
    case 414: return "URI Too Long";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Unknown";
    }
}

// Copies `text` into the fixed header buffer, taking only what still fits.
void ResponseWriter::Append(std::string_view text)
{
    const std::size_t n = std::min(text.size(), header_.size() - headerLength_);
    std::memcpy(header_.data() + headerLength_, text.data(), n);
    headerLength_ += n;
}

// Writes the decimal digits straight into the header buffer and moves the length to the end of
// them.
void ResponseWriter::AppendNumber(std::uint64_t value)
{
    const auto result = std::to_chars(header_.data() + headerLength_, header_.data() + header_.size(), value);
    headerLength_ = static_cast<std::size_t>(result.ptr - header_.data());
}

void ResponseWriter::BeginAnswer(McResponse& response, AnswerForm form)
{
    // The status line carries exactly three digits, so anything outside 100..999 is sent as 500.
    if (response.Status < 100 || response.Status > 999)
        response.Status = 500;
    headerLength_ = 0;
    Append(form.Http10 ? "HTTP/1.0 " : "HTTP/1.1 ");
    AppendNumber(static_cast<std::uint64_t>(response.Status));
    Append(" ");
    Append(ReasonPhrase(response.Status));
    Append("\r\nDate: ");
    Append(HttpDate());
    if (!response.ContentType.empty()) {
        Append("\r\nContent-Type: ");
        Append(response.ContentType);
    }
    Append("\r\nContent-Length: ");
    // The full body size is announced even for a HEAD, whose body segments are skipped below.
    AppendNumber(response.Body.Size());
    // HTTP/1.1 keeps the connection open by default, so only "close" is written; HTTP/1.0 closes
    // by default, so keeping it open must be said.
    if (!form.KeepAlive)
        Append("\r\nConnection: close");
    else if (form.Http10)
        Append("\r\nConnection: keep-alive");
    Append("\r\n\r\n");

    segments_.clear();
    segments_.push_back({header_.data(), headerLength_, -1, 0});
    if (!form.Head) {
        const McBody& body = response.Body;
        for (std::size_t i = 0; i < body.PieceCount(); ++i) {
            const auto piece = body.Piece(i);
            if (piece.empty())
                continue;
            // A piece with a descriptor but under 64 KiB is sent from its memory view and gathered
            // with the others.
            const bool fromFile = body.PieceFd(i) >= 0 && piece.size() >= kSendfileMinBytes;
            segments_.push_back({piece.data(), piece.size(), fromFile ? body.PieceFd(i) : -1, body.PieceFileOffset(i)});
        }
    }
    // The limit applies only when a limiter exists and is not set to unlimited.
    Begin(limiter_ && !limiter_->Unlimited());
}

void ResponseWriter::BeginInterim(std::string_view bytes)
{
    segments_.clear();
    segments_.push_back({bytes.data(), bytes.size(), -1, 0});
    // Interim bytes never wait for the bandwidth limit.
    Begin(false);
}

void ResponseWriter::Begin(bool limited)
{
    limited_ = limited;
    segment_ = 0;
    segmentDone_ = 0;
    sliceLeft_ = 0;
}

std::size_t ResponseWriter::BytesLeft() const
{
    std::size_t left = 0;
    for (std::size_t i = segment_; i < segments_.size(); ++i)
        left += segments_[i].Length;
    // Example: segments of 200 and 1000 bytes, with segment_ 0 and segmentDone_ 150, give 1200 -
    // 150 = 1050.
    return left - segmentDone_;
}

// Example: segments of 200 and 1000 bytes, starting at the beginning, and 500 sent: 200 finish the
// header, segment_ becomes 1, and segmentDone_ becomes 300.
void ResponseWriter::Advance(std::size_t sent)
{
    if (limited_)
        sliceLeft_ -= std::min(sliceLeft_, sent);
    while (sent > 0) {
        const std::size_t take = std::min(sent, segments_[segment_].Length - segmentDone_);
        segmentDone_ += take;
        sent -= take;
        if (segmentDone_ == segments_[segment_].Length) {
            ++segment_;
            segmentDone_ = 0;
        }
    }
}

ResponseWriter::Progress ResponseWriter::Write(int fd, SocketState& socket)
{
    while (segment_ < segments_.size()) {
        if (limited_ && sliceLeft_ == 0) {
            // A slice is paid for before it is sent. Example: with 100000 bytes left and a
            // 16384-byte slice size, 16384 are reserved.
            const std::size_t slice = std::min(BytesLeft(), limits_.WriteSliceBytes);
            const std::int64_t maxWait =
                std::chrono::duration_cast<std::chrono::nanoseconds>(limits_.BandwidthWaitTimeout).count();
            const std::int64_t now = SteadyNs();
            const std::int64_t waitNs = limiter_->Reserve(slice, now, maxWait);
            if (waitNs == TBandwidthLimiter::kRefused)
                return Progress::Failed;
            // Set before the possible return: after the wait the slice is already paid for and is
            // sent without reserving again.
            sliceLeft_ = slice;
            if (waitNs > 0) {
                resumeAtNs_ = now + waitNs;
                return Progress::Throttled;
            }
        }
        if (!socket.Writable)
            return Progress::WaitRoom;
        const std::size_t budget = limited_ ? sliceLeft_ : SIZE_MAX;
        const Segment& first = segments_[segment_];
        ssize_t n;
        if (first.Fd < 0) {
            std::array<iovec, kMaxIov> iov;
            std::size_t count = 0;
            std::size_t total = 0;
            std::size_t j = segment_;
            // Gathers memory segments until a file segment, the iovec cap, or the paid budget is
            // reached.
            for (; j < segments_.size() && count < iov.size() && segments_[j].Fd < 0 && total < budget; ++j) {
                const std::size_t skip = j == segment_ ? segmentDone_ : 0;
                const std::size_t length = std::min(segments_[j].Length - skip, budget - total);
                iov[count++] = {const_cast<char*>(segments_[j].Data + skip), length};
                total += length;
            }
            msghdr message {};
            message.msg_iov = iov.data();
            message.msg_iovlen = count;
            // MSG_MORE tells the kernel that more bytes follow, so it can merge them into fuller
            // packets; MSG_NOSIGNAL turns a closed peer into an error, not SIGPIPE.
            n = ::sendmsg(fd, &message, MSG_NOSIGNAL | (j < segments_.size() ? MSG_MORE : 0));
        } else {
            off_t offset = static_cast<off_t>(first.Offset + segmentDone_);
            // Giving sendfile an offset pointer reads from that position and leaves the file's own
            // offset untouched.
            n = ::sendfile(fd, first.Fd, &offset, std::min(first.Length - segmentDone_, budget));
            if (n == 0)
                return Progress::Failed; // the file is shorter than when it was opened
        }
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                socket.Writable = false;
                return Progress::WaitRoom;
            }
            return Progress::Failed;
        }
        Advance(static_cast<std::size_t>(n));
    }
    return Progress::Done;
}

} // namespace microdepot::transport
