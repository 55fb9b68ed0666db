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

// The fields of TDCustomEdit and TDEdit, in the columns of UIFORGE_TDCONTROL_FIELDS (d_control.h).
// clang-format off
#define UIFORGE_TDCUSTOMEDIT_FIELDS(F)                                                                                \
    F(EditClass,    TDEditClass, TDEditClass::deNone, Plain, SetEditClass,    NoSlot, (), "EditClass")    \
    F(PasswordChar, char,        0,                   Plain, SetPasswordChar, NoSlot, (), "PasswordChar")

#define UIFORGE_TDEDIT_FIELDS(F)                                                                                      \
    F(FText,              std::u16string, std::u16string(), Plain, SetFText,              NoSlot,            (),        "")                   \
    F(FrameColor,         TColor,         0xC0C0C0,         Plain, SetFrameColor,         Kind(FrameColor),  (GUI0590), "FrameColor")         \
    F(MinLength,          int32_t,        0,                Plain, SetMinLength,          NoSlot,            (),        "MinLength")          \
    F(MaxLength,          int32_t,        0,                Plain, SetMaxLength,          NoSlot,            (),        "MaxLength")          \
    F(MinNum,             int64_t,        0,                Plain, SetMinNum,             NoSlot,            (),        "MinNum")             \
    F(MaxNum,             int64_t,        0,                Plain, SetMaxNum,             NoSlot,            (),        "MaxNum")             \
    F(FDBCSBuffer,        std::string,    std::string(),    Plain, SetFDBCSBuffer,        NoSlot,            (),        "")                   \
    F(FDBCSPending,       bool,           false,            Plain, SetFDBCSPending,       NoSlot,            (),        "")                   \
    F(FDBCSCount,         int32_t,        0,                Plain, SetFDBCSCount,         NoSlot,            (),        "")                   \
    F(FTailAligned,       bool,           false,            Plain, SetFTailAligned,       NoSlot,            (),        "")                   \
    F(FSelStart,          int32_t,        -1,               Plain, SetFSelStart,          NoSlot,            (),        "")                   \
    F(FSelEnd,            int32_t,        -1,               Plain, SetFSelEnd,            NoSlot,            (),        "")                   \
    F(FFirstPos,          int32_t,        1,                Plain, SetFFirstPos,          NoSlot,            (),        "")                   \
    F(FLastPos,           int32_t,        1,                Plain, SetFLastPos,           NoSlot,            (),        "")                   \
    F(FCaretPos,          int32_t,        1,                Plain, SetFCaretPos,          NoSlot,            (),        "")                   \
    F(CloseSpace,         bool,           false,            Plain, SetCloseSpace,         NoSlot,            (),        "CloseSpace")         \
    F(CaretColor,         TColor,         0xFFFFFF,         Plain, SetCaretColor,         NoSlot,            (),        "CaretColor")         \
    F(FDownX,             int32_t,        0,                Plain, SetFDownX,             NoSlot,            (),        "")                   \
    F(FDownY,             int32_t,        0,                Plain, SetFDownY,             NoSlot,            (),        "")                   \
    F(ShowHint,           bool,           false,            Plain, SetShowHint,           NoSlot,            (),        "ShowHint")           \
    /* GBK placeholder shown while empty and unfocused */                                                            \
    F(Hint,               std::string,    std::string(),    Plain, SetHint,               NoSlot,            (),        "")                   \
    F(FTextMargin,        int32_t,        2,                Plain, SetFTextMargin,        NoSlot,            (),        "")                   \
    F(FCaretShown,        bool,           false,            Plain, SetFCaretShown,        NoSlot,            (),        "")                   \
    F(FBlinkTick,         uint32_t,       0,                Plain, SetFBlinkTick,         NoSlot,            (),        "")                   \
    /* a plain store; GUI0800, its published name and the layout apply set boFrameTransparent too (SetboTransparent) */ \
    F(boTransparent,      bool,           true,             Plain, SetboTransparentField, Kind(Transparent), (GUI0800), "boTransparent")      \
    F(boFrameTransparent, bool,           true,             Plain, SetboFrameTransparent, NoSlot,            (),        "boFrameTransparent") \
    F(FMouseSelecting,    bool,           false,            Plain, SetFMouseSelecting,    NoSlot,            (),        "")                   \
    F(FShiftSelecting,    bool,           false,            Plain, SetFShiftSelecting,    NoSlot,            (),        "")
// clang-format on

class TDCustomEdit : public TDControl {
public:
    explicit TDCustomEdit(TComponent* owner);
    static const TPropertyTable& ClassProperties();
    const TPropertyTable& Properties() const override { return ClassProperties(); }
    bool IsEditField() const override { return true; }

    // The host's measure of a wide text for caret and scrolling (its canvas's, say); without one,
    // EditTextWidth.
    std::function<int32_t(std::u16string_view)> TextMeasure;
    int32_t MeasureText(std::u16string_view text) const { return TextMeasure ? TextMeasure(text) : EditTextWidth(text); }

    using TFieldOwner = TDCustomEdit;
    UIFORGE_TDCUSTOMEDIT_FIELDS(UIFORGE_FIELD_MEMBER)
};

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
    bool MouseMove(TShiftState shift, int32_t x, int32_t y) override;
    bool ChildMouseMove(TShiftState shift, int32_t x, int32_t y) override;
    bool MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
    bool ChildMouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
    void MouseUpBegins() override;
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

    using TFieldOwner = TDEdit;
    UIFORGE_TDEDIT_FIELDS(UIFORGE_FIELD_MEMBER)

private:
    // The class's answer once the event was taken (`accepted`) by it or by a child, or refused.
    bool FollowMouseMove(bool accepted, TShiftState shift, int32_t x, int32_t y);
    bool FollowMouseDown(bool accepted, TMouseButton button, TShiftState shift, int32_t x, int32_t y);
    int32_t Length() const { return static_cast<int32_t>(FText.size()); }
    // Width of the characters from..to (1-based, inclusive).
    int32_t WidthOf(int32_t from, int32_t to) const;
    void ResetDbcs();
    void InsertChar(char16_t c);
    void ClampInteger();
};

} // namespace uiforge
