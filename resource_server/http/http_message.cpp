#include "resource_server/http/http_message.h"

namespace microdepot {

void McBody::AppendCopy(std::string_view bytes)
{
    const std::size_t before = FOwned.size();
    FOwned.append(bytes);
    RecordOwned(before);
}

void McBody::RecordOwned(std::size_t before)
{
    if (FOwned.size() < before)
        FOwned.resize(before); // a filler may not take bytes away
    const std::size_t added = FOwned.size() - before;
    if (added == 0)
        return;
    // Owned pieces are kept as offsets, so the storage may grow freely.
    if (!FPieces.empty() && !FPieces.back().External && FPieces.back().Offset + FPieces.back().Length == before) {
        FPieces.back().Length += added;
    } else {
        FPieces.push_back({nullptr, before, added});
    }
    FSize += added;
}

void McBody::AppendView(std::string_view bytes)
{
    if (bytes.empty())
        return;
    FPieces.push_back({bytes.data(), 0, bytes.size()});
    FSize += bytes.size();
}

void McBody::AppendFileView(std::string_view bytes, int fd, std::uint64_t offset)
{
    if (bytes.empty())
        return;
    FPieces.push_back({bytes.data(), 0, bytes.size(), fd, offset});
    FSize += bytes.size();
}

void McBody::Clear()
{
    FOwned.clear();
    FPieces.clear();
    FSize = 0;
}

std::string McBody::Flatten() const
{
    std::string out;
    out.reserve(FSize);
    for (std::size_t i = 0; i < FPieces.size(); ++i)
        out.append(Piece(i));
    return out;
}

} // namespace microdepot
