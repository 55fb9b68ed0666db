/*
 * Keeps a bounded, most-recent-first list with a hash index into it, guarded by one mutex. Seen
 * moves an entry to the front, or inserts one there and evicts the back entry when the table is
 * full. SeenSince scans the whole list.
 */
#include "resource_server/http/peer_table.h"

namespace microdepot {

// A limit of zero would allow no entry at all, so it is raised to one.
TPeerTable::TPeerTable(std::size_t maxEntries) : maxEntries_(maxEntries ? maxEntries : 1) {}

void TPeerTable::Seen(std::string_view address, std::int64_t nowMs)
{
    std::lock_guard lock(lock_);
    if (const auto it = index_.find(address); it != index_.end()) {
        it->second->LastMs = nowMs;
        // splice moves the node without copying it, so the string_view key in index_ still points
        // at that node's Address.
        order_.splice(order_.begin(), order_, it->second);
        return;
    }
    if (order_.size() >= maxEntries_) {
        // The index entry is erased before pop_back destroys the string its key views.
        index_.erase(order_.back().Address);
        order_.pop_back();
    }
    order_.push_front({std::string(address), nowMs});
    // The key views the list node's own string, not the caller's address, which may not outlive
    // this call.
    index_.emplace(order_.front().Address, order_.begin());
}

std::vector<std::string> TPeerTable::SeenSince(std::int64_t sinceMs) const
{
    std::lock_guard lock(lock_);
    std::vector<std::string> result;
    // Threads report their times a little out of order, so every entry is looked at.
    for (const Entry& entry : order_) {
        if (entry.LastMs >= sinceMs)
            result.push_back(entry.Address);
    }
    return result;
}

std::size_t TPeerTable::Size() const
{
    std::lock_guard lock(lock_);
    return order_.size();
}

void TPeerTable::Clear()
{
    std::lock_guard lock(lock_);
    index_.clear();
    order_.clear();
}

} // namespace microdepot
