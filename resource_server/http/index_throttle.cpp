#include "resource_server/http/index_throttle.h"

namespace microdepot {

TIndexThrottle::TIndexThrottle(std::size_t maxEntries) : FMaxEntries(maxEntries ? maxEntries : 1) {}

void TIndexThrottle::DropExpired(std::int64_t nowMs) {
  for (auto it = FTimes.begin(); it != FTimes.end();) {
    if (nowMs - it->second >= kIntervalMs) {
      it = FTimes.erase(it);
    } else {
      ++it;
    }
  }
  FLastSweepMs = nowMs;
}

bool TIndexThrottle::TryGrant(std::string_view key, std::int64_t nowMs) {
  std::lock_guard lock(FLock);
  // A sweep at most once per interval keeps the table small without a scan per request.
  if (nowMs - FLastSweepMs >= kIntervalMs) DropExpired(nowMs);
  std::string k(key);
  auto it = FTimes.find(k);
  if (it != FTimes.end()) {
    if (nowMs - it->second >= kIntervalMs) {
      it->second = nowMs;
      return true;
    }
    return false;
  }
  if (FTimes.size() >= FMaxEntries) {
    DropExpired(nowMs);
    if (FTimes.size() >= FMaxEntries) return false;
  }
  FTimes.emplace(std::move(k), nowMs);
  return true;
}

std::size_t TIndexThrottle::Size() const {
  std::lock_guard lock(FLock);
  return FTimes.size();
}

void TIndexThrottle::Clear() {
  std::lock_guard lock(FLock);
  FTimes.clear();
}

}  // namespace microdepot
