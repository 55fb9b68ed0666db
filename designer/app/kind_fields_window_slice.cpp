/*
 * Copies a nine-slice window's background flag, alpha and four slice insets between a
 * TDWindowSlice and its record.
 */
#include "designer/app/kind_fields.h"
#include "designer/app/layout_record.h"
#include "designer/widgets/d_window_slice.h"

namespace uiforge {

// The insets travel in the common Tag and image-offset fields.
void WriteWindowSliceFields(const TDControl& control, TLayoutRecord& record)
{
    const auto* w = dynamic_cast<const TDWindowSlice*>(&control);
    if (w == nullptr)
        return;
    record.SetHaveBGColor(w->HaveBGColor);
    // BackAlpha shares byte 1825 with fields of other kinds.
    record.SetBackAlpha(w->BackAlpha);
    // The insets are stored at bytes 508, 512, 516 and 520, where grids keep their counts and
    // sizes.
    record.SetSliceL(w->SliceL);
    record.SetSliceR(w->SliceR);
    record.SetSliceT(w->SliceT);
    record.SetSliceB(w->SliceB);
}

void ApplyWindowSliceFields(TDControl& control, const TLayoutRecord& record, TGuiManager& /*manager*/)
{
    auto* w = dynamic_cast<TDWindowSlice*>(&control);
    if (w == nullptr)
        return;
    w->HaveBGColor = record.HaveBGColor();
    w->BackAlpha = record.BackAlpha();
    w->SliceL = record.SliceL();
    w->SliceR = record.SliceR();
    w->SliceT = record.SliceT();
    w->SliceB = record.SliceB();
}

} // namespace uiforge
