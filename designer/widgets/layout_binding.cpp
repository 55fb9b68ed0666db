// The walker of the layout bindings: each class's binding is made from its field table, beside
// the class.
#include "designer/widgets/layout_binding.h"

#include "designer/widgets/d_control.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace uiforge {

// ---- walker ----------------------------------------------------------------------------------

void TLayoutBinding::Write(const TDControl& control, common::ByteWriter& w) const
{
    if (base_ != nullptr)
        base_->Write(control, w);
    if (kinds_.Holds(control.ControlKind))
        write_(control, w);
}

void TLayoutBinding::Apply(TDControl& control, const common::ByteReader& r, const TLayoutBinding* after) const
{
    if (this == after)
        return;
    if (base_ != nullptr)
        base_->Apply(control, r, after);
    // The common part may have just changed the kind: the kind part follows the new one.
    if (kinds_.Holds(control.ControlKind))
        apply_(control, r);
}

void WriteLayoutFields(const TDControl& control, common::ByteWriter& w)
{
    control.LayoutBinding().Write(control, w);
}

void ApplyCommonLayoutFields(TDControl& control, const common::ByteReader& r)
{
    TDControl::kLayoutBinding.Apply(control, r);
}

void ApplyKindLayoutFields(TDControl& control, const common::ByteReader& r)
{
    control.LayoutBinding().Apply(control, r, &TDControl::kLayoutBinding);
}

namespace {
// The designer's grouping windows keep their children where the layout put them.
constexpr std::string_view kGroupingWindowName = "FGUITEMP";
} // namespace

void CentreInParent(TDControl& control, const common::ByteReader& r)
{
    TDControl* parent = control.DParent;
    if (!LayoutSlots::IsCenter.Read(r) || parent == nullptr ||
        parent->Name.find(kGroupingWindowName) != std::string::npos)
        return;
    control.SetLeft(Sub32(parent->Width, control.Width) / 2);
    control.SetTop(Sub32(parent->Height, control.Height) / 2);
}

} // namespace uiforge
