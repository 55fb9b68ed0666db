#pragma once
// A chained string-to-integer hash table with a fixed number of buckets. Duplicate keys are
// allowed; the newest entry of a key is found first. Keys are compared byte for byte.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace common {

struct THashItem {
    std::unique_ptr<THashItem> Next;
    std::string Key;
    std::int32_t Value = 0;
};

// The two key hashes the programs use; they only decide bucket placement.
enum class StringHashKind {
    RotateXor, // h = rotl(h, 2) xor c (launcher)
    ShiftXor, // h = (h << 7) xor c, kept to 31 bits (resource server, designer)
};

class TStringHash {
public:
    using Link = std::unique_ptr<THashItem>;

    explicit TStringHash(std::size_t bucketCount, StringHashKind kind = StringHashKind::ShiftXor);
    virtual ~TStringHash();
    TStringHash(const TStringHash&) = delete;
    TStringHash& operator=(const TStringHash&) = delete;

    virtual std::uint32_t HashOf(std::string_view key) const;

    void Add(std::string_view key, std::int32_t value);
    // The link that holds the first entry with this key, or the empty link at the chain's end.
    Link* Find(std::string_view key);
    const Link* Find(std::string_view key) const;
    // -1 when the key is absent.
    std::int32_t ValueOf(std::string_view key) const;
    bool Modify(std::string_view key, std::int32_t value);
    void Remove(std::string_view key);
    void Clear();

    std::size_t BucketCount() const { return Buckets.size(); }

protected:
    std::vector<Link> Buckets;

private:
    std::size_t BucketOf(std::string_view key) const { return HashOf(key) % Buckets.size(); }
    StringHashKind kind_;
};

} // namespace common
