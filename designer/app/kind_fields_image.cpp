/*
 * Keeps the OverSpread flag (byte 1827) for image controls only: the cast is just a class check,
 * and the flag is read and set on the TDControl base.
 */
#include "designer/app/kind_fields.h"
#include "designer/app/layout_record.h"
#include "designer/widgets/d_image.h"

namespace uiforge {

void WriteImageFields(const TDControl& control, TLayoutRecord& record)
{
    if (dynamic_cast<const TDImage*>(&control) == nullptr)
        return;
    record.SetOverSpread(control.OverSpread);
}

void ApplyImageFields(TDControl& control, const TLayoutRecord& record, TGuiManager& /*manager*/)
{
    if (dynamic_cast<TDImage*>(&control) == nullptr)
        return;
    control.OverSpread = record.OverSpread();
}

} // namespace uiforge
