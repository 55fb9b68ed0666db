/*
 * Stores key/value variant pairs in a fixed number of singly linked bucket chains, with each node
 * owned through unique_ptr. HashOf picks the bucket. Small integers and booleans go through H16,
 * 64-bit integers mix two H16 results, and byte text goes straight to the four-lane permutation
 * hash. Other types are first turned into text by ToText, which is upper-cased when the table
 * ignores case. Add prepends to a chain, Find walks it comparing whole variants, and Clear unlinks
 * heads one at a time, calling OnFree before each node goes; the destructor runs Clear.
 */
#include "common/variant_hash.h"

#include "common/ascii_case.h"

#include <array>
#include <charconv>

namespace common {

namespace {

// A fixed permutation of the byte values for the text hash, shuffled by a fixed generator.
constexpr std::array<std::uint8_t, 256> MakePermutation()
{
    std::array<std::uint8_t, 256> t {};
    for (int i = 0; i < 256; ++i)
        t[i] = static_cast<std::uint8_t>(i);
    std::uint32_t x = 0x2545F491;
    // Walks i from 255 down to 1 and swaps slot i with a slot j in 0..i drawn from a xorshift
    // step. Because kPermutation is constexpr, the table is built at compile time.
    for (int i = 255; i > 0; --i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        // Taking x modulo i + 1 keeps j within 0..i, so each swap stays inside the part of the
        // table not yet fixed.
        const int j = static_cast<int>(x % static_cast<std::uint32_t>(i + 1));
        const std::uint8_t tmp = t[i];
        t[i] = t[j];
        t[j] = tmp;
    }
    return t;
}

constexpr std::array<std::uint8_t, 256> kPermutation = MakePermutation();

// Four byte lanes, starting at 0, 1, 2 and 3; each byte moves every lane through the table.
std::uint32_t TextHash(const std::uint8_t* p, std::size_t n)
{
    // The lanes start distinct so the four result bytes differ even for the same input. Empty
    // input returns 0x03020100.
    std::uint8_t lanes[4] = {0, 1, 2, 3};
    for (std::size_t i = 0; i < n; ++i)
        for (std::uint8_t& lane : lanes)
            lane = kPermutation[p[i] ^ lane];
    // Lanes 1 and 2 are promoted to int before shifting. Lane 3 is widened to uint32 first,
    // because a byte shifted left by 24 can reach the sign bit of int.
    const std::uint32_t state = lanes[0] | (lanes[1] << 8) | (lanes[2] << 16) | (std::uint32_t(lanes[3]) << 24);
    // Clearing the top bit keeps every text hash within 0..2^31-1.
    return state & 0x7FFFFFFF;
}

std::uint32_t TextHash(const std::string& s)
{
    return TextHash(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
}

std::uint32_t H16(std::uint32_t b)
{
    // Values under 256 hash to themselves because b >> 8 is 0. For b = 0x100: (0x100 ^ 0x80) * 1 *
    // 4 + 0 = 0x600.
    return (b ^ (b >> 1)) * (b >> 8) * 4 + (b & 0xFF);
}

std::string ToText(const TVariant& key)
{
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return {};
            } else if constexpr (std::is_same_v<T, std::string>) {
                return v;
            } else if constexpr (std::is_same_v<T, std::u16string>) {
                // Code units as little-endian byte pairs: the text only chooses a bucket.
                std::string out;
                out.reserve(v.size() * 2);
                for (char16_t u : v) {
                    out.push_back(static_cast<char>(u & 0xFF));
                    out.push_back(static_cast<char>(u >> 8));
                }
                return out;
            } else if constexpr (std::is_same_v<T, bool>) {
                return v ? "True" : "False";
            } else {
                char buf[32];
                const auto r = std::to_chars(buf, buf + sizeof buf, v);
                return std::string(buf, r.ptr);
            }
        },
        key);
}

} // namespace

TVariantHash::TVariantHash(std::size_t bucketCount, bool ignoreCase)
    : buckets_(bucketCount == 0 ? kDefaultSize : bucketCount), ignoreCase_(ignoreCase)
{}

TVariantHash::~TVariantHash()
{
    Clear();
}

std::uint32_t TVariantHash::HashOf(const TVariant& key) const
{
    if (const auto* v = std::get_if<std::int32_t>(&key))
        return H16(static_cast<std::uint32_t>(*v) & 0xFFFF);
    if (const auto* v = std::get_if<bool>(&key))
        return H16(*v ? 0xFFFF : 0); // a true variant Boolean is all ones
    if (const auto* v = std::get_if<std::uint8_t>(&key))
        return H16(*v);
    if (const auto* v = std::get_if<std::uint16_t>(&key))
        return H16(*v);
    if (const auto* v = std::get_if<std::uint32_t>(&key))
        return H16(*v & 0xFFFF);
    if (const auto* v = std::get_if<std::int64_t>(&key)) {
        const auto u = static_cast<std::uint64_t>(*v);
        // c is u shifted right by 4 and then multiplied by 8, so its low 16 bits, the only ones
        // used, carry bits 4 to 16 of the key.
        const auto c = static_cast<std::uint32_t>((u >> 4) * 8);
        return (H16(u & 0xFFFF) * 2) ^ (H16(c & 0xFFFF) >> 1);
    }
    if (const auto* v = std::get_if<std::string>(&key))
        return TextHash(*v);
    // Signed 8- and 16-bit values, doubles, UTF-16 text and the empty variant are hashed through
    // their text form. For example, int8 -3 hashes as "-3", and empty hashes as "".
    return TextHash(ignoreCase_ ? ToUpperAscii(ToText(key)) : ToText(key));
}

void TVariantHash::Add(TVariant key, TVariant value)
{
    // Equal keys are not merged: adding a key twice keeps both entries, and the newer one shadows
    // the older in Find.
    auto& head = buckets_[HashOf(key) % buckets_.size()];
    auto item = std::make_unique<TVariantHashItem>();
    item->Key = std::move(key);
    item->Value = std::move(value);
    // The old chain moves behind the new node before the head is replaced, so no node is
    // destroyed.
    item->Next = std::move(head);
    head = std::move(item);
}

TVariantHashItem* TVariantHash::Find(const TVariant& key) const
{
    TVariantHashItem* item = buckets_[HashOf(key) % buckets_.size()].get();
    while (item && item->Key != key)
        item = item->Next.get();
    return item;
}

bool TVariantHash::ValueOf(const TVariant& key, TVariant& value) const
{
    // Reset first so that a miss leaves value empty rather than holding an earlier result.
    value = std::monostate {};
    if (const TVariantHashItem* item = Find(key)) {
        value = item->Value;
        return true;
    }
    return false;
}

void TVariantHash::Clear()
{
    for (auto& head : buckets_)
        while (head) {
            if (OnFree)
                OnFree(head->Key, head->Value);
            // Next is taken out before head is overwritten, so each assignment frees just one node
            // and long chains are freed in a loop, not through nested destructors.
            auto next = std::move(head->Next);
            head = std::move(next);
        }
}

} // namespace common
