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

// Pixel width of a wide text as the edit fields measure it for caret and scrolling. The host sets
// it to its canvas's measure; without one, the client's 9-point font metrics apply (6 pixels per
// single-byte character, 12 per double-byte one).
extern std::function<int32_t(std::u16string_view)> GEditTextWidth;
int32_t EditTextWidth(std::u16string_view text);

std::u16string GbkToWide(std::string_view gbk);
std::string WideToGbk(std::u16string_view wide);

class TDCustomEdit : public TDControl {
public:
    explicit TDCustomEdit(TComponent* owner);
    static const TPropertyTable& ClassProperties();
    const TPropertyTable& Properties() const override { return ClassProperties(); }
    bool IsEditField() const override { return true; }

    TDEditClass EditClass = TDEditClass::deNone;
    char PasswordChar = 0;
};

class TDEdit : public TDCustomEdit {
public:
    explicit TDEdit(TComponent* owner);
    static const TPropertyTable& ClassProperties();
    const TPropertyTable& Properties() const override { return ClassProperties(); }
    static const TLayoutBinding kLayoutBinding;
    const TLayoutBinding& LayoutBinding() const override { return kLayoutBinding; }

    // The text as GBK bytes; writing feeds it through KeyPress with the filters of the class.
    std::string GetText() const { return WideToGbk(FText); }
    void SetText(const std::string& gbk);
    void SetboTransparent(bool value);

    bool HitTest(int32_t x, int32_t y) override;
    bool KeyPress(char& key) override;
    bool KeyDown(uint16_t& key, TShiftState shift) override;
    bool KeyUp(uint16_t& key, TShiftState shift) override;
    bool MouseMove(TShiftState shift, int32_t x, int32_t y) override;
    bool MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
    bool MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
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

    std::u16string FText;
    uint32_t FrameColor = 0xC0C0C0;
    int32_t MinLength = 0;
    int32_t MaxLength = 0;
    int64_t MinNum = 0;
    int64_t MaxNum = 0;
    std::string FDBCSBuffer;
    bool FDBCSPending = false;
    int32_t FDBCSCount = 0;
    bool FTailAligned = false;
    int32_t FSelStart = -1;
    int32_t FSelEnd = -1;
    int32_t FFirstPos = 1;
    int32_t FLastPos = 1;
    int32_t FCaretPos = 1;
    TOnClick OnChange;
    bool CloseSpace = false;
    uint32_t CaretColor = 0xFFFFFF;
    int32_t FDownX = 0;
    int32_t FDownY = 0;
    bool ShowHint = false;
    std::string Hint; // GBK placeholder shown while empty and unfocused
    int32_t FTextMargin = 2;
    bool FCaretShown = false;
    uint32_t FBlinkTick = 0;
    bool boTransparent = true;
    bool boFrameTransparent = true;
    bool FMouseSelecting = false;
    bool FShiftSelecting = false;

private:
    int32_t Length() const { return static_cast<int32_t>(FText.size()); }
    // Width of the characters from..to (1-based, inclusive).
    int32_t WidthOf(int32_t from, int32_t to) const;
    void ResetDbcs();
    void InsertChar(char16_t c);
    void ClampInteger();
};

} // namespace uiforge
