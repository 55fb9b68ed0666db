#include "common/atomic_file.h"

#include "common/system_error_words.h"

#include <cerrno>
#include <optional>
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
        *error = what + "：" + SystemErrorWords(errno);
    return false;
}

// Temporary files of a save are this prefix and six characters chosen by mkstemp.
std::string TempPrefix(const fs::path& path)
{
    return "." + path.filename().string() + ".";
}
constexpr std::size_t kTempSuffixLength = 6;

mode_t CurrentUmask()
{
    mode_t m = umask(0);
    umask(m);
    return m;
}

// Writes and flushes `bytes` into a new temporary file beside `path`; its name, or nothing (with
// `error`) when it could not be written.
std::optional<std::string> WriteBeside(const fs::path& path, std::string_view bytes, FileAccess access,
                                       std::string* error)
{
    fs::path dir = path.parent_path();
    if (dir.empty())
        dir = ".";
    std::string name = TempPrefix(path) + "XXXXXX";
    std::string tmpl = (dir / name).string();
    int fd = mkstemp(tmpl.data());
    if (fd < 0) {
        Fail(error, "无法在 " + dir.string() + " 中创建临时文件");
        return std::nullopt;
    }

    mode_t mode = 0600;
    if (access == FileAccess::Executable) {
        mode = 0777 & ~CurrentUmask();
    } else if (access == FileAccess::Normal) {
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
    if (ok)
        return tmpl;
    if (errno == 0)
        errno = savedErrno;
    Fail(error, "无法保存 " + path.string());
    unlink(tmpl.c_str());
    return std::nullopt;
}

} // namespace

bool SaveFileAtomic(const fs::path& path, std::string_view bytes, FileAccess access, std::string* error)
{
    return SaveFilesAtomic({{path, bytes}}, access, error);
}

bool SaveFilesAtomic(const std::vector<std::pair<fs::path, std::string_view>>& files, FileAccess access,
                     std::string* error)
{
    // A folder in the place of a file would stop the renames half-way.
    for (const auto& file : files) {
        std::error_code ec;
        if (fs::is_directory(file.first, ec)) {
            errno = EISDIR;
            return Fail(error, "无法保存 " + file.first.string());
        }
    }
    std::vector<std::string> written;
    auto removeFrom = [&written](std::size_t first) {
        for (std::size_t k = first; k < written.size(); ++k)
            unlink(written[k].c_str());
    };
    for (const auto& [path, bytes] : files) {
        auto temporary = WriteBeside(path, bytes, access, error);
        if (!temporary) {
            removeFrom(0);
            return false;
        }
        written.push_back(std::move(*temporary));
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (rename(written[i].c_str(), files[i].first.c_str()) != 0) {
            Fail(error, "无法保存 " + files[i].first.string());
            removeFrom(i);
            return false;
        }
    }
    return true;
}

void RemoveStaleSaveTemps(const fs::path& path)
{
    fs::path dir = path.parent_path();
    if (dir.empty())
        dir = ".";
    const std::string prefix = TempPrefix(path);
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() == prefix.size() + kTempSuffixLength && name.compare(0, prefix.size(), prefix) == 0 &&
            it->is_regular_file(ec) && !it->is_symlink(ec)) {
            std::error_code ignored;
            fs::remove(it->path(), ignored);
        }
    }
}

} // namespace common
