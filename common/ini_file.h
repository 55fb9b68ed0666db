#pragma once
// Settings files with the semantics of Windows profile files (".ini"):
//  - sections "[Name]" and lines "Key=Value"; names compared without regard to ASCII case; a line
//    that begins with "[" is a header, its name running to the first "]" or to the line's end;
//  - the first section of a name and the first key of a name in it win; later duplicates are
//    kept in the file but never read or written;
//  - values are trimmed of blanks and tabs, and one pair of enclosing quotes (" or ') is dropped;
//    there are no escapes and no comments after a value;
//  - a key that is present with an empty value reads as empty, a missing key as the default;
//  - lines starting with ';' are comments.
// The file's encoding is the one DetectEncoding finds (a byte-order mark, else GBK or UTF-8); a
// file is written back in the encoding it was read in. Every line the caller did not change is written
// back byte for byte and in its place; a new key goes after the last key of its section, a new
// section at the end. Lines end in CR LF on write. In memory all text is UTF-8.
#include "common/atomic_file.h"
#include "common/text_codec.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace common {

class IniFile {
public:
    IniFile() = default;

    // Parses file bytes (any line ends: CR LF, LF or CR).
    static IniFile FromBytes(std::string_view bytes);
    // The whole file as it would be saved.
    std::string ToBytes() const;

    // Reads a file. A missing file gives an empty document and is no error; an existing file
    // that cannot be read gives false (with `error` set) and an empty document.
    bool Load(const std::filesystem::path& path, std::string* error = nullptr);
    // Saves through a temporary file renamed into place. Passwords and secrets: FileAccess::Private.
    bool Save(const std::filesystem::path& path, FileAccess access = FileAccess::Normal,
              std::string* error = nullptr) const;

    TextEncoding Encoding() const { return encoding_; }

    bool SectionExists(std::string_view section) const;
    bool ValueExists(std::string_view section, std::string_view key) const;
    // The value, or nothing when the key is missing.
    std::optional<std::string> Value(std::string_view section, std::string_view key) const;

    std::string ReadString(std::string_view section, std::string_view key, std::string_view def) const;
    // Decimal, or hexadecimal with "0x", "$" or "x" in front; a value that is not a 32-bit number
    // counts as missing.
    int32_t ReadInteger(std::string_view section, std::string_view key, int32_t def) const;
    // Integer not 0; a value that is not a number counts as missing.
    bool ReadBool(std::string_view section, std::string_view key, bool def) const;

    // Names of the sections in file order (first of each name only).
    std::vector<std::string> SectionNames() const;
    // Key/value pairs of a section in file order (first of each key only).
    std::vector<std::pair<std::string, std::string>> SectionValues(std::string_view section) const;

    // Line breaks inside a value would cut the file's line structure; they are written as blanks.
    // Writing what the key already reads as (the same text, number or truth) changes nothing, so
    // a value that was not edited keeps its bytes whatever reading was chosen for the file.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, int64_t value);
    void WriteBool(std::string_view section, std::string_view key, bool value); // "1" / "0"

    // Numbers (from 1) of the lines that are neither blank, a comment, a section header nor a
    // "Key=Value" line: what a reader ignores, so a garbled file can be reported line by line.
    const std::vector<int>& UnreadLines() const { return unreadLines_; }

    // The integer rule of ReadInteger on a trimmed text.
    static std::optional<int32_t> ParseInteger(std::string_view text);

private:
    struct Line {
        std::string raw; // bytes in the file's encoding, without the line end; empty when dirty
        std::string text; // UTF-8
        bool dirty = false;
        bool isKey = false;
        std::string key; // trimmed, as spelt in the file
        std::string value; // trimmed
    };
    struct Section {
        std::string name; // trimmed; the preamble before the first header has none
        std::vector<Line> lines; // lines[0] is the header line, except in the preamble
        std::unordered_map<std::string, std::size_t> keyIndex; // folded key -> first line
        std::size_t lastKeyLine = 0; // index of the last key line (0: none, or the header)
    };

    static Line ParseLine(std::string raw, std::string text);
    const Line* FindKey(std::string_view section, std::string_view key) const;
    Section& SectionForWrite(std::string_view section);
    void IndexSection(std::size_t s);

    std::vector<Section> sections_ {Section {}}; // [0]: the preamble
    std::unordered_map<std::string, std::size_t> sectionIndex_; // folded name -> first section
    TextEncoding encoding_ = TextEncoding::Gbk;
    std::vector<int> unreadLines_;
};

// The user's line about a settings file that was not read whole: one that could not be read at all
// (`loaded` false; `error` names the file and why) or lines of it a reader ignores; nothing when it
// was read whole.
std::optional<std::string> IniLoadProblem(const std::filesystem::path& file, const IniFile& ini, bool loaded,
                                          const std::string& error);

} // namespace common
