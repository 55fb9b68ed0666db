/*
 * Implements the reader's string and block reads, which flag failure instead of overrunning, and
 * the writer's raw byte fields and fixed-width length-prefixed string fields.
 */
#include "common/byte_io.h"

#include "common/text_codec.h"

#include <algorithm>

namespace common {

std::string ByteReader::BytesAt(std::size_t off, std::size_t n) const
{
    if (!Has(off, n)) {
        failed_ = true;
        return {};
    }
    return std::string(reinterpret_cast<const char*>(data_ + off), n);
}

void ByteReader::CopyAt(std::size_t off, std::span<uint8_t> dst) const
{
    // With size 10, off 8 and a 4-byte dst, 2 bytes are copied and 2 zeroed, and the read fails.
    const std::size_t inside = off < size_ ? std::min(dst.size(), size_ - off) : 0;
    if (inside != 0)
        std::memcpy(dst.data(), data_ + off, inside);
    std::fill(dst.begin() + static_cast<std::ptrdiff_t>(inside), dst.end(), 0);
    if (inside != dst.size())
        failed_ = true;
}

std::string ByteReader::ShortStringAt(std::size_t off, std::size_t capacity) const
{
    std::size_t len = std::min<std::size_t>(U8At(off), capacity);
    return BytesAt(off + 1, len);
}

std::string ByteReader::Bytes(std::size_t n)
{
    std::string s = BytesAt(pos_, n);
    // failed_ is sticky, so after this or any earlier failure the cursor is parked at the end.
    pos_ = failed_ ? size_ : pos_ + n;
    return s;
}

std::string ByteReader::ShortString(std::size_t capacity)
{
    std::size_t start = pos_;
    std::string s = ShortStringAt(start, capacity);
    // Skips the whole fixed field, length byte plus capacity, whatever length was stored.
    Skip(1 + capacity);
    return s;
}

void ByteWriter::BytesAt(std::size_t off, std::string_view bytes)
{
    Ensure(off + bytes.size());
    std::copy(bytes.begin(), bytes.end(), buf_.begin() + static_cast<std::ptrdiff_t>(off));
}

void ByteWriter::ShortStringAt(std::size_t off, std::size_t capacity, std::string_view bytes, bool gbk)
{
    // The length is stored in one byte, so the field holds at most 255 bytes.
    capacity = std::min<std::size_t>(capacity, 255);
    std::size_t len = gbk ? GbkPrefixLength(bytes, capacity) : std::min(bytes.size(), capacity);
    Ensure(off + 1 + capacity);
    U8At(off, static_cast<uint8_t>(len));
    BytesAt(off + 1, bytes.substr(0, len));
}

} // namespace common
