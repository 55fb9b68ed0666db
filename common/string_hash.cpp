/*
 * A chained hash table. HashOf picks one of two byte hashes, BucketOf takes the result modulo the
 * bucket count, and each bucket is a singly linked chain of owned items. Find returns the link
 * that points at a match, so Modify, Remove and ValueOf all share one search.
 */
#include "common/string_hash.h"

#include <bit>
#include <stdexcept>

namespace common {

TStringHash::TStringHash(std::size_t bucketCount, StringHashKind kind) : kind_(kind)
{
    // Zero buckets would make the modulo in BucketOf divide by zero.
    if (bucketCount == 0)
        throw std::invalid_argument("TStringHash needs at least one bucket");
    Buckets.resize(bucketCount);
}

TStringHash::~TStringHash()
{
    Clear();
}

std::uint32_t TStringHash::HashOf(std::string_view key) const
{
    std::uint32_t h = 0;
    if (kind_ == StringHashKind::RotateXor) {
        // For "ab": h becomes 0x61, then rotl(0x61, 2) = 0x184, and 0x184 xor 0x62 = 0x1E6.
        for (char c : key)
            h = std::rotl(h, 2) ^ static_cast<unsigned char>(c);
        return h;
    }
    for (char c : key)
        h = (h << 7) ^ static_cast<unsigned char>(c);
    // For "ab": h becomes 0x61, then 0x3080 xor 0x62 = 0x30E2; the mask keeps the top bit clear.
    return h & 0x7FFFFFFF;
}

void TStringHash::Add(std::string_view key, std::int32_t value)
{
    Link& head = Buckets[BucketOf(key)];
    auto item = std::make_unique<THashItem>();
    item->Key.assign(key);
    item->Value = value;
    // New items go to the head of the chain, which is why the newest duplicate is found first.
    item->Next = std::move(head);
    head = std::move(item);
}

TStringHash::Link* TStringHash::Find(std::string_view key)
{
    Link* link = &Buckets[BucketOf(key)];
    while (*link && (*link)->Key != key)
        link = &(*link)->Next;
    return link;
}

const TStringHash::Link* TStringHash::Find(std::string_view key) const
{
    return const_cast<TStringHash*>(this)->Find(key);
}

std::int32_t TStringHash::ValueOf(std::string_view key) const
{
    const Link* link = Find(key);
    return *link ? (*link)->Value : -1;
}

bool TStringHash::Modify(std::string_view key, std::int32_t value)
{
    Link* link = Find(key);
    if (!*link)
        return false;
    (*link)->Value = value;
    return true;
}

void TStringHash::Remove(std::string_view key)
{
    Link* link = Find(key);
    if (!*link)
        return;
    // Only the first match is removed. The victim's Next is moved into the link before the victim
    // is destroyed, so the rest of the chain stays attached.
    Link victim = std::move(*link);
    *link = std::move(victim->Next);
}

void TStringHash::Clear()
{
    // Unlink one entry at a time: destroying a long chain recursively could exhaust the stack.
    for (Link& head : Buckets)
        while (head) {
            Link next = std::move(head->Next);
            head = std::move(next);
        }
}

} // namespace common
