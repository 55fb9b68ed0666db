#include "resource_server/http/index_throttle.h"

namespace microdepot {

TIndexThrottle::TIndexThrottle(std::size_t maxEntries, std::size_t maxKeysPerAddress)
    : maxEntries_(maxEntries ? maxEntries : 1), maxKeysPerAddress_(maxKeysPerAddress ? maxKeysPerAddress : 1)
{}

void TIndexThrottle::Forget(std::unordered_map<std::string, TGrant>::iterator it)
{
    if (auto peer = keysPerPeer_.find(it->second.peer); peer != keysPerPeer_.end() && --peer->second == 0)
        keysPerPeer_.erase(peer);
    times_.erase(it);
}

bool TIndexThrottle::DropFront()
{
    const auto& [time, key] = order_.front();
    bool live = false;
    // A key granted again (a clock that went back) has a later entry; this one is stale.
    if (const auto it = times_.find(key); it != times_.end() && it->second.time == time) {
        Forget(it);
        live = true;
    }
    order_.pop_front();
    return live;
}

void TIndexThrottle::DropExpired(std::int64_t nowMs)
{
    while (!order_.empty() && nowMs - order_.front().first >= kIntervalMs)
        DropFront();
}

bool TIndexThrottle::TryGrant(std::string_view key, std::int64_t nowMs, std::string_view peer)
{
    std::lock_guard lock(lock_);
    // Dropping in grant order costs each entry one step, also under a flood of new keys.
    DropExpired(nowMs);
    std::string k(key);
    auto it = times_.find(k);
    if (it != times_.end()) {
        if (nowMs - it->second.time < kIntervalMs)
            return false;
        it->second.time = nowMs; // only with a clock that went back
    } else {
        const std::string p(peer);
        if (const auto held = keysPerPeer_.find(p); held != keysPerPeer_.end() && held->second >= maxKeysPerAddress_)
            return false;
        while (times_.size() >= maxEntries_ && !order_.empty())
            DropFront();
        ++keysPerPeer_[p];
        times_.emplace(k, TGrant {nowMs, p});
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
