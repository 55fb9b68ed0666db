/*
 * Moves the button-only fields between a TDButton and its record, mapping the members GUI0630,
 * GUI3012, GUI3013 and GUI3014 to named record fields.
 */
#include "designer/app/kind_fields.h"
#include "designer/app/layout_record.h"
#include "designer/widgets/d_button.h"

namespace uiforge {

void WriteButtonFields(const TDControl& control, TLayoutRecord& record)
{
    const auto* b = dynamic_cast<const TDButton*>(&control);
    if (b == nullptr)
        return;
    record.SetShowCaption(b->ShowCaption);
    record.SetCaptionOffsetX(b->GUI0630);
    record.SetItemTipSection(int32_t(b->GUI3014));
    record.SetItemTipGap(b->ItemTipGap);
    record.SetFontType(uint8_t(b->FontType));
    // Alignment 0 is stored as 1; a record never written here holds 0 in that byte, which reads
    // back as 2, the centre.
    record.SetButtonCapAlignment(uint8_t(b->CapAlignment));
    record.SetAdaptiveWidthFlag(b->GUI3012);
    record.SetItemTipAlignment(uint8_t(b->GUI3013));
    record.SetOverSpread(b->OverSpread);
}

void ApplyButtonFields(TDControl& control, const TLayoutRecord& record, TGuiManager& /*manager*/)
{
    auto* b = dynamic_cast<TDButton*>(&control);
    if (b == nullptr)
        return;
    b->ShowCaption = record.ShowCaption();
    b->GUI0630 = record.CaptionOffsetX();
    // The int32 field is cut to its low byte before the enum check, and tipNo is the fallback.
    b->GUI3014 = CheckedEnum<TGuiItemTip>(uint8_t(record.ItemTipSection()), TGuiItemTip::tipNo, "GUI3014");
    b->ItemTipGap = record.ItemTipGap();
    b->FontType = CheckedEnum<TFontType>(record.FontType(), TFontType::ftSize9, "FontType");
    b->CapAlignment = CheckedEnum<TAlignment>(record.ButtonCapAlignment(), TAlignment::taCenter, "CapAlignment");
    b->GUI3012 = record.AdaptiveWidthFlag();
    // UINo is the fallback for the item-tip alignment byte.
    b->GUI3013 = CheckedEnum<TAlignmentEX>(record.ItemTipAlignment(), TAlignmentEX::UINo, "GUI3013");
    b->OverSpread = record.OverSpread();
}

} // namespace uiforge
