#include "common/atomic_file.h"

#include "common/file_at_name.h"
#include "common/system_error_words.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <random>
#include <sys/random.h>
#include <sys/file.h>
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

bool FailWhy(std::string* error, const std::string& what, const std::string& why)
{
    if (error)
        *error = what + "：" + why;
    return false;
}

// Temporary files of a save are this prefix and six characters: four drawn at random and two that
// check them against the file's name, so that a file an operator named alike (".Config.ini.save-backup")
// is never taken for one. A save holds an exclusive lock on its temporary files until they are
// renamed, so one that nobody holds is left over from a save that was killed.
std::string TempPrefix(const fs::path& path)
{
    std::string prefix = ".";
    return prefix.append(path.filename().string()).append(".save-");
}
constexpr std::string_view kTempAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kTempRandomLength = 4, kTempCheckLength = 2;
constexpr std::size_t kTempSuffixLength = kTempRandomLength + kTempCheckLength;

// The two check characters of a temporary file of `target` whose random part is `random`.
std::string TempCheck(std::string_view target, std::string_view random)
{
    std::uint32_t h = 2166136261u; // FNV-1a
    auto mix = [&h](char c) {
        h ^= static_cast<std::uint8_t>(c);
        h *= 16777619u;
    };
    for (char c : target)
        mix(c);
    mix('\0');
    for (char c : random)
        mix(c);
    const std::size_t n = kTempAlphabet.size();
    return {kTempAlphabet[h % n], kTempAlphabet[(h / n) % n]};
}

bool IsTempOf(const std::string& name, const std::string& target)
{
    const std::string prefix = TempPrefix(target);
    if (name.size() != prefix.size() + kTempSuffixLength || name.compare(0, prefix.size(), prefix) != 0 ||
        target.find('/') != std::string::npos)
        return false;
    const std::string_view suffix = std::string_view(name).substr(prefix.size());
    if (suffix.find_first_not_of(kTempAlphabet) != std::string_view::npos)
        return false;
    return suffix.substr(kTempRandomLength) == TempCheck(target, suffix.substr(0, kTempRandomLength));
}

// A new name for a temporary file of `path` in `dir`.
std::string NewTempName(const fs::path& dir, const fs::path& path)
{
    unsigned char bytes[kTempRandomLength] = {};
    if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
        std::random_device source;
        for (unsigned char& b : bytes)
            b = static_cast<unsigned char>(source());
    }
    std::string random;
    for (unsigned char b : bytes)
        random.push_back(kTempAlphabet[b % kTempAlphabet.size()]);
    const std::string target = path.filename().string();
    return (dir / (TempPrefix(path) + random + TempCheck(target, random))).string();
}

// The journal of a save of several files, named after the first; one line per file: the name of
// its temporary file, a tab, its own name (both in the journal's folder).
constexpr std::string_view kJournalSuffix = ".save.journal";
constexpr std::size_t kMaxJournalBytes = 64 * 1024;

void (*g_stepHook)(SaveStep, std::size_t) = nullptr;

void Step(SaveStep step, std::size_t renamed = 0)
{
    if (g_stepHook)
        g_stepHook(step, renamed);
}

fs::path FolderOf(const fs::path& path)
{
    fs::path dir = path.parent_path();
    return dir.empty() ? fs::path(".") : dir;
}

