#pragma once
// The loader thread and the resource lists of the working folder, as the server window uses them.
#include "resource_server/server_controller.h"

namespace microdepot {

// Reads JpkList.txt, WzlList.txt, MapList.txt and WavList.txt of `workDir`; a list file that is
// missing, or exists but cannot be read, gives a log line naming it and an empty list.
TResourceLists ReadResourceListFiles(const std::filesystem::path& workDir,
                                     const std::function<void(const std::string&)>& log);
TResourceLists ReadResourceLists(const std::filesystem::path& workDir, TMainLog& log);

// TGameLib with its thread started.
std::unique_ptr<IResourceLoader> MakeGameLibLoader(TGameLib::TOptions options);

} // namespace microdepot
