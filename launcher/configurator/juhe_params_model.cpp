/*
 * Loads a parameter document through ReadOptJson with a key text and splits it into two editing
 * groups of TJuheFields: group 1 holds the app name, the extraParams members and the module
 * switches, and group 2 holds modlist and the SDK id and key. Open stores the parsed JSON, the
 * fields and, for each group, the values as read. WriteGroup rereads the file and merges the
 * editor's change against those read values and the disk with MergeForm. It then writes only the
 * members the merge chooses and refreshes that group's state, relying on what Open left in json_,
 * fields_ and read_.
 */
#include "launcher/configurator/juhe_params_model.h"

#include "common/file_at_name.h"
#include "common/form_merge.h"
#include "common/opt_info.h"

#include <algorithm>
#include <optional>

#include <cstdint>

namespace launchsmith {
namespace {

using Json = nlohmann::ordered_json;

// A member as the edit shows it: texts as they are, numbers in decimal, nothing when missing.
std::string Shown(const Json& object, std::string_view key)
{
    // A string "12" gives 12 without quotes, the number 12 gives "12", true gives "true", and null
    // or absence gives an empty string.
    auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return {};
    if (it->is_string())
        return it->get<std::string>();
    return it->dump();
}

} // namespace

TJuheParamsModel::TJuheParamsModel(std::filesystem::path file, std::string keyText)
    : file_(std::move(file)), keyText_(std::move(keyText))
{}

namespace {

// The fields of a parameter document; nothing, with `error`, when its members have the wrong shape.
std::optional<TJuheFields> ReadFields(const Json& j, std::string& error)
{
    // A missing extraParams reads as an empty object, so the lookups below need no null check; a
    // present one must be an object.
    const Json noExtra = Json::object();
    const Json* extra = &noExtra;
    if (auto it = j.find("extraParams"); it != j.end()) {
        if (!it->is_object()) {
            error = "参数中的“extraParams”不是JSON对象";
            return std::nullopt;
        }
        extra = &*it;
    }
    const Json* modules = nullptr;
    if (auto it = extra->find("modules"); it != extra->end()) {
        if (!it->is_array()) {
            error = "参数中的“modules”不是JSON数组";
            return std::nullopt;
        }
        modules = &*it;
    }
    TJuheFields f;
    f.ModList = Shown(j, "modlist");
    f.SdkAppId = Shown(j, "sdkAppid");
    f.SdkAppKey = Shown(j, "sdkAppkey");
    f.AppName = Shown(j, "gamename");
    f.Channel = Shown(j, "channel");
    f.Extension = Shown(j, "extension");
    f.GameId = Shown(*extra, "gameid");
    f.AgentId = Shown(*extra, "agentid");
    f.PlaceId = Shown(*extra, "placeid");
    f.PromoteId = Shown(*extra, "promoteid");
    f.PolicyUrl = Shown(*extra, "policyUrl");
    f.PassportUrl = Shown(*extra, "passportUrl");
    // Switches are taken only from an array with exactly as many entries as Modules, and a
    // non-boolean entry reads as off; any other shape turns on switches 0 and 3.
    if (modules && modules->size() == f.Modules.size()) {
        for (std::size_t i = 0; i < f.Modules.size(); ++i)
            f.Modules[i] = (*modules)[i].is_boolean() && (*modules)[i].get<bool>();
    } else {
        f.Modules[0] = true;
        f.Modules[3] = true;
    }
    return f;
}

// The members of `extraParams` the first group writes, by name, and the fields that hold them.
constexpr std::pair<std::string_view, std::string TJuheFields::*> kExtraMembers[] = {
    {"gameid", &TJuheFields::GameId},       {"agentid", &TJuheFields::AgentId},
    {"placeid", &TJuheFields::PlaceId},     {"promoteid", &TJuheFields::PromoteId},
    {"policyUrl", &TJuheFields::PolicyUrl}, {"passportUrl", &TJuheFields::PassportUrl},
};
// The top-level members written by group 2.
constexpr std::pair<std::string_view, std::string TJuheFields::*> kKeyMembers[] = {
    {"modlist", &TJuheFields::ModList},
    {"sdkAppid", &TJuheFields::SdkAppId},
    {"sdkAppkey", &TJuheFields::SdkAppKey},
};

// For example, 2 gives "modules[2]", the key a switch goes by in form values and merges.
std::string ModuleName(std::size_t i)
{
    return "modules[" + std::to_string(i) + "]";
}

// A group's values by the names of their members, as the editor shows them.
common::FormValues GroupValues(const TJuheFields& f, int group)
{
    // Group 1 shows switches as "1" or "0"; any group other than 1 is treated as group 2.
    common::FormValues v;
    if (group == 1) {
        v["gamename"] = f.AppName;
        for (const auto& [name, field] : kExtraMembers)
            v[std::string(name)] = f.*field;
        for (std::size_t i = 0; i < f.Modules.size(); ++i)
            v[ModuleName(i)] = f.Modules[i] ? "1" : "0";
    } else {
        for (const auto& [name, field] : kKeyMembers)
            v[std::string(name)] = f.*field;
    }
    return v;
}

// A group's values as the document holds them: a member it lacks is missing (not its default).
common::FormValues ReadGroupValues(const Json& j, int group)
{
    // Unlike GroupValues, an absent or null member leaves no key, so MergeForm can tell a missing
    // value from an empty one.
    common::FormValues v;
    auto take = [&v](const Json& object, std::string_view key) {
        if (!object.is_object())
            return;
        auto it = object.find(key);
        if (it != object.end() && !it->is_null())
            v[std::string(key)] = Shown(object, key);
    };
    if (group == 1) {
        take(j, "gamename");
        const auto extra = j.find("extraParams");
        if (extra == j.end())
            return v;
        for (const auto& [name, field] : kExtraMembers)
            take(*extra, name);
        // An extraParams that is not an object yields no members, because take checks for an
        // object, and no switches.
        const auto modules = extra->is_object() ? extra->find("modules") : extra->end();
        // Switches are listed only when the array length matches kJuheModuleNames; otherwise no
        // modules[i] key appears.
        if (extra->is_object() && modules != extra->end() && modules->is_array() &&
            modules->size() == kJuheModuleNames.size())
            for (std::size_t i = 0; i < modules->size(); ++i)
                v[ModuleName(i)] = (*modules)[i].is_boolean() && (*modules)[i].get<bool>() ? "1" : "0";
    } else {
        for (const auto& [name, field] : kKeyMembers)
            take(j, name);
    }
    return v;
}

bool Written(const common::FormMerge& merge, std::string_view name)
{
    // True when the merge chose to write `name` into the file.
    return std::find(merge.Write.begin(), merge.Write.end(), name) != merge.Write.end();
}

} // namespace

TJuheOpen TJuheParamsModel::Open()
{
    // State is reset first, so a failed Open leaves nothing of an earlier document behind.
    error_.clear();
    fields_ = TJuheFields {};
    json_ = Json::object();
    const common::FileAtName at = common::LookAtName(file_, UINTMAX_MAX);
    // An empty name is its own result and not an error, so error_ stays empty.
    if (at.Holds == common::NameHolds::Nothing)
        return TJuheOpen::Missing;
    if (at.Holds == common::NameHolds::Unusable) {
        error_ = file_.string() + "（" + at.Why + "）";
        return TJuheOpen::Invalid;
    }
    common::OptJson read = common::ReadOptJson(file_, keyText_);
    // NoLines is checked before the general failure test, so it gets its own result and no error
    // text.
    if (read.status == common::OptStatus::NoLines)
        return TJuheOpen::NoLines;
    if (!read) {
        error_ = read.error.empty() ? std::string("文件为空或无法读取") : read.error;
        return TJuheOpen::Invalid;
    }
    // A document whose members have the wrong shape is not kept: json_ stays empty and ReadFields
    // has set error_.
    std::optional<TJuheFields> fields = ReadFields(read.json, error_);
    if (!fields)
        return TJuheOpen::Invalid;
    json_ = read.json;
    fields_ = *fields;
    // These read values become each group's merge base for its later write.
    read_ = {ReadGroupValues(json_, 1), ReadGroupValues(json_, 2)};
    return TJuheOpen::Opened;
}

bool TJuheParamsModel::WriteGroup1(const TJuheFields& fields)
{
    return WriteGroup(1, fields);
}

bool TJuheParamsModel::WriteGroup2(const TJuheFields& fields)
{
    return WriteGroup(2, fields);
}

bool TJuheParamsModel::WriteGroup(int group, const TJuheFields& fields)
{
    error_.clear();
    replaced_.clear();
    // The file as it is now: only the values changed in the editor since it was filled go into it.
    // A file gone since is written whole from the editor; anything else at its name is left alone.
    Json json = json_;
    const common::FileAtName at = common::LookAtName(file_, UINTMAX_MAX);
    if (at.Holds == common::NameHolds::Unusable) {
        error_ = common::UnreadableNotSavedText(file_, at.Why);
        return false;
    }
    const bool there = at.Holds == common::NameHolds::File;
    if (there) {
        common::OptJson read = common::ReadOptJson(file_, keyText_);
        if (!read) {
            error_ = common::UnreadableNotSavedText(file_, read.error.empty() ? std::string("文件为空") : read.error);
            return false;
        }
        json = read.json;
    }
    // The file on disk must still have the right shape, or nothing is written.
    const std::optional<TJuheFields> onDisk = ReadFields(json, error_);
    if (!onDisk)
        return false;
    std::optional<common::FormValues> disk;
    if (there)
        disk = ReadGroupValues(json, group);
    // The merge weighs the values the editor was filled with, those read then, the editor's new
    // values and the disk's; its Write list names the members that go into the file.
    const common::FormMerge merge =
        common::MergeForm(GroupValues(fields_, group), read_[group - 1], GroupValues(fields, group), disk);
    if (group == 1) {
        if (Written(merge, "gamename"))
            json["gamename"] = fields.AppName;
        // Indexing creates extraParams when it is absent, and a null value becomes an object
        // before members are set.
        Json& extra = json["extraParams"];
        if (extra.is_null())
            extra = Json::object();
        for (const auto& [name, field] : kExtraMembers)
            if (Written(merge, name))
                extra[std::string(name)] = fields.*field;
        Json& modules = extra["modules"];
        bool anyModule = false;
        for (std::size_t i = 0; i < fields.Modules.size(); ++i)
            anyModule = anyModule || Written(merge, ModuleName(i));
        // An array of the right length is updated in place, only for the chosen switches; an array
        // of any other length is rebuilt only when a switch was chosen, and any other non-null
        // value is otherwise kept.
        if (modules.is_array() && modules.size() == fields.Modules.size()) {
            for (std::size_t i = 0; i < fields.Modules.size(); ++i)
                if (Written(merge, ModuleName(i)))
                    modules[i] = fields.Modules[i];
        } else if (anyModule || modules.is_null()) {
            // No array of the switches' length: the switches as the editor shows them.
            modules = Json::array();
            for (bool on : fields.Modules)
                modules.push_back(on);
        }
    } else {
        for (const auto& [name, field] : kKeyMembers)
            if (Written(merge, name))
                json[std::string(name)] = fields.*field;
    }
    // Save updates json_ only on success, so a failure leaves fields_ and read_ as they were.
    if (!Save(json))
        return false;
    // The group now shows what the file holds; the other group stays as the editor was filled.
    std::string ignored;
    // Only the written group takes the file's values; writing group 2, for example, keeps the
    // editor's unsaved AppName in fields_.
    if (const std::optional<TJuheFields> saved = ReadFields(json, ignored)) {
        TJuheFields next = fields_;
        if (group == 1) {
            next.AppName = saved->AppName;
            for (const auto& [name, field] : kExtraMembers)
                next.*field = (*saved).*field;
            next.Modules = saved->Modules;
        } else {
            for (const auto& [name, field] : kKeyMembers)
                next.*field = (*saved).*field;
        }
        fields_ = next;
    }
    // The group's merge base becomes what was just written, so the next write compares against
    // this save.
    read_[group - 1] = ReadGroupValues(json, group);
    replaced_ = merge.Replaced;
    return true;
}

bool TJuheParamsModel::Save(const Json& json)
{
    std::string error;
    if (!common::WriteOptJson(file_, json, keyText_, &error)) {
        // A failure without its own text gets a fixed message.
        error_ = error.empty() ? std::string("Opt.txt 无法保存") : error;
        return false;
    }
    json_ = json;
    return true;
}

} // namespace launchsmith
