#include "resource_server/http/index_throttle.h"

namespace microdepot {

TIndexThrottle::TIndexThrottle(std::size_t maxEntries) : FMaxEntries(maxEntries ? maxEntries : 1) {}

void TIndexThrottle::DropExpired(std::int64_t nowMs)
{
    while (!FOrder.empty() && nowMs - FOrder.front().first >= kIntervalMs) {
        const auto it = FTimes.find(FOrder.front().second);
        if (it != FTimes.end() && it->second == FOrder.front().first)
            FTimes.erase(it);
        FOrder.pop_front();
    }
}

bool TIndexThrottle::TryGrant(std::string_view key, std::int64_t nowMs)
{
    std::lock_guard lock(FLock);
    // Entries older than the interval change no answer; dropping them in grant order costs each
    // entry one step, also when a flood of new keys meets a full table.
    DropExpired(nowMs);
    std::string k(key);
    auto it = FTimes.find(k);
    if (it != FTimes.end()) {
        if (nowMs - it->second < kIntervalMs)
            return false;
        it->second = nowMs; // only with a clock that went back
    } else {
        if (FTimes.size() >= FMaxEntries)
            return false;
        FTimes.emplace(k, nowMs);
    }
    FOrder.emplace_back(nowMs, std::move(k));
    return true;
}

std::size_t TIndexThrottle::Size() const
{
    std::lock_guard lock(FLock);
    return FTimes.size();
}

} // namespace microdepot
