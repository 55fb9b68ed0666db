#pragma once
// Starting another program of the suite: the program file and its arguments as a list (no shell,
// nothing re-parsed), the caller's environment and working folder, waiting until it ends.
#include <filesystem>
#include <string>
#include <vector>

namespace launchsmith {

// False when the program could not be started; otherwise true once it has ended.
bool RunProgramAndWait(const std::filesystem::path& program, const std::vector<std::string>& arguments);

} // namespace launchsmith
