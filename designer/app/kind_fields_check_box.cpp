/*
 * Copies a check box's checked state and its two offsets between a TDCheckBox and its record.
 */
#include "designer/app/kind_fields.h"
#include "designer/app/layout_record.h"
#include "designer/widgets/d_check_box.h"

namespace uiforge {

void WriteCheckBoxFields(const TDControl& control, TLayoutRecord& record)
{
    const auto* b = dynamic_cast<const TDCheckBox*>(&control);
    if (b == nullptr)
        return;
    record.SetChecked(b->Checked);
    // The offsets sit at bytes 512 and 520, in the kind area that grids and nine-slice windows use
    // for other values.
    record.SetOffsetLeft(b->OffsetLeft);
    record.SetOffsetTop(b->OffsetTop);
}

void ApplyCheckBoxFields(TDControl& control, const TLayoutRecord& record, TGuiManager& /*manager*/)
{
    auto* b = dynamic_cast<TDCheckBox*>(&control);
    if (b == nullptr)
        return;
    b->Checked = record.Checked();
    b->OffsetLeft = record.OffsetLeft();
    b->OffsetTop = record.OffsetTop();
}

} // namespace uiforge
