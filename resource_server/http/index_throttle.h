#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace microdepot {

// Time table of the index-table request: one grant per key every five minutes.
// Entries older than the interval change no answer, so they are dropped; the table also has a
// hard cap, and a new key that finds the table full of live entries is denied.
class TIndexThrottle {
public:
    static constexpr std::int64_t kIntervalMs = 300'000;
    static constexpr std::size_t kDefaultMaxEntries = 65'536;

    explicit TIndexThrottle(std::size_t maxEntries = kDefaultMaxEntries);

    // True when the request with this key may have the table at `nowMs` (a monotonic
    // millisecond tick); a grant records `nowMs` for the key.
    bool TryGrant(std::string_view key, std::int64_t nowMs);

    std::size_t Size() const;

private:
    void DropExpired(std::int64_t nowMs);

    mutable std::mutex lock_;
    std::unordered_map<std::string, std::int64_t> times_;
    // The keys in the order of their grants, so that expired ones are dropped from the front
    // without scanning the table.
    std::deque<std::pair<std::int64_t, std::string>> order_;
    std::size_t maxEntries_;
};

} // namespace microdepot
