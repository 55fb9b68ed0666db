#pragma once
// The workbook reader's work: the first sheet of an .xls workbook, read with FreeXL, written as
// sheet frames (launcher/tables/sheet_frames.h). Only the reader program and the fuzz target link
// this; FreeXL never runs inside LaunchSmith.
#include <filesystem>
#include <functional>
#include <string>

namespace launchsmith {

// Reads the workbook and hands the frames to `flush` in pieces (each call takes the whole buffer).
// A workbook FreeXL refuses gives a failure frame with FreeXL's code.
void WriteWorkbookFrames(const std::filesystem::path& path, const std::function<void(std::string&)>& flush);

} // namespace launchsmith
