#include "common/name_value_list.h"

#include "common/ascii_case.h"

namespace common {

int NameValueList::IndexOfName(std::string_view name) const
{
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (EqualsNoCase(entries_[i].first, name))
            return static_cast<int>(i);
    return -1;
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
    int i = IndexOfName(name);
    if (value.empty()) {
        if (i >= 0)
            entries_.erase(entries_.begin() + i);
        return;
    }
    if (i >= 0)
        entries_[static_cast<std::size_t>(i)] = Entry(std::string(name), std::string(value));
    else
        entries_.emplace_back(std::string(name), std::string(value));
}

} // namespace common
