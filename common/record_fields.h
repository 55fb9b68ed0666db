#pragma once
// Field tables of fixed-layout records.
//
// A record's fields are listed once, in a constexpr table: each entry names the member, its
// offset and, for texts, its capacity. Reading and writing walk the same table, so an offset is
// written in one place only. A table is a tuple of small typed entries walked by a fold: no
// virtual calls, and the compiler sees every offset as a constant.
//
// Entries (in namespace common::fields; `off` is relative to where the record starts):
//   Int(&R::m, off)              integer or enum member, little-endian, as wide as the member
//                                (1, 2, 4 or 8 bytes); a double is its 8 bytes, bit for bit
//   Bool(&R::m, off)             one byte: written as 1 or 0, read as true only when it is 1
//   Text(&R::m, off, cap)        a length byte and `cap` bytes; the member holds the stored bytes
//                                (GBK). Cut at a GBK character boundary on write, the rest of the
//                                field zeroed; on read the length byte is clamped to `cap`
//   Utf8Text(&R::m, off, cap)    the same, with the member in UTF-8 (converted to and from GBK)
//   Bytes(&R::m, off)            a std::array<uint8_t, N> copied as it is
//   Nested(&R::m, off, table)    a member record laid out by its own table
//   Repeat(&R::m, off, stride, table)
//                                a std::array of member records, element i at off + i * stride
//
// Reading follows ByteReader: bytes past the end of the input read as zero and set its failure
// flag. Writing grows the ByteWriter as needed and leaves bytes outside the table's fields as
// they are, so a record written into a zeroed buffer of its size has zero reserved bytes.
// `End()` is the first byte after the last field; check it against the record size with a
// static_assert. The slots (IntAt, BoolAt, TextAt, ...) can also be used alone on a buffer
// that is a record, without a struct member behind them.
//
// Example:
//   struct TPoint { int16_t X = 0; int16_t Y = 0; };
//   constexpr auto kPointFields =
//       common::fields::Table(common::fields::Int(&TPoint::X, 0), common::fields::Int(&TPoint::Y, 2));
//   common::ByteWriter w(4);
//   kPointFields.Write(w, 0, point);
//   TPoint back = kPointFields.Read<TPoint>(common::ByteReader(w.ToString()));
#include "common/byte_io.h"
#include "common/text_codec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

namespace common {

// ---- Slots: a place in a record and how its bytes map to a value -----------------------------

// An integer, enum or floating-point value of 1, 2, 4 or 8 bytes, little-endian.
template<typename T> struct IntAt {
    static_assert(std::is_integral_v<T> || std::is_enum_v<T> || std::is_floating_point_v<T>);
    static_assert(sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4 || sizeof(T) == 8);
    std::size_t offset;

    constexpr std::size_t End() const { return offset + sizeof(T); }
    T Read(const ByteReader& r, std::size_t base = 0) const
    {
        const std::size_t at = base + offset;
        if constexpr (sizeof(T) == 1)
            return FromBits(r.U8At(at));
        else if constexpr (sizeof(T) == 2)
            return FromBits(r.U16At(at));
        else if constexpr (sizeof(T) == 4)
            return FromBits(r.U32At(at));
        else
            return FromBits(r.U64At(at));
    }
    void Write(ByteWriter& w, std::size_t base, T v) const
    {
        const std::size_t at = base + offset;
        if constexpr (sizeof(T) == 1)
            w.U8At(at, ToBits<uint8_t>(v));
        else if constexpr (sizeof(T) == 2)
            w.U16At(at, ToBits<uint16_t>(v));
        else if constexpr (sizeof(T) == 4)
            w.U32At(at, ToBits<uint32_t>(v));
        else
            w.U64At(at, ToBits<uint64_t>(v));
    }

private:
    template<typename U> static T FromBits(U bits)
    {
        if constexpr (std::is_floating_point_v<T>)
            return std::bit_cast<T>(bits);
        else
            return static_cast<T>(bits);
    }
    template<typename U> static U ToBits(T v)
    {
        if constexpr (std::is_floating_point_v<T>)
            return std::bit_cast<U>(v);
        else
            return static_cast<U>(v);
    }
};

// A Boolean byte: 1 or 0 on write; only a 1 reads as true.
struct BoolAt {
    std::size_t offset;

    constexpr std::size_t End() const { return offset + 1; }
    bool Read(const ByteReader& r, std::size_t base = 0) const { return r.BoolAt(base + offset); }
    void Write(ByteWriter& w, std::size_t base, bool v) const { w.BoolAt(base + offset, v); }
};

// A length byte and `capacity` bytes of GBK text.
struct TextAt {
    std::size_t offset;
    std::size_t capacity;

    constexpr std::size_t End() const { return offset + 1 + capacity; }
    std::string Read(const ByteReader& r, std::size_t base = 0) const
    {
        return r.ShortStringAt(base + offset, capacity);
    }
    void Write(ByteWriter& w, std::size_t base, std::string_view gbk) const
    {
        const std::size_t at = base + offset;
        const std::size_t cap = std::min<std::size_t>(capacity, 255); // what a length byte can say
        w.ShortStringAt(at, cap, gbk, true);
        auto& b = w.Buffer();
        std::fill(b.begin() + static_cast<std::ptrdiff_t>(at + 1 + b[at]),
                  b.begin() + static_cast<std::ptrdiff_t>(at + 1 + cap), uint8_t {0});
    }
};

// The same field with the text in UTF-8 in memory.
struct Utf8TextAt {
    TextAt text;

