/*
 * Classifies what a path names using lstat and stat. Symbolic link chains are followed step by
 * step, and each refusal carries a reason in the operator's words. LookAtName does the
 * classification without opening anything. ReadFileAtName reads a name only when LookAtName finds
 * a regular file, and SaveTargetOf applies the same link and type checks to find where a save
 * should write.
 */
#include "common/file_at_name.h"

#include <sys/stat.h>

#include <cerrno>
#include <system_error>

#include "common/read_only_file.h"
#include "common/system_error_words.h"

namespace common {

namespace fs = std::filesystem;

namespace {

// Links are followed at most this many steps, as the system does before it answers ELOOP.
constexpr int kMaxLinkSteps = 40;

// The end of the chain of links that starts at `name`; empty with `err` set when a step cannot be
// read. A link's relative target is taken from the link's own folder.
fs::path FollowLinks(const fs::path& name, int& err)
{
    fs::path at = name;
    for (int step = 0; step < kMaxLinkSteps; ++step) {
        struct stat st {};
        // A failed step returns the path it reached with errno. ENOENT here means the last link
        // points to nothing, which callers report as a dangling link.
        if (::lstat(at.c_str(), &st) != 0) {
            err = errno;
            return at;
        }
        if (!S_ISLNK(st.st_mode)) {
            err = 0;
            return at;
        }
        std::error_code ec;
        const fs::path to = fs::read_symlink(at, ec);
        if (ec) {
            err = ec.value();
            return at;
        }
        // A relative target is joined to the link's folder without normalising: /a/b/l pointing to
        // "../c" becomes /a/b/../c.
        at = to.is_absolute() ? to : at.parent_path() / to;
    }
    // Still a link after 40 steps: a cycle of links ends here instead of looping forever.
    err = ELOOP;
    return at;
}

} // namespace

FileAtName LookAtName(const fs::path& name, std::uintmax_t maxBytes)
{
    FileAtName at;
    at.Target = name;
    struct stat own {};
    // Only ENOENT on the name itself means Nothing, with Target left as the name. Any other lstat
    // failure makes the name Unusable.
    if (::lstat(name.c_str(), &own) != 0) {
        if (errno == ENOENT)
            return at;
        at.Holds = NameHolds::Unusable;
        at.Why = SystemErrorWords(errno);
        return at;
    }
    // lstat, not stat, so a link is seen as a link rather than as its target.
    at.ThroughLink = S_ISLNK(own.st_mode);
    if (at.ThroughLink) {
        int err = 0;
        at.Target = FollowLinks(name, err);
        if (err != 0) {
            at.Holds = NameHolds::Unusable;
            at.Why = err == ENOENT ? std::string(kDanglingLink) : SystemErrorWords(err);
            return at;
        }
    }
    struct stat st {};
    // stat checks the type of the file at the end of the chain. ENOENT here, for a name reached
    // through a link, is still called a dangling link.
    if (::stat(at.Target.c_str(), &st) != 0) {
        at.Holds = NameHolds::Unusable;
        at.Why = errno == ENOENT && at.ThroughLink ? std::string(kDanglingLink) : SystemErrorWords(errno);
        return at;
    }
    if (S_ISDIR(st.st_mode)) {
        at.Holds = NameHolds::Unusable;
        at.Why = SystemErrorWords(EISDIR);
        return at;
    }
    // Pipes, sockets and devices end here, so nothing ever waits on opening them.
    if (!S_ISREG(st.st_mode)) {
        at.Holds = NameHolds::Unusable;
        at.Why = std::string(kNotARegularFile);
        return at;
    }
    at.Size = static_cast<std::uintmax_t>(st.st_size);
    // Checked before any read; a size exactly equal to maxBytes passes.
    if (at.Size > maxBytes) {
        at.Holds = NameHolds::Unusable;
        at.Why = SystemErrorWords(EFBIG);
        return at;
    }
    at.Holds = NameHolds::File;
    return at;
}

FileRead ReadFileAtName(const fs::path& name, std::uintmax_t maxBytes)
{
    FileRead read;
    const FileAtName at = LookAtName(name, maxBytes);
    read.Holds = at.Holds;
    if (at.Holds != NameHolds::File) {
        read.Why = at.Why;
        return read;
    }
    std::string why;
    std::optional<std::string> bytes = ReadWholeFileWithReason(at.Target, maxBytes, &why);
    if (!bytes) {
        // Gone between the look and the read: as if it had not been there.
        struct stat st {};
        // Only ENOENT on the name itself turns a failed read into Nothing; any other case keeps
        // the reader's reason and stays Unusable.
        if (::lstat(name.c_str(), &st) != 0 && errno == ENOENT) {
            read.Holds = NameHolds::Nothing;
            return read;
        }
        read.Holds = NameHolds::Unusable;
        read.Why = why;
        return read;
    }
    read.Bytes = std::move(*bytes);
    return read;
}

// Unlike LookAtName there is no size limit here. An empty path means refusal, and `why` is written
// only when it is non-null.
fs::path SaveTargetOf(const fs::path& name, std::string* why)
{
    auto refuse = [why](std::string reason) {
        if (why)
            *why = std::move(reason);
        return fs::path();
    };
    struct stat own {};
    if (::lstat(name.c_str(), &own) != 0)
        return errno == ENOENT ? name : refuse(SystemErrorWords(errno));
    fs::path target = name;
    if (S_ISLNK(own.st_mode)) {
        int err = 0;
        target = FollowLinks(name, err);
        if (err != 0)
            return refuse(err == ENOENT ? std::string(kDanglingLink) : SystemErrorWords(err));
    }
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0)
        return refuse(errno == ENOENT ? std::string(kDanglingLink) : SystemErrorWords(errno));
    if (S_ISDIR(st.st_mode))
        return refuse(SystemErrorWords(EISDIR));
    if (!S_ISREG(st.st_mode))
        return refuse(std::string(kNotARegularFile));
    return target;
}

} // namespace common
