/*
 * Gives each fuzz process one scratch folder, under /dev/shm when it exists and the temp folder
 * otherwise, named by process id so that parallel processes keep their files apart. Files are
 * written or removed by name inside it, and the folder is made on first use and removed at exit.
 */
#include "fuzz/fuzz_input.h"

#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace fuzzing {

namespace {

void RemoveFolder()
{
    std::error_code ec;
    std::filesystem::remove_all(ScratchFolder(), ec);
}

} // namespace

const std::filesystem::path& ScratchFolder()
{
    static const std::filesystem::path folder = [] {
        // Memory-backed where there is such a folder: the readers open a file on every run.
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        std::filesystem::path p = base / ("suite-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(p);
        // This is registered inside the static's initialiser, so the removal is set up once, and
        // only after the folder was created.
        std::atexit(RemoveFolder);
        return p;
    }();
    return folder;
}

std::filesystem::path WriteScratch(const std::string& name, std::string_view bytes)
{
    const std::filesystem::path path = ScratchFolder() / name;
    // The stream is a temporary, so the file is flushed and closed before its path is returned.
    // trunc lets a shorter input fully replace a longer earlier one.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

void RemoveScratch(const std::string& name)
{
    std::error_code ec;
    std::filesystem::remove(ScratchFolder() / name, ec);
}

} // namespace fuzzing
