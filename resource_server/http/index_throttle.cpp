#include "resource_server/http/index_throttle.h"

namespace microdepot {

TIndexThrottle::TIndexThrottle(std::size_t maxEntries) : maxEntries_(maxEntries ? maxEntries : 1) {}

void TIndexThrottle::DropExpired(std::int64_t nowMs)
{
    while (!order_.empty() && nowMs - order_.front().first >= kIntervalMs) {
        const auto it = times_.find(order_.front().second);
        if (it != times_.end() && it->second == order_.front().first)
            times_.erase(it);
        order_.pop_front();
    }
}

bool TIndexThrottle::TryGrant(std::string_view key, std::int64_t nowMs)
{
    std::lock_guard lock(lock_);
    // Entries older than the interval change no answer; dropping them in grant order costs each
    // entry one step, also when a flood of new keys meets a full table.
    DropExpired(nowMs);
    std::string k(key);
    auto it = times_.find(k);
    if (it != times_.end()) {
        if (nowMs - it->second < kIntervalMs)
            return false;
        it->second = nowMs; // only with a clock that went back
    } else {
        if (times_.size() >= maxEntries_)
            return false;
        times_.emplace(k, nowMs);
    }
    order_.emplace_back(nowMs, std::move(k));
    return true;
}

std::size_t TIndexThrottle::Size() const
{
    std::lock_guard lock(lock_);
    return times_.size();
}

} // namespace microdepot
