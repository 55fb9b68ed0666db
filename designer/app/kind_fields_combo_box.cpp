#include "designer/app/kind_fields.h"
#include "designer/app/layout_record.h"
#include "designer/widgets/d_combo_box.h"

namespace uiforge {

// A combo box keeps only its transparency; its items and index are set by the screens.
void WriteComboBoxFields(const TDControl& control, TLayoutRecord& record)
{
    const auto* c = dynamic_cast<const TDComboBox*>(&control);
    if (c == nullptr)
        return;
    record.SetTransparent(c->boTransparent);
}

void ApplyComboBoxFields(TDControl& control, const TLayoutRecord& record, TGuiManager& /*manager*/)
{
    auto* c = dynamic_cast<TDComboBox*>(&control);
    if (c == nullptr)
        return;
    c->SetboTransparent(record.Transparent());
}

} // namespace uiforge
