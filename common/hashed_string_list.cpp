/*
 * Keeps a hash index that maps a key of a TStringList to one line index. The key is either the
 * whole line or the text before the list's name-value separator. The table uses open addressing
 * with linear probing, a power-of-two size, at most half full, and backward-shift deletion. ASCII
 * case is folded in both hashing and comparing when the list is not case sensitive. Appends,
 * inserts and deletions of a key's only line are applied incrementally. Any other change marks the
 * index invalid, and the next Lookup rebuilds it from the lines.
 */
#include "common/hashed_string_list.h"

#include "common/ascii_case.h"

#include <bit>
#include <cstring>

namespace common {

namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101ULL;

// Upper-cases the ASCII letters of eight bytes at once.
std::uint64_t FoldWord(std::uint64_t w)
{
    // Per byte: adding to the low 7 bits sets the byte's top bit when it is at least 'a', or
    // (second sum) above 'z'; sums stay below 0x100, so no carry crosses bytes. ~w drops bytes
    // with their own top bit set. For 'a' (0x61), 0x61+0x1F sets the bit and 0x61+0x05 does not,
    // so 0x80>>2 = 0x20 is cleared, giving 'A'.
    const std::uint64_t low7 = w & (kOnes * 0x7F);
    const std::uint64_t geA = low7 + kOnes * (0x80 - 'a');
    const std::uint64_t gtZ = low7 + kOnes * (0x80 - 'z' - 1);
    const std::uint64_t lower = geA & ~gtZ & ~w & (kOnes * 0x80);
    return w ^ (lower >> 2);
}

// One multiply per eight bytes; the final fold brings the well-mixed high half down to the low
// bits that pick a slot.
std::uint32_t HashKey(std::string_view key, bool fold)
{
    constexpr std::uint64_t K = 0x9E3779B97F4A7C15ULL;
    // The length is mixed in first, so "ab" and "ab" followed by a zero byte hash differently even
    // though the tail word is zero-filled.
    std::uint64_t h = key.size() * K;
    const char* p = key.data();
    std::size_t n = key.size();
    for (; n >= 8; p += 8, n -= 8) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        h = (h ^ (fold ? FoldWord(w) : w)) * K;
    }
    if (n != 0) {
        std::uint64_t w = 0;
        std::memcpy(&w, p, n);
        h = (h ^ (fold ? FoldWord(w) : w)) * K;
    }
    return static_cast<std::uint32_t>(h ^ (h >> 32));
}

bool SameKey(std::string_view a, std::string_view b, bool fold)
{
    if (a.size() != b.size())
        return false;
    if (!fold)
        return std::memcmp(a.data(), b.data(), a.size()) == 0;
    std::size_t i = 0;
    for (; i + 8 <= a.size(); i += 8) {
        std::uint64_t x, y;
        std::memcpy(&x, a.data() + i, 8);
        std::memcpy(&y, b.data() + i, 8);
        // Words that differ only in letter case still match after folding; the tail under 8 bytes
        // goes to EqualsNoCase.
        if (x != y && FoldWord(x) != FoldWord(y))
            return false;
    }
    return EqualsNoCase(a.substr(i), b.substr(i));
}

} // namespace

bool LineIndex::KeyOf(const TStringList& list, int index, std::string_view& key) const
{
    const std::string& line = list.lines_[static_cast<std::size_t>(index)].text;
    if (keys_ == Keys::Lines) {
        key = line;
        return true;
    }
    // Lines without the separator have no key and are never indexed.
    const std::size_t p = line.find(list.NameValueSeparator());
    if (p == std::string::npos)
        return false;
    key = std::string_view(line).substr(0, p);
    return true;
}

void LineIndex::ListChanged(const TStringList& list, TStringList::Change change, int index)
{
    if (!valid_)
        return; // the next look-up rebuilds from the lines as they are then
    using Change = TStringList::Change;
    switch (change) {
    case Change::Appended: Insert(list, index); break;
    case Change::Inserted:
        // Indices at and above the new line move up first, so the winner comparison in Insert sees
        // current positions.
        Renumber(index, +1);
        Insert(list, index);
        break;
    case Change::Deleted: LineDeleted(index); break;
    // Any other kind of change is not applied incrementally; the index is simply marked invalid.
    default: valid_ = false; break;
    }
}

void LineIndex::Renumber(int from, int delta)
{
    for (Slot& s : slots_)
        if (s.index >= from)
            s.index += delta;
}

