#pragma once
// What the two configurator programs' mains share: the app object's dependencies for a program
// that works in the folder it was started in.
#include "launcher/configurator/launcher_app.h"
#include "launcher/skin_editor/ui/default_skin_file.h"

#include <filesystem>

namespace launchsmith {

// `loop` must outlive the app object; `executable` is the program's own file (the designer is
// looked for beside it).
inline TLauncherAppDeps ProgramDeps(TSessionLoop& loop, const std::filesystem::path& executable)
{
    TLauncherAppDeps deps {.Loop = loop};
    deps.ProgramDir = std::filesystem::current_path();
    deps.ExePath = executable;
    deps.WriteDefaultSkin = [](const std::filesystem::path& path) { return skin::WriteDefaultSkinIfMissing(path); };
    return deps;
}

} // namespace launchsmith
