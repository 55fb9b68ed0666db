#pragma once
// An ordered list of text lines, each with an attached object pointer that the list does not own;
// optionally kept sorted, with "name=value" access. Subclasses learn of every change through
// Changed() and may answer look-ups their own way.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace common {

class LineIndex;

enum class TDuplicates {
    dupIgnore, // adding an equal line to a sorted list keeps the list as it is
    dupAccept,
    dupError, // adding an equal line to a sorted list throws
};

class TStringList {
public:
    TStringList() = default;
    virtual ~TStringList() = default;
    TStringList(const TStringList&) = default;
    TStringList& operator=(const TStringList&) = default;

    int Count() const { return static_cast<int>(lines_.size()); }
    bool Empty() const { return lines_.empty(); }
    // Index checks throw std::out_of_range.
    const std::string& Strings(int index) const { return At(index).text; }
    const std::string& operator[](int index) const { return At(index).text; }
    void* Objects(int index) const { return At(index).object; }
    void Put(int index, std::string_view text);
    void PutObject(int index, void* object);

    // Index the line received: the end of an unsorted list, its place in a sorted one (for an
    // ignored duplicate, the index of the equal line already there).
    int Add(std::string_view text) { return AddObject(text, nullptr); }
    virtual int AddObject(std::string_view text, void* object);
    // Inserting at a position, or writing a line, is not allowed in a sorted list (logic_error).
    void Insert(int index, std::string_view text) { InsertObject(index, text, nullptr); }
    void InsertObject(int index, std::string_view text, void* object);
    void Delete(int index);
    void Clear();
    void Exchange(int a, int b);
    // Lines separated by CR LF, LF or CR; replaces the content.
    void SetText(std::string_view text);
    // Every line followed by CR LF.
    std::string Text() const;

    // Linear search (binary search when sorted); -1 when absent.
    virtual int IndexOf(std::string_view text) const;
    // First line whose name part equals `name`; -1 when absent.
    virtual int IndexOfName(std::string_view name) const;
    // Name part: the text before the first separator; empty when the line has none.
    std::string_view Names(int index) const;
    // Value part: the text after the first separator; empty when the line has none.
    std::string_view ValueFromIndex(int index) const;
    std::string_view Values(std::string_view name) const;

    // Binary search of a sorted list: true when an equal line exists, `index` where it is or would go.
    bool Find(std::string_view text, int& index) const;
    void Sort();

    bool CaseSensitive() const { return caseSensitive_; }
    void SetCaseSensitive(bool value);
    bool Sorted() const { return sorted_; }
    void SetSorted(bool value);
    TDuplicates Duplicates() const { return duplicates_; }
    void SetDuplicates(TDuplicates value) { duplicates_ = value; }
    char NameValueSeparator() const { return separator_; }
    void SetNameValueSeparator(char value);

    // Compares two lines as this list does: bytes, ASCII letters folded unless case-sensitive.
    int CompareStrings(std::string_view a, std::string_view b) const;
    bool SameText(std::string_view a, std::string_view b) const;

protected:
    enum class Change {
        Appended, // one line at the end
        Inserted, // one line elsewhere
        Deleted,
        Replaced, // the text of one line
        Reordered, // sort, exchange
        Reset, // cleared or replaced whole
        Rules, // case sensitivity or separator
    };
    // Called after every change of the lines; `index` names the line for one-line changes.
    virtual void Changed(Change change, int index);

    // Order in which lines were last written: larger is newer.
    std::uint64_t Age(int index) const { return At(index).age; }

private:
    friend class LineIndex;
    struct Line {
        std::string text;
        void* object = nullptr;
        std::uint64_t age = 0;
    };
    const Line& At(int index) const;
    Line& At(int index);
    int InsertLine(int index, std::string_view text, void* object);

    std::vector<Line> lines_;
    std::uint64_t nextAge_ = 1;
    bool caseSensitive_ = false;
    bool sorted_ = false;
    TDuplicates duplicates_ = TDuplicates::dupIgnore;
    char separator_ = '=';
};

} // namespace common
