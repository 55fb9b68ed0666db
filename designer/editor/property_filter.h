#pragma once
// The inspector shows only the properties a layout file carries: the position block, the image
// blocks and the numbered property codes.
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace uiforge {

class TDControl;

class TPropertyFilter {
public:
    // Appends the shown names, lower-cased, in their fixed order.
    void Build();
    // True for a listed name (letter case ignored) while a control is selected.
    bool IsShown(std::string_view propertyName, const TDControl* selected) const;
    const std::vector<std::string>& Names() const { return names_; }

private:
    std::vector<std::string> names_;
    std::unordered_set<std::string> index_;
};

// The program's one filter: the catalogue's inspected names.
const TPropertyFilter& InspectorPropertyFilter();
// Whether the inspector lists the property for the selected control (none: no selection).
bool IsInspectorPropertyShown(std::string_view propertyName, const TDControl* selected);

} // namespace uiforge
