/*
 * A multi-line text editor whose text is held in a TDMemoStringList of UTF-16 lines, each marked
 * kHardEnd (the line ends a paragraph) or kSoftEnd (the paragraph continues on the next line).
 * Typing, Enter, Backspace, Delete, cut and paste edit the lines around the caret and then call
 * Reflow. Reflow rejoins the paragraph, cuts it again to the wrap width and places the caret, and
 * CollapseSelection scrolls FTopLine to keep the caret visible. The selection runs from an anchor
 * (FAnchorLine/FAnchorCol) to the caret and is shared by the keyboard, mouse-drag, clipboard and
 * paint code. Typed GBK bytes are assembled into characters one byte at a time, and MaxLength
 * limits the byte length of Text().
 */
#include "designer/widgets/d_memo.h"

#include "designer/widgets/control_kinds.h"
#include "designer/widgets/field_table.h"

#include <algorithm>
#include <exception>

#include "common/atomic_file.h"
#include "common/paths.h"
#include "common/text_codec.h"
#include "designer/render/dx_canvas.h"
#include "designer/widgets/control_kinds.h"
#include "designer/widgets/d_up_down.h"
#include "designer/widgets/gbk_chars.h"
#include "designer/widgets/property_table.h"
#include "designer/widgets/widget_log.h"