void SyncFolder(const fs::path& dir)
{
    const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

// A temporary file written and flushed, still open and locked.
struct Temp {
    std::string name;
    int fd = -1;
};

void CloseAll(std::vector<Temp>& temps)
{
    for (Temp& t : temps)
        if (t.fd >= 0)
            close(t.fd);
    temps.clear();
}

// Opens `path` and takes its lock when nobody holds it; -1 otherwise (or when it is not a plain file).
int LockIfFree(const fs::path& path)
{
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

mode_t CurrentUmask()
{
    mode_t m = umask(0);
    umask(m);
    return m;
}

// The permissions a saved file gets: owner-only, executable as the umask allows, or those of the
// file it replaces (new files as the umask allows).
mode_t ModeFor(const fs::path& path, FileAccess access)
{
    if (access == FileAccess::Executable)
        return 0777 & ~CurrentUmask();
    if (access == FileAccess::Normal) {
        struct stat st {};
        return (stat(path.c_str(), &st) == 0) ? (st.st_mode & 07777) : (0666 & ~CurrentUmask());
    }
    return 0600;
}

// Writes all of `bytes` to `fd`, taking interrupted and short writes in its stride.
bool WriteAll(int fd, std::string_view bytes)
{
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Creates a temporary file beside `path` and locks it. A clear-up that removed it between the two
// steps (it was not locked yet) is noticed by its link count, and another name is tried. Where the
// file system has no locks the file stays unlocked, and a clear-up never takes it for stale.
int CreateLockedTemp(const fs::path& dir, const fs::path& path, std::string& name)
{
    for (int attempt = 0; attempt < 64; ++attempt) {
        name = NewTempName(dir, path);
        const int fd = open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return -1;
        int locked;
        while ((locked = flock(fd, LOCK_EX)) != 0 && errno == EINTR) {}
        struct stat st {};
        if (locked != 0 || fstat(fd, &st) != 0 || st.st_nlink > 0)
            return fd;
        close(fd);
    }
    errno = EEXIST;
    return -1;
}

// Writes and flushes `bytes` into a new temporary file beside `path`, which stays open and locked;
// nothing (with `error`) when it could not be written.
std::optional<Temp> WriteBeside(const fs::path& path, std::string_view bytes, FileAccess access, std::string* error)
{
    const fs::path dir = FolderOf(path);
    std::string tmpl;
    int fd = CreateLockedTemp(dir, path, tmpl);
    if (fd < 0) {
        Fail(error, "无法在 " + dir.string() + " 中创建临时文件");
        return std::nullopt;
    }

    const bool ok = fchmod(fd, ModeFor(path, access)) == 0 && WriteAll(fd, bytes) && fsync(fd) == 0;
    if (ok)
        return Temp {std::move(tmpl), fd};
    Fail(error, "无法保存 " + path.string());
    unlink(tmpl.c_str());
    close(fd);
    return std::nullopt;
}

fs::path JournalOf(const fs::path& first)
{
    std::string name = ".";
    name.append(first.filename().string()).append(kJournalSuffix);
    return FolderOf(first) / name;
}

// One file of a save of several: its temporary file, the file it becomes and the name it was saved
// under (the link's, for a file saved through a link).
struct JournalEntry {
    std::string temp, target, name;
};

// A journal line names a temporary file and the file it becomes, both beside the journal, by name
// alone ("temp<TAB>name"); or, for a file saved through a link, both in one other folder by whole
// paths, and the link's name beside the journal ("temp<TAB>target<TAB>name").
std::optional<JournalEntry> JournalEntryOf(const std::string& line)
{
    const std::size_t tab = line.find('\t');
    if (tab == std::string::npos)
        return std::nullopt;
    JournalEntry entry {line.substr(0, tab), line.substr(tab + 1), {}};
    const std::size_t tab2 = entry.target.find('\t');
    if (tab2 == std::string::npos) {
        entry.name = entry.target;
        if (entry.target.empty() || entry.target.find('/') != std::string::npos || !IsTempOf(entry.temp, entry.target))
            return std::nullopt;
        return entry;
    }
    entry.name = entry.target.substr(tab2 + 1);
    entry.target.resize(tab2);
    const fs::path t(entry.temp), f(entry.target);
    if (entry.name.empty() || entry.name.find('/') != std::string::npos || !t.is_absolute() || !f.is_absolute() ||
        t.parent_path() != f.parent_path() || t.lexically_normal() != t || f.lexically_normal() != f ||
        !IsTempOf(t.filename().string(), f.filename().string()))
        return std::nullopt;
    return entry;
}

// The entries of a journal; nothing when it is not one this code wrote.
std::optional<std::vector<JournalEntry>> ReadJournal(const fs::path& journal)
{
    const int fd = open(journal.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::string text(kMaxJournalBytes + 1, '\0');
    std::size_t got = 0;
    for (ssize_t n; got < text.size() && (n = read(fd, text.data() + got, text.size() - got)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    close(fd);
    if (got > kMaxJournalBytes)
        return std::nullopt;
    text.resize(got);
    std::vector<JournalEntry> entries;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            return std::nullopt;
        std::optional<JournalEntry> entry = JournalEntryOf(text.substr(at, end - at));
        at = end + 1;
        if (!entry)
            return std::nullopt;
        entries.push_back(std::move(*entry));
    }
    if (entries.empty())
        return std::nullopt;
    return entries;
}

// Completes the save a journal describes: its temporary files were all written before the journal
// was, so whatever of them is left is renamed into place. A save still running holds its
// temporary files; its journal is left to it.
void FinishJournal(const fs::path& journal, const std::vector<JournalEntry>& entries)
{
    const fs::path dir = FolderOf(journal);
    std::vector<Temp> held;
    std::vector<fs::path> targets; // of the held ones
    for (const auto& entry : entries) {
        const fs::path temp = dir / entry.temp;
        if (::access(temp.c_str(), F_OK) != 0)
            continue; // renamed already
        const int fd = LockIfFree(temp);
        if (fd < 0) {
            CloseAll(held);
            return;
        }
        held.push_back({temp.string(), fd});
        targets.push_back(dir / entry.target);
    }
    for (std::size_t i = 0; i < held.size(); ++i) {
        rename(held[i].name.c_str(), targets[i].c_str());
        if (FolderOf(targets[i]) != dir)
            SyncFolder(FolderOf(targets[i]));
    }
    SyncFolder(dir);
    unlink(journal.c_str());
    CloseAll(held);
}

// The file a temporary file of a save belongs to, by its name; empty when it is none.
std::string TempTarget(const std::string& name)
{
    constexpr std::string_view kMark = ".save-";
    if (name.size() < 2 + kMark.size() + kTempSuffixLength || name.front() != '.')
        return {};
    const std::size_t mark = name.size() - kTempSuffixLength - kMark.size();
    std::string target = name.substr(1, mark - 1);
    if (name.compare(mark, kMark.size(), kMark) != 0 || !IsTempOf(name, target))
        return {};
    return target;
}

bool IsJournalName(const std::string& name)
{
    return name.size() > kJournalSuffix.size() + 1 && name.front() == '.' && name.ends_with(kJournalSuffix);
}

// Clears up in `dir` what killed saves left of the files `mine` names: the journals that name one of
// them (every journal with `allJournals`) are completed, and their temporary files that no running
// save holds are removed. Nothing else of the folder is touched.
void ClearUp(const fs::path& dir, const std::function<bool(const std::string&)>& mine, bool allJournals)
{
    std::vector<fs::path> temps, journals;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (IsJournalName(name)) {
            journals.push_back(it->path());
        } else if (const std::string target = TempTarget(name); !target.empty() && mine(target)) {
            temps.push_back(it->path());
        }
    }
    // First the saves of several files: their temporary files are kept. A journal is renamed into
    // place whole, so one that does not read is not ours.
    for (const fs::path& journal : journals) {
        const auto entries = ReadJournal(journal);
        if (entries && (allJournals || std::ranges::any_of(*entries, [&](const auto& e) { return mine(e.name); })))
            FinishJournal(journal, *entries);
    }
    for (const fs::path& temp : temps) {
        const int fd = LockIfFree(temp);
        if (fd < 0)
            continue; // a save in progress, or gone
        unlink(temp.c_str());
        close(fd);
    }
}

} // namespace

bool SaveFileAtomic(const fs::path& path, std::string_view bytes, FileAccess access, std::string* error)
{
    return SaveFilesAtomic({{path, bytes}}, access, error);
}

bool SaveFilesAtomic(const std::vector<FileToSave>& files, std::string* error)
{
    // A save through a link writes the file it leads to, so that the link stays and the file it
    // shares gets the change. A name holding what a save must not replace (a folder, which would
    // also stop the renames half-way, or a link to nothing) stops the save before anything is
    // written.
    std::vector<fs::path> targets;
    for (const auto& file : files) {
        std::string why;
        fs::path target = SaveTargetOf(file.path, &why);
        if (target.empty())
            return FailWhy(error, "无法保存 " + file.path.string(), why);
        // The journal that keeps several files together lives in the folder of their names.
        if (FolderOf(file.path).lexically_normal() != FolderOf(files.front().path).lexically_normal()) {
            errno = EXDEV;
            return Fail(error, "无法保存 " + file.path.string());
        }
        targets.push_back(std::move(target));
    }
    for (const auto& file : files)
        RemoveStaleSaveTemps(file.path);

    std::vector<Temp> written;
    auto removeFrom = [&written](std::size_t first) {
        for (std::size_t k = first; k < written.size(); ++k)
            unlink(written[k].name.c_str());
        CloseAll(written);
    };
    for (std::size_t i = 0; i < files.size(); ++i) {
        auto temporary = WriteBeside(targets[i], files[i].bytes, files[i].access, error);
        if (!temporary) {
            removeFrom(0);
            return false;
        }
        written.push_back(std::move(*temporary));
    }
    Step(SaveStep::TempsWritten);

    // Several files: the journal makes the set one step, before any of them is renamed. It names a
    // file beside it by its name alone, one in another folder (through a link) by its whole path.
    const fs::path dir = FolderOf(files.front().path);
    fs::path journal;
    if (files.size() > 1) {
        std::string lines;
        for (std::size_t i = 0; i < files.size(); ++i) {
            const std::string name = files[i].path.filename().string();
            if (FolderOf(targets[i]).lexically_normal() == dir.lexically_normal() &&
                targets[i].filename().string() == name)
                lines += fs::path(written[i].name).filename().string() + "\t" + name + "\n";
            else
                lines += fs::absolute(written[i].name).lexically_normal().string() + "\t" +
                         fs::absolute(targets[i]).lexically_normal().string() + "\t" + name + "\n";
        }
        journal = JournalOf(files.front().path);
        RemoveStaleSaveTemps(journal);
        auto temporary = WriteBeside(journal, lines, FileAccess::Private, error);
        if (!temporary || rename(temporary->name.c_str(), journal.c_str()) != 0) {
            if (temporary) {
                Fail(error, "无法保存 " + journal.string());
                unlink(temporary->name.c_str());
                close(temporary->fd);
            }
            removeFrom(0);
            return false;
        }
        close(temporary->fd); // renamed: nothing takes its lock for a sign of life any more
        SyncFolder(dir);
        Step(SaveStep::JournalWritten);
    }

    for (std::size_t i = 0; i < files.size(); ++i) {
        if (rename(written[i].name.c_str(), targets[i].c_str()) != 0) {
            Fail(error, "无法保存 " + files[i].path.string());
            removeFrom(i);
            if (!journal.empty())
                unlink(journal.c_str());
            return false;
        }
        Step(SaveStep::Renamed, i + 1);
    }
    for (const fs::path& target : targets)
        if (FolderOf(target).lexically_normal() != dir.lexically_normal())
            SyncFolder(FolderOf(target));
    if (!journal.empty()) {
        SyncFolder(dir);
        unlink(journal.c_str());
    }
    CloseAll(written);
    return true;
}

void RemoveStaleSaveTemps(const fs::path& path)
{
    const std::string name = path.filename().string();
    ClearUp(
        FolderOf(path), [&name](const std::string& each) { return each == name; }, false);
    // A file saved through a link has its temporary files beside the file the link leads to.
    std::string why;
    const fs::path target = SaveTargetOf(path, &why);
    if (!target.empty() && target != path) {
        const std::string targetName = target.filename().string();
        ClearUp(
            FolderOf(target), [&targetName](const std::string& each) { return each == targetName; }, false);
    }
}

void RemoveStaleSaveTempsIn(const fs::path& dir, const OwnFileNames& own)
{
    // The journal of a save of several own files is the program's own file too.
    ClearUp(
        dir,
        [&own](const std::string& name) {
            if (own(name))
                return true;
            return IsJournalName(name) && own(name.substr(1, name.size() - 1 - kJournalSuffix.size()));
        },
        false);
}

void FinishPendingSavesIn(const fs::path& dir)
{
    ClearUp(
        dir, [](const std::string&) { return false; }, true);
}

std::filesystem::path LeaveSaveTempForTest(const fs::path& path, std::string_view bytes)
{
    auto temporary = WriteBeside(path, bytes, FileAccess::Normal, nullptr);
    if (!temporary)
        return {};
    close(temporary->fd); // as a save killed before its rename leaves it: nobody holds it
    return temporary->name;
}

AtomicFileWriter::AtomicFileWriter(fs::path path, FileAccess access) : path_(std::move(path))
{
    std::string why;
    target_ = SaveTargetOf(path_, &why);
    if (target_.empty()) {
        FailWhy(&error_, "无法保存 " + path_.string(), why);
        return;
    }
    RemoveStaleSaveTemps(target_);
    const fs::path dir = FolderOf(target_);
    std::string tmpl;
    fd_ = CreateLockedTemp(dir, target_, tmpl);
    if (fd_ < 0) {
        Fail(&error_, "无法在 " + dir.string() + " 中创建临时文件");
        return;
    }
    temp_ = tmpl;
    if (fchmod(fd_, ModeFor(target_, access)) != 0)
        Fail(&error_, "无法保存 " + path_.string());
}

AtomicFileWriter::~AtomicFileWriter()
{
    if (fd_ < 0)
        return;
    if (!committed_)
        unlink(temp_.c_str());
    close(fd_);
}

bool AtomicFileWriter::Write(std::string_view bytes)
{
    if (!Ok())
        return false;
    if (!WriteAll(fd_, bytes))
        return Fail(&error_, "无法保存 " + path_.string());
    return true;
}

bool AtomicFileWriter::Commit()
{
    if (!Ok() || committed_)
        return false;
    if (fsync(fd_) != 0 || rename(temp_.c_str(), target_.c_str()) != 0)
        return Fail(&error_, "无法保存 " + path_.string());
    committed_ = true;
    SyncFolder(FolderOf(target_));
    return true;
}

bool SaveFilesAtomic(const std::vector<std::pair<fs::path, std::string_view>>& files, FileAccess access,
                     std::string* error)
{
    std::vector<FileToSave> each;
    each.reserve(files.size());
    for (const auto& [path, bytes] : files)
        each.push_back({path, bytes, access});
    return SaveFilesAtomic(each, error);
}

void SetSaveStepHookForTest(void (*hook)(SaveStep step, std::size_t renamed))
{
    g_stepHook = hook;
}

} // namespace common
