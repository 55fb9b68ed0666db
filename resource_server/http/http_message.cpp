/*
 * Builds an answer body as a list of pieces over its own string and outside buffers, merging
 * consecutive owned appends into one piece.
 */
#include "resource_server/http/http_message.h"

namespace microdepot {

void McBody::AppendCopy(std::string_view bytes)
{
    const std::size_t before = owned_.size();
    owned_.append(bytes);
    RecordOwned(before);
}

void McBody::RecordOwned(std::size_t before)
{
    if (owned_.size() < before)
        owned_.resize(before); // a filler may not take bytes away
    const std::size_t added = owned_.size() - before;
    if (added == 0)
        return;
    // Owned pieces are kept as offsets, so the storage may grow freely.
    if (!pieces_.empty() && !pieces_.back().External && pieces_.back().Offset + pieces_.back().Length == before) {
        pieces_.back().Length += added;
    } else {
        pieces_.push_back({nullptr, before, added});
    }
    size_ += added;
}

void McBody::AppendView(std::string_view bytes)
{
    // Like an empty copy, an empty view adds no piece, so no piece has length zero.
    if (bytes.empty())
        return;
    pieces_.push_back({bytes.data(), 0, bytes.size()});
    size_ += bytes.size();
}

void McBody::AppendFileView(std::string_view bytes, int fd, std::uint64_t offset)
{
    if (bytes.empty())
        return;
    pieces_.push_back({bytes.data(), 0, bytes.size(), fd, offset});
    size_ += bytes.size();
}

void McBody::Clear()
{
    owned_.clear();
    pieces_.clear();
    size_ = 0;
}

std::string McBody::Flatten() const
{
    std::string out;
    // size_ is the sum of all piece lengths, so this reserve is exact.
    out.reserve(size_);
    for (std::size_t i = 0; i < pieces_.size(); ++i)
        out.append(Piece(i));
    return out;
}

} // namespace microdepot
