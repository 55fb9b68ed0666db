#include "common/name_value_list.h"

namespace common {
namespace {

bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if ((x >= 'A' && x <= 'Z' ? x + 32 : x) != (y >= 'A' && y <= 'Z' ? y + 32 : y))
            return false;
    }
    return true;
}

} // namespace

int NameValueList::IndexOfName(std::string_view name) const
{
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (SameName(entries_[i].first, name))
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
