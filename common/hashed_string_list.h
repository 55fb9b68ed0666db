#pragma once
// String lists whose look-ups go through a hash table instead of a scan. A look-up always answers
// the line's current index, whatever was added, inserted, deleted, written or sorted before it.
#include <cstdint>
#include <mutex>
#include <string_view>
#include <vector>

#include "common/string_list.h"

namespace common {

// Key text -> line index table kept beside a list. Keys are whole lines or the name parts of
// "name=value" lines, compared as the list compares (ASCII letters folded unless the list is
// case-sensitive). Once built, the table follows adds, inserts and deletes in place (renumbering
// the lines behind the change); a change it cannot follow (writing a line, sorting, exchanging,
// deleting the winner of several equal lines) marks it stale and the next look-up rebuilds it.
class LineIndex {
public:
    enum class Winner {
        Newest, // among equal lines, the one most recently added, inserted or written
        Highest, // among equal lines, the one with the highest index
    };
    enum class Keys { Lines, Names };

    LineIndex(Winner winner, Keys keys) : winner_(winner), keys_(keys) {}

    void Invalidate() { valid_ = false; }
    void ListChanged(const TStringList& list, TStringList::Change change, int index);
    // -1 when no line has this key. A look-up on a stale table rebuilds it, so concurrent look-ups
    // are safe only after Prepare and before the next change.
    int Lookup(const TStringList& list, std::string_view key) const;
    void Prepare(const TStringList& list) const
    {
        if (!valid_)
            Rebuild(list);
    }

private:
    struct Slot {
        std::uint32_t hash;
        std::int32_t index; // the winning line; -1: empty slot
        std::uint32_t count; // lines with this key; may overstate after deletes, never understates
    };
    bool KeyOf(const TStringList& list, int index, std::string_view& key) const;
    void Rebuild(const TStringList& list) const;
    void Insert(const TStringList& list, int index) const;
    void Renumber(int from, int delta);
    void LineDeleted(int index);
    void EraseSlot(std::size_t at);
    void Grow(std::size_t capacity) const;

    Winner winner_;
    Keys keys_;
    mutable std::vector<Slot> slots_;
    mutable std::size_t used_ = 0;
    mutable bool valid_ = false;
};

// Look-up of whole lines; among equal lines the newest wins.
class THStringList2 : public TStringList {
public:
    int IndexOf(std::string_view text) const override { return valueIndex_.Lookup(*this, text); }
    // Builds the look-up table now; until the next change, look-ups only read (so several threads
    // may look up at once under a shared lock).
    void PrepareLookups() const { valueIndex_.Prepare(*this); }

protected:
    void Changed(Change change, int index) override;

private:
    LineIndex valueIndex_ {LineIndex::Winner::Newest, LineIndex::Keys::Lines};
};

// Look-up of whole lines and of names; among equal lines or names the highest index wins.
class THStringList : public TStringList {
public:
    int IndexOf(std::string_view text) const override { return valueIndex_.Lookup(*this, text); }
    int IndexOfName(std::string_view name) const override { return nameIndex_.Lookup(*this, name); }
    // As THStringList2::PrepareLookups, for both tables.
    void PrepareLookups() const
    {
        valueIndex_.Prepare(*this);
        nameIndex_.Prepare(*this);
    }

protected:
    void Changed(Change change, int index) override;

private:
    LineIndex valueIndex_ {LineIndex::Winner::Highest, LineIndex::Keys::Lines};
    LineIndex nameIndex_ {LineIndex::Winner::Highest, LineIndex::Keys::Names};
};

// A THStringList shared between threads: no operation locks by itself; every user brackets its
// access with Lock/UnLock (or a std::lock_guard on the list).
class TGHStringList : public THStringList {
public:
    TGHStringList() = default;
    TGHStringList(const TGHStringList&) = delete;
    TGHStringList& operator=(const TGHStringList&) = delete;

    void Lock() { lock_.lock(); }
    void UnLock() { lock_.unlock(); }
    void lock() { lock_.lock(); }
    void unlock() { lock_.unlock(); }

private:
    std::mutex lock_;
};

} // namespace common
