#pragma once
// Saving a file so that readers see either the old or the new contents, never a half-written one.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace common {

enum class FileAccess {
    Normal, // a new file gets 0666 less the umask; an existing file keeps its mode
    Private, // owner read/write only (files holding passwords or secrets)
    Executable, // a program: 0777 less the umask
};

// Writes `bytes` to a temporary file in the same folder, flushes it and renames it over `path`.
// Returns false (and sets `error` when given) on failure; the old file is then untouched.
// A symbolic link at `path` stays: the file it leads to is saved (its temporary file beside it). A
// link to nothing, a folder or anything else but a regular file at the name is refused.
bool SaveFileAtomic(const std::filesystem::path& path, std::string_view bytes, FileAccess access = FileAccess::Normal,
                    std::string* error = nullptr);

// Saves several files all or none: every file is first written and flushed beside its final name,
// and only when all were written are they renamed into place. A folder standing at one of the
// names stops the save before anything is written. Returns false (and sets `error`, which names
// the file) on failure; no temporary file stays behind.
// The files must be in one folder (their names; links among them may lead elsewhere). Before the renames a journal (".<first name>.save.journal")
// lists them, so that a save killed between two renames is completed by the next save or
// RemoveStaleSaveTemps of any of its files, and a reader never keeps one new file and one old.
bool SaveFilesAtomic(const std::vector<std::pair<std::filesystem::path, std::string_view>>& files,
                     FileAccess access = FileAccess::Normal, std::string* error = nullptr);

// One file of such a save, with its own access (a settings file with secrets beside a public list).
struct FileToSave {
    std::filesystem::path path;
    std::string_view bytes;
    FileAccess access = FileAccess::Normal;
};
bool SaveFilesAtomic(const std::vector<FileToSave>& files, std::string* error);

// What a save killed in the middle leaves beside `path` is cleared up: a journal of a save of
// several files that names `path` is completed, and temporary files of `path`
// (".<name>.save-" and six characters that only a save makes) that no running save holds are
// removed. Every save does this first; call it at start-up for a file that is read before it is saved.
void RemoveStaleSaveTemps(const std::filesystem::path& path);

// The names of the files a program writes in a folder (its own): the only ones whose leftovers it
// clears up there.
using OwnFileNames = std::function<bool(const std::string& fileName)>;
// RemoveStaleSaveTemps for every file of `dir` that `own` names, the journals of its saves of
// several files included; nothing else of the folder is touched (an operator's look-alike files,
// folders, symbolic links).
void RemoveStaleSaveTempsIn(const std::filesystem::path& dir, const OwnFileNames& own);
// Completes every save of several files in `dir` that was killed between its renames (its journal
// is left), whatever files it wrote; a save still running is left to finish.
void FinishPendingSavesIn(const std::filesystem::path& dir);

// A file written piece by piece (a download as it arrives) into a temporary file beside its final
// name, which takes that name only at Commit(): a writer that is dropped, or a process that dies
// on the way, leaves the old file as it was and no partial one under its name. The temporary file
// is removed when the writer goes, or by the next save of that name.
class AtomicFileWriter {
public:
    AtomicFileWriter(std::filesystem::path path, FileAccess access = FileAccess::Normal);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // False once a step failed; Error() says why, naming the file.
    bool Ok() const { return fd_ >= 0 && error_.empty(); }
    const std::string& Error() const { return error_; }
    const std::filesystem::path& Path() const { return path_; }
    // Where the bytes are until Commit() (readable for checks of the whole).
    const std::filesystem::path& TempPath() const { return temp_; }
    bool Write(std::string_view bytes);
    // Flushes the bytes and renames them over the final name.
    bool Commit();

private:
    std::filesystem::path path_;
    std::filesystem::path target_; // the file written: path_, or the file a link at path_ leads to
    std::filesystem::path temp_;
    int fd_ = -1;
    bool committed_ = false;
    std::string error_;
};

// Test seam: called at each step of a save of several files (a test kills its process there).
enum class SaveStep { TempsWritten, JournalWritten, Renamed };
void SetSaveStepHookForTest(void (*hook)(SaveStep step, std::size_t renamed));
// Test seam: writes the temporary file a save of `path` makes and leaves it as a save killed
// before its rename does (nobody holds it); returns its path (empty when it could not be written).
std::filesystem::path LeaveSaveTempForTest(const std::filesystem::path& path, std::string_view bytes);

} // namespace common
