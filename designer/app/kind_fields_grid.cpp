/*
 * Copies a TDGrid's column and row counts and sizes and its gaps between the control and its
 * record; the counts and sizes take bytes 508 to 523.
 */
#include "designer/app/kind_fields.h"
#include "designer/app/layout_record.h"
#include "designer/widgets/d_grid.h"

namespace uiforge {

void WriteGridFields(const TDControl& control, TLayoutRecord& record)
{
    const auto* g = dynamic_cast<const TDGrid*>(&control);
    if (g == nullptr)
        return;
    record.SetColCount(g->ColCount);
    record.SetColWidth(g->ColWidth);
    record.SetRowCount(g->RowCount);
    record.SetRowHeight(g->RowHeight);
    // The gaps take the place of the image offsets.
    record.SetColoffset(static_cast<int16_t>(g->Coloffset));
    record.SetRowoffset(static_cast<int16_t>(g->Rowoffset));
}

void ApplyGridFields(TDControl& control, const TLayoutRecord& record, TGuiManager& /*manager*/)
{
    auto* g = dynamic_cast<TDGrid*>(&control);
    if (g == nullptr)
        return;
    g->ColCount = record.ColCount();
    g->ColWidth = record.ColWidth();
    g->RowCount = record.RowCount();
    g->RowHeight = record.RowHeight();
    // The gaps travel in the 16-bit OffSetX and OffSetY fields, so only values from -32768 to
    // 32767 come back unchanged.
    g->Coloffset = record.Coloffset();
    g->Rowoffset = record.Rowoffset();
}

} // namespace uiforge