namespace uiforge {

namespace {

// Windows virtual-key codes for the editing keys that KeyDown handles.
constexpr uint16_t kVkBack = 8, kVkLeft = 37, kVkUp = 38, kVkRight = 39, kVkDown = 40, kVkDelete = 46;
// The caret toggles visibility once more than this many milliseconds have passed since the last
// toggle.
constexpr uint32_t kBlinkMs = 500;
// Minimum interval between scroll steps while a drag selection is held outside the memo.
constexpr uint32_t kDragScrollMs = 50;
constexpr uint32_t kSelectionColor = 0xC9C66931;
constexpr int32_t kSelectionBlend = 123;
// The placeholder stored for an empty line. It is stripped wherever text is measured or read out.
constexpr char16_t kTab = u'\t';

std::u16string WithoutTabs(std::u16string_view s)
{
    std::u16string out;
    out.reserve(s.size());
    for (char16_t c : s) {
        if (c != kTab)
            out.push_back(c);
    }
    return out;
}

// The clipboard text cut at CR, each segment without LF; leading and repeated CRs give no
// segments. Any length is split.
std::vector<std::string> SplitAtCr(const std::string& text)
{
    std::vector<std::string> segments;
    size_t start = 0;
    // The loop runs while start <= size so that text without a trailing CR still yields its last
    // segment. For example, "ab\r\n\rcd" gives "ab", "" and "cd".
    while (start <= text.size()) {
        size_t end = text.find('\r', start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start) {
            std::string s = text.substr(start, end - start);
            std::erase(s, '\n');
            segments.push_back(std::move(s));
        }
        start = end + 1;
    }
    return segments;
}

} // namespace

// ---- TDMemoStringList --------------------------------------------------------------------

std::u16string TDMemoStringList::Clean(std::u16string text)
{
    // Removing CR and LF keeps breaks out of stored lines. An emptied line becomes the tab
    // placeholder, which Editable and Get treat as empty.
    std::erase_if(text, [](char16_t c) { return c == u'\r' || c == u'\n'; });
    if (text.empty())
        text.push_back(kTab);
    return text;
}

void TDMemoStringList::Add(const std::string& gbk)
{
    // Added lines end a paragraph. Reflow from the new last line wraps the line to the owning
    // memo's width and, with pos -1, puts the caret at its end.
    AddObject(gbk, kHardEnd);
    if (DMemo != nullptr)
        DMemo->Reflow(Count() - 1, -1);
}

void TDMemoStringList::AddObject(const std::string& gbk, int32_t mark)
{
    // Appends without reflowing, so the line stays whole until something reflows it.
    lines_.push_back(TLine {Clean(GbkToWide(gbk)), mark});
}

void TDMemoStringList::InsertObject(int32_t index, const std::string& gbk, int32_t mark)
{
    InsertStored(index, GbkToWide(gbk), mark);
}

void TDMemoStringList::InsertStored(int32_t index, std::u16string text, int32_t mark)
{
    // The index is clamped, so an index at or past Count() appends.
    index = std::clamp(index, 0, Count());
    lines_.insert(lines_.begin() + index, TLine {Clean(std::move(text)), mark});
}

void TDMemoStringList::Put(int32_t index, const std::string& gbk)
{
    PutStored(index, GbkToWide(gbk));
}

void TDMemoStringList::PutStored(int32_t index, std::u16string text)
{
    // Out-of-range indices are ignored here, as in SetObjects and Delete.
    if (index >= 0 && index < Count())
        lines_[static_cast<size_t>(index)].Text = Clean(std::move(text));
}

std::string TDMemoStringList::Get(int32_t index) const
{
    if (index < 0 || index >= Count())
        return {};
    // Dropping placeholder tabs makes an empty line read as an empty string.
    return WideToGbk(WithoutTabs(Stored(index)));
}

int32_t TDMemoStringList::Objects(int32_t index) const
{
    // A missing line reads as mark 0, which is neither end mark.
    return index >= 0 && index < Count() ? lines_[static_cast<size_t>(index)].Mark : 0;
}

void TDMemoStringList::SetObjects(int32_t index, int32_t mark)
{
    if (index >= 0 && index < Count())
        lines_[static_cast<size_t>(index)].Mark = mark;
}

void TDMemoStringList::Delete(int32_t index)
{
    if (index >= 0 && index < Count())
        lines_.erase(lines_.begin() + index);
}

// Caret and anchor return to the start; FTopLine is not touched here.
void TDMemoStringList::Assign(const TDMemoStringList& source)
{
    if (&source != this)
        lines_ = source.lines_;
    if (DMemo != nullptr) {
        DMemo->SetFCaretLine(0);
        DMemo->SetFCaretCol(0);
        DMemo->CollapseSelection(false);
    }
}

void TDMemoStringList::Clear()
{
    lines_.clear();
    if (DMemo != nullptr) {
        DMemo->SetFCaretLine(0);
        DMemo->SetFCaretCol(0);
        DMemo->CollapseSelection(false);
    }
}

// Soft-ended lines are concatenated directly and each paragraph end adds a CR, so wrapping does
// not appear in the text. A soft-ended last line adds no CR.
std::string TDMemoStringList::GetText() const
{
    std::string text;
    for (int32_t i = 0; i < Count(); ++i) {
        text += Get(i);
        if (Objects(i) == kHardEnd)
            text += '\r';
    }
    return text;
}

// Writes each paragraph followed by CR LF, including an unfinished last paragraph. For example,
// "ab" (soft) then "c" (hard) saves as "abc\r\n". Returns the result of the atomic save.
bool TDMemoStringList::SaveToFile(const std::string& fileName) const
{
    std::string bytes, paragraph;
    for (int32_t i = 0; i < Count(); ++i) {
        paragraph += Get(i);
        if (Objects(i) == kHardEnd) {
            bytes += paragraph + "\r\n";
            paragraph.clear();
        }
    }
    if (!paragraph.empty())
        bytes += paragraph + "\r\n";
    return common::SaveFileAtomic(common::ResolvePath(".", fileName), bytes);
}

void TDMemoStringList::LoadFromFile(const std::string& fileName)
{
    // Clearing first means a missing or unreadable file leaves the memo empty.
    Clear();
    const auto path = common::FindExisting(".", fileName);
    if (!path)
        return;
    const std::optional<std::string> bytes = common::ReadWholeFile(*path);
    if (!bytes)
        return;
    // CR LF, a lone CR or a lone LF ends a text line; a last line needs no end.
    size_t start = 0;
    const std::string& s = *bytes;
    while (start < s.size()) {
        size_t end = s.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = s.size();
        // Add wraps each line as it arrives and moves the caret to its end.
        Add(s.substr(start, end - start));
        // CR LF counts as one line end. Two separate ends, such as LF LF, leave an empty line
        // between them.
        if (end + 1 < s.size() && s[end] == '\r' && s[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
}

// ---- TDMemo ------------------------------------------------------------------------------

TDMemo::TDMemo(TComponent* owner) : TDCustomEdit(owner), lines_(std::make_unique<TDMemoStringList>(this))
{
    Set(*this, TDControlFields::ControlKind, ControlKinds::Memo);
    SetKeyFocus(true);
    // Takes keys as soon as it is shown, like the edit field.
    hiddenByParent_ = false;
    // Both timers start now, so the first blink and the first drag-scroll step each wait a full
    // interval.
    FBlinkTick = Tick();
    SetFont({common::Utf8ToGbk("宋体"), 9, 0xFFFFFF});
    FScrollTick = FBlinkTick;
}

TDMemo::~TDMemo()
{
    // Clears the callback, which captures this memo, so the up-down stops writing FTopLine.
    if (TDUpDown* ud = UpDown())
        ud->OnPositionChange = nullptr;
}

TDUpDown* TDMemo::UpDown() const
{
    return static_cast<TDUpDown*>(FUpDown.Get());
}

// A replaced up-down loses its callback. The new one starts hidden with range 0, and its later
// moves set FTopLine directly. PaintScrollState shows it and sets its range once there are more
// lines than fit.
void TDMemo::SetUpDown(TDUpDown* value)
{
    if (TDUpDown* old = UpDown(); old != nullptr && old != value)
        old->OnPositionChange = nullptr;
    FUpDown = value;
    SetWheelDControl(value);
    if (value == nullptr)
        return;
    value->OnPositionChange = [this](TDControl*, int32_t, int32_t position) { FTopLine = position; };
    value->SetVisible(false);
    value->SetMaxPosition(0);
    value->SetPosition(0);
}

// Widths ignore the tab placeholder, so an empty line measures 0.
int32_t TDMemo::TextWidth(std::u16string_view text) const
{
    return MeasureText(WithoutTabs(text));
}

int32_t TDMemo::StoredLength(int32_t line) const
{
    return line >= 0 && line < lines_->Count() ? static_cast<int32_t>(lines_->Stored(line).size()) : 0;
}

// Returns the text a user can edit: the stored text, or empty for a placeholder or a missing line.
std::u16string TDMemo::Editable(int32_t line) const
{
    if (line < 0 || line >= lines_->Count() || lines_->Stored(line) == u"\t")
        return {};
    return lines_->Stored(line);
}

// Width of the stored columns [from, to), clamped to the line. Columns count UTF-16 units,
// including a placeholder tab that measures 0.
int32_t TDMemo::StoredWidth(int32_t line, int32_t from, int32_t to) const
{
    const int32_t len = StoredLength(line);
    from = std::clamp(from, 0, len);
    to = std::clamp(to, from, len);
    if (to <= from)
        return 0;
    return TextWidth(std::u16string_view(lines_->Stored(line)).substr(from, to - from));
}

void TDMemo::CapCaretLine()
{
    const int32_t last = std::max(lines_->Count() - 1, 0);
    FCaretLine = std::clamp(FCaretLine.Get(), 0, last);
    FAnchorLine = std::clamp(FAnchorLine.Get(), 0, last);
    FCaretCol = std::clamp(FCaretCol.Get(), 0, StoredLength(FCaretLine));
    FAnchorCol = std::clamp(FAnchorCol.Get(), 0, StoredLength(FAnchorLine));
}

bool TDMemo::HasSelection() const
{
    // With no lines there is no selection, even if caret and anchor differ.
    return lines_->Count() > 0 && (FCaretLine != FAnchorLine || FCaretCol != FAnchorCol);
}

void TDMemo::Changed()
{
    if (OnChange)
        OnChange(this);
}

void TDMemo::CollapseSelection(bool scroll)
{
    FAnchorLine = FCaretLine;
    FAnchorCol = FCaretCol;
    if (!scroll)
        return;
    const int32_t visible = VisibleLines();
    if (FCaretLine < FTopLine)
        FTopLine = FCaretLine;
    else if (FCaretLine - FTopLine >= visible)
        FTopLine = std::max(FCaretLine - visible + 1, 0);
}

// Removes and joins the lines from `line` to the next hard end, then cuts the text again into
// soft-ended lines followed by a hard-ended last line. pos is the number of characters before the
// caret, counted from `line`. pos -1 puts the caret at the paragraph end, and 0 leaves the caret
// to the caller.
void TDMemo::Reflow(int32_t line, int32_t pos)
{
    TDMemoStringList& l = *lines_;
    // line may equal Count(), and then nothing is collected.
    line = std::clamp(line, 0, l.Count());
    // 1. Collect the paragraph from `line` on.
    std::u16string text;
    bool collected = false;
    while (line < l.Count()) {
        text += Editable(line);
        collected = true;
        // The mark is read before Delete. A paragraph with no hard end takes every line to the end
        // of the list.
        const bool hard = l.Objects(line) == TDMemoStringList::kHardEnd;
        l.Delete(line);
        if (hard)
            break;
    }
    int32_t lastLine = line;
    // A paragraph of empty lines stays one empty line.
    if (collected && text.empty())
        l.InsertStored(line, std::u16string(), TDMemoStringList::kHardEnd);
    if (!text.empty()) {
        // 2. Cut it into lines no wider than the wrap width; a character wider than that still
        // gets a line of its own, so every line holds at least one.
        const int32_t wrap = Width - kWrapMargin;
        const int32_t len = static_cast<int32_t>(text.size());
        // start and p are 1-based character positions. p matches pos when the caret sits after
        // character p, and the caret then gets column p - start + 1 on the line being built.
        int32_t start = 1, at = line;
        // The extra pass at len + 1 rechecks the last piece, so a single final character wider
        // than the wrap width gets a line of its own. For example, with wrap 20 and 8-pixel
        // characters, "abcd" becomes "ab" (soft) and "cd" (hard).
        for (int32_t p = 1; p <= len + 1; ++p) {
            const int32_t through = std::min(p, len);
            if (p > start && through >= start &&
                TextWidth(std::u16string_view(text).substr(start - 1, through - start + 1)) > wrap) {
                l.InsertStored(at, text.substr(start - 1, p - start), TDMemoStringList::kSoftEnd);
                ++at;
                start = p;
            }
            if (pos == p) {
                // at is the index the current piece will take once it is inserted.
                FCaretLine = at;
                FCaretCol = p - start + 1;
                CollapseSelection(true);
            }
        }
        // 3. The rest ends the paragraph; with no rest, the last cut line does.
        if (start <= len) {
            l.InsertStored(at, text.substr(start - 1), TDMemoStringList::kHardEnd);
            lastLine = at;
        } else {
            lastLine = at - 1;
            l.SetObjects(lastLine, TDMemoStringList::kHardEnd);
        }
    }
    // 4. Caret to the end of the paragraph.
    if (pos == -1 && lastLine < l.Count()) {
        FCaretLine = lastLine;
        FCaretCol = StoredLength(lastLine);
        CollapseSelection(true);
    }
    // 5. Never past the last line.
    if (FCaretLine > std::max(l.Count() - 1, 0)) {
        FCaretLine = std::max(l.Count() - 1, 0);
        CollapseSelection(true);
    }
}

void TDMemo::MoveCaret(uint16_t key)
{
    // Left and right cross line ends. Up and down keep the column, clamped to the target line.
    CapCaretLine();
    const int32_t count = lines_->Count();
    switch (key) {
    case kVkLeft:
        if (FCaretCol > 0) {
            --FCaretCol.Mutable();
        } else if (FCaretLine > 0) {
            --FCaretLine.Mutable();
            FCaretCol = StoredLength(FCaretLine);
        }
        break;
    case kVkUp:
        if (FCaretLine > 0) {
            --FCaretLine.Mutable();
            FCaretCol = std::min(FCaretCol.Get(), StoredLength(FCaretLine));
        }
        break;
    case kVkRight:
        if (FCaretCol < StoredLength(FCaretLine)) {
            ++FCaretCol.Mutable();
        } else if (FCaretLine < count - 1) {
            ++FCaretLine.Mutable();
            FCaretCol = 0;
        }
        break;
    case kVkDown:
        if (FCaretLine < count - 1) {
            ++FCaretLine.Mutable();
            FCaretCol = std::min(FCaretCol.Get(), StoredLength(FCaretLine));
        }
        break;
    default: break;
    }
    // Bring the caret into view; the anchor stays while Shift selects.
    const int32_t anchorLine = FAnchorLine, anchorCol = FAnchorCol;
    CollapseSelection(true);
    if (FShiftSelecting) {
        FAnchorLine = anchorLine;
        FAnchorCol = anchorCol;
    }
}

std::string TDMemo::GetSelText()
{
    if (!HasSelection())
        return {};
    CapCaretLine();
    const TDMemoStringList& l = *lines_;
    int32_t l0 = FAnchorLine, c0 = FAnchorCol, l1 = FCaretLine, c1 = FCaretCol;
    if (l0 > l1 || (l0 == l1 && c0 > c1)) {
        std::swap(l0, l1);
        std::swap(c0, c1);
    }
    const auto part = [&](int32_t line, int32_t from, int32_t to) {
        const std::u16string& s = l.Stored(line);
        from = std::clamp(from, 0, int32_t(s.size()));
        to = std::clamp(to, from, int32_t(s.size()));
        return WideToGbk(WithoutTabs(std::u16string_view(s).substr(from, to - from)));
    };
    const auto lineEnd = [&](int32_t line) {
        return l.Objects(line) == TDMemoStringList::kHardEnd ? std::string("\r\n") : std::string();
    };
    if (l0 == l1)
        return part(l0, c0, c1);
    std::string text = part(l0, c0, StoredLength(l0)) + lineEnd(l0);
    for (int32_t i = l0 + 1; i < l1; ++i)
        text += part(i, 0, StoredLength(i)) + lineEnd(i);
    // The selection ends inside the last line: its line end is not part of it.
    text += part(l1, 0, c1);
    return text;
}

// Returns false when nothing is selected, which lets Backspace and DeleteForward fall back to
// deleting one character.
bool TDMemo::DeleteSelection()
{
    if (!HasSelection())
        return false;
    CapCaretLine();
    TDMemoStringList& l = *lines_;
    int32_t l0 = FAnchorLine, c0 = FAnchorCol, l1 = FCaretLine, c1 = FCaretCol;
    if (l0 > l1 || (l0 == l1 && c0 > c1)) {
        std::swap(l0, l1);
        std::swap(c0, c1);
    }
    // On one line the range is erased and the line rewrapped with pos 0. The caret is set again
    // afterwards so it stays at the deletion point.
    if (l0 == l1) {
        std::u16string s = Editable(l0);
        c0 = std::min(c0, int32_t(s.size()));
        c1 = std::min(c1, int32_t(s.size()));
        s.erase(c0, c1 - c0);
        l.PutStored(l0, std::move(s));
        FCaretLine = l0;
        FCaretCol = c0;
        Reflow(l0, 0);
        FCaretLine = l0;
        FCaretCol = c0;
    } else {
        // Across lines, the head of l0 and the tail of l1 are joined into l0, which takes l1's
        // mark so the paragraph structure after the selection is kept. Reflow with pos c0 places
        // the caret at the join.
        c0 = std::min(c0, int32_t(Editable(l0).size()));
        const std::u16string first = Editable(l0).substr(0, c0);
        const std::u16string rest = Editable(l1).substr(std::min(c1, int32_t(Editable(l1).size())));
        const int32_t mark = l.Objects(l1);
        // Deleting from the bottom up keeps the remaining indices valid.
        for (int32_t i = l1; i > l0; --i)
            l.Delete(i);
        l.PutStored(l0, first + rest);
        l.SetObjects(l0, mark);
        FCaretLine = l0;
        FCaretCol = c0;
        Reflow(l0, c0);
    }
    CollapseSelection(true);
    return true;
}

TDMemo::TClipPrefixes TDMemo::ClipPrefixes() const
{
    // Per-operation prefixes passed to the clipboard helpers.
    return {"Clip [exception] 7 ", "Clip [exception] 8 ", "Clip [exception] 9 "};
}

bool TDMemo::KeyDown(uint16_t& key, TShiftState shift)
{
    if (!IsFocused())
        return false;
    // OnKeyDown runs first and can cancel the key by zeroing it.
    if (OnKeyDown)
        OnKeyDown(this, key, shift);
    if (key == 0)
        return false;
    const bool ctrl = (shift & ssCtrl) != 0;
    // Ctrl shortcuts are ignored during a mouse selection. Each one handled consumes the key, even
    // when it changes nothing.
    if (ctrl && !FMouseSelecting && (key == 'A' || key == 'X' || key == 'C' || key == 'V')) {
        const TClipPrefixes prefixes = ClipPrefixes();
        if (key == 'A') {
            // Select all: the caret goes to the end of the last line, scrolling there, and the
            // anchor goes to the start.
            if (lines_->Count() > 0) {
                FCaretLine = lines_->Count() - 1;
                FCaretCol = StoredLength(FCaretLine);
                CollapseSelection(true);
                FAnchorLine = 0;
                FAnchorCol = 0;
            }
        } else if (key == 'X') {
            if (!ReadOnly) {
                const std::string text = GetSelText();
                // The text leaves the memo only once the clipboard holds it.
                if (!text.empty() && SetClipboardText(*this, text, prefixes.Cut)) {
                    DeleteSelection();
                    Changed();
                }
            }
        } else if (key == 'C') {
            const std::string text = GetSelText();
            if (!text.empty())
                SetClipboardText(*this, text, prefixes.Copy);
        } else if (!ReadOnly) {
            Paste();
        }
        key = 0;
        return true;
    }
    // Holding Shift extends a keyboard selection unless the mouse is selecting; MoveCaret keeps
    // the anchor while this is set.
    FShiftSelecting = (shift & ssShift) != 0 && !FMouseSelecting;
    if (lines_->Count() == 0)
        return false;
    switch (key) {
    case kVkLeft:
    case kVkUp:
    case kVkRight:
    case kVkDown:
        MoveCaret(key);
        key = 0;
        return true;
    case kVkBack:
    case kVkDelete:
        // A read-only memo swallows Backspace and Delete.
        if (ReadOnly) {
            key = 0;
            return true;
        }
        // Backspace and DeleteForward return false only after removing an emptied line. In that
        // case the key is not consumed.
        if (key == kVkBack ? Backspace() : DeleteForward()) {
            key = 0;
            return true;
        }
        return false;
    default: return false;
    }
}

// Moves the caret to the end of the line above, or to the top when the first line was removed. It
// fires OnChange itself because its callers return without doing so.
void TDMemo::RemoveEmptiedLine()
{
    lines_->Delete(FCaretLine);
    if (FCaretLine > 0) {
        --FCaretLine.Mutable();
        FCaretCol = StoredLength(FCaretLine);
        CollapseSelection(true);
    } else {
        FCaretLine = 0;
        FCaretCol = 0;
        CollapseSelection(false);
    }
    Changed();
}

// With no selection, the loop first tries to delete the character before the caret. At column 0 it
// turns the previous line's hard end soft. If that end is already soft, it merges the two lines
// and retries from the join.
bool TDMemo::Backspace()
{
    TDMemoStringList& l = *lines_;
    if (!DeleteSelection()) {
        // Bounded by the lines it can join.
        for (int32_t guard = 0; guard <= l.Count() + 1; ++guard) {
            CapCaretLine();
            if (FCaretCol > 0) {
                // On an empty line the character before the caret is its placeholder.
                std::u16string s = l.Stored(FCaretLine);
                s.erase(FCaretCol - 1, 1);
                // A line left holding only a tab counts as emptied.
                if (s == u"\t")
                    s.clear();
                if (s.empty()) {
                    RemoveEmptiedLine();
                    return false;
                }
                l.PutStored(FCaretLine, std::move(s));
                --FCaretCol.Mutable();
                break;
            }
            if (FCaretLine == 0)
                break;
            const int32_t prev = FCaretLine - 1;
            // The caret line then continues the paragraph above.
            if (l.Objects(prev) == TDMemoStringList::kHardEnd) {
                l.SetObjects(prev, TDMemoStringList::kSoftEnd);
                break;
            }
            // The merged line takes the caret line's mark, and the caret moves to the join. The
            // next pass deletes the character before it.
            l.SetObjects(prev, l.Objects(FCaretLine));
            const std::u16string joined = Editable(prev) + Editable(FCaretLine);
            FCaretCol = static_cast<int32_t>(Editable(prev).size());
            l.PutStored(prev, joined);
            l.Delete(FCaretLine);
            FCaretLine = prev;
        }
        // Rewrapping from the caret line with the caret's column as pos places the caret again.
        Reflow(FCaretLine, FCaretCol);
        CollapseSelection(true);
    }
    Changed();
    return true;
}

// Mirrors Backspace: it deletes the character after the caret. At a paragraph end it turns the
// hard end soft, and at a soft end it pulls the next line in and retries.
bool TDMemo::DeleteForward()
{
    TDMemoStringList& l = *lines_;
    if (!DeleteSelection()) {
        for (int32_t guard = 0; guard <= l.Count() + 1; ++guard) {
            CapCaretLine();
            const std::u16string text = Editable(FCaretLine);
            const int32_t len = static_cast<int32_t>(text.size());
            if (len == 0 && StoredLength(FCaretLine) > 0 && FCaretCol == 0) {
                // Delete before an empty line's placeholder takes the line.
                RemoveEmptiedLine();
                return false;
            }
            FCaretCol = std::min(FCaretCol.Get(), len);
            if (FCaretCol < len) {
                std::u16string s = text;
                s.erase(FCaretCol, 1);
                if (s.empty()) {
                    RemoveEmptiedLine();
                    return false;
                }
                l.PutStored(FCaretLine, std::move(s));
                break;
            }
            if (l.Objects(FCaretLine) == TDMemoStringList::kHardEnd) {
                l.SetObjects(FCaretLine, TDMemoStringList::kSoftEnd);
                break;
            }
            const int32_t next = FCaretLine + 1;
            // A soft-ended last line has nothing to pull in.
            if (next >= l.Count())
                break;
            l.SetObjects(FCaretLine, l.Objects(next));
            l.PutStored(FCaretLine, Editable(FCaretLine) + Editable(next));
            l.Delete(next);
        }
        Reflow(FCaretLine, FCaretCol);
        CollapseSelection(true);
    }
    Changed();
    return true;
}

// Returns the segment unchanged when Text() plus its bytes stays under MaxLength. Otherwise its
// GBK bytes are typed through KeyPress, which checks the limit per character, and nullopt stops
// Paste. For example, with MaxLength 10 and 6 bytes of text, a 3-byte segment passes but a 4-byte
// one is typed.
std::optional<std::u16string> TDMemo::LimitPasteSegment(size_t, std::u16string segment, bool& inserted)
{
    const std::string bytes = WideToGbk(segment);
    if (MaxLength <= 0 || int64_t(Text().size()) + int64_t(bytes.size()) < MaxLength)
        return segment;
    // Over the limit: typed character by character, so it stops at a whole character.
    const std::string before = Text();
    for (char ch : bytes) {
        char k = ch;
        KeyPress(k);
    }
    // Clears any half-assembled double-byte character left by the typed bytes.
    ResetDbcs();
    inserted = inserted || Text() != before;
    return std::nullopt;
}

// Replaces the selection, inserts the first segment at the caret, and adds each further segment as
// a new paragraph after the caret line. For example, "ab\rcd" pasted into "xy" at column 1 gives
// "xaby" followed by the line "cd".
void TDMemo::Paste()
{
    const std::optional<std::string> clip = ReadClipboardText(*this, ClipPrefixes().Paste);
    if (!clip)
        return;
    DeleteSelection();
    TDMemoStringList& l = *lines_;
    const std::vector<std::string> segments = SplitAtCr(*clip);
    bool inserted = false;
    for (size_t i = 0; i < segments.size(); ++i) {
        const std::optional<std::u16string> limited = LimitPasteSegment(i, GbkToWide(segments[i]), inserted);
        if (!limited)
            break;
        // An empty segment (only LFs) makes an empty line.
        const std::u16string& segment = *limited;
        if (l.Count() == 0) {
            // An empty memo gets the segment as its first paragraph.
            l.InsertStored(0, segment, TDMemoStringList::kHardEnd);
            FCaretLine = 0;
            Reflow(0, -1);
        } else if (i > 0) {
            CapCaretLine();
            l.InsertStored(FCaretLine + 1, segment, TDMemoStringList::kHardEnd);
            FCaretLine.Mutable() += 1;
            FCaretCol = 0;
            Reflow(FCaretLine, -1);
        } else {
            CapCaretLine();
            std::u16string s = Editable(FCaretLine);
            FCaretCol = std::min(FCaretCol.Get(), int32_t(s.size()));
            s.insert(FCaretCol, segment);
            l.PutStored(FCaretLine, std::move(s));
            FCaretCol.Mutable() += static_cast<int32_t>(segment.size());
            // The caret line is marked as a paragraph end before it is rewrapped.
            l.SetObjects(FCaretLine, TDMemoStringList::kHardEnd);
            Reflow(FCaretLine, FCaretCol);
        }
        inserted = true;
    }
    if (inserted)
        Changed();
    // AfterPaste runs whether or not anything was inserted.
    AfterPaste();
}

bool TDMemo::AcceptEnter()
{
    return MaxLength <= 0 || int64_t(Text().size()) < MaxLength;
}

bool TDMemo::AcceptChar(char16_t, bool doubleByte)
{
    if (MaxLength <= 0)
        return true;
    const int64_t length = static_cast<int64_t>(Text().size());
    // A double-byte character needs two bytes of room. With MaxLength 10 and 9 bytes of text, a
    // single-byte character fits but a double-byte one does not.
    return doubleByte ? length < int64_t(MaxLength) - 1 : length < MaxLength;
}

void TDMemo::ResetDbcs()
{
    FDBCSPending = false;
    FDBCSCount = 0;
    FDBCSBuffer.Mutable().clear();
}

// Splits at the caret. The head stays on the line as a paragraph end, and the tail moves to a new
// line with the old mark and is rewrapped. An empty memo gets two empty paragraphs, with the caret
// on the second.
void TDMemo::SplitLine()
{
    TDMemoStringList& l = *lines_;
    if (l.Count() == 0) {
        l.InsertStored(0, std::u16string(), TDMemoStringList::kHardEnd);
        l.InsertStored(1, std::u16string(), TDMemoStringList::kHardEnd);
        FCaretLine = 1;
        FCaretCol = 0;
    } else {
        CapCaretLine();
        const std::u16string s = Editable(FCaretLine);
        const size_t at = std::min<size_t>(FCaretCol, s.size());
        const std::u16string head = s.substr(0, at);
        const std::u16string rest = s.substr(at);
        const int32_t mark = l.Objects(FCaretLine);
        l.PutStored(FCaretLine, head);
        l.SetObjects(FCaretLine, TDMemoStringList::kHardEnd);
        l.InsertStored(FCaretLine + 1, rest, mark);
        Reflow(FCaretLine + 1, 0);
        FCaretLine.Mutable() += 1;
        FCaretCol = 0;
    }
    CollapseSelection(true);
}

void TDMemo::InsertTyped(char16_t c)
{
    TDMemoStringList& l = *lines_;
    if (l.Count() == 0) {
        // The first character typed into an empty memo starts a soft-ended line.
        l.InsertStored(0, std::u16string(1, c), TDMemoStringList::kSoftEnd);
        FCaretLine = 0;
        FCaretCol = 1;
    } else {
        CapCaretLine();
        // Editable returns empty for a placeholder, so typing on an empty line replaces the
        // placeholder.
        std::u16string s = Editable(FCaretLine);
        FCaretCol = std::min(FCaretCol.Get(), int32_t(s.size()));
        s.insert(s.begin() + FCaretCol, c);
        l.PutStored(FCaretLine, std::move(s));
        ++FCaretCol.Mutable();
        Reflow(FCaretLine, FCaretCol);
    }
    CollapseSelection(true);
    Changed();
}

// Handles one typed byte. OnKeyPress can veto it by zeroing it; Enter splits the line, class
// filters refuse bytes, GBK pairs are assembled, and single bytes are inserted. The key is zeroed
// whenever the memo consumes it.
bool TDMemo::KeyPress(char& key)
{
    if (!IsFocused() || FMouseSelecting || ReadOnly)
        return false;
    if (OnKeyPress)
        OnKeyPress(this, key);
    if (key == 0)
        return true;
    if (FCaretLine < 0) {
        FTopLine = 0;
        FCaretLine = 0;
    }
    FCaretLine = std::min(FCaretLine.Get(), std::max(lines_->Count() - 1, 0));
    const uint8_t c = static_cast<uint8_t>(key);
    // 1. Enter splits the line.
    if (c == '\r') {
        if (AcceptEnter()) {
            SplitLine();
            Changed();
        }
        key = 0;
        return true;
    }
    // 2. Class filters.
    if (EditRefusesByte(EditClass, c, EditClass == TDEditClass::deMonoCase)) {
        key = 0;
        return true;
    }
    // 3. Double-byte assembly.
    if (common::IsGbkLeadByte(c) || FDBCSPending) {
        FDBCSPending = true;
        ++FDBCSCount.Mutable();
        FDBCSBuffer.Mutable().push_back(static_cast<char>(c));
        if (FDBCSCount > 1) {
            const std::string pair = FDBCSBuffer;
            ResetDbcs();
            key = 0;
            if (pair.size() != 2)
                return true;
            const uint8_t lead = uint8_t(pair[0]), trail = uint8_t(pair[1]);
            if (EditRefusesPair(EditClass, lead, trail))
                return true;
            // The pair named fullWidthSpace is inserted as an ASCII space.
            const bool fullWidthSpace = lead == 0xA1 && trail == 0xA1;
            const std::u16string wide = fullWidthSpace ? std::u16string(u" ") : GbkToWide(pair);
            // Pairs that do not convert to exactly one UTF-16 unit are dropped.
            if (wide.size() != 1)
                return true;
            // The selection is deleted before the length check, so a refused character still
            // removes selected text.
            DeleteSelection();
            if (!AcceptChar(wide[0], true))
                return true;
            InsertTyped(wide[0]);
        }
        key = 0;
        return true;
    }
    // 4. A single-byte character.
    key = 0;
    if (EditClass == TDEditClass::deStandard && !IsAsciiAlnum(c))
        return true;
    DeleteSelection();
    if (!AcceptChar(static_cast<char16_t>(c), false))
        return true;
    InsertTyped(static_cast<char16_t>(c));
    return true;
}

bool TDMemo::KeyUp(uint16_t& key, TShiftState shift)
{
    if (!IsFocused())
        return false;
    // Releasing Shift, or releasing any key while Shift is still held, ends keyboard selection.
    // Every key-up is consumed while the memo has focus.
    if ((shift & ssShift) != 0 || key == VK_SHIFT)
        FShiftSelecting = false;
    if (OnKeyUp)
        OnKeyUp(this, key, shift);
    key = 0;
    return true;
}

// Counts characters while the cumulative width stays within x. For example, with 8-pixel
// characters, x 20 gives column 2.
int32_t TDMemo::ColumnFromX(int32_t line, int32_t x) const
{
    const int32_t len = StoredLength(line);
    int32_t n = 0;
    while (n < len && StoredWidth(line, 0, n + 1) <= x)
        ++n;
    return n;
}

void TDMemo::ClickToCaret(int32_t x, int32_t y)
{
    // The row is (y - 1) / kLineHeight below FTopLine, clamped to the existing lines.
    FCaretLine = std::clamp((y - 1) / kLineHeight + FTopLine, 0, std::max(lines_->Count() - 1, 0));
    FCaretCol = ColumnFromX(FCaretLine, x);
}

// Above the control, each call scrolls up one line per kDragScrollMs and puts the caret on the top
// line. Below it, each call moves the caret down a line and scrolls to keep it last. Inside, y
// maps to a row as in ClickToCaret.
void TDMemo::DragToCaret(int32_t x, int32_t y)
{
    const uint32_t now = Tick();
    const int32_t last = std::max(lines_->Count() - 1, 0);
    if (y < 0) {
        if (now - FScrollTick < kDragScrollMs)
            return;
        if (FTopLine > 0)
            --FTopLine.Mutable();
        FCaretLine = FTopLine;
    } else if (y > Height) {
        if (now - FScrollTick < kDragScrollMs)
            return;
        FCaretLine = std::min(FCaretLine + 1, last);
        FTopLine = std::max(FCaretLine - (Height - 1) / kLineHeight + 1, 0);
    } else {
        FCaretLine = std::clamp((y - 1) / kLineHeight + FTopLine, 0, last);
    }
    FScrollTick = now;
    FCaretCol = ColumnFromX(FCaretLine, x);
}

bool TDMemo::MouseDown(const TMouseEvent& e)
{
    const bool accepted = TDControl::MouseDown(e);
    const TMouseButton button = e.Button;
    const int32_t x = e.X, y = e.Y;
    if (!accepted)
        return false;
    // Background memos and captures held by another control stop here.
    if (IsBackground || e.CapturedElsewhere(*this))
        return true;
    FShiftSelecting = false;
    if (button == TMouseButton::mbLeft) {
        // A left click moves the caret only when this memo already has mouse focus. Coordinates
        // are made local by subtracting Left and Top.
        if (e.Manager.MouseFocus() == this)
            ClickToCaret(x - Left, y - Top);
        // Collapsing here fixes the anchor where the drag starts.
        CollapseSelection(false);
        FMouseSelecting = true;
    }
    e.Manager.SetCapture(this);
    return true;
}

bool TDMemo::MouseMove(const TMouseEvent& e)
{
    const bool result = TDControl::MouseMove(e);
    const int32_t x = e.X, y = e.Y;
    // MouseMove extends the selection only while the memo holds capture and is mouse-selecting;
    // DragToCaret leaves the anchor where MouseDown put it.
    if (e.Captured(*this) && FMouseSelecting && !FShiftSelecting)
        DragToCaret(x - Left, y - Top);
    return result;
}

// OnClick comes from the window manager's Click for this release (see the edit field).
void TDMemo::MouseUpBegins(const TMouseEvent& e)
{
    FMouseSelecting = false;
    e.Manager.ReleaseCapture();
}

bool TDMemo::VisibleChanged(bool visible)
{
    const bool result = TDCustomEdit::VisibleChanged(visible);
    // Hiding a focused memo clears focus, and the up-down follows the memo's visibility.
    if (!visible && IsFocused())
        Manager()->ClearFocus();
    if (TDUpDown* ud = UpDown())
        ud->SetVisible(visible);
    return result;
}

void TDMemo::PaintScrollState()
{
    const uint32_t now = Tick();
    if (now - FBlinkTick > kBlinkMs) {
        FCaretShown = !FCaretShown;
        FBlinkTick = now;
    }
    const int32_t count = lines_->Count();
    const int32_t visible = VisibleLines();
    // When the lines end above the view, FTopLine is pulled back. For example, with 20 lines, 10
    // visible rows and FTopLine 15, it becomes 11.
    if (count < FTopLine + visible - 1)
        FTopLine = std::max(count - visible + 1, 0);
    if (FCaretLine < 0) {
        FTopLine = 0;
        FCaretLine = 0;
    }
    FCaretLine = std::min(FCaretLine.Get(), std::max(count - 1, 0));
    // The up-down is shown only when more lines exist than fit, with its range set to the hidden
    // line count. Otherwise FTopLine returns to 0.
    if (TDUpDown* ud = UpDown()) {
        if (visible < count) {
            ud->SetVisible(true);
            ud->SetMaxPosition(count - visible);
            ud->SetPosition(FTopLine);
        } else {
            ud->SetVisible(false);
            FTopLine = 0;
        }
    } else if (visible >= count) {
        FTopLine = 0;
    }
}

TDMemo::TPaintStyle TDMemo::PaintStyle() const
{
    // Fixed paint settings that DirectPaint reads.
    return {2, 2, false, 0xFFFFFF, false};
}

void TDMemo::DirectPaint(TDXDrawCanvas& canvas, const TRect& clip)
{
    TDispatchScope scope(*this);
    const TPaintStyle style = PaintStyle();
    // The mouse hit test reads the clip rectangles: without them the memo could never be clicked.
    UpdateClipRect();
    const int32_t left = ToScreenX(Left), top = ToScreenY(Top);
    // 1. Background and frame.
    if (!boTransparent) {
        canvas.FillRectAlpha(TRect {left, top, left + Width, top + Height}, Color, 0xFF);
        canvas.FrameRect(left, top, left + Width, top + Height, FrameColor);
    }
    // 2-4. Blink, top and caret line, scroll bar.
    PaintScrollState();
    const TDMemoStringList& l = *lines_;
    const int32_t count = l.Count();
    const int32_t visible = VisibleLines();
    const int32_t x0 = left + style.TextLeft;
    if (style.LinesOnlyWhenTransparent) {
        // 5-6. The lines, without a selection.
        if (boTransparent) {
            for (int32_t i = FTopLine; i < count && i < FTopLine + visible; ++i)
                canvas.TextOutClip(x0, top + style.TextTop + (i - FTopLine) * kLineHeight, GbkToWide(l.Get(i)), DFColor,
                                   clip);
        }
    } else {
        // 5. Selection bounds in order.
        int32_t l0 = FAnchorLine, c0 = FAnchorCol, l1 = FCaretLine, c1 = FCaretCol;
        if (l0 > l1 || (l0 == l1 && c0 > c1)) {
            std::swap(l0, l1);
            std::swap(c0, c1);
        }
        const bool selection = HasSelection() && !(l0 == l1 && c0 == c1);
        // 6. The visible lines with their selected parts.
        for (int32_t i = FTopLine; i < count && i < FTopLine + visible; ++i) {
            const int32_t y = top + style.TextTop + (i - FTopLine) * kLineHeight;
            // The highlight runs from the selection start on its first line to the selection end
            // on its last, and covers whole lines in between. It is 16 pixels tall, starting one
            // pixel above the text row.
            if (selection && i >= l0 && i <= l1) {
                const int32_t from = i == l0 ? c0 : 0;
                const int32_t to = i == l1 ? c1 : StoredLength(i);
                const int32_t bx = x0 + StoredWidth(i, 0, from);
                const int32_t bw = StoredWidth(i, from, to);
                if (bw > 0)
                    canvas.FillRect(TRect {bx, y - 1, bx + bw, y - 1 + 16},
                                    TColor4 {{kSelectionColor, kSelectionColor, kSelectionColor, kSelectionColor}},
                                    kSelectionBlend);
            }
            canvas.TextOut(x0, y, GbkToWide(l.Get(i)), DFColor);
        }
    }
    // 7. The caret.
    if (FCaretLine >= FTopLine && FCaretLine < FTopLine + visible && FCaretShown && IsFocused() &&
        (Enabled || !style.CaretOnlyWhenEnabled)) {
        // Shown text omits the placeholder, so on an empty line the caret sits at the left edge.
        const std::u16string shown = GbkToWide(l.Get(FCaretLine));
        const int32_t x = x0 + MeasureText(std::u16string_view(shown).substr(
                                   0, static_cast<size_t>(std::clamp<int32_t>(FCaretCol, 0, int32_t(shown.size())))));
        const int32_t y = top + style.TextTop + (FCaretLine - FTopLine) * kLineHeight;
        // The caret is drawn as a frame 1 pixel wide and 12 pixels tall.
        canvas.FrameRect(x, y, x + 1, y + 12, style.CaretColor);
    }
    // 8. Children, then the design overlay.
    PaintChildren(canvas, clip);
    // The overlay is drawn only in design mode.
    if (DesignMode())
        PaintDesignOverlay(canvas);
}

namespace {
namespace TDMemoTable {
// The memo's own properties carry no property codes.
constexpr auto kFields = std::tuple(Row(TDMemoFields::FrameColor).NoCodes(), Row(TDMemoFields::boTransparent).NoCodes(),
                                    Row(TDMemoFields::MaxLength).NoCodes());
} // namespace TDMemoTable
} // namespace

const TPropertyTable& TDMemo::ClassProperties()
{
    // Built once on first use and chained to the edit field's table.
    static const TPropertyTable table("TDMemo", &TDCustomEdit::ClassProperties(),
                                      OwnProperties<TDMemoTable::kFields>());
    return table;
}

} // namespace uiforge
