#pragma once
// Sets up a record in a test through the owner's operations, as the pages and the start-up do.
#include "launcher/configurator/launcher_inputs.h"

namespace testsupport {

template<class Edit> void EditSettings(launchsmith::TLauncherInputs& inputs, Edit edit)
{
    launchsmith::TRecordSettings settings = inputs.Settings();
    edit(settings);
    inputs.StoreSettings(settings);
}

template<class Edit> void EditIdentity(launchsmith::TLauncherInputs& inputs, Edit edit)
{
    launchsmith::TLauncherIdentity identity = inputs.Identity();
    edit(identity);
    inputs.StoreIdentity(identity);
}

} // namespace testsupport
