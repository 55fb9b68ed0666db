#include "launcher/configurator/juhe_params_model.h"

#include "common/opt_info.h"

#include <system_error>

namespace launchsmith {
namespace {

using Json = nlohmann::ordered_json;

// A member as the edit shows it: texts as they are, numbers in decimal, nothing when missing.
std::string Shown(const Json& object, std::string_view key)
{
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

TJuheOpen TJuheParamsModel::Open()
{
    error_.clear();
    fields_ = TJuheFields {};
    json_ = Json::object();
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec) && !ec)
        return TJuheOpen::Missing;
    common::OptJson read = common::ReadOptJson(file_, keyText_);
    if (read.status == common::OptStatus::NoLines)
        return TJuheOpen::NoLines;
    if (!read) {
        error_ = read.error.empty() ? std::string("文件为空或无法读取") : read.error;
        return TJuheOpen::Invalid;
    }
    const Json& j = read.json;
    const Json noExtra = Json::object();
    const Json* extra = &noExtra;
    if (auto it = j.find("extraParams"); it != j.end()) {
        if (!it->is_object()) {
            error_ = "参数中的“extraParams”不是JSON对象";
            return TJuheOpen::Invalid;
        }
        extra = &*it;
    }
    const Json* modules = nullptr;
    if (auto it = extra->find("modules"); it != extra->end()) {
        if (!it->is_array()) {
            error_ = "参数中的“modules”不是JSON数组";
            return TJuheOpen::Invalid;
        }
        modules = &*it;
    }

    json_ = j;
    fields_.ModList = Shown(j, "modlist");
    fields_.SdkAppId = Shown(j, "sdkAppid");
    fields_.SdkAppKey = Shown(j, "sdkAppkey");
    fields_.AppName = Shown(j, "gamename");
    fields_.Channel = Shown(j, "channel");
    fields_.Extension = Shown(j, "extension");
    fields_.GameId = Shown(*extra, "gameid");
    fields_.AgentId = Shown(*extra, "agentid");
    fields_.PlaceId = Shown(*extra, "placeid");
    fields_.PromoteId = Shown(*extra, "promoteid");
    fields_.PolicyUrl = Shown(*extra, "policyUrl");
    fields_.PassportUrl = Shown(*extra, "passportUrl");
    if (modules && modules->size() == fields_.Modules.size()) {
        for (std::size_t i = 0; i < fields_.Modules.size(); ++i)
            fields_.Modules[i] = (*modules)[i].is_boolean() && (*modules)[i].get<bool>();
    } else {
        fields_.Modules[0] = true;
        fields_.Modules[3] = true;
    }
    return TJuheOpen::Opened;
}

bool TJuheParamsModel::WriteGroup1(const TJuheFields& fields)
{
    error_.clear();
    Json json = json_;
    json["gamename"] = fields.AppName;
    Json& extra = json["extraParams"];
    if (extra.is_null())
        extra = Json::object();
    if (!extra.is_object()) {
        error_ = "参数中的“extraParams”不是JSON对象";
        return false;
    }
    extra["gameid"] = fields.GameId;
    extra["agentid"] = fields.AgentId;
    extra["placeid"] = fields.PlaceId;
    extra["promoteid"] = fields.PromoteId;
    extra["policyUrl"] = fields.PolicyUrl;
    extra["passportUrl"] = fields.PassportUrl;
    Json& modules = extra["modules"];
    if (modules.is_null())
        modules = Json::array();
    if (!modules.is_array()) {
        error_ = "参数中的“modules”不是JSON数组";
        return false;
    }
    if (modules.size() == fields.Modules.size()) {
        for (std::size_t i = 0; i < fields.Modules.size(); ++i)
            modules[i] = fields.Modules[i];
    } else {
        modules = Json::array();
        for (bool on : fields.Modules)
            modules.push_back(on);
    }
    return Save(json);
}

bool TJuheParamsModel::WriteGroup2(const TJuheFields& fields)
{
    error_.clear();
    Json json = json_;
    json["modlist"] = fields.ModList;
    json["sdkAppid"] = fields.SdkAppId;
    json["sdkAppkey"] = fields.SdkAppKey;
    return Save(json);
}

bool TJuheParamsModel::Save(const Json& json)
{
    std::string error;
    if (!common::WriteOptJson(file_, json, keyText_, &error)) {
        error_ = error.empty() ? std::string("Opt.txt 无法保存") : error;
        return false;
    }
    json_ = json;
    return true;
}

} // namespace launchsmith
