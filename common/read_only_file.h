#pragma once
// A regular file opened for reading only. Reads name their offset (pread), so any number of
// threads can read one open file at once without a shared position or a lock.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace common {

// Why a reader refuses a named pipe, a device or a socket where it expects a user's file. Opening
// such a thing could wait for ever (a pipe without a writer), so readers open without blocking
// and look at what they opened before they read.
inline constexpr std::string_view kNotARegularFile = "不是普通文件";

class ReadOnlyFile {
public:
    ReadOnlyFile() = default;
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
    ReadOnlyFile(ReadOnlyFile&& other) noexcept;
    ReadOnlyFile& operator=(ReadOnlyFile&& other) noexcept;

    // Opens a regular file (anything else is refused); false with `error` set on failure.
    bool Open(const std::filesystem::path& path, std::string* error = nullptr);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    // The open descriptor (-1 when closed); it stays owned by this object.
    int NativeHandle() const { return fd_; }

    // Size when the file was opened.
    uint64_t Size() const { return size_; }

    // True when offset + count lies inside Size(), computed without overflow.
    bool Contains(uint64_t offset, uint64_t count) const { return offset <= size_ && count <= size_ - offset; }

    // Reads exactly `count` bytes at `offset`; false (and `out` emptied) when they are not all
    // there. Nothing is allocated for a range outside the file.
    bool ReadAt(uint64_t offset, std::size_t count, std::string& out) const;
    bool ReadAt(uint64_t offset, std::size_t count, void* dst) const;

private:
    int fd_ = -1;
    uint64_t size_ = 0;
};

// Reads a whole regular file of at most `maxBytes`; no value, with the reason in the user's words,
// when it cannot be opened or read or is larger.
std::optional<std::string> ReadWholeFileWithReason(const std::filesystem::path& path, uint64_t maxBytes,
                                                   std::string* reason);

} // namespace common
