#pragma once
// Text files handled as a list of lines, the way the classic string lists load and save them:
// a byte-order mark selects the encoding (else GBK), lines end at CR LF, LF or CR, and on saving
// every line (the last one too) is followed by CR LF in the encoding the file was read in.
#include "common/atomic_file.h"
#include "common/text_codec.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace common {

// The largest list file read; a larger one cannot be read.
inline constexpr std::uintmax_t kMaxListFileBytes = 256u << 20;

struct TextLines {
    std::vector<std::string> lines; // UTF-8
    TextEncoding encoding = TextEncoding::Gbk;
};

// Splits UTF-8 text into lines; a final line end does not start another line.
std::vector<std::string> SplitLines(std::string_view text);
// File bytes of the lines: each followed by CR LF, in `encoding` (with its byte-order mark);
// no lines give no bytes at all.
std::string JoinLines(const std::vector<std::string>& lines, TextEncoding encoding);

TextLines DecodeTextLines(std::string_view bytes);
// Nothing when the file does not exist or cannot be read; `error` is set only in the second case.
std::optional<TextLines> ReadTextLines(const std::filesystem::path& path, std::string* error = nullptr);
bool WriteTextLines(const std::filesystem::path& path, const std::vector<std::string>& lines, TextEncoding encoding,
                    FileAccess access = FileAccess::Normal, std::string* error = nullptr);

} // namespace common
