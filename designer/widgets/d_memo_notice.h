#pragma once
// TDMemoNotice: the memo of editable notices. It holds at most MaxLine lines and MaxLength
// characters of its notice text (the text as its visual lines show it), and tells whether the
// text changed between gaining and losing the key focus.

#include <cstdint>
#include <string>

#include "designer/widgets/d_memo.h"

namespace uiforge {

// The fields of TDMemoNotice, in the columns of UIFORGE_TDCONTROL_FIELDS (d_control.h).
// clang-format off
#define UIFORGE_TDMEMONOTICE_FIELDS(F)                                                                                \
    F(MaxLine,    uint16_t,       0,                Plain, SetMaxLine,    NoSlot, (), "MaxLine") \
    F(FEnterText, std::u16string, std::u16string(), Plain, SetFEnterText, NoSlot, (), "")        \
    F(FLeaveText, std::u16string, std::u16string(), Plain, SetFLeaveText, NoSlot, (), "")        \
    F(FChanged,   bool,           false,            Plain, SetFChanged,   NoSlot, (), "")
// clang-format on

class TDMemoNotice : public TDMemo {
public:
    explicit TDMemoNotice(TComponent* owner);

    static const TPropertyTable& ClassProperties();
    const TPropertyTable& Properties() const override { return ClassProperties(); }

    void Enter() override;
    void Leave() override;

    // The lines up to MaxLine; an empty line gives a CR, and a line that broke before it was full
    // is followed by one.
    std::u16string NoticeText() const;

    using TFieldOwner = TDMemoNotice;
    UIFORGE_TDMEMONOTICE_FIELDS(UIFORGE_FIELD_MEMBER)

protected:
    TClipPrefixes ClipPrefixes() const override;
    bool AcceptEnter() override;
    bool AcceptChar(char16_t c, bool doubleByte) override;
    std::optional<std::u16string> LimitPasteSegment(size_t index, std::u16string segment, bool& inserted) override;
    void AfterPaste() override;
    TPaintStyle PaintStyle() const override;

private:
    // The notice text cut to MaxLength characters.
    std::u16string LimitedNoticeText() const;
};

} // namespace uiforge
