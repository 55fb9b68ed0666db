/*
 * Starts a program directly with posix_spawn, passing the caller's environment, and blocks until
 * that program exits.
 */
#include "launcher/configurator/process_run.h"

#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace launchsmith {

bool RunProgramAndWait(const std::filesystem::path& program, const std::vector<std::string>& arguments)
{
    std::string file = program.string();
    std::vector<char*> argv;
    argv.push_back(file.data());
    // argv needs mutable char*, so the arguments are copied into strings owned here that live past
    // the spawn.
    std::vector<std::string> args = arguments;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, file.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    // waitpid is retried while a signal interrupts it; the exit status is not inspected.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    return true;
}

} // namespace launchsmith
