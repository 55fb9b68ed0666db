/*
 * Finds the running program's file once per process through /proc/self/exe. When neither display
 * variable is set, it points Qt at its offscreen platform.
 */
#include "common/program_start.h"

#include <cstdlib>
#include <system_error>

namespace common {
namespace {

TOwnExecutable ReadOwnExecutable()
{
    TOwnExecutable self;
    std::error_code ec;
    std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", ec);
    // On either failure Path stays empty and Error says why.
    if (ec)
        self.Error = "cannot read /proc/self/exe: " + ec.message();
    else if (!path.is_absolute())
        self.Error = "/proc/self/exe names no absolute path: " + path.string();
    else
        self.Path = std::move(path);
    return self;
}

bool IsSet(const char* name)
{
    const char* value = std::getenv(name);
    // An empty value counts as unset, just like an absent one.
    return value != nullptr && *value != '\0';
}

} // namespace

const TOwnExecutable& OwnExecutable()
{
    // The function-local static is initialised once, and that initialisation is thread-safe, so
    // /proc is read on the first call only.
    static const TOwnExecutable self = ReadOwnExecutable();
    return self;
}

bool UseOffscreenWithoutDisplay()
{
    const bool headless = !IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY");
    if (headless && !IsSet("QT_QPA_PLATFORM")) // an empty value names no platform: Qt would try xcb
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return headless;
}

} // namespace common
