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
// Entries older than the interval change no answer, so they are dropped. Memory is bounded two
// ways, neither of which lets one client lock others out: an address holds at most a few live
// keys (a flood of new keys from one address is refused at that address only), and a full
// table makes room by forgetting its oldest grant, so a first-time key is never refused because
// of other clients' keys.
class TIndexThrottle {
public:
    static constexpr std::int64_t kIntervalMs = 300'000;
    static constexpr std::size_t kDefaultMaxEntries = 65'536;
    // Room for every micro-client behind one shared address (an internet café) starting up
    // within five minutes.
    static constexpr std::size_t kDefaultMaxKeysPerAddress = 64;

    explicit TIndexThrottle(std::size_t maxEntries = kDefaultMaxEntries,
                            std::size_t maxKeysPerAddress = kDefaultMaxKeysPerAddress);

    // True when the request with this key from `peer` may have the table at `nowMs` (a
    // monotonic millisecond tick); a grant records `nowMs` for the key.
    bool TryGrant(std::string_view key, std::int64_t nowMs, std::string_view peer = {});

    std::size_t Size() const;

private:
    struct TGrant {
        std::int64_t time;
        std::string peer;
    };

    void DropExpired(std::int64_t nowMs);
    // Pops the front of the grant order; true when it removed a live entry.
    bool DropFront();
    void Forget(std::unordered_map<std::string, TGrant>::iterator it);

    mutable std::mutex lock_;
    std::unordered_map<std::string, TGrant> times_;
    // The keys in the order of their grants, so that the oldest are dropped from the front
    // without scanning the table.
    std::deque<std::pair<std::int64_t, std::string>> order_;
    std::unordered_map<std::string, std::size_t> keysPerPeer_;
    std::size_t maxEntries_;
    std::size_t maxKeysPerAddress_;
};

} // namespace microdepot
