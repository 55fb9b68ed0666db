#pragma once
// Where a generated launcher goes: the save dialog the operator answers, in the program folder,
// offering the suggested name as an ".exe"; it asks before the build replaces an existing file.
#include "launcher/configurator/launcher_builder.h"

#include <filesystem>

class QWidget;

namespace launchsmith {

TChooseOutputFile LauncherOutputChooser(QWidget* parent, std::filesystem::path programDir);

} // namespace launchsmith
