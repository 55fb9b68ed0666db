#pragma once
// The joint-operation parameters inside the SDK parameter file (Opt.txt): what the editor shows,
// and the two writes, each of which changes only its own group of values. Every other member of the
// file passes through unchanged, in its order.
#include "common/cipher_keys.h"

#include <array>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace launchsmith {

inline constexpr std::string_view kJuheCaption = "联运附加参数配置";
inline constexpr std::string_view kJuheGroup1Written = "联运配置已写入Opt.txt！";
inline constexpr std::string_view kJuheGroup2Written = "配置已写入Opt.txt！";

// Items of the registration and login switches, in the order of the "modules" array.
inline constexpr std::array<std::string_view, 5> kJuheModuleNames {"联运配置总开关", "注册时绑定手机", "登录时验证手机",
                                                                   "注册时实名认证", "注册后实名认证"};

struct TJuheFields {
    // Basic parameters; channel and extension are shown only.
    std::string AppName; // "gamename"
    std::string Channel; // "channel"
    std::string Extension; // "extension"
    // "extraParams"
    std::string GameId;
    std::string AgentId;
    std::string PlaceId;
    std::string PromoteId;
    std::string PolicyUrl;
    std::string PassportUrl;
    std::array<bool, kJuheModuleNames.size()> Modules {};
    // SDK keys
    std::string ModList; // "modlist"
    std::string SdkAppId; // "sdkAppid"
    std::string SdkAppKey; // "sdkAppkey"
};

enum class TJuheOpen {
    Opened,
    Created, // no file yet: the dialog opens empty and the first write creates it
    NoLines, // the file has no lines: the dialog is not shown
    Invalid, // the file does not decode to the expected JSON: `Error()` says why
};

class TJuheParamsModel {
public:
    explicit TJuheParamsModel(std::filesystem::path file,
                              std::string keyText = std::string(common::kDefaultSdkParamKey));

    TJuheOpen Open();
    const TJuheFields& Fields() const { return fields_; }
    const std::string& Error() const { return error_; }
    const nlohmann::ordered_json& Document() const { return json_; }

    // Group 1: "gamename" and "extraParams". Group 2: "modlist", "sdkAppid", "sdkAppkey". Each writes
    // the whole file; false with `Error()` when the JSON has the wrong shape or the file cannot be
    // written (then the file is left as it was).
    bool WriteGroup1(const TJuheFields& fields);
    bool WriteGroup2(const TJuheFields& fields);

private:
    bool Save(const nlohmann::ordered_json& json);

    std::filesystem::path file_;
    std::string keyText_;
    nlohmann::ordered_json json_ = nlohmann::ordered_json::object();
    TJuheFields fields_;
    std::string error_;
};

} // namespace launchsmith