    constexpr std::size_t End() const { return text.End(); }
    std::string Read(const ByteReader& r, std::size_t base = 0) const { return GbkToUtf8(text.Read(r, base)); }
    void Write(ByteWriter& w, std::size_t base, std::string_view utf8) const { text.Write(w, base, Utf8ToGbk(utf8)); }
};

// N raw bytes.
template<std::size_t N> struct BytesAt {
    std::size_t offset;

    constexpr std::size_t End() const { return offset + N; }
    std::array<uint8_t, N> Read(const ByteReader& r, std::size_t base = 0) const
    {
        std::array<uint8_t, N> a {};
        r.CopyAt(base + offset, a);
        return a;
    }
    void Write(ByteWriter& w, std::size_t base, const std::array<uint8_t, N>& v) const { w.BytesAt(base + offset, v); }
};

// A record of type M laid out by its own table.
template<typename M, typename Layout> struct NestedAt {
    std::size_t offset;
    Layout table;

    constexpr std::size_t End() const { return offset + table.End(); }
    M Read(const ByteReader& r, std::size_t base = 0) const { return table.template Read<M>(r, base + offset); }
    void Write(ByteWriter& w, std::size_t base, const M& v) const { table.Write(w, base + offset, v); }
};

// N records of type M, `stride` bytes apart.
template<typename M, std::size_t N, typename Layout> struct RepeatAt {
    std::size_t offset;
    std::size_t stride;
    Layout table;

    constexpr std::size_t End() const { return N == 0 ? offset : offset + stride * (N - 1) + table.End(); }
    std::array<M, N> Read(const ByteReader& r, std::size_t base = 0) const
    {
        std::array<M, N> a {};
        for (std::size_t i = 0; i < N; ++i)
            table.ReadInto(r, base + offset + stride * i, a[i]);
        return a;
    }
    void Write(ByteWriter& w, std::size_t base, const std::array<M, N>& v) const
    {
        for (std::size_t i = 0; i < N; ++i)
            table.Write(w, base + offset + stride * i, v[i]);
    }
};

// ---- Tables ------------------------------------------------------------------------------------

// A slot bound to a member of record R.
template<typename R, typename M, typename Slot> struct MemberField {
    M R::*member;
    Slot slot;

    constexpr std::size_t End() const { return slot.End(); }
    void ReadInto(const ByteReader& r, std::size_t base, R& rec) const { rec.*member = slot.Read(r, base); }
    void Write(ByteWriter& w, std::size_t base, const R& rec) const { slot.Write(w, base, rec.*member); }
};

template<typename... Fields> struct FieldTable {
    std::tuple<Fields...> fields;

    constexpr std::size_t End() const
    {
        return std::apply([](const auto&... f) { return std::max({std::size_t {0}, f.End()...}); }, fields);
    }
    template<typename R> void ReadInto(const ByteReader& r, std::size_t base, R& rec) const
    {
        std::apply([&](const auto&... f) { (f.ReadInto(r, base, rec), ...); }, fields);
    }
    template<typename R> R Read(const ByteReader& r, std::size_t base = 0) const
    {
        R rec {};
        ReadInto(r, base, rec);
        return rec;
    }
    template<typename R> void Write(ByteWriter& w, std::size_t base, const R& rec) const
    {
        std::apply([&](const auto&... f) { (f.Write(w, base, rec), ...); }, fields);
    }
    // The record as `size` bytes, zero where no field is.
    template<typename R> std::string ToBytes(const R& rec, std::size_t size) const
    {
        ByteWriter w(size);
        Write(w, 0, rec);
        return w.ToString();
    }
};

namespace fields {

template<typename... Fields> constexpr FieldTable<Fields...> Table(Fields... f)
{
    return FieldTable<Fields...> {std::tuple<Fields...>(f...)};
}

template<typename R, typename M> constexpr auto Int(M R::*member, std::size_t offset)
{
    return MemberField<R, M, IntAt<M>> {member, IntAt<M> {offset}};
}

template<typename R> constexpr auto Bool(bool R::*member, std::size_t offset)
{
    return MemberField<R, bool, BoolAt> {member, BoolAt {offset}};
}

template<typename R> constexpr auto Text(std::string R::*member, std::size_t offset, std::size_t capacity)
{
    return MemberField<R, std::string, TextAt> {member, TextAt {offset, capacity}};
}

template<typename R> constexpr auto Utf8Text(std::string R::*member, std::size_t offset, std::size_t capacity)
{
    return MemberField<R, std::string, Utf8TextAt> {member, Utf8TextAt {TextAt {offset, capacity}}};
}

template<typename R, std::size_t N> constexpr auto Bytes(std::array<uint8_t, N> R::*member, std::size_t offset)
{
    return MemberField<R, std::array<uint8_t, N>, BytesAt<N>> {member, BytesAt<N> {offset}};
}

template<typename R, typename M, typename Layout> constexpr auto Nested(M R::*member, std::size_t offset, Layout table)
{
    return MemberField<R, M, NestedAt<M, Layout>> {member, NestedAt<M, Layout> {offset, table}};
}

template<typename R, typename M, std::size_t N, typename Layout>
constexpr auto Repeat(std::array<M, N> R::*member, std::size_t offset, std::size_t stride, Layout table)
{
    return MemberField<R, std::array<M, N>, RepeatAt<M, N, Layout>> {member,
                                                                     RepeatAt<M, N, Layout> {offset, stride, table}};
}

} // namespace fields
} // namespace common
