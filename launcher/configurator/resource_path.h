#pragma once
// How the launcher maker reads client resource paths: the resource folder a package path names,
// and the name of a resource relative to the client folder, found by a list of prefixes such as
// "\Resources\data\". Stored paths may mix "\" and "/"; both count as separators, and the
// relative names always use "\", as the launcher on the players' machines expects.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace launchsmith {

// The path with every "/" turned into "\".
std::string ToBackslashes(std::string_view path);

// The resource folder named by a package path, split at its separators into parts p[0..n-1]
// (a trailing separator ignored): p[n-3] when n > 4, p[n-2] is "Data" and p[n-1] is not
// "NewopUI.pak"; p[n-4] when n > 5, p[n-2] is "Human" or "Weapon" and p[n-3] is "Graphics" (this
// rule wins); otherwise empty. Comparisons are exact.
std::string ResourceFolderOfPath(std::string_view path);

// The part of `path` below the folder `folder` ("\" and "/" alike, letters compared without regard
// to case, trailing separators of the folder ignored), with "\" separators; nothing when the path
// does not lie inside the folder.
std::optional<std::string> PathInsideFolder(std::string_view path, std::string_view folder);

// The resource folder a package path names, counted from the chosen client folder: a path inside
// `clientDir` is read as if the client sat right below a drive root ("E:\client\..."), as the
// rule above expects. A path outside it keeps the rule when it starts at a drive ("E:\..."); any
// other path has no known client root and names no folder.
std::string ClientResourceFolder(std::string_view path, std::string_view clientDir);

// A file of the client folder: `folder` and the relative name `relative` ("\"-separated) joined
// in the folder's own form, so that the path opens on the machine that chose the folder. A folder
// written with "\" or a drive ("E:\client") gets "\"; any other folder "/" throughout.
std::string ClientFilePath(std::string_view folder, std::string_view relative);

// For the first prefix (in the given order) that occurs in the full name (without regard to case,
// first occurrence), the full name without everything up to and including the first character of
// that occurrence. Nothing when no prefix occurs.
std::optional<std::string> RelativeResourceName(std::string_view fullName, const std::vector<std::string>& prefixes);

// Prefixes of the JPK packages for a resource folder name `res`:
// "\" res "\data\", "\" res "\Graphics\", "\data\".
std::vector<std::string> JpkPrefixes(std::string_view res);

} // namespace launchsmith
