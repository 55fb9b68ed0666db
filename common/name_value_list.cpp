/*
 * Keeps entries_ and index_ in step. Every change goes through SetValue, which looks up the name
 * by its folded form and then rewrites, appends or removes the entry, adjusting the stored
 * positions when a removal shifts later entries.
 */
#include "common/name_value_list.h"

#include "common/ascii_case.h"

namespace common {
namespace {

std::string FoldedName(std::string_view name)
{
    std::string key(name);
    // Only the ASCII case is folded, so names that differ in any other character stay distinct.
    for (char& c : key)
        c = AsciiLower(c);
    return key;
}

} // namespace

int NameValueList::IndexOfName(std::string_view name) const
{
    const auto it = index_.find(FoldedName(name));
    return it == index_.end() ? -1 : static_cast<int>(it->second);
}

std::optional<std::string> NameValueList::Find(std::string_view name) const
{
    int i = IndexOfName(name);
    if (i < 0)
        return std::nullopt;
    return entries_[static_cast<std::size_t>(i)].second;
}

void NameValueList::SetValue(std::string_view name, std::string_view value)
{
    std::string key = FoldedName(name);
    const auto it = index_.find(key);
    if (value.empty()) {
        if (it == index_.end())
            return;
        // Example: with entries A, B and C at 0, 1 and 2, removing B leaves C at 1, which the loop
        // below records. Each removal walks the whole index.
        const std::size_t at = it->second;
        index_.erase(it);
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
        // The entries behind the removed one moved up by one.
        for (auto& [k, position] : index_)
            if (position > at)
                --position;
        return;
    }
    if (it != index_.end()) {
        // The folded key stays the same, so the index entry needs no update.
        entries_[it->second] = Entry(std::string(name), std::string(value));
        return;
    }
    // The new entry's position is the size of entries_ before the append.
    index_.emplace(std::move(key), entries_.size());
    entries_.emplace_back(std::string(name), std::string(value));
}

} // namespace common
