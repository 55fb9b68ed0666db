/*
 * Moves an edit box's transparency and frame colour between a TDEdit and its record.
 */
#include "designer/app/kind_fields.h"
#include "designer/app/layout_record.h"
#include "designer/widgets/d_edit.h"

namespace uiforge {

void WriteEditFields(const TDControl& control, TLayoutRecord& record)
{
    const auto* e = dynamic_cast<const TDEdit*>(&control);
    if (e == nullptr)
        return;
    record.SetTransparent(e->boTransparent);
    // The colour is stored over DFDownColor as a signed int32 and cast back to uint32 on apply, so
    // all 32 bits come back unchanged.
    record.SetFrameColor(int32_t(e->FrameColor));
}

void ApplyEditFields(TDControl& control, const TLayoutRecord& record, TGuiManager& /*manager*/)
{
    auto* e = dynamic_cast<TDEdit*>(&control);
    if (e == nullptr)
        return;
    e->SetboTransparent(record.Transparent());
    e->FrameColor = uint32_t(record.FrameColor());
}

} // namespace uiforge
