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

    // ---- fields: read by everyone, written by the class; TDMemoNoticeFields lists the stored, inspected
    // and published ones ----
    TFieldValue<uint16_t, TDMemoNotice> MaxLine {0};
    TFieldValue<bool, TDMemoNotice> FChanged {false};

private:
    TFieldValue<std::u16string, TDMemoNotice> FEnterText {std::u16string()};
    TFieldValue<std::u16string, TDMemoNotice> FLeaveText {std::u16string()};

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

namespace TDMemoNoticeFields {
inline constexpr auto MaxLine = FieldRow(&TDMemoNotice::MaxLine, "MaxLine").Publish();
} // namespace TDMemoNoticeFields

} // namespace uiforge
