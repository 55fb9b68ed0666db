#pragma once
// TDMemoNotice: the memo of editable notices. It holds at most MaxLine lines and MaxLength
// characters of its notice text (the text as its visual lines show it), and tells whether the
// text changed between gaining and losing the key focus.

#include <cstdint>
#include <string>

#include "designer/widgets/d_memo.h"

namespace uiforge {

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

    uint16_t MaxLine = 0;
    std::u16string FEnterText;
    std::u16string FLeaveText;
    bool FChanged = false;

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
