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

TPropertyFilter& InspectorPropertyFilter()
{
    static TPropertyFilter filter;
    return filter;
}

void BuildPropertyFilter()
{
    InspectorPropertyFilter().Build();
}

bool IsInspectorPropertyShown(std::string_view propertyName, const TDControl* selected)
{
    return InspectorPropertyFilter().IsShown(propertyName, selected);
}

} // namespace uiforge
