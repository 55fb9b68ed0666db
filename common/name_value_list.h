#pragma once
// An ordered list of name=value entries with the behaviour of a classic string list's Values:
// names are compared without regard to ASCII case, setting a name that exists rewrites that entry in
// place (name as now given, and value), and setting an empty value removes the entry.
#include <optional>
#include <string>
#include <string_view>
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
    void Clear() { entries_.clear(); }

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

    bool operator==(const NameValueList&) const = default;

private:
    std::vector<Entry> entries_;
};

} // namespace common
