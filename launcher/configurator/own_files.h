#pragma once
// The files each launcher maker writes in its program folder: its start clears up what killed saves
// and downloads of these left there, and nothing else of the folder.
#include "common/atomic_file.h"
#include "launcher/configurator/maker_state.h"

namespace launchsmith {

// LaunchSmith: its settings, the list file it is configured with, the resource lists, Opt.txt, the
// icon, the skin, the patch archive, the UI pack and its dated downloads, the designer and its
// version file. The names are read from `state` at each call.
common::OwnFileNames LaunchSmithOwnFiles(const TMakerState& state);
// What both editions write there: Config.ini, Opt.txt, the icon, the default and the configured
// skin, the patch archive.
bool IsLauncherMakerFile(const TMakerState& state, const std::string& name);

} // namespace launchsmith
