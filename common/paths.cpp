/*
 * Resolves stored paths, written with either kind of separator, against a base folder. A component
 * that does not exist under its exact name is matched case-insensitively among the folder's
 * entries. Resolve walks the components one at a time. ResolvePath takes whatever Resolve reaches,
 * and FindExisting answers only when every component was found.
 */
#include "common/paths.h"

#include "common/ascii_case.h"
#include "common/read_only_file.h"

#include <algorithm>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace common {
namespace {

// Splits on '/' and drops empty and "." parts but keeps "..": "a//./b/" gives {"a","b"}. The loop
// runs while i <= size, so the part after the last slash is read; a trailing slash yields an empty
// part that is dropped.
std::vector<std::string> Components(std::string_view normalised)
{
    std::vector<std::string> parts;
    std::size_t i = 0;
    while (i <= normalised.size()) {
        std::size_t j = normalised.find('/', i);
        if (j == std::string_view::npos)
            j = normalised.size();
        std::string_view part = normalised.substr(i, j - i);
        if (!part.empty() && part != ".")
            parts.emplace_back(part);
        i = j + 1;
    }
    return parts;
}

// Resolves as far as the path exists; returns the resolved path and whether all of it exists.
std::pair<fs::path, bool> Resolve(const fs::path& base, std::string_view stored)
{
    std::string norm = NormaliseSeparators(stored);
    // A leading '/' starts from the root and ignores `base`.
    fs::path cur = (!norm.empty() && norm[0] == '/') ? fs::path("/") : base;
    std::vector<std::string> parts = Components(norm);
    std::error_code ec;
    for (std::size_t k = 0; k < parts.size(); ++k) {
        const std::string& part = parts[k];
        if (part == "..") {
            // ".." is taken on the path text with parent_path, without looking at the file system
            // or following links.
            cur = cur.parent_path();
            continue;
        }
        fs::path exact = cur / part;
        // The exact name is tried first; the folder is scanned only when it is missing.
        if (fs::exists(exact, ec)) {
            cur = exact;
            continue;
        }
        bool found = false;
        if (fs::is_directory(cur, ec)) {
            // When several entries differ only in case, the first one the iterator yields wins. An
            // unreadable folder gives no entries and counts as not found.
            for (const auto& entry : fs::directory_iterator(cur, ec)) {
                if (EqualsNoCase(entry.path().filename().string(), part)) {
                    cur = entry.path();
                    found = true;
                    break;
                }
            }
        }
        if (!found) {
            // The missing component and all later ones are appended as given, so the result names
            // where the file would be.
            for (std::size_t r = k; r < parts.size(); ++r)
                cur /= parts[r];
            return {cur, false};
        }
    }
    return {cur, true};
}

} // namespace

std::string NormaliseSeparators(std::string_view path)
{
    std::string s(path);
    std::replace(s.begin(), s.end(), '\\', '/');
    return s;
}

fs::path ResolvePath(const fs::path& base, std::string_view storedPath)
{
    return Resolve(base, storedPath).first;
}

std::optional<fs::path> FindExisting(const fs::path& base, std::string_view storedPath)
{
    auto [p, ok] = Resolve(base, storedPath);
    if (!ok)
        return std::nullopt;
    return p;
}

std::optional<std::string> ReadWholeFile(const fs::path& path, std::uintmax_t maxBytes)
{
    // Opened without blocking and checked to be a regular file before anything is read: a named
    // pipe in place of the file would otherwise hold the caller for ever.
    return ReadWholeFileWithReason(path, maxBytes, nullptr);
}

} // namespace common
