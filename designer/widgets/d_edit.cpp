/*
 * Implements a single-line text edit control for the designer. The text lives in FText as UTF-16
 * and is addressed by 1-based positions: the caret, the first and last visible character, and the
 * selection ends, where -1 means unset. Typed bytes reach TypeKey through KeyPress, or directly
 * from SetText. TypeKey filters each byte by edit class, joins GBK lead and trail bytes into one
 * character and inserts it, and Changed then clamps integer edits. KeyDown handles clipboard,
 * arrow and delete keys and shift selection, the mouse handlers place the caret from an x offset,
 * and DirectPaint draws the background, frame, selection band, text and blinking caret from the
 * same position fields.
 */
#include "designer/widgets/d_edit.h"

#include "designer/widgets/control_kinds.h"
#include "designer/widgets/field_table.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <optional>

#include "common/text_codec.h"
#include "designer/render/dx_canvas.h"
#include "designer/widgets/gbk_chars.h"
#include "designer/widgets/property_codes.h"
#include "designer/widgets/property_table.h"
#include "designer/widgets/widget_log.h"

namespace uiforge {

namespace {

// EnumNamesOf passes this array together with the count 7, which equals its number of entries.
constexpr std::string_view kEditClassNames[] = {"deNone",     "deInteger",       "deMonoCase", "deChinese",
                                                "deStandard", "deEnglishAndInt", "deCDKey"};
// Standard Windows virtual-key codes for left arrow, right arrow and Delete, compared against
// KeyDown's key.
constexpr uint16_t kVkLeft = 37, kVkRight = 39, kVkDelete = 46;
// DirectPaint flips the caret's visibility once more than this many Tick units have passed since
// the last flip.
constexpr uint32_t kBlinkMs = 500;
constexpr uint32_t kSelectionColor = 0xC9C66931;
constexpr int32_t kSelectionBlend = 123;

bool IsDigit(uint8_t c)
{
    return c >= '0' && c <= '9';
}
bool IsLetter(uint8_t c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The text as a 64-bit integer; 0 when it does not parse.
int64_t ParseInt64(const std::string& s)
{
    int64_t v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole string must be consumed, so "12a" gives 0; empty text and values outside int64_t
    // also give 0, since from_chars reports an error for them.
    return ec == std::errc() && end == s.data() + s.size() ? v : 0;
}

} // namespace

bool IsAsciiAlnum(uint8_t c)
{
    return IsDigit(c) || IsLetter(c);
}

// Every class refuses bytes below 32 and byte 255. asciiOnly also refuses space and anything above
// 126, which shuts out GBK lead bytes. For example, deInteger accepts '5' but refuses 'a', and
// deCDKey accepts '_' where deEnglishAndInt does not.
bool EditRefusesByte(TDEditClass editClass, uint8_t c, bool asciiOnly)
{
    return (editClass == TDEditClass::deInteger && !IsDigit(c)) || (asciiOnly && (c <= 32 || c > 126)) ||
           (editClass == TDEditClass::deEnglishAndInt && !IsAsciiAlnum(c)) ||
           (editClass == TDEditClass::deCDKey && !IsAsciiAlnum(c) && c != '_') || c < 32 || c > 254;
}

// Only deStandard and deChinese restrict whole GBK pairs; the other classes accept any pair that
// passed the per-byte filter.
bool EditRefusesPair(TDEditClass editClass, uint8_t lead, uint8_t trail)
{
    return (editClass == TDEditClass::deStandard && !IsStandardGbkChar(lead, trail)) ||
           (editClass == TDEditClass::deChinese && !IsChineseGbkChar(lead, trail));
}

template<> const TEnumNames& EnumNamesOf<TDEditClass>()
{
    static const TEnumNames names {"TDEditClass", kEditClassNames, 7};
    return names;
}

// Counts 6 for each unit below 0x80 and 12 for any other, so u"A1中" gives 6+6+12 = 24.
int32_t EditTextWidth(std::u16string_view text)
{
    int32_t w = 0;
    for (char16_t c : text)
        w += c < 0x80 ? 6 : 12;
    return w;
}

// Converts through UTF-8 into UTF-16LE bytes, then packs each byte pair little-endian into one
// char16_t; size/2 drops an odd trailing byte.
std::u16string GbkToWide(std::string_view gbk)
{
    const std::string le = common::Utf8ToUtf16Le(common::GbkToUtf8(gbk));
    std::u16string out(le.size() / 2, u'\0');
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<char16_t>(uint8_t(le[2 * i]) | (uint8_t(le[2 * i + 1]) << 8));
    return out;
}

// The reverse packing: each unit is written as its low byte then its high byte, so the codec
// receives UTF-16LE.
std::string WideToGbk(std::u16string_view wide)
{
    std::string le(wide.size() * 2, '\0');
    for (size_t i = 0; i < wide.size(); ++i) {
        le[2 * i] = static_cast<char>(wide[i] & 0xFF);
        le[2 * i + 1] = static_cast<char>(wide[i] >> 8);
    }
    return common::Utf8ToGbk(common::Utf16LeToUtf8(le));
}

// ---- TDCustomEdit ------------------------------------------------------------------------

TDCustomEdit::TDCustomEdit(TComponent* owner) : TDControl(owner)
{
    Set(*this, TDControlFields::Floating, false);
}

namespace {
namespace TDCustomEditTable {
// Rows added on top of TDControl's properties; ClassProperties chains this table to the parent
// table.
constexpr auto kFields = std::tuple(Row(TDCustomEditFields::EditClass), Row(TDCustomEditFields::PasswordChar));
} // namespace TDCustomEditTable
} // namespace

const TPropertyTable& TDCustomEdit::ClassProperties()
{
    // Built once, on the first call, with the TDControl table as its base.
    static const TPropertyTable table("TDCustomEdit", &TDControl::ClassProperties(),
                                      OwnProperties<TDCustomEditTable::kFields>());
    return table;
}

// ---- TDEdit ------------------------------------------------------------------------------

TDEdit::TDEdit(TComponent* owner) : TDCustomEdit(owner)
{
    Set(*this, TDControlFields::ControlKind, 9);
    SetKeyFocus(true);
    SetLoseFocusOnClick(true);
    hiddenByParent_ = false;
    Set(*this, TDControlFields::DFColor, 0xFFFFFF);
    Set(*this, TDControlFields::DFEnabledColor, 0xC0C0C0);
    // Seeds the blink timer, so the first caret flip waits for a paint more than kBlinkMs later.
    FBlinkTick = Tick();
    SetFont({common::Utf8ToGbk("宋体"), 9, 0xFFFFFF});
    SetPressRule(TPressRule::Edit);
}

// Sets both transparency flags together. DirectPaint tests them separately, so this one setter
// hides both the fill and the frame.
void TDEdit::SetboTransparent(bool value)
{
    boTransparent = value;
    boFrameTransparent = value;
}

namespace {

TPropValue GetTextProp(const TPropertyHost& h)
{
    return static_cast<const TDEdit&>(h).GetText();
}
// Rejects any value that does not hold a std::string. Otherwise it goes through SetText, so the
// edit-class filters and the length limits apply.
bool SetTextProp(TPropertyHost& h, const TPropValue& v)
{
    const auto* s = std::get_if<std::string>(&v);
    if (s == nullptr)
        return false;
    static_cast<TDEdit&>(h).SetText(*s);
    return true;
}

} // namespace

namespace {
namespace TDEditTable {
namespace S = LayoutSlots;
using common::ByteReader;
using common::ByteWriter;
namespace F = TDEditFields;
// Note shown with the editing setter, since that setter also changes boFrameTransparent.
constexpr std::string_view kBothFlags = "sets boFrameTransparent too";
using C = TPropCode;
// clang-format off
constexpr auto kFields = std::tuple(
    Row(F::boTransparent)
        .AppliedThrough(&TDEdit::SetboTransparent)
        .EditedThrough(&TDEdit::SetboTransparent, kBothFlags),
    Row(F::FrameColor),
    Row(TDControlFields::DFColor).NoName(),
    Row(TDControlFields::DFEnabledColor).NoName().Codes(C::GUI0600),
    Row(TDControlFields::DFBackColor).NoName().Codes(C::GUI0609),
    Special([] {
        // Text is described by hand rather than as a field row: it is read and written through
        // GetTextProp and SetTextProp.
        return TPropertyDescriptor {"Text",       TPropKind::Text, "string", nullptr, "FText", "fed through KeyPress",
                                    &GetTextProp, &SetTextProp,    nullptr};
    }),
    Row(F::CaretColor),
    Row(F::MaxLength),
    Row(F::MinLength),
    Row(F::MaxNum),
    Row(F::MinNum),
    Row(F::CloseSpace),
    Row(F::boFrameTransparent),
    Row(F::ShowHint),
    Row(F::Hint),
    Row(TDControlFields::Floating).NoCodes());
// clang-format on
} // namespace TDEditTable
} // namespace

const TPropertyTable& TDEdit::ClassProperties()
{
    static const TPropertyTable table("TDEdit", &TDCustomEdit::ClassProperties(),
                                      OwnProperties<TDEditTable::kFields>());
    return table;
}

// The layout binding is built from the same kFields tuple as the property table.
constexpr TLayoutBinding TDEdit::kLayoutBinding =
    BindFields<TDEdit, TDEditTable::kFields>("TDEdit", &TDControl::kLayoutBinding, layout::Kinds(ControlKinds::Edit));

// Width of the inclusive 1-based range, clamped to the text. With text "abcd", WidthOf(0, 9)
// measures characters 1 to 4, and WidthOf(3, 2) gives 0.
int32_t TDEdit::WidthOf(int32_t from, int32_t to) const
{
    from = std::max(from, 1);
    to = std::min(to, Length());
    if (to < from)
        return 0;
    return MeasureText(std::u16string_view(FText.Get()).substr(from - 1, to - from + 1));
}

// The caret is capped at Length()+1, the append position. While the characters from FFirstPos to
// the one before the caret are wider than the usable width, the view scrolls right by one and
// becomes tail-aligned, with FLastPos following the caret.
void TDEdit::MoveCaretRight()
{
    const int32_t usable = Width - 2 * FTextMargin;
    FCaretPos = std::min(FCaretPos + 1, Length() + 1);
    while (FFirstPos < FCaretPos && WidthOf(FFirstPos, FCaretPos - 1) > usable) {
        FTailAligned = true;
        ++FFirstPos.Mutable();
        FLastPos = FCaretPos;
    }
    FLastPos = std::max(FLastPos, FCaretPos);
}

// Same as MoveCaretRight but moves n steps and clears FTailAligned first, so the view is
// tail-aligned only when this move has to scroll.
void TDEdit::AdvanceCaret(int32_t n)
{
    const int32_t usable = Width - 2 * FTextMargin;
    FTailAligned = false;
    FCaretPos = std::min(FCaretPos + n, Length() + 1);
    while (FFirstPos < FCaretPos && WidthOf(FFirstPos, FCaretPos - 1) > usable) {
        FTailAligned = true;
        ++FFirstPos.Mutable();
        FLastPos = FCaretPos;
    }
    FLastPos = std::max(FLastPos, FCaretPos);
}

// When the caret reaches or passes the first visible character, the view scrolls left by exactly
// one character and returns to head alignment.
void TDEdit::MoveCaretLeft()
{
    if (FCaretPos > 1)
        --FCaretPos.Mutable();
    if (FFirstPos >= FCaretPos && FFirstPos > 1) {
        FTailAligned = false;
        --FFirstPos.Mutable();
        FLastPos = FCaretPos;
    }
}

void TDEdit::CaretFromX(int32_t x)
{
    FTailAligned = false;
    if (FText.empty())
        return;
    // An x within one 'A' width of the left edge scrolls the view back by one character, so
    // dragging at the left edge keeps revealing text.
    if (MeasureText(u"A") >= x && FFirstPos > 1)
        --FFirstPos.Mutable();
    // Finds the first i whose span from FFirstPos is wider than x. If each character measured 6,
    // then x = 14 gives widths 6, 12 and 18, so i = 3 and the caret lands before the third
    // character.
    int32_t i = FFirstPos;
    while (i <= Length() && WidthOf(FFirstPos, i) <= x)
        ++i;
    // Single steps, so that scrolling follows the caret.
    for (int32_t guard = 0; FCaretPos < i && guard <= Length(); ++guard)
        MoveCaretRight();
    for (int32_t guard = 0; FCaretPos > i && guard <= Length(); ++guard)
        MoveCaretLeft();
    // During a drag or a shift selection the caret moves the selection end; otherwise it moves the
    // anchor, so the next selection starts here.
    if (FMouseSelecting || FShiftSelecting)
        FSelEnd = FCaretPos;
    else
        FSelStart = FCaretPos;
}

bool TDEdit::HasSelection() const
{
    return FSelStart >= 0 && FSelEnd >= 0 && FSelStart != FSelEnd;
}

// Clamps both ends to 1..Length()+1 and erases the half-open range [lo, hi), so ends 5 and 2
// remove characters 2 to 4. It clears the selection even when nothing is selected, and returns
// true only when characters were removed.
bool TDEdit::DeleteSelection()
{
    bool deleted = false;
    if (HasSelection()) {
        const int32_t lo = std::clamp(std::min(FSelStart.Get(), FSelEnd.Get()), 1, Length() + 1);
        const int32_t hi = std::clamp(std::max(FSelStart.Get(), FSelEnd.Get()), 1, Length() + 1);
        FText.Mutable().erase(lo - 1, hi - lo);
        FCaretPos = lo;
        FFirstPos = std::min(FFirstPos, FCaretPos);
        FTailAligned = false;
        deleted = hi > lo;
    }
    FSelStart = -1;
    FSelEnd = -1;
    return deleted;
}

std::string TDEdit::GetSelText() const
{
    if (!HasSelection())
        return {};
    const int32_t lo = std::clamp(std::min(FSelStart.Get(), FSelEnd.Get()), 1, Length() + 1);
    const int32_t hi = std::clamp(std::max(FSelStart.Get(), FSelEnd.Get()), 1, Length() + 1);
    return WideToGbk(std::u16string_view(FText.Get()).substr(lo - 1, hi - lo));
}

// A password edit shows one PasswordChar for each GBK byte, not for each character.
std::string TDEdit::MaskText(const std::u16string& s) const
{
    std::string gbk = WideToGbk(s);
    if (PasswordChar.Get() != 0)
        return std::string(gbk.size(), PasswordChar);
    return gbk;
}

// OnChange fires before the clamp, so the handler sees the unclamped text. A value above MaxNum is
// replaced by MaxNum's digits. Text longer than one character that parses to 0, such as "00" or a
// number too large for int64_t, becomes "0".
void TDEdit::Changed()
{
    if (OnChange)
        OnChange(this);
    if (EditClass != TDEditClass::deInteger || MaxNum.Get() == 0)
        return;
    const int64_t value = ParseInt64(GetText());
    if (value > MaxNum) {
        FText = GbkToWide(std::to_string(MaxNum));
        FCaretPos = std::min(FCaretPos.Get(), Length() + 1);
    } else if (Length() > 1 && value == 0) {
        FText = u"0";
    }
    FFirstPos = std::min(FFirstPos, FCaretPos);
}

void TDEdit::ResetDbcs()
{
    FDBCSPending = false;
    FDBCSCount = 0;
    FDBCSBuffer.Mutable().clear();
}

// At Length()+1 the character is appended through MoveCaretRight, which keeps tail alignment.
// Anywhere else it is inserted before the caret through AdvanceCaret, which resets the alignment.
void TDEdit::InsertChar(char16_t c)
{
    if (FCaretPos > Length()) {
        FText.Mutable().push_back(c);
        MoveCaretRight();
    } else {
        FText.Mutable().insert(FText.Mutable().begin() + (FCaretPos - 1), c);
        AdvanceCaret(1);
    }
}

// Ignores keys unless the edit has focus; SetText calls TypeKey directly to get past this check.
bool TDEdit::KeyPress(char& key)
{
    if (!IsFocused())
        return false;
    return TypeKey(key);
}

// Always returns true. It zeroes key when the byte is consumed or refused. OnKeyPress runs first
// and may rewrite the key, or cancel it by setting it to 0.
bool TDEdit::TypeKey(char& key)
{
    if (FMouseSelecting || ReadOnly)
        return true;
    if (OnKeyPress)
        OnKeyPress(this, key);
    if (key == 0)
        return true;
    const uint8_t c = static_cast<uint8_t>(key);
    // Backspace is handled before the class filters, since those refuse every byte below 32. It
    // removes the selection if there is one, otherwise the character before the caret.
    if (c == 8) {
        if (DeleteSelection()) {
            Changed();
        } else if (!FText.empty()) {
            FTailAligned = false;
            if (FCaretPos > 1)
                FText.Mutable().erase(FCaretPos - 2, 1);
            MoveCaretLeft();
            Changed();
        }
        return true;
    }
    // Class filters.
    if (EditRefusesByte(EditClass, c, EditClass == TDEditClass::deMonoCase || PasswordChar.Get() != 0)) {
        key = 0;
        return true;
    }
    // A lead byte starts buffering, and the next byte that passes the filters completes the pair.
    // Nothing is inserted until the count reaches 2.
    if (common::IsGbkLeadByte(c) || FDBCSPending) {
        FDBCSPending = true;
        ++FDBCSCount.Mutable();
        FDBCSBuffer.Mutable().push_back(static_cast<char>(c));
        if (FDBCSCount > 1) {
            const std::string pair = FDBCSBuffer;
            ResetDbcs();
            if (pair.size() != 2)
                return key = 0, true;
            const uint8_t lead = uint8_t(pair[0]), trail = uint8_t(pair[1]);
            if (EditRefusesPair(EditClass, lead, trail))
                return key = 0, true;
            DeleteSelection();
            // MaxLength counts UTF-16 units; 0 means no limit.
            if (MaxLength > 0 && Length() >= MaxLength)
                return key = 0, true;
            // The pair A1 A1 is inserted as an ASCII space instead of being converted.
            const bool fullWidthSpace = lead == 0xA1 && trail == 0xA1;
            const std::u16string wide = fullWidthSpace ? std::u16string(u" ") : GbkToWide(pair);
            // A pair that does not decode to exactly one UTF-16 unit is dropped.
            if (wide.size() != 1)
                return key = 0, true;
            InsertChar(wide[0]);
            Changed();
        }
        key = 0;
        return true;
    }
    // Single bytes: deChinese accepts none, CloseSpace drops spaces, and deStandard takes only
    // ASCII letters and digits.
    if (EditClass == TDEditClass::deChinese || (c == ' ' && CloseSpace) ||
        (EditClass == TDEditClass::deStandard && !IsAsciiAlnum(c))) {
        key = 0;
        return true;
    }
    // The selection is removed before the length check, so an edit at its limit still loses the
    // selection.
    DeleteSelection();
    if (MaxLength > 0 && Length() >= MaxLength) {
        key = 0;
        return true;
    }
    InsertChar(static_cast<char16_t>(c));
    Changed();
    key = 0;
    return true;
}

// OnKeyDown may cancel the key by zeroing it. Password edits refuse cut, copy and paste.
bool TDEdit::KeyDown(uint16_t& key, TShiftState shift)
{
    if (!IsFocused())
        return false;
    if (OnKeyDown)
        OnKeyDown(this, key, shift);
    if (key == 0)
        return true;
    const bool ctrl = (shift & ssCtrl) != 0;
    if (ctrl && !FMouseSelecting && (key == 'X' || key == 'C' || key == 'V' || key == 'A')) {
        if (key == 'X') {
            // Read-only means no change by any key: a cut only copies.
            if (PasswordChar.Get() == 0 && HasSelection()) {
                // A cut deletes only after the clipboard write succeeds and only when the edit is
                // not read-only.
                if (SetClipboardText(*this, GetSelText(), "Clip [exception] 1 ") && !ReadOnly && DeleteSelection())
                    Changed();
            }
        } else if (key == 'C') {
            if (PasswordChar.Get() == 0 && HasSelection())
                SetClipboardText(*this, GetSelText(), "Clip [exception] 2 ");
        } else if (key == 'V') {
            if (PasswordChar.Get() == 0 && !ReadOnly) {
                // Each clipboard byte, apart from CR and LF, is fed through KeyPress, so class
                // filters, GBK pairing and MaxLength apply as if typed. The selection is removed
                // only when the read succeeds.
                const std::optional<std::string> text = ReadClipboardText(*this, "Clip [exception] 3 ");
                if (text)
                    DeleteSelection();
                for (char ch : text.value_or(std::string())) {
                    if (ch == '\r' || ch == '\n')
                        continue;
                    char k = ch;
                    KeyPress(k);
                }
            }
        } else {
            // Ctrl+A works through SetFocus, which selects the whole text.
            SetFocus();
        }
        key = 0;
        return true;
    }
    bool result = true;
    // Holding Shift anchors a selection at the caret. The false result lets other shifted keys
    // pass through as unhandled.
    if ((shift & ssShift) != 0 && !FMouseSelecting) {
        FShiftSelecting = true;
        if (FSelStart < 0)
            FSelStart = FCaretPos;
        result = false;
    } else {
        FShiftSelecting = false;
    }
    // During a mouse drag the arrows do not move the caret. With Shift the selection end follows
    // the caret; without Shift the selection is dropped.
    if (key == kVkLeft || key == kVkRight) {
        if (!FMouseSelecting) {
            if (key == kVkLeft)
                MoveCaretLeft();
            else
                MoveCaretRight();
        }
        if ((shift & ssShift) != 0) {
            FTailAligned = false;
            FSelEnd = FCaretPos;
        } else {
            FSelStart = FSelEnd = -1;
            FShiftSelecting = false;
        }
        key = 0;
        return true;
    }
    if (key == kVkDelete) {
        // Read-only means no change by any key.
        if (!ReadOnly) {
            if (DeleteSelection()) {
                Changed();
            } else if (!FMouseSelecting && !FShiftSelecting && FCaretPos <= Length()) {
                FText.Mutable().erase(FCaretPos - 1, 1);
                FCaretPos = std::min(FCaretPos.Get(), Length() + 1);
                FTailAligned = false;
                Changed();
            }
        }
        key = 0;
        return true;
    }
    return result;
}

bool TDEdit::KeyUp(uint16_t& key, TShiftState shift)
{
    if (!IsFocused())
        return false;
    // Releasing Shift ends shift selection and drops the anchor if no end was ever set.
    if (key == VK_SHIFT) {
        FShiftSelecting = false;
        if (FSelEnd == -1)
            FSelStart = -1;
    }
    if (OnKeyUp)
        OnKeyUp(this, key, shift);
    key = 0;
    return true;
}

// Replays the string byte by byte through TypeKey, so filters, MaxLength and the MaxNum clamp
// apply: on a deInteger edit, "12ab" becomes "12". Restore's destructor gives back OnChange and
// the read-only state however the loop exits. The final ResetDbcs discards a lead byte left
// without its trail.
void TDEdit::SetText(const std::string& gbk)
{
    FText.Mutable().clear();
    FTailAligned = false;
    FFirstPos = FLastPos = FCaretPos = 1;
    FSelStart = -1;
    ResetDbcs();
    TOnClick change = std::move(OnChange);
    OnChange = nullptr;
    const bool readOnly = ReadOnly;
    SetReadOnly(false);
    struct Restore {
        TDEdit& e;
        TOnClick& change;
        bool readOnly;
        ~Restore()
        {
            e.OnChange = std::move(change);
            e.SetReadOnly(readOnly);
        }
    } restore {*this, change, readOnly};
    const TOnKeyPress keyPress = std::move(OnKeyPress);
    OnKeyPress = nullptr;
    // Typed whether or not the edit has the key focus: the focus stays where it is.
    for (char ch : gbk) {
        char k = ch;
        TypeKey(k);
    }
    OnKeyPress = keyPress;
    ResetDbcs();
}

// Gaining focus selects the whole text, from 1 to Length()+1.
void TDEdit::SetFocus()
{
    TDControl::SetFocus();
    if (!FText.empty()) {
        FSelStart = 1;
        FSelEnd = Length() + 1;
    }
}

// For deInteger edits with a nonzero MinNum, a value below it is raised: with MinNum 10, "3"
// becomes "10". Changed runs after the replacement, so OnChange sees the new text and the MaxNum
// clamp runs again.
void TDEdit::Leave()
{
    FSelStart = FSelEnd = -1;
    if (EditClass == TDEditClass::deInteger && MinNum.Get() != 0) {
        const int64_t value = ParseInt64(GetText());
        if (value < MinNum) {
            FText = GbkToWide(std::to_string(MinNum));
            Changed();
            FCaretPos = std::min(FCaretPos.Get(), Length() + 1);
        } else if (Length() > 1 && value == 0) {
            FText = u"0";
            Changed();
        }
        FFirstPos = std::min(FFirstPos, FCaretPos);
    }
    TDControl::Leave();
}

// Outside the bounds gives false. Otherwise OnInRealArea decides using local coordinates, or, if
// it is unset, the point must lie inside the child clip rectangle in screen coordinates.
bool TDEdit::HitTest(int32_t x, int32_t y)
{
    if (x < Left || x >= Left + Width || y < Top || y >= Top + Height)
        return false;
    if (OnInRealArea) {
        bool real = true;
        OnInRealArea(this, x - Left, y - Top, real);
        return real;
    }
    const int32_t sx = ToScreenX(x), sy = ToScreenY(y);
    const TRect& c = ChildClipRect();
    return sx >= c.Left && sx < c.Right && sy >= c.Top && sy < c.Bottom;
}

bool TDEdit::MouseDown(const TMouseEvent& e)
{
    // On a left press the selection is cleared, the caret is placed only if this edit holds the
    // mouse focus, and drag selection begins.
    const bool accepted = TDControl::MouseDown(e);
    const TMouseButton button = e.Button;
    const int32_t x = e.X;
    if (!accepted)
        return false;
    // The design tool has taken the capture for the press when nobody else holds it.
    if (!IsBackground && !e.CapturedElsewhere(*this)) {
        FShiftSelecting = false;
        if (button == TMouseButton::mbLeft) {
            FSelStart = FSelEnd = -1;
            if (e.Manager.MouseFocus() == this)
                CaretFromX(x - Left);
            FMouseSelecting = true;
        }
    }
    return true;
}

bool TDEdit::MouseMove(const TMouseEvent& e)
{
    const bool result = TDControl::MouseMove(e);
    // While the edit holds the capture, dragging extends the selection through CaretFromX.
    if (e.Captured(*this) && FMouseSelecting && !FShiftSelecting)
        CaretFromX(e.X - Left);
    return result;
}

// The click itself reaches OnClick through the window manager's Click, which the host sends for the
// same release: the release only ends the selection.
void TDEdit::MouseUpBegins(const TMouseEvent& e)
{
    FMouseSelecting = false;
    e.Manager.ReleaseCapture();
}

void TDEdit::DirectPaint(TDXDrawCanvas& canvas, const TRect& clip)
{
    UpdateClipRect();
    // OnDirectPaint replaces all of the edit's own drawing, but the design overlay is still drawn.
    if (OnDirectPaint) {
        OnDirectPaint(this, canvas);
        PaintDesignOverlay(canvas);
        return;
    }
    const int32_t left = ToScreenX(Left), top = ToScreenY(Top);
    const TRect field {left, top, left + Width, top + Height};
    if (!boTransparent || !boFrameTransparent) {
        // A clipping parent limits painting to this control's clip rectangle instead of the
        // rectangle passed in.
        const TRect paintClip = DParent != nullptr && DParent->IsClip ? ClipRect.Get() : clip;
        if (!boTransparent)
            canvas.FillRectAlphaClip(field, DFBackColor, 0xFF, paintClip);
        if (!boFrameTransparent)
            canvas.FrameRectClip(field.Left, field.Top, field.Right, field.Bottom, FrameColor, paintClip);
    }
    const uint32_t now = Tick();
    // Unsigned subtraction keeps the interval right when Tick wraps around.
    if (now - FBlinkTick > kBlinkMs) {
        FCaretShown = !FCaretShown;
        FBlinkTick = now;
    }
    const bool focused = IsFocused();
    std::u16string shown;
    uint32_t color = DFColor;
    // The hint is shown, in DFEnabledColor, only when the text is empty, the edit is unfocused and
    // ShowHint is set.
    if (!FText.empty()) {
        shown = GbkToWide(MaskText(FText));
    } else if (!focused && ShowHint) {
        shown = GbkToWide(Hint);
        color = DFEnabledColor;
    }
    const int32_t margin = FTextMargin, usable = Width - 2 * margin;
    // Masked UTF-16 text for an inclusive 1-based range, clamped to the text; an empty range gives
    // an empty string.
    const auto masked = [&](int32_t from, int32_t to) {
        from = std::max(from, 1);
        to = std::min(to, Length());
        if (to < from)
            return std::u16string();
        return GbkToWide(MaskText(FText.Get().substr(from - 1, to - from + 1)));
    };
    if (HasSelection() && !shown.empty()) {
        const int32_t lo = std::min(FSelStart, FSelEnd), hi = std::max(FSelStart, FSelEnd);
        // Insets the selection band so it is 14 pixels tall: with Height 20 the band is 3, so the
        // box spans top+3 to top+17. Its right edge is capped at the usable width.
        const int32_t band = Height > 13 ? (Height - 14) / 2 : 0;
        const int32_t x0 = left + margin + (lo < FFirstPos ? 0 : MeasureText(masked(FFirstPos, lo - 1)));
        const int32_t x1 = std::min(left + margin + MeasureText(masked(FFirstPos, hi - 1)), left + margin + usable);
        if (x1 > x0)
            canvas.FillRect(TRect {x0, top + band, x1, top + Height - band},
                            TColor4 {{kSelectionColor, kSelectionColor, kSelectionColor, kSelectionColor}},
                            kSelectionBlend);
    }
    const TRect textRect {left + margin, top, left + Width - 2 * margin, top + Height};
    int32_t caretOffset = 0;
    if (!shown.empty()) {
        const uint32_t flags = FTailAligned ? 0x15000 : 0x14100;
        std::u16string text;
        if (FText.empty())
            text = shown;
        else
            text = FTailAligned ? masked(1, FLastPos - 1) : masked(FFirstPos, Length());
        canvas.TextRectClip(textRect, clip, text, color, flags);
        // Unless the base colour is already 0xFFFFFF, the selected text is drawn again over the
        // band in that colour.
        if (color != 0xFFFFFF && HasSelection()) {
            const int32_t lo = std::min(FSelStart, FSelEnd), hi = std::max(FSelStart, FSelEnd);
            const std::u16string sel =
                FTailAligned ? GbkToWide(GetSelText()) : masked(std::max(lo, FFirstPos.Get()), hi - 1);
            canvas.TextRectClip(textRect, clip, sel, 0xFFFFFF, flags);
        }
    }
    // When tail-aligned, the caret is placed back from the right by the width of the characters
    // from the caret to FLastPos-1. Otherwise it is placed after the characters from FFirstPos,
    // capped at the usable width.
    if (FTailAligned)
        caretOffset = Width - 3 * margin - MeasureText(masked(FCaretPos, FLastPos - 1));
    else
        caretOffset = std::min(MeasureText(masked(FFirstPos, FCaretPos - 1)), usable);
    if (FCaretShown && focused && Enabled) {
        const int32_t cx = left + margin + caretOffset + 2;
        // Taller edits inset the caret by one pixel at the top and two at the bottom; OR-ing
        // 0xFF000000 makes CaretColor fully opaque.
        const int32_t y0 = Height > 15 ? top + 1 : top, y1 = Height > 15 ? top + Height - 2 : top + Height;
        canvas.FillRectClip(cx, y0, 1, y1 - y0, 0xFF000000u | CaretColor,
                            DParent != nullptr && DParent->IsClip ? ClipRect.Get() : clip);
    }
    PaintDesignOverlay(canvas);
}

} // namespace uiforge