void LineIndex::LineDeleted(int index)
{
    // One pass finds the slot whose winner is the deleted line and shifts every later index down
    // by one.
    std::size_t victim = slots_.size();
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        if (s.index == index)
            victim = i;
        else if (s.index > index)
            --s.index;
    }
    if (victim == slots_.size())
        return; // not a winner: the key's winner stays
    // A slot with count 1 means no other line has this key, so the slot can go.
    if (slots_[victim].count == 1)
        EraseSlot(victim);
    else
        valid_ = false; // another equal line must take over; find it by a rebuild
}

void LineIndex::EraseSlot(std::size_t at)
{
    // Backward-shift deletion keeps every probe chain unbroken without tombstones.
    const std::size_t mask = slots_.size() - 1;
    slots_[at].index = -1;
    --used_;
    // The scan stops at the first empty slot. An entry at j stays only if its home lies cyclically
    // in (at, j]. With 16 slots, at=3 and j=5, home 4 stays, while home 2 moves into slot 3 and j
    // becomes the new hole.
    for (std::size_t j = (at + 1) & mask; slots_[j].index >= 0; j = (j + 1) & mask) {
        const std::size_t home = slots_[j].hash & mask;
        const bool stays = at <= j ? (at < home && home <= j) : (at < home || home <= j);
        if (!stays) {
            slots_[at] = slots_[j];
            slots_[j].index = -1;
            at = j;
        }
    }
}

// const because the table is rebuilt lazily from const look-ups. Capacity must be a power of two
// for the mask. Each entry is re-placed from its stored hash, so no key is read again.
void LineIndex::Grow(std::size_t capacity) const
{
    std::vector<Slot> old(capacity, Slot {0, -1, 0});
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& s : old) {
        if (s.index < 0)
            continue;
        std::size_t i = s.hash & mask;
        while (slots_[i].index >= 0)
            i = (i + 1) & mask;
        slots_[i] = s;
    }
}

void LineIndex::Insert(const TStringList& list, int index) const
{
    std::string_view key;
    if (!KeyOf(list, index, key))
        return;
    // Keeps the table at most half full: with 16 slots and 8 used, 18 > 16 grows it to 32. This
    // also guarantees that every probe meets an empty slot.
    if ((used_ + 1) * 2 > slots_.size())
        Grow(slots_.empty() ? 16 : slots_.size() * 2);
    const bool fold = !list.CaseSensitive();
    const std::uint32_t h = HashKey(key, fold);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = h & mask;; i = (i + 1) & mask) {
        Slot& s = slots_[i];
        if (s.index < 0) {
            s = Slot {h, index, 1};
            ++used_;
            return;
        }
        std::string_view other;
        if (s.hash == h && KeyOf(list, s.index, other) && SameKey(other, key, fold)) {
            ++s.count;
            // With Winner::Highest the later line wins. Otherwise the line with the greater Age
            // wins. The count keeps every equal line, winner or not.
            const bool wins = winner_ == Winner::Highest ? index > s.index : list.Age(index) > list.Age(s.index);
            if (wins)
                s.index = index;
            return;
        }
    }
}

void LineIndex::Rebuild(const TStringList& list) const
{
    std::size_t capacity = 16;
    // Capacity is the smallest power of two, at least 16, that is at least twice the line count:
    // 20 lines give 64. Insert therefore never grows the table during the rebuild.
    while (capacity < static_cast<std::size_t>(list.Count()) * 2)
        capacity *= 2;
    slots_.assign(capacity, Slot {0, -1, 0});
    used_ = 0;
    for (int i = 0; i < list.Count(); ++i)
        Insert(list, i);
    valid_ = true;
}

int LineIndex::Lookup(const TStringList& list, std::string_view key) const
{
    if (!valid_)
        Rebuild(list);
    const bool fold = !list.CaseSensitive();
    const std::uint32_t h = HashKey(key, fold);
    const std::size_t mask = slots_.size() - 1;
    // Ends at a match or at the first empty slot, and there is always one because the table is at
    // most half full.
    for (std::size_t i = h & mask;; i = (i + 1) & mask) {
        const Slot& s = slots_[i];
        if (s.index < 0)
            return -1;
        std::string_view other;
        if (s.hash == h && KeyOf(list, s.index, other) && SameKey(other, key, fold))
            return s.index;
    }
}

void THStringList2::Changed(Change change, int index)
{
    // Keeps the single index in step with every change to the list.
    valueIndex_.ListChanged(*this, change, index);
}

void THStringList::Changed(Change change, int index)
{
    // Both indexes hear every change, so neither goes stale.
    valueIndex_.ListChanged(*this, change, index);
    nameIndex_.ListChanged(*this, change, index);
}

} // namespace common
