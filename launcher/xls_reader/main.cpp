// launchsmith-xls-reader MEMORY_MB CPU_SECONDS FILE
// Reads the first sheet of one .xls workbook and writes it to standard output as sheet frames. The
// table tool starts it for every workbook: FreeXL has shown memory faults on damaged files, and
// here such a fault costs this process, never the window. The limits are set before the file is
// opened.
#include "launcher/xls_reader/workbook_frames.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#define XLS_READER_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define XLS_READER_SANITIZED 1
#endif
#endif

namespace {

bool ParseCount(const char* text, unsigned long long& value)
{
    char* end = nullptr;
    errno = 0;
    value = std::strtoull(text, &end, 10);
    return errno == 0 && end != text && *end == '\0';
}

void Limit(int resource, rlim_t value, rlim_t hard)
{
    const rlimit limit {value, hard};
    setrlimit(resource, &limit);
}

bool WriteAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

void Usage(std::FILE* to)
{
    std::fprintf(to, "usage: launchsmith-xls-reader MEMORY_MB CPU_SECONDS FILE\n"
                     "Reads the first sheet of the .xls workbook FILE and writes it to standard output as\n"
                     "sheet frames, with at most MEMORY_MB megabytes of memory and CPU_SECONDS seconds of\n"
                     "processor time (both above 0). The table tool runs it for every workbook.\n");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h"))) {
        Usage(stdout);
        return 0;
    }
    unsigned long long memoryMb = 0;
    unsigned long long cpuSeconds = 0;
    if (argc != 4 || !ParseCount(argv[1], memoryMb) || !ParseCount(argv[2], cpuSeconds) || memoryMb == 0 ||
        cpuSeconds == 0) {
        Usage(stderr);
        return 2;
    }
#ifndef XLS_READER_SANITIZED
    // AddressSanitizer reserves terabytes of address space at start; its builds go without this one.
    Limit(RLIMIT_AS, static_cast<rlim_t>(memoryMb) << 20, static_cast<rlim_t>(memoryMb) << 20);
#endif
    // SIGXCPU at the limit (the table tool reports it as such), SIGKILL a second later.
    Limit(RLIMIT_CPU, static_cast<rlim_t>(cpuSeconds), static_cast<rlim_t>(cpuSeconds) + 1);
    Limit(RLIMIT_CORE, 0, 0);

    bool written = true;
    launchsmith::WriteWorkbookFrames(argv[3], [&](std::string& bytes) {
        if (written)
            written = WriteAll(STDOUT_FILENO, bytes);
    });
    return written ? 0 : 1;
}
