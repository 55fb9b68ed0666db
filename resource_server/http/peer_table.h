#pragma once
#include <cstddef>
#include <cstdint>
#include <list>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace microdepot {

// The peers the service has heard from, each with the time of its last request. The table is
// bounded: when it is full, the peer heard from longest ago makes room.
class TPeerTable {
public:
    static constexpr std::size_t kDefaultMaxEntries = 4096;

    explicit TPeerTable(std::size_t maxEntries = kDefaultMaxEntries);

    // A request from `address` at `nowMs` (a monotonic millisecond tick).
    void Seen(std::string_view address, std::int64_t nowMs);
    // The addresses heard from at or after `sinceMs`, most recent first.
    std::vector<std::string> SeenSince(std::int64_t sinceMs) const;
    std::size_t Size() const;
    void Clear();

private:
    struct Entry {
        std::string Address;
        std::int64_t LastMs;
    };

    mutable std::mutex lock_;
    std::list<Entry> order_; // most recent first
    std::unordered_map<std::string_view, std::list<Entry>::iterator> index_; // keys view order_
    std::size_t maxEntries_;
};

} // namespace microdepot
