/*
 * Moves a TDLabel's font, caption alignment, background rectangle with its alpha, and item-tip
 * fields between the control and its record.
 */
#include "designer/app/kind_fields.h"
#include "designer/app/layout_record.h"
#include "designer/widgets/d_label.h"

namespace uiforge {

void WriteLabelFields(const TDControl& control, TLayoutRecord& record)
{
    const auto* l = dynamic_cast<const TDLabel*>(&control);
    if (l == nullptr)
        return;
    record.SetFontType(uint8_t(l->FontType));
    // Buttons also use byte 1805 for their alignment, but a label's value is stored as it is, not
    // plus one.
    record.SetLabelCapAlignment(uint8_t(l->CapAlignment));
    record.SetDrawBackRct(l->DrawBackRct);
    record.SetBackAlpha(l->BackAlpha);
    record.SetItemTipSection(int32_t(l->GUI3014));
    record.SetItemTipGap(l->ItemTipGap);
}

void ApplyLabelFields(TDControl& control, const TLayoutRecord& record, TGuiManager& /*manager*/)
{
    auto* l = dynamic_cast<TDLabel*>(&control);
    if (l == nullptr)
        return;
    l->FontType = CheckedEnum<TFontType>(record.FontType(), TFontType::ftSize9, "FontType");
    // An alignment byte that fails the check falls back to left-justified, where a button falls
    // back to centre.
    l->CapAlignment = CheckedEnum<TAlignment>(record.LabelCapAlignment(), TAlignment::taLeftJustify, "CapAlignment");
    l->DrawBackRct = record.DrawBackRct();
    l->BackAlpha = record.BackAlpha();
    l->GUI3014 = CheckedEnum<TGuiItemTip>(uint8_t(record.ItemTipSection()), TGuiItemTip::tipNo, "GUI3014");
    l->ItemTipGap = record.ItemTipGap();
}

} // namespace uiforge
