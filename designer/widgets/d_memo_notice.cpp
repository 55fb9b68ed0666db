/*
 * Holds the notice memo to its MaxLine and MaxLength limits by overriding the memo's hooks for
 * Enter, typed characters, pasted segments and the end of a paste. NoticeText rebuilds the text
 * from the visual lines, and every hook except AfterPaste measures its character count from that
 * text. MaxLine is checked against the line count, and a value of 0 turns either limit off. Enter
 * and Leave each keep the limited text, so FChanged is only true when the text changed within the
 * first MaxLength characters.
 */
#include "designer/widgets/d_memo_notice.h"

#include "designer/widgets/control_kinds.h"
#include "designer/widgets/field_table.h"

#include <algorithm>

#include "designer/render/dx_canvas.h"
#include "designer/widgets/property_table.h"

namespace uiforge {

namespace {

// Where the notice draws its lines inside its rectangle.
constexpr int32_t kTextLeft = 10;
constexpr int32_t kTextTop = 5;

} // namespace

TDMemoNotice::TDMemoNotice(TComponent* owner) : TDMemo(owner) {}

std::u16string TDMemoNotice::NoticeText() const
{
    const TDMemoStringList& l = Lines();
    // MaxLine caps the last index used: with 5 lines and MaxLine 3, last is 2.
    int32_t last = l.Count() - 1;
    if (MaxLine > 0)
        last = std::min<int32_t>(last, MaxLine - 1);
    std::u16string text;
    for (int32_t i = 0; i <= last; ++i) {
        const std::u16string& s = l.Stored(i);
        // An empty line's TAB placeholder adds nothing but its CR, and no width test is made for
        // it.
        if (s == u"\t") {
            text += u'\r';
            continue;
        }
        text += s;
        // No CR follows the last counted line.
        if (i == last || i + 1 >= l.Count())
            continue;
        const std::u16string& next = l.Stored(i + 1);
        // The line mark is not read: a break counts as real when the next line's first character
        // would still have fit. With Width 200 the limit is 180, so a 150 px line followed by a 12
        // px character (162) gets a CR.
        if (TextWidth(s + next.substr(0, 1)) < Width - kWrapMargin)
            text += u'\r';
    }
    return text;
}

std::u16string TDMemoNotice::LimitedNoticeText() const
{
    std::u16string text = NoticeText();
    // The cut counts wide characters, and a CR counts as one.
    if (MaxLength > 0 && text.size() > static_cast<size_t>(MaxLength))
        text.resize(static_cast<size_t>(MaxLength));
    return text;
}

void TDMemoNotice::Enter()
{
    TDMemo::Enter();
    FEnterText = LimitedNoticeText();
}

void TDMemoNotice::Leave()
{
    // The text is taken before the base Leave runs, and it is compared with the text saved by
    // Enter.
    FLeaveText = LimitedNoticeText();
    FChanged = FEnterText != FLeaveText;
    TDMemo::Leave();
}

TDMemo::TClipPrefixes TDMemoNotice::ClipPrefixes() const
{
    return {"Clip [exception] 10 ", "Clip [exception] 11 ", "Clip [exception] 12 "};
}

bool TDMemoNotice::AcceptEnter()
{
    // A line break is refused once the text has reached MaxLength, and also when MaxLine lines
    // already exist.
    if (MaxLength > 0 && NoticeText().size() >= static_cast<size_t>(MaxLength))
        return false;
    return MaxLine.Get() == 0 || Lines().Count() < MaxLine;
}

bool TDMemoNotice::AcceptChar(char16_t c, bool)
{
    // One more character must still fit: with MaxLength 10 and a 10-character text, the character
    // is refused.
    if (MaxLength > 0 && NoticeText().size() + 1 > static_cast<size_t>(MaxLength))
        return false;
    if (MaxLine.Get() == 0)
        return true;
    TDMemoStringList& l = Lines();
    if (l.Count() > MaxLine)
        return false;
    if (l.Count() == MaxLine) {
        // The last allowed line is full: it no longer ends its paragraph, and nothing more fits.
        const int32_t last = MaxLine - 1;
        // Only at exactly MaxLine lines does the width decide: once the last line plus the
        // character reaches the wrap width, the character is refused.
        if (TextWidth(l.Stored(last)) + TextWidth(std::u16string(1, c)) >= Width - kWrapMargin) {
            if (l.Objects(last) == TDMemoStringList::kHardEnd)
                l.SetObjects(last, TDMemoStringList::kSoftEnd);
            return false;
        }
    }
    return true;
}

std::optional<std::u16string> TDMemoNotice::LimitPasteSegment(size_t index, std::u16string segment, bool&)
{
    if (MaxLine > 0) {
        const int32_t count = Lines().Count();
        // The first segment joins the caret line and needs no new line, so it may go in at exactly
        // MaxLine lines. Each later segment starts a line, so it needs count + 1 <= MaxLine.
        if (index == 0 ? count > MaxLine : count + 1 > MaxLine)
            return std::nullopt;
    }
    if (MaxLength > 0) {
        const size_t length = NoticeText().size();
        if (length + segment.size() > static_cast<size_t>(MaxLength)) {
            // With MaxLength 10, a text of 7 and a segment of 5, room is 3, so the segment is cut
            // to 3. With no room left, the nullopt ends the paste.
            const size_t room = length < static_cast<size_t>(MaxLength) ? MaxLength - length : 0;
            segment.resize(std::min(room, segment.size()));
            if (segment.empty())
                return std::nullopt;
        }
    }
    return segment;
}

void TDMemoNotice::AfterPaste()
{
    TDMemoStringList& l = Lines();
    if (MaxLine.Get() == 0 || l.Count() <= MaxLine)
        return;
    // Trailing lines past MaxLine are dropped. The caret then goes to the end of the last kept
    // line, which is marked soft as AcceptChar marks a full last line. Finally, the selection
    // collapses without scrolling.
    while (l.Count() > MaxLine)
        l.Delete(l.Count() - 1);
    SetFCaretLine(MaxLine - 1);
    SetFCaretCol(StoredLength(FCaretLine));
    SetFTopLine(0);
    l.SetObjects(FCaretLine, TDMemoStringList::kSoftEnd);
    CollapseSelection(false);
}

TDMemo::TPaintStyle TDMemoNotice::PaintStyle() const
{
    // Lines start at (10, 5) and are drawn only when transparent. The caret takes DFColor and
    // shows only while enabled.
    return {kTextLeft, kTextTop, true, DFColor, true};
}

namespace {
namespace TDMemoNoticeTable {
constexpr auto kFields =
    std::tuple(Row(TDControlFields::DFColor).NoCodes(), Row(TDMemoNoticeFields::MaxLine).NoCodes());
} // namespace TDMemoNoticeTable
} // namespace

const TPropertyTable& TDMemoNotice::ClassProperties()
{
    // Inherits every memo property and adds the DFColor and MaxLine rows.
    static const TPropertyTable table("TDMemoNotice", &TDMemo::ClassProperties(),
                                      OwnProperties<TDMemoNoticeTable::kFields>());
    return table;
}

} // namespace uiforge
