#pragma once
// What a file held when this program last read or wrote it. A write the operator did not ask for
// in that moment (a stop, a close, a timer) or a write of one edit asks it first whether someone
// else (an operator with a text editor) has changed the file since, so that it never writes over
// lines it has not seen.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace common {

class TDiskCopy {
public:
    // Largest file compared; a larger one counts as changed.
    static constexpr std::uintmax_t kMaxBytes = std::uintmax_t(64) << 20;

    // After a read or a write: the file held `bytes`.
    void Seen(std::string_view bytes);
    // After a read that found no file.
    void SeenMissing();
    // Nothing known (as before the first read).
    void Forget();
    bool Known() const { return known_; }

    // True when the file at `path` holds something else than what was last seen: other bytes, a
    // file where none was, none where one was, or a file that cannot be read. With nothing known
    // yet, any file there counts as changed and no file as unchanged.
    bool ChangedOnDisk(const std::filesystem::path& path) const;

private:
    bool known_ = false;
    std::optional<std::string> bytes_; // no value: there was no file
};

} // namespace common
