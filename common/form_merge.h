#pragma once
// A form (a settings page or dialog) shows values of a file that an operator may also edit by hand
// while the form is open. Its save writes only the values the operator changed in the form since it
// was filled, into the file as it is now, and keeps every other value as the file holds it; where
// the form and the file both changed a value, the operator's latest act (in the form) wins and the
// value is named to them. The texts for the user about such saves live here too.
#include <filesystem>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace common {

// A form's values by name (for example "Setup/GameId"), each as text the caller compares.
using FormValues = std::map<std::string, std::string>;

// A value by name; nothing when the values lack it (which differs from an empty value).
std::optional<std::string> FormValue(const FormValues& values, const std::string& name);

struct FormMerge {
    // The values the operator changed in the form since it was filled: the save writes these.
    std::vector<std::string> Write;
    // Of those, the ones the file had changed too; the form's value replaces the file's.
    std::vector<std::string> Replaced;
};

// `shown`: the form's values when it was filled (a value the file lacked shows as its default);
// `read`: the file's values then, as it held them (a name it lacked is missing: a missing value
// differs from an empty one); `form`: the form's values now; `onDisk`: the file's values now, or
// nothing when there is no file any more (or none yet): every value of the form is then written,
// and none counts as replaced. A value counts as changed outside only when the file's value
// differs from what the form read. Names come in the order of the maps.
FormMerge MergeForm(const FormValues& shown, const FormValues& read, const FormValues& form,
                    const std::optional<FormValues>& onDisk);

// The file's values after the save: what the form shows and reads from then on (a name the file
// lacks shows as its default and is missing from what the form read).
FormValues SavedValues(const std::optional<FormValues>& onDisk, const FormValues& form, const FormMerge& merge);

// "<file> 中以下值已在本程序之外被修改，已按窗口中的修改写入：A、B"; empty when none was replaced.
std::string ReplacedValuesText(const std::filesystem::path& file, const std::vector<std::string>& names);
// A save that writes a whole file over one changed since the window read or wrote it asks first.
std::string OverwriteQuestion(const std::filesystem::path& file);
// A file that is there but could not be read is never written over: "无法读取 <file>（why），未保存".
std::string UnreadableNotSavedText(const std::filesystem::path& file, std::string_view why);
// That text when `file` is there and cannot be read (up to `maxBytes`); nothing when it can, or is not there.
std::optional<std::string> UnreadableNotSaved(const std::filesystem::path& file, std::uint64_t maxBytes);

} // namespace common
