/*
 * Converts list files between bytes and UTF-8 lines. Reading detects the encoding from the bytes,
 * decodes them and splits them at CR LF, LF or CR, and keeps the encoding in TextLines. Writing
 * adds CR LF after each line, encodes the text in the given encoding and saves it atomically. A
 * caller keeps a file's encoding by passing back the encoding it read.
 */
#include "common/text_lines.h"

#include "common/file_at_name.h"
#include "common/read_only_file.h"

#include <system_error>

namespace common {

std::vector<std::string> SplitLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0, i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.emplace_back(text.substr(start, i - start));
            ++i;
            // CR LF counts as one line end, so "a\r\nb" gives two lines with no empty line between
            // them.
            if (c == '\r' && i < text.size() && text[i] == '\n')
                ++i;
            start = i;
        } else {
            ++i;
        }
    }
    // Only an unterminated tail adds a line: "a\n" gives one line, and empty text gives none.
    if (start < text.size())
        lines.emplace_back(text.substr(start));
    return lines;
}

std::string JoinLines(const std::vector<std::string>& lines, TextEncoding encoding)
{
    // An empty list is an empty file: a byte-order mark alone would not read back as empty.
    if (lines.empty())
        return {};
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    return EncodeTextBytes(text, encoding);
}

TextLines DecodeTextLines(std::string_view bytes)
{
    TextLines result;
    result.encoding = DetectEncoding(bytes);
    result.lines = SplitLines(DecodeTextBytes(bytes));
    return result;
}

std::optional<TextLines> ReadTextLines(const std::filesystem::path& path, std::string* error)
{
    FileRead read = ReadFileAtName(path, kMaxListFileBytes);
    // A missing file is not an error, so `error` is left untouched.
    if (read.Holds == NameHolds::Nothing)
        return std::nullopt;
    if (read.Holds == NameHolds::Unusable) {
        if (error)
            *error = "无法读取 " + path.string() + "：" + read.Why;
        return std::nullopt;
    }
    return DecodeTextLines(read.Bytes);
}

bool WriteTextLines(const std::filesystem::path& path, const std::vector<std::string>& lines, TextEncoding encoding,
                    FileAccess access, std::string* error)
{
    return SaveFileAtomic(path, JoinLines(lines, encoding), access, error);
}

} // namespace common
