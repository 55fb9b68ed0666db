#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace microdepot {

// What the request handler sees of one HTTP request. The views stay valid during the call.
struct McRequest {
    std::string_view RemoteIP; // peer's IPv4 address in dotted form
    std::string_view Method; // as sent, e.g. "GET"
    std::string_view URL; // raw request target
    std::string_view InContent; // request body
};

// Body of an answer as a sequence of pieces: bytes copied into the body's own storage, and
// views of bytes owned elsewhere (a store snapshot or the image answers' file mapping, which
// change only while no request runs). The transport sends the pieces with one gather write, so
// stored bytes are never copied.
class McBody {
public:
    void AppendCopy(std::string_view bytes);
    // Lets `fill(std::string&)` append bytes straight into the body's own storage.
    template<class Fill> void AppendInto(Fill&& fill)
    {
        const std::size_t before = owned_.size();
        fill(owned_);
        RecordOwned(before);
    }
    // `bytes` must stay valid until the answer has been sent.
    void AppendView(std::string_view bytes);
    // A view of bytes that also lie in an open file at `offset`, so that the transport may send
    // them from the file without copying them through user space.
    void AppendFileView(std::string_view bytes, int fd, std::uint64_t offset);
    void Clear();

    std::size_t Size() const noexcept { return size_; }
    bool Empty() const noexcept { return size_ == 0; }
    std::size_t PieceCount() const noexcept { return pieces_.size(); }
    std::string_view Piece(std::size_t i) const noexcept
    {
        const auto& p = pieces_[i];
        return {p.External ? p.External : owned_.data() + p.Offset, p.Length};
    }
    // The file that holds piece i (-1: none) and the piece's offset in it.
    int PieceFd(std::size_t i) const noexcept { return pieces_[i].Fd; }
    std::uint64_t PieceFileOffset(std::size_t i) const noexcept { return pieces_[i].FileOffset; }
    std::string Flatten() const;

private:
    void RecordOwned(std::size_t before);

    struct PieceRef {
        const char* External; // null: the piece lies in owned_ at Offset
        std::size_t Offset;
        std::size_t Length;
        int Fd = -1;
        std::uint64_t FileOffset = 0;
    };
    std::string owned_;
    std::vector<PieceRef> pieces_;
    std::size_t size_ = 0;
};

inline constexpr std::string_view kContentTypeOctetStream = "application/octet-stream";
inline constexpr std::string_view kContentTypeHtml = "text/html; charset=UTF-8";

// The handler's answer: status code, content type (empty: no content type) and body.
struct McResponse {
    int Status = 0;
    std::string_view ContentType; // one of the constants above, or empty
    McBody Body;

    void Reset()
    {
        Status = 0;
        ContentType = {};
        Body.Clear();
    }
};

} // namespace microdepot
