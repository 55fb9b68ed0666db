#pragma once
// Little-endian reading and writing of fixed-layout records and file structures.
// Every read is bounds-checked: a read past the end yields zero and sets the failure flag,
// so a truncated input can never produce bytes that were not there.
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace common {

class ByteReader {
public:
    ByteReader() = default;
    ByteReader(const void* data, std::size_t size) : data_(static_cast<const uint8_t*>(data)), size_(size) {}
    explicit ByteReader(std::span<const uint8_t> s) : ByteReader(s.data(), s.size()) {}
    explicit ByteReader(std::string_view s) : ByteReader(s.data(), s.size()) {}

    std::size_t Size() const { return size_; }
    std::size_t Position() const { return pos_; }
    std::size_t Remaining() const { return pos_ <= size_ ? size_ - pos_ : 0; }
    bool Failed() const { return failed_; }
    void Seek(std::size_t pos)
    {
        if (pos > size_)
            failed_ = true;
        else
            pos_ = pos;
    }
    void Skip(std::size_t n)
    {
        if (n > Remaining()) {
            failed_ = true;
            pos_ = size_;
        } else
            pos_ += n;
    }
    bool Has(std::size_t offset, std::size_t n) const { return offset <= size_ && n <= size_ - offset; }

    // Reads at an explicit offset; the cursor does not move.
    uint8_t U8At(std::size_t off) const { return static_cast<uint8_t>(Le(off, 1)); }
    uint16_t U16At(std::size_t off) const { return static_cast<uint16_t>(Le(off, 2)); }
    uint32_t U32At(std::size_t off) const { return static_cast<uint32_t>(Le(off, 4)); }
    uint64_t U64At(std::size_t off) const { return Le(off, 8); }
    int8_t I8At(std::size_t off) const { return static_cast<int8_t>(U8At(off)); }
    int16_t I16At(std::size_t off) const { return static_cast<int16_t>(U16At(off)); }
    int32_t I32At(std::size_t off) const { return static_cast<int32_t>(U32At(off)); }
    int64_t I64At(std::size_t off) const { return static_cast<int64_t>(U64At(off)); }
    bool BoolAt(std::size_t off) const { return U8At(off) == 1; }
    std::string BytesAt(std::size_t off, std::size_t n) const;
    // Fills `dst` with the bytes at `off`; the bytes past the end read as zero (and fail).
    void CopyAt(std::size_t off, std::span<uint8_t> dst) const;
    // A length byte followed by up to `capacity` bytes; the length is clamped to the capacity.
    std::string ShortStringAt(std::size_t off, std::size_t capacity) const;

    // Sequential reads from the cursor.
    uint8_t U8() { return static_cast<uint8_t>(Next(1)); }
    uint16_t U16() { return static_cast<uint16_t>(Next(2)); }
    uint32_t U32() { return static_cast<uint32_t>(Next(4)); }
    uint64_t U64() { return Next(8); }
    int16_t I16() { return static_cast<int16_t>(U16()); }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    int64_t I64() { return static_cast<int64_t>(U64()); }
    std::string Bytes(std::size_t n);
    std::string ShortString(std::size_t capacity);

private:
    uint64_t Le(std::size_t off, std::size_t n) const
    {
        if (!Has(off, n)) {
            failed_ = true;
            return 0;
        }
        uint64_t v = 0;
        for (std::size_t i = 0; i < n; ++i)
            v |= static_cast<uint64_t>(data_[off + i]) << (8 * i);
        return v;
    }
    uint64_t Next(std::size_t n)
    {
        if (!Has(pos_, n)) {
            failed_ = true;
            pos_ = size_;
            return 0;
        }
        uint64_t v = Le(pos_, n);
        pos_ += n;
        return v;
    }

    const uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t pos_ = 0;
    mutable bool failed_ = false;
};

// Writes into a byte buffer; writes at explicit offsets grow the buffer as needed.
class ByteWriter {
public:
    ByteWriter() = default;
    explicit ByteWriter(std::size_t initialSize) : buf_(initialSize, 0) {}

    std::vector<uint8_t>& Buffer() { return buf_; }
    const std::vector<uint8_t>& Buffer() const { return buf_; }
    std::string ToString() const { return std::string(buf_.begin(), buf_.end()); }
    std::size_t Size() const { return buf_.size(); }

    void U8At(std::size_t off, uint8_t v) { PutLe(off, v, 1); }
    void U16At(std::size_t off, uint16_t v) { PutLe(off, v, 2); }
    void U32At(std::size_t off, uint32_t v) { PutLe(off, v, 4); }
    void U64At(std::size_t off, uint64_t v) { PutLe(off, v, 8); }
    void I16At(std::size_t off, int16_t v) { U16At(off, static_cast<uint16_t>(v)); }
    void I32At(std::size_t off, int32_t v) { U32At(off, static_cast<uint32_t>(v)); }
    void I64At(std::size_t off, int64_t v) { U64At(off, static_cast<uint64_t>(v)); }
    void BoolAt(std::size_t off, bool v) { U8At(off, v ? 1 : 0); }
    void BytesAt(std::size_t off, std::string_view bytes);
    void BytesAt(std::size_t off, std::span<const uint8_t> bytes)
    {
        BytesAt(off, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    // Writes the length byte and the text cut to `capacity` bytes (at a GBK character boundary
    // when `gbk` is set); the rest of the field is left as it is.
    void ShortStringAt(std::size_t off, std::size_t capacity, std::string_view bytes, bool gbk = true);

    void U8(uint8_t v) { U8At(buf_.size(), v); }
    void U16(uint16_t v) { U16At(buf_.size(), v); }
    void U32(uint32_t v) { U32At(buf_.size(), v); }
    void U64(uint64_t v) { U64At(buf_.size(), v); }
    void I16(int16_t v) { I16At(buf_.size(), v); }
    void I32(int32_t v) { I32At(buf_.size(), v); }
    void I64(int64_t v) { I64At(buf_.size(), v); }
    void Bytes(std::string_view bytes) { BytesAt(buf_.size(), bytes); }
    void Zeros(std::size_t n) { buf_.resize(buf_.size() + n, 0); }

private:
    void Ensure(std::size_t end)
    {
        if (buf_.size() < end)
            buf_.resize(end, 0);
    }
    void PutLe(std::size_t off, uint64_t v, std::size_t n)
    {
        Ensure(off + n);
        for (std::size_t i = 0; i < n; ++i)
            buf_[off + i] = static_cast<uint8_t>(v >> (8 * i));
    }

    std::vector<uint8_t> buf_;
};

} // namespace common
