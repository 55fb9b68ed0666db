#include "common/atomic_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace common {
namespace {

bool Fail(std::string* error, const std::string& what)
{
    if (error)
        *error = what + ": " + std::strerror(errno);
    return false;
}

mode_t CurrentUmask()
{
    mode_t m = umask(0);
    umask(m);
    return m;
}

} // namespace

bool SaveFileAtomic(const fs::path& path, std::string_view bytes, FileAccess access, std::string* error)
{
    fs::path dir = path.parent_path();
    if (dir.empty())
        dir = ".";
    std::string name = ".";
    name += path.filename().string();
    name += ".XXXXXX";
    std::string tmpl = (dir / name).string();
    int fd = mkstemp(tmpl.data());
    if (fd < 0)
        return Fail(error, "cannot create a temporary file in " + dir.string());

    mode_t mode = 0600;
    if (access == FileAccess::Normal) {
        struct stat st {};
        mode = (stat(path.c_str(), &st) == 0) ? (st.st_mode & 07777) : (0666 & ~CurrentUmask());
    }
    bool ok = fchmod(fd, mode) == 0;
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (ok && left > 0) {
        ssize_t n = write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    ok = ok && fsync(fd) == 0;
    int savedErrno = errno;
    ok = (close(fd) == 0) && ok;
    if (ok && rename(tmpl.c_str(), path.c_str()) == 0)
        return true;
    if (errno == 0)
        errno = savedErrno;
    Fail(error, "cannot save " + path.string());
    unlink(tmpl.c_str());
    return false;
}

} // namespace common
