#pragma once
// The files each launcher maker writes in its program folder: its start clears up what killed saves
// and downloads of these left there, and nothing else of the folder.
#include "common/atomic_file.h"
#include "launcher/configurator/maker_state.h"

#include <optional>
#include <string>

namespace launchsmith {

// The Cocos edition's list settings, in the same folder.
inline constexpr std::string_view kCocosListSettingsFileName = "GameSettings.txt";

// LaunchSmith: its settings, the list file it is configured with, the resource lists, Opt.txt, the
// icon, the skin, the patch archive, the UI pack and its dated downloads, the designer and its
// version file. The names are read from `state` at each call.
common::OwnFileNames LaunchSmithOwnFiles(const TMakerState& state);
// What both editions write there: Config.ini, Opt.txt, the icon, the default and the configured
// skin, the patch archive.
bool IsLauncherMakerFile(const TMakerState& state, const std::string& name);

// A file of the program folder that either edition or the designer reads or writes under its own
// name: a server list named so (its name comes from the list address) would be written over it.
bool IsProgramFile(const TMakerState& state, const std::string& name);
// The refusal for a list address whose file name is such a file; nothing for any other name.
std::optional<std::string> ListFileNameRefusal(const TMakerState& state, const std::string& name);

} // namespace launchsmith
