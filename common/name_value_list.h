#pragma once
// An ordered list of name=value entries with the behaviour of a classic string list's Values:
// names are compared without regard to ASCII case, setting a name that exists rewrites that entry in
// place (name as now given, and value), and setting an empty value removes the entry.
// Look-ups go through an index of the case-folded names kept in step with the entries, so that
// building a list of n entries costs time in proportion to n.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace common {

class NameValueList {
public:
    using Entry = std::pair<std::string, std::string>;

    std::size_t Count() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    const std::vector<Entry>& Entries() const { return entries_; }
    const std::string& Name(std::size_t i) const { return entries_[i].first; }
    const std::string& ValueAt(std::size_t i) const { return entries_[i].second; }
    void Clear()
    {
        entries_.clear();
        index_.clear();
    }

    // Index of the first entry of that name, or -1.
    int IndexOfName(std::string_view name) const;
    // The value, or nothing when no entry has that name.
    std::optional<std::string> Find(std::string_view name) const;
    // The value, or an empty text.
    std::string Value(std::string_view name) const { return Find(name).value_or(std::string()); }
    // Rewrites the entry of that name in place (it takes the name as given here, so a later spelling
    // of the same name replaces the earlier one), appends a new entry, or removes the entry when
    // `value` is empty.
    void SetValue(std::string_view name, std::string_view value);

    bool operator==(const NameValueList& other) const { return entries_ == other.entries_; }

private:
    std::vector<Entry> entries_;
    // Case-folded name -> position in entries_. Every name occurs once (SetValue rewrites an
    // existing one), so this is also the first entry of that name.
    std::unordered_map<std::string, std::size_t> index_;
};

} // namespace common
