#pragma once
// The process-wide store of versioned JSON values (GVersionedValues: name=value lines, locked),
// StoreVersionedValue (LableName/Ver/Value/Encode entry) and EncodeLinesFile (a text file's lines in
// the 6-bit encoding, each followed by "/").
#include "common/text_codec.h"

#include <cstddef>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace common {

// A name=value list; names are matched without regard to ASCII letter case. Every member locks.
class VersionedValueList {
public:
    // Replaces the value of an existing name, else appends a line.
    void SetValue(std::string_view name, std::string value);
    std::optional<std::string> Value(std::string_view name) const;
    std::size_t Count() const;
    // The lines in order, as "name=value".
    std::vector<std::string> Lines() const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<std::pair<std::string, std::string>> entries_;
};

// The shared list, created on first use and living until the process ends.
VersionedValueList& GVersionedValues();

// Stores {"LableName": name, "Ver": MD5 hex of the value's UTF-8 bytes, "Value": value, "Encode": "/"}
// as compact JSON under `name`. The value is UTF-8 text.
void StoreVersionedValue(std::string_view name, std::string_view value);
// The same entry's JSON text, without storing it.
std::string MakeVersionedValueJson(std::string_view name, std::string_view value);

// Reads the file's lines in `encoding` (a byte-order mark in the file wins; Utf8Bom stands for UTF-8
// with or without a mark), encodes each with EncodeText6Bit followed by "/", and stores the joined text
// with StoreVersionedValue. A missing file stores an empty value. Anything else at the name that
// cannot be read as the file (a folder, a pipe, a link to nothing, a file too large) stores nothing:
// false, with the reason in `why`.
bool EncodeLinesFile(std::string_view name, const std::filesystem::path& fileName, TextEncoding encoding,
                     std::string* why = nullptr);

} // namespace common
