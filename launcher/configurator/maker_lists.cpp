/*
 * The constructor fills the skin property names; every other member uses its declared initialiser.
 */
#include "launcher/configurator/maker_lists.h"

#include "launcher/configurator/inspector_prop_names.h"

namespace launchsmith {

TMakerLists::TMakerLists()
{
    InitInspectorPropNames(skinPropertyNames_);
}

} // namespace launchsmith
