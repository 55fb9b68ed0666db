/*
 * Converts client resource paths between separator forms and extracts resource folder names and
 * relative names. ResourceFolderOfPath splits a backslash path into parts and picks a folder by
 * its position before Data or before Graphics\Human or Graphics\Weapon. ClientResourceFolder feeds
 * it paths made relative to the client folder by PathInsideFolder. ClientFilePath joins names back
 * in the folder's own separator form. RelativeResourceName, with the list from JpkPrefixes, cuts a
 * full name down to the part starting at a matched prefix.
 */
#include "launcher/configurator/resource_path.h"

#include "common/ascii_case.h"
#include "common/text_helpers.h"

namespace launchsmith {

std::string ToBackslashes(std::string_view path)
{
    return common::ReplaceChar(path, '/', '\\');
}

std::string ResourceFolderOfPath(std::string_view path)
{
    std::string text = ToBackslashes(path);
    if (!text.empty() && text.back() == '\\')
        text.pop_back();
    std::vector<std::string> p;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find('\\', start);
        // Empty parts are kept, so a doubled separator adds an empty part and shifts the positions
        // tested below.
        p.emplace_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    const std::size_t n = p.size();
    std::string result;
    // Example: "E:\client\Resources\Data\a.pak" splits into 5 parts; p[3] is "Data", so the result
    // is p[2], "Resources".
    if (n > 4 && p[n - 2] == "Data" && p[n - 1] != "NewopUI.pak")
        result = p[n - 3];
    // This rule is tested second, so it overrides the Data rule:
    // "E:\client\Res\Graphics\Human\h.pak" has 6 parts and gives p[2], "Res".
    if (n > 5 && (p[n - 2] == "Human" || p[n - 2] == "Weapon") && p[n - 3] == "Graphics")
        result = p[n - 4];
    return result;
}

namespace {

std::string WithoutTrailingSeparators(std::string text)
{
    while (!text.empty() && (text.back() == '\\' || text.back() == '/'))
        text.pop_back();
    return text;
}

bool StartsAtDrive(std::string_view path)
{
    return path.size() >= 2 && path[1] == ':' &&
           ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

bool WindowsForm(std::string_view folder)
{
    // A folder counts as Windows form when it starts at a drive letter, or when it contains
    // backslashes and no forward slash.
    return StartsAtDrive(folder) ||
           (folder.find('\\') != std::string_view::npos && folder.find('/') == std::string_view::npos);
}

} // namespace

std::optional<std::string> PathInsideFolder(std::string_view path, std::string_view folder)
{
    const std::string base = WithoutTrailingSeparators(ToBackslashes(folder));
    const std::string text = ToBackslashes(path);
    // At least one character must follow the separator, so the folder itself, or the folder plus
    // "\", gives nothing; an empty folder never matches.
    if (base.empty() || text.size() <= base.size() + 1 || !common::StartsWithNoCase(text, base) ||
        text[base.size()] != '\\')
        return std::nullopt;
    return text.substr(base.size() + 1);
}

std::string ClientResourceFolder(std::string_view path, std::string_view clientDir)
{
    if (auto inside = PathInsideFolder(path, clientDir))
        return ResourceFolderOfPath("E:\\client\\" + *inside);
    return StartsAtDrive(path) ? ResourceFolderOfPath(path) : std::string();
}

std::string ClientFilePath(std::string_view folder, std::string_view relative)
{
    const std::string base = WithoutTrailingSeparators(std::string(folder));
    if (WindowsForm(folder))
        return base + "\\" + ToBackslashes(relative);
    return base + "/" + common::ReplaceChar(relative, '\\', '/');
}

std::optional<std::string> RelativeResourceName(std::string_view fullName, const std::vector<std::string>& prefixes)
{
    std::string name = ToBackslashes(fullName);
    for (const std::string& prefix : prefixes) {
        std::size_t at = common::FindNoCase(name, prefix);
        if (at != std::string::npos)
            return name.substr(at + 1);
    }
    return std::nullopt;
}

std::vector<std::string> JpkPrefixes(std::string_view res)
{
    std::string r(res);
    // Order matters: the folder-specific prefixes are tried before the generic "\data\".
    return {"\\" + r + "\\data\\", "\\" + r + "\\Graphics\\", "\\data\\"};
}

} // namespace launchsmith
