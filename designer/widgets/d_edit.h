#pragma once
// TDCustomEdit and TDEdit: the single-line text box of the game client's interface. Text is
// typed as GBK bytes (a double-byte character arrives as two KeyPress calls, lead byte first) and
// held as wide characters; positions count characters from 1.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "designer/widgets/d_control.h"

namespace uiforge {

enum class TDEditClass : uint8_t { deNone, deInteger, deMonoCase, deChinese, deStandard, deEnglishAndInt, deCDKey };
template<> const TEnumNames& EnumNamesOf<TDEditClass>();

// The typing filters the edit fields and memos share. A single byte is refused outside 32..254
// or by its class; `asciiOnly` (mono-case and masked fields) also refuses all but printable ASCII
// past the space. A double-byte pair is refused when a standard or Chinese field does not take it.
bool EditRefusesByte(TDEditClass editClass, uint8_t c, bool asciiOnly);
bool EditRefusesPair(TDEditClass editClass, uint8_t lead, uint8_t trail);
// The single bytes a standard field takes.
bool IsAsciiAlnum(uint8_t c);

// Pixel width of a wide text in the client's 9-point font metrics (6 pixels per single-byte
// character, 12 per double-byte one): the edit fields' measure when their host gives none.
int32_t EditTextWidth(std::u16string_view text);

std::u16string GbkToWide(std::string_view gbk);
std::string WideToGbk(std::u16string_view wide);

class TDCustomEdit : public TDControl {
public:
    explicit TDCustomEdit(TComponent* owner);
    static const TPropertyTable& ClassProperties();
    const TPropertyTable& Properties() const override { return ClassProperties(); }
    bool IsEditField() const override { return true; }

    // The host's measure of a wide text for caret and scrolling (its canvas's, say); without one,
    // EditTextWidth.
    std::function<int32_t(std::u16string_view)> TextMeasure;
    int32_t MeasureText(std::u16string_view text) const
    {
        return TextMeasure ? TextMeasure(text) : EditTextWidth(text);
    }

    // ---- fields: read by everyone, written by the class; TDCustomEditFields lists the stored, inspected
    // and published ones ----
    TFieldValue<TDEditClass, TDCustomEdit> EditClass {TDEditClass::deNone};
    TFieldValue<char, TDCustomEdit> PasswordChar {0};
};

namespace TDCustomEditFields {
inline constexpr auto EditClass = FieldRow(&TDCustomEdit::EditClass, "EditClass").Publish();
inline constexpr auto PasswordChar = FieldRow(&TDCustomEdit::PasswordChar, "PasswordChar").Publish();
} // namespace TDCustomEditFields

class TDEdit : public TDCustomEdit {
public:
    explicit TDEdit(TComponent* owner);
    static const TPropertyTable& ClassProperties();
    const TPropertyTable& Properties() const override { return ClassProperties(); }
    static const TLayoutBinding kLayoutBinding;
    const TLayoutBinding& LayoutBinding() const override { return kLayoutBinding; }

    // The text as GBK bytes; writing feeds it through KeyPress with the filters of the class.
    std::string GetText() const { return WideToGbk(FText.Get()); }
    void SetText(const std::string& gbk);
    void SetboTransparent(bool value);

    bool HitTest(int32_t x, int32_t y) override;
    bool KeyPress(char& key) override;
    bool KeyDown(uint16_t& key, TShiftState shift) override;
    bool KeyUp(uint16_t& key, TShiftState shift) override;
    bool MouseMove(const TMouseEvent& e) override;
    bool MouseDown(const TMouseEvent& e) override;
    void MouseUpBegins(const TMouseEvent& e) override;
    TDragRule DragRule() const override { return TDragRule::Capped; }
    void Leave() override;
    void SetFocus() override;
    bool HasSelection() const override;
    void DirectPaint(TDXDrawCanvas& canvas, const TRect& clip) override;

    void MoveCaretRight();
    void MoveCaretLeft();
    void AdvanceCaret(int32_t n);
    bool DeleteSelection();
    std::string GetSelText() const;
    std::string MaskText(const std::u16string& s) const;
    void Changed();
    void CaretFromX(int32_t x);

