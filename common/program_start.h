#pragma once
// What every program does before it builds anything: learn its own file and choose where its
// windows go. The Qt half (the application object and the quit signals) is common/ui/program_start.h.
#include <filesystem>
#include <string>

namespace common {

// The running program's own file as the kernel names it (/proc/self/exe): the real file, whatever
// link, relative path or PATH search it was started through.
struct TOwnExecutable {
    std::filesystem::path Path; // empty when it could not be read
    std::string Error; // why, when Path is empty
};

// Read once per process and kept: every later question gets the same answer.
const TOwnExecutable& OwnExecutable();

// A program whose own file cannot be read ends at start-up with this status.
inline constexpr int kExitNoOwnExecutable = 5;

// Without a display ($DISPLAY and $WAYLAND_DISPLAY empty) Qt is told to use its offscreen platform,
// unless QT_QPA_PLATFORM already names one. True when there is no display.
bool UseOffscreenWithoutDisplay();

} // namespace common
