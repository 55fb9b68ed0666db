#include "designer/editor/property_filter.h"

#include "designer/editor/gui_manager.h"
#include "designer/widgets/d_control.h"
#include "designer/widgets/property_codes.h"

namespace uiforge {

void TPropertyFilter::Build()
{
    for (const std::string& name : InspectedNames()) {
        names_.push_back(AsciiLower(name));
        index_.insert(names_.back());
    }
}

bool TPropertyFilter::IsShown(std::string_view propertyName, const TDControl* selected) const
{
    return selected != nullptr && index_.contains(AsciiLower(propertyName));
}

const TPropertyFilter& InspectorPropertyFilter()
{
    // Built from the catalogue at its first use, not by a window: code that never made the
    // designer window lists the same rows.
    static const TPropertyFilter filter = [] {
        TPropertyFilter f;
        f.Build();
        return f;
    }();
    return filter;
}

bool IsInspectorPropertyShown(std::string_view propertyName, const TDControl* selected)
{
    return InspectorPropertyFilter().IsShown(propertyName, selected);
}

} // namespace uiforge
