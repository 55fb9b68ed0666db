/*
 * Keeps a process-wide, mutex-guarded list of name/value lines and builds the JSON entries stored
 * in it. StoreVersionedValue wraps a value in a JSON object carrying its MD5 and passes it to
 * SetValue. SetValue replaces the entry whose name matches without regard to ASCII case, or
 * appends a new line. EncodeLinesFile feeds this: it reads a file, converts it to UTF-8, encodes
 * each line in the 6-bit form followed by '/', and stores the joined text.
 */
#include "common/versioned_values.h"

#include "common/ascii_case.h"
#include "common/digests.h"
#include "common/file_at_name.h"
#include "common/paths.h"
#include "common/text6bit.h"
#include "common/text_lines.h"

#include <nlohmann/json.hpp>

namespace common {

namespace {

std::string FileTextToUtf8(std::string_view bytes, TextEncoding encoding)
{
    // Any detection result other than Gbk counts as a mark. It overrides the caller's encoding and
    // is cut off before decoding.
    if (const TextEncoding marked = DetectByteOrderMark(bytes); marked != TextEncoding::Gbk)
        return DecodeText(bytes.substr(ByteOrderMark(marked).size()), marked); // the mark decides
    return DecodeText(bytes, encoding);
}

} // namespace

void VersionedValueList::SetValue(std::string_view name, std::string value)
{
    std::lock_guard lock(mutex_);
    // A repeated name keeps its first spelling and position; only the value changes.
    for (auto& [n, v] : entries_) {
        if (EqualsNoCase(n, name)) {
            v = std::move(value);
            return;
        }
    }
    entries_.emplace_back(std::string(name), std::move(value));
}

std::optional<std::string> VersionedValueList::Value(std::string_view name) const
{
    std::lock_guard lock(mutex_);
    for (const auto& [n, v] : entries_)
        if (EqualsNoCase(n, name))
            return v;
    return std::nullopt;
}

std::size_t VersionedValueList::Count() const
{
    std::lock_guard lock(mutex_);
    return entries_.size();
}

std::vector<std::string> VersionedValueList::Lines() const
{
    std::lock_guard lock(mutex_);
    std::vector<std::string> lines;
    lines.reserve(entries_.size());
    for (const auto& [n, v] : entries_)
        lines.push_back(n + "=" + v);
    return lines;
}

void VersionedValueList::Clear()
{
    std::lock_guard lock(mutex_);
    entries_.clear();
}

VersionedValueList& GVersionedValues()
{
    // Built on first call; the language makes that construction thread-safe.
    static VersionedValueList list;
    return list;
}

std::string MakeVersionedValueJson(std::string_view name, std::string_view value)
{
    nlohmann::ordered_json entry;
    entry["LableName"] = std::string(name);
    // Ver is the MD5 of the value's bytes, so equal values always give equal versions.
    entry["Ver"] = BufferMD5Hex(value);
    entry["Value"] = std::string(value);
    entry["Encode"] = "/";
    // dump(-1) gives compact JSON, and invalid UTF-8 in the value is replaced rather than making
    // dump throw.
    return entry.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void StoreVersionedValue(std::string_view name, std::string_view value)
{
    GVersionedValues().SetValue(name, MakeVersionedValueJson(name, value));
}

bool EncodeLinesFile(std::string_view name, const std::filesystem::path& fileName, TextEncoding encoding,
                     std::string* why)
{
    const FileRead read = ReadFileAtName(fileName, kMaxListFileBytes);
    // Only Unusable returns false. When the name holds no file, joined stays empty, and that empty
    // value still replaces any earlier one.
    if (read.Holds == NameHolds::Unusable) {
        if (why)
            *why = read.Why;
        return false;
    }
    std::string joined;
    if (read.Holds == NameHolds::File) {
        const std::string text = FileTextToUtf8(read.Bytes, encoding);
        for (const std::string& line : SplitLines(text)) {
            joined += EncodeText6Bit(line);
            // Every line, the last included, ends in '/'. For example, two lines encoded as A and
            // B give "A/B/".
            joined += '/';
        }
    }
    StoreVersionedValue(name, joined);
    return true;
}

} // namespace common
