/*
 * Each line is stored in a vector as its text, an unowned object pointer and an age, and every
 * method that changes the lines ends by calling the virtual Changed so subclasses can track them.
 * A sorted list takes new lines only through AddObject, which uses the binary search in Find and
 * the Duplicates rule to choose the position; Put and InsertObject refuse to work on a sorted
 * list. All comparison goes through CompareStrings, so switching case sensitivity re-sorts a
 * sorted list.
 */
#include "common/string_list.h"

#include "common/ascii_case.h"
#include "common/text_lines.h"

#include <algorithm>
#include <stdexcept>

namespace common {

const TStringList::Line& TStringList::At(int index) const
{
    if (index < 0 || index >= Count())
        throw std::out_of_range("list index out of bounds (" + std::to_string(index) + ")");
    return lines_[static_cast<std::size_t>(index)];
}

TStringList::Line& TStringList::At(int index)
{
    // The non-const overload reuses the bounds check of the const one.
    return const_cast<Line&>(static_cast<const TStringList*>(this)->At(index));
}

void TStringList::Changed(Change, int) {}

int TStringList::CompareStrings(std::string_view a, std::string_view b) const
{
    if (caseSensitive_)
        return a.compare(b);
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Only ASCII letters are folded, and bytes are compared unsigned, so bytes 0x80 and above
        // sort after ASCII.
        const auto x = static_cast<unsigned char>(AsciiUpper(a[i]));
        const auto y = static_cast<unsigned char>(AsciiUpper(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    // When one string is a prefix of the other, the shorter comes first: "ab" sorts before "abc".
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

bool TStringList::SameText(std::string_view a, std::string_view b) const
{
    // Folding never changes length, so different sizes already mean different text.
    return a.size() == b.size() && CompareStrings(a, b) == 0;
}

void TStringList::Put(int index, std::string_view text)
{
    if (sorted_)
        throw std::logic_error("operation not allowed on a sorted list");
    Line& line = At(index);
    line.text.assign(text);
    // Every write takes a fresh age from nextAge_, which starts at 1 and only grows.
    line.age = nextAge_++;
    Changed(Change::Replaced, index);
}

void TStringList::PutObject(int index, void* object)
{
    At(index).object = object;
}

int TStringList::InsertLine(int index, std::string_view text, void* object)
{
    lines_.insert(lines_.begin() + index, Line {std::string(text), object, nextAge_++});
    // After the insert, Count() - 1 is the last slot, so an insert at the end is reported as
    // Appended.
    Changed(index == Count() - 1 ? Change::Appended : Change::Inserted, index);
    return index;
}

int TStringList::AddObject(std::string_view text, void* object)
{
    if (!sorted_)
        return InsertLine(Count(), text, object);
    int index = 0;
    // With dupAccept, a found equal line falls through, and the new line goes in at the index Find
    // returned.
    if (Find(text, index)) {
        if (duplicates_ == TDuplicates::dupIgnore)
            return index;
        if (duplicates_ == TDuplicates::dupError)
            throw std::logic_error("string list does not allow duplicates");
    }
    return InsertLine(index, text, object);
}

void TStringList::InsertObject(int index, std::string_view text, void* object)
{
    if (sorted_)
        throw std::logic_error("operation not allowed on a sorted list");
    if (index < 0 || index > Count())
        throw std::out_of_range("list index out of bounds (" + std::to_string(index) + ")");
    InsertLine(index, text, object);
}

void TStringList::Delete(int index)
{
    // Called only for its bounds check, so a bad index throws before erase runs.
    At(index);
    lines_.erase(lines_.begin() + index);
    Changed(Change::Deleted, index);
}

void TStringList::Clear()
{
    if (lines_.empty())
        return;
    lines_.clear();
    Changed(Change::Reset, -1);
}

void TStringList::Exchange(int a, int b)
{
    // At checks both indices before the swap. When a and b are equal, the line is swapped with
    // itself and Reordered is still reported.
    std::swap(At(a), At(b));
    Changed(Change::Reordered, -1);
}

void TStringList::SetText(std::string_view text)
{
    lines_.clear();
    // New lines get fresh ages and null objects. A sorted list is then stable-sorted, which keeps
    // equal lines in input order, and the Duplicates rule is not applied here.
    for (std::string& line : SplitLines(text))
        lines_.push_back(Line {std::move(line), nullptr, nextAge_++});
    if (sorted_)
        std::stable_sort(lines_.begin(), lines_.end(),
                         [this](const Line& a, const Line& b) { return CompareStrings(a.text, b.text) < 0; });
    Changed(Change::Reset, -1);
}

std::string TStringList::Text() const
{
    std::size_t size = 0;
    for (const Line& l : lines_)
        size += l.text.size() + 2;
    std::string out;
    out.reserve(size);
    for (const Line& l : lines_) {
        out += l.text;
        out += "\r\n";
    }
    return out;
}

bool TStringList::Find(std::string_view text, int& index) const
{
    // Lower bound: with duplicates accepted, a new equal line goes before the ones already there.
    bool found = false;
    int lo = 0;
    int hi = Count() - 1;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        const int c = CompareStrings(lines_[static_cast<std::size_t>(mid)].text, text);
        if (c < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
            // Without dupAccept, the search stops at the first equal line it meets, because lo =
            // mid with hi = mid - 1 ends the loop. Searching for b in [a, b, b, c], mid 1 matches
            // and the index is 1.
            if (c == 0) {
                found = true;
                if (duplicates_ != TDuplicates::dupAccept)
                    lo = mid;
            }
        }
    }
    index = lo;
    return found;
}

int TStringList::IndexOf(std::string_view text) const
{
    // Find only gives a meaningful answer on a sorted list, so an unsorted list is scanned from
    // the start.
    if (sorted_) {
        int index = 0;
        return Find(text, index) ? index : -1;
    }
    for (int i = 0; i < Count(); ++i)
        if (SameText(lines_[static_cast<std::size_t>(i)].text, text))
            return i;
    return -1;
}

std::string_view TStringList::Names(int index) const
{
    const std::string& line = At(index).text;
    const std::size_t p = line.find(separator_);
    // For "a=b=c" the name is "a" and the value is "b=c"; a line with no separator gives an empty
    // name and an empty value.
    return p == std::string::npos ? std::string_view() : std::string_view(line).substr(0, p);
}

std::string_view TStringList::ValueFromIndex(int index) const
{
    const std::string& line = At(index).text;
    const std::size_t p = line.find(separator_);
    return p == std::string::npos ? std::string_view() : std::string_view(line).substr(p + 1);
}

int TStringList::IndexOfName(std::string_view name) const
{
    // Always a linear scan, sorted or not, because a sorted list is ordered by whole line text,
    // not by name.
    for (int i = 0; i < Count(); ++i) {
        const std::string& line = lines_[static_cast<std::size_t>(i)].text;
        const std::size_t p = line.find(separator_);
        if (p != std::string::npos && SameText(std::string_view(line).substr(0, p), name))
            return i;
    }
    return -1;
}

std::string_view TStringList::Values(std::string_view name) const
{
    const int i = IndexOfName(name);
    return i < 0 ? std::string_view() : ValueFromIndex(i);
}

void TStringList::Sort()
{
    std::stable_sort(lines_.begin(), lines_.end(),
                     [this](const Line& a, const Line& b) { return CompareStrings(a.text, b.text) < 0; });
    Changed(Change::Reordered, -1);
}

void TStringList::SetCaseSensitive(bool value)
{
    if (value == caseSensitive_)
        return;
    caseSensitive_ = value;
    if (sorted_)
        Sort();
    Changed(Change::Rules, -1);
}

void TStringList::SetSorted(bool value)
{
    if (value == sorted_)
        return;
    // Sorting happens before sorted_ is set, and Sort reports Reordered. Turning sorting off
    // leaves the current order as it is.
    if (value)
        Sort();
    sorted_ = value;
}

void TStringList::SetNameValueSeparator(char value)
{
    if (value == separator_)
        return;
    separator_ = value;
    Changed(Change::Rules, -1);
}

} // namespace common
