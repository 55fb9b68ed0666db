/*
 * Sets a published property by name through the property table and turns a refusal into a
 * std::logic_error that names the control, its class and the property path.
 */
#include "designer/screens/items_social/published_setting.h"

#include "designer/widgets/property_table.h"

#include <stdexcept>
#include <string>

namespace uiforge {

void SetPublished(TDControl& control, std::string_view path, int64_t value)
{
    if (!SetProperty(control, path, TPropValue(value)))
        throw std::logic_error("control " + control.Name + " (" + std::string(control.Properties().ClassName()) +
                               "): property " + std::string(path) + " not set");
}

} // namespace uiforge
