#pragma once
// A chained hash table keyed and valued by variants. Keys of different types never match, even
// when their values are equal (the integer 5 and the 16-bit unsigned 5 are different keys).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace common {

// Byte text (GBK in the designer) and UTF-16 text are different variant types.
using TVariant = std::variant<std::monostate, // empty
                              bool, std::int8_t, std::uint8_t, std::int16_t, std::uint16_t, std::int32_t, std::uint32_t,
                              std::int64_t, double,
                              std::string, // byte text
                              std::u16string>; // UTF-16 text

struct TVariantHashItem {
    std::unique_ptr<TVariantHashItem> Next;
    TVariant Key;
    TVariant Value;
};

class TVariantHash {
public:
    using FreeCallback = std::function<void(const TVariant& key, const TVariant& value)>;
    static constexpr std::size_t kDefaultSize = 256;

    // A bucket count of 0 takes the default size.
    explicit TVariantHash(std::size_t bucketCount = 0, bool ignoreCase = false);
    virtual ~TVariantHash();
    TVariantHash(const TVariantHash&) = delete;
    TVariantHash& operator=(const TVariantHash&) = delete;

    virtual std::uint32_t HashOf(const TVariant& key) const;

    // Puts the entry at the head of its bucket's chain, so it is found before older equal keys.
    void Add(TVariant key, TVariant value);
    // First entry with a key of the same type and an equal value; null when there is none.
    TVariantHashItem* Find(const TVariant& key) const;
    // Empties `value`, then copies the entry's value when the key is found.
    bool ValueOf(const TVariant& key, TVariant& value) const;
    // Hands every entry to OnFree (when set), then empties every bucket.
    void Clear();

    std::size_t BucketCount() const { return buckets_.size(); }
    bool IgnoreCase() const { return ignoreCase_; }

    FreeCallback OnFree;

private:
    std::vector<std::unique_ptr<TVariantHashItem>> buckets_;
    bool ignoreCase_;
};

} // namespace common
