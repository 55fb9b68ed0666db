#include "designer/app/kind_fields.h"
#include "designer/app/layout_record.h"
#include "designer/widgets/d_progress_bar.h"
#include "designer/widgets/d_window.h"

namespace uiforge {

namespace {
// The designer's grouping windows keep their children where the layout put them.
constexpr std::string_view kGroupingWindowName = "FGUITEMP";
} // namespace

// Kind 5 is shared by windows and progress bars; a bar has no centring flag of its own.
void WriteWindowFields(const TDControl& control, TLayoutRecord& record)
{
    if (const auto* w = dynamic_cast<const TDWindow*>(&control))
        record.SetIsCenter(w->IsCenter);
    else if (dynamic_cast<const TDProgressBar*>(&control) == nullptr)
        return;
    record.SetOverSpread(control.OverSpread);
}

void ApplyWindowFields(TDControl& control, const TLayoutRecord& record, TGuiManager& /*manager*/)
{
    auto* w = dynamic_cast<TDWindow*>(&control);
    if (w == nullptr && dynamic_cast<TDProgressBar*>(&control) == nullptr)
        return;
    control.OverSpread = record.OverSpread();
    const bool center = record.IsCenter();
    if (w != nullptr)
        w->IsCenter = center;
    TDControl* parent = control.DParent;
    if (!center || parent == nullptr || parent->Name.find(kGroupingWindowName) != std::string::npos)
        return;
    control.SetLeft(Sub32(parent->Width, control.Width) / 2);
    control.SetTop(Sub32(parent->Height, control.Height) / 2);
}

} // namespace uiforge
