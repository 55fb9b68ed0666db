/*
 * Text helpers for folder strings in either separator style. The root length decides what trimming
 * and taking the folder must keep, and any separator added matches the one the text already uses.
 */
#include "launcher/tables/stored_path.h"

namespace launchsmith {

namespace {

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

// Length of the root at the start of the text: "/" 1, "D:\" 3, none 0.
std::size_t RootLength(std::string_view path)
{
    if (!path.empty() && IsSeparator(path[0]))
        return 1;
    // A drive root needs a separator after the colon; "D:" alone gives 0.
    if (path.size() >= 3 && path[1] == ':' && IsSeparator(path[2]))
        return 3;
    return 0;
}

} // namespace

char StoredSeparator(std::string_view path)
{
    // Mixed or absent separators give '/': "D:\Envir" gives '\', while "D:\a/b" and "data" give
    // '/'.
    return path.find('\\') != std::string_view::npos && path.find('/') == std::string_view::npos ? '\\' : '/';
}

std::string WithTrailingSeparator(std::string_view dir)
{
    std::string text(dir);
    if (text.empty() || !IsSeparator(text.back()))
        text += StoredSeparator(dir);
    return text;
}

std::string WithoutTrailingSeparator(std::string_view dir)
{
    const std::size_t root = RootLength(dir);
    while (dir.size() > root && IsSeparator(dir.back()))
        dir.remove_suffix(1);
    return std::string(dir);
}

std::string StoredFolderOf(std::string_view path)
{
    const std::size_t last = path.find_last_of("\\/");
    if (last == std::string_view::npos)
        return {};
    const std::size_t root = RootLength(path);
    // The last separator lies inside the root, as in "/srv" (last 0, root 1) or "D:\x" (last 2,
    // root 3), so the root itself is kept: "/" or "D:\".
    if (last < root)
        return std::string(path.substr(0, root));
    return std::string(path.substr(0, last));
}

std::string JoinStoredPath(std::string_view dir, std::string_view name)
{
    if (dir.empty())
        return std::string(name);
    std::string text(dir);
    if (!IsSeparator(text.back()))
        text += StoredSeparator(dir);
    return text + std::string(name);
}

} // namespace launchsmith
