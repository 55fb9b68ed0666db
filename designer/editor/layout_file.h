#pragma once
// Reading and writing layout files (.JUI): a header and a body of 1,828-byte records, each part
// RC4-enciphered on its own with the SHA-1 digest of the layout pass phrase (GBK bytes).
#include "designer/editor/layout_file_header.h"
#include "designer/editor/layout_record.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace uiforge {

// No real layout comes near this; larger files are refused before they are read.
inline constexpr std::uintmax_t kMaxLayoutFileBytes = std::uintmax_t(64) << 20;

enum class LayoutReadStatus {
    Loaded,
    Missing, // nothing at the name: nothing to report, the caller builds from defaults
    Failed, // "Code 1": unreadable, too large, not a file, a link to nothing, or any other failure
    WrongMagicOrPassword, // "Code 2"
    TooShort, // "Code 3": no whole record, a record count the body cannot hold, or a
    // file too short for its header
};

struct LayoutReadResult {
    LayoutReadStatus status = LayoutReadStatus::Failed;
    TLayoutFileHeader header; // deciphered; past byte 104 zero in the older form
    bool oldHeader = false; // the 104-byte form
    std::vector<TLayoutRecord> records;
    // The file's bytes whenever they could be read, whatever they decode to (ReadLayoutFile).
    std::optional<std::string> fileBytes;
    // Why what stands at the name could not be read as the file, in the operator's words (Failed).
    std::string why;
};

// The message a failed read shows the user (UTF-8), empty for Loaded and Missing.
std::string LayoutReadMessage(LayoutReadStatus status);
// Caption of the layout-file message boxes (UTF-8).
inline constexpr std::string_view kLayoutMessageCaption = "信息提示";

// Deciphers and checks a whole layout file held in memory.
LayoutReadResult DecodeLayoutFile(std::string_view fileBytes, std::string_view passPhraseGbk);
// Reads the file at `path` (already resolved, links followed) and decodes it.
LayoutReadResult ReadLayoutFile(const std::filesystem::path& path, std::string_view passPhraseGbk);

enum class LayoutSaveStatus {
    Saved,
    NoRecords, // nothing written; the user is told (LayoutSaveMessage)
    NoPassPhrase, // empty pass phrase: nothing written, any existing file left as it was
    WriteFailed, // the old file, if any, is untouched; `error` says why
};

struct LayoutSaveResult {
    LayoutSaveStatus status = LayoutSaveStatus::WriteFailed;
    std::string error;
    std::string written; // the file's bytes now, when Saved
};

// The message for NoRecords (UTF-8); empty for the other results.
std::string LayoutSaveMessage(LayoutSaveStatus status);

// The whole enciphered file, or no value when the pass phrase is empty.
std::optional<std::string> EncodeLayoutFile(std::span<const TLayoutRecord> records, std::string_view passPhraseGbk,
                                            std::string_view packageListGbk, double saveTime);
// Writes the records, in order, through a temporary file renamed over `path` (over the file a link
// at `path` leads to; a link to nothing or a folder is refused).
LayoutSaveResult WriteLayoutFile(const std::filesystem::path& path, std::span<const TLayoutRecord> records,
                                 std::string_view passPhraseGbk, std::string_view packageListGbk,
                                 double saveTime = LayoutSaveTimeNow());

// The comma text of a string list: entries joined by ",", an entry quoted with '"' (inner quotes
// doubled) when it holds a quote, a comma or a character up to blank; a list of one empty entry
// is "\"\"".
std::string CommaText(std::span<const std::string> entries);

} // namespace uiforge
