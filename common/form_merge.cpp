/*
 * Merges a form's edits into a file's current values three ways. MergeForm compares the values the
 * form showed, the values the file held when read, the form's values now, and the file's values
 * now. From these it picks which names to write and which of those overrode an outside change.
 * SavedValues then applies that choice to the file's current values, and the text helpers phrase
 * the outcome for the operator.
 */
#include "common/form_merge.h"

#include "common/file_at_name.h"
#include "common/read_only_file.h"

#include <optional>

namespace common {

std::optional<std::string> FormValue(const FormValues& values, const std::string& name)
{
    const auto it = values.find(name);
    if (it == values.end())
        return std::nullopt;
    return it->second;
}

FormMerge MergeForm(const FormValues& shown, const FormValues& read, const FormValues& form,
                    const std::optional<FormValues>& onDisk)
{
    FormMerge merge;
    // Only names in the form are visited; names found only on disk survive through SavedValues.
    for (const auto& [name, value] : form) {
        if (!onDisk) {
            merge.Write.push_back(name);
            continue;
        }
        // A name missing from `shown` compares unequal to any value, so it is always written.
        if (FormValue(shown, name) == value)
            continue;
        merge.Write.push_back(name);
        const std::optional<std::string> disk = FormValue(*onDisk, name);
        // Example: read "1", shown "1", form "2". A disk value of "3" makes the name replaced; a
        // disk value of "2" or "1" does not.
        if (disk != FormValue(read, name) && disk != value)
            merge.Replaced.push_back(name);
    }
    return merge;
}

FormValues SavedValues(const std::optional<FormValues>& onDisk, const FormValues& form, const FormMerge& merge)
{
    // at() cannot throw, because every name in merge.Write was taken from `form`.
    FormValues saved = onDisk.value_or(FormValues {});
    for (const std::string& name : merge.Write)
        saved[name] = form.at(name);
    return saved;
}

std::string ReplacedValuesText(const std::filesystem::path& file, const std::vector<std::string>& names)
{
    if (names.empty())
        return {};
    std::string list;
    for (std::size_t i = 0; i < names.size(); ++i)
        list += (i ? "、" : "") + names[i];
    return file.string() + " 中以下值已在本程序之外被修改，已按窗口中的修改写入：" + list;
}

std::string OverwriteQuestion(const std::filesystem::path& file)
{
    return file.string() + " 已在本程序之外被修改。覆盖它吗？";
}

std::string UnreadableNotSavedText(const std::filesystem::path& file, std::string_view why)
{
    std::string text = "无法读取 " + file.string();
    if (!why.empty())
        text += "（" + std::string(why) + "）";
    return text + "，未保存";
}

std::optional<std::string> UnreadableNotSaved(const std::filesystem::path& file, std::uint64_t maxBytes)
{
    const FileRead read = ReadFileAtName(file, maxBytes);
    // Nothing or a readable File gives no text; only Unusable does.
    if (read.Holds != NameHolds::Unusable)
        return std::nullopt;
    return UnreadableNotSavedText(file, read.Why);
}

} // namespace common
