#pragma once
// Folder texts as the operator and Config.ini give them: Windows style ("D:\Envir\Data") or this
// platform's ("/srv/Envir/Data"). The text keeps its own style; opening goes through
// common::ResolvePath.
#include <string>
#include <string_view>

namespace launchsmith {

// "\" when the text uses only backslashes, else "/".
char StoredSeparator(std::string_view path);
// The text with a trailing separator ("\" or "/") added when it has none.
std::string WithTrailingSeparator(std::string_view dir);
// The text without trailing separators; a root keeps its own ("/", "D:\").
std::string WithoutTrailingSeparator(std::string_view dir);
// The text before the last separator; a root keeps its separator; "" when there is none.
std::string StoredFolderOf(std::string_view path);
// `dir` + separator + `name` ("%s\%s" in the folder's own style); `name` alone when `dir` is empty.
std::string JoinStoredPath(std::string_view dir, std::string_view name);

} // namespace launchsmith
