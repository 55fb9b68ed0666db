/*
 * Owns one read-only descriptor to a regular file, together with the size seen when the file was
 * opened. Reads use pread at explicit offsets and first check the range against that size. Moving
 * an object hands over the descriptor and leaves the source closed. ReadWholeFileWithReason opens
 * the file, refuses anything over the limit and reads it from offset 0.
 */
#include "common/read_only_file.h"

#include "common/system_error_words.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace common {

ReadOnlyFile::~ReadOnlyFile()
{
    Close();
}

// The moved-from object holds -1 and 0, so its destructor closes nothing.
ReadOnlyFile::ReadOnlyFile(ReadOnlyFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), size_(std::exchange(other.size_, 0))
{}

ReadOnlyFile& ReadOnlyFile::operator=(ReadOnlyFile&& other) noexcept
{
    // Without this guard, a self-move would close its own descriptor.
    if (this != &other) {
        Close();
        fd_ = std::exchange(other.fd_, -1);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

bool ReadOnlyFile::Open(const std::filesystem::path& path, std::string* error)
{
    // Opening again first releases any descriptor already held.
    Close();
    // O_NONBLOCK so that a FIFO in place of a library cannot hang the open; regular files
    // ignore the flag.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (error)
            *error = SystemErrorWords(errno);
        return false;
    }
    struct stat st {};
    // The check runs fstat on the descriptor that was opened, not on the path. When fstat fails,
    // st stays zeroed, S_ISDIR is false and the reason is kNotARegularFile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (error)
            *error = S_ISDIR(st.st_mode) ? SystemErrorWords(EISDIR) : std::string(kNotARegularFile);
        ::close(fd);
        return false;
    }
    fd_ = fd;
    // The size is a snapshot; later growth is not seen, and shrinking shows up as a failed read.
    size_ = static_cast<uint64_t>(st.st_size);
    return true;
}

void ReadOnlyFile::Close()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    size_ = 0;
}

bool ReadOnlyFile::ReadAt(uint64_t offset, std::size_t count, void* dst) const
{
    // With Size() 100, offset 90 and count 20, Contains fails because 20 > 10, so nothing is read.
    if (fd_ < 0 || !Contains(offset, count))
        return false;
    auto* p = static_cast<char*>(dst);
    std::size_t done = 0;
    while (done < count) {
        // pread may return fewer bytes than asked, so the loop continues at offset + done.
        ssize_t n = ::pread(fd_, p + done, count - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false; // error, or the file shrank since it was opened
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool ReadOnlyFile::ReadAt(uint64_t offset, std::size_t count, std::string& out) const
{
    out.clear();
    if (fd_ < 0 || !Contains(offset, count))
        return false;
    // The buffer grows only after the range check, so a huge count outside the file allocates
    // nothing.
    out.resize(count);
    if (!ReadAt(offset, count, out.data())) {
        out.clear();
        return false;
    }
    return true;
}

std::optional<std::string> ReadWholeFileWithReason(const std::filesystem::path& path, uint64_t maxBytes,
                                                   std::string* reason)
{
    auto fail = [&](std::string why) -> std::optional<std::string> {
        if (reason)
            *reason = std::move(why);
        return std::nullopt;
    };
    ReadOnlyFile file;
    std::string why;
    if (!file.Open(path, &why))
        return fail(std::move(why));
    // A file larger than the limit is refused with the words for EFBIG, before any byte is read.
    if (file.Size() > maxBytes)
        return fail(SystemErrorWords(EFBIG));
    std::string bytes;
    if (!file.ReadAt(0, static_cast<std::size_t>(file.Size()), bytes))
        return fail(SystemErrorWords(EIO));
    return bytes;
}

} // namespace common