    TOnClick OnChange;

private:
    // One typed byte through the filters of the class (KeyPress after its focus check).
    bool TypeKey(char& key);

public:
    // ---- fields: read by everyone, written by the class; TDEditFields lists the stored, inspected
    // and published ones ----
    TFieldValue<std::u16string, TDEdit> FText {std::u16string()};
    TFieldValue<TColor, TDEdit> FrameColor {0xC0C0C0};
    TFieldValue<int32_t, TDEdit> MinLength {0};
    TFieldValue<int32_t, TDEdit> MaxLength {0};
    TFieldValue<int64_t, TDEdit> MinNum {0};
    TFieldValue<int64_t, TDEdit> MaxNum {0};
    TFieldValue<bool, TDEdit> FDBCSPending {false};
    TFieldValue<bool, TDEdit> FTailAligned {false};
    TFieldValue<int32_t, TDEdit> FSelStart {-1};
    TFieldValue<int32_t, TDEdit> FSelEnd {-1};
    TFieldValue<int32_t, TDEdit> FFirstPos {1};
    TFieldValue<int32_t, TDEdit> FLastPos {1};
    TFieldValue<int32_t, TDEdit> FCaretPos {1};
    TFieldValue<bool, TDEdit> CloseSpace {false};
    TFieldValue<TColor, TDEdit> CaretColor {0xFFFFFF};
    TFieldValue<bool, TDEdit> ShowHint {false};
    // GBK placeholder shown while empty and unfocused (with ShowHint)
    TFieldValue<std::string, TDEdit> Hint {std::string()};
    TFieldValue<int32_t, TDEdit> FTextMargin {2};
    TFieldValue<bool, TDEdit> FCaretShown {false};
    // a plain store; GUI0800, its published name and the layout apply set boFrameTransparent too (SetboTransparent)
    TFieldValue<bool, TDEdit> boTransparent {true};
    TFieldValue<bool, TDEdit> boFrameTransparent {true};
    TFieldValue<bool, TDEdit> FMouseSelecting {false};

private:
    // Typing, selection and caret state of the field.
    TFieldValue<std::string, TDEdit> FDBCSBuffer {std::string()};
    TFieldValue<int32_t, TDEdit> FDBCSCount {0};
    TFieldValue<bool, TDEdit> FShiftSelecting {false};
    TFieldValue<uint32_t, TDEdit> FBlinkTick {0};
    int32_t Length() const { return static_cast<int32_t>(FText.size()); }
    // Width of the characters from..to (1-based, inclusive).
    int32_t WidthOf(int32_t from, int32_t to) const;
    void ResetDbcs();
    void InsertChar(char16_t c);
    void ClampInteger();
};

namespace TDEditFields {
inline constexpr auto FrameColor =
    FieldRow(&TDEdit::FrameColor, "FrameColor").At(LayoutSlots::FrameColor).Codes(TPropCode::GUI0590).Publish().Color();
inline constexpr auto MinLength = FieldRow(&TDEdit::MinLength, "MinLength").Publish();
inline constexpr auto MaxLength = FieldRow(&TDEdit::MaxLength, "MaxLength").Publish();
inline constexpr auto MinNum = FieldRow(&TDEdit::MinNum, "MinNum").Publish();
inline constexpr auto MaxNum = FieldRow(&TDEdit::MaxNum, "MaxNum").Publish();
inline constexpr auto CloseSpace = FieldRow(&TDEdit::CloseSpace, "CloseSpace").Publish();
inline constexpr auto CaretColor = FieldRow(&TDEdit::CaretColor, "CaretColor").Publish().Color();
inline constexpr auto ShowHint = FieldRow(&TDEdit::ShowHint, "ShowHint").Publish();
inline constexpr auto Hint = FieldRow(&TDEdit::Hint, "Hint").Publish();
// a plain store; GUI0800, its published name and the layout apply set boFrameTransparent too (SetboTransparent)
inline constexpr auto boTransparent =
    FieldRow(&TDEdit::boTransparent, "boTransparent").At(LayoutSlots::Transparent).Codes(TPropCode::GUI0800).Publish();
inline constexpr auto boFrameTransparent = FieldRow(&TDEdit::boFrameTransparent, "boFrameTransparent").Publish();
} // namespace TDEditFields

} // namespace uiforge
