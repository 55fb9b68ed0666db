#pragma once
// What stands at the name of a file the programs read and write (a settings file, a list, a
// layout): nothing, a regular file that can be read (also through symbolic links), or something
// that cannot be used as that file, with the reason in the operator's words. Every load and save
// of an operator's file asks here, so that all of them answer alike: only "nothing" is written
// without reading first, and a link whose target is missing is not taken for a missing file.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace common {

// Why a link cannot be used: the file it points to is not there.
inline constexpr std::string_view kDanglingLink = "链接指向的文件不存在";

enum class NameHolds {
    Nothing, // no file and no link at the name: a save may create it
    File, // a regular file of at most the size asked for, directly or through links
    Unusable, // a folder, a pipe, a link to nothing, a file too large or not readable...
};

struct FileAtName {
    NameHolds Holds = NameHolds::Nothing;
    // The file the name leads to, links followed (the name itself when there is no link).
    std::filesystem::path Target;
    bool ThroughLink = false;
    std::uintmax_t Size = 0; // of a File
    std::string Why; // of an Unusable name, in the operator's words
};

// Looks at `name` without opening it: a regular file larger than `maxBytes` is Unusable.
FileAtName LookAtName(const std::filesystem::path& name, std::uintmax_t maxBytes);

struct FileRead {
    NameHolds Holds = NameHolds::Nothing;
    std::string Bytes; // of a File
    std::string Why; // of an Unusable name
};

// Reads the file at `name` whole; a file that cannot be opened or read, or is larger than
// `maxBytes`, is Unusable with the reason.
FileRead ReadFileAtName(const std::filesystem::path& name, std::uintmax_t maxBytes);

// Where a save of `name` puts its bytes: the file a link leads to (so that the link stays a link
// and the file it shares gets the change), or `name` itself. Empty, with `why`, when the name holds
// something a save must not replace: a link to nothing, a folder (also through a link), a pipe
// or a device.
std::filesystem::path SaveTargetOf(const std::filesystem::path& name, std::string* why);

} // namespace common
