#pragma once
// The joint-operation parameters inside the SDK parameter file (Opt.txt): what the editor shows,
// and the two writes, each of which changes only its own group of values. Every other member of the
// file passes through unchanged, in its order.
#include "common/cipher_keys.h"
#include "common/form_merge.h"

#include <array>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>
#include <string_view>

namespace launchsmith {

inline constexpr std::string_view kJuheCaption = "联运附加参数配置";
inline constexpr std::string_view kJuheGroup1Written = "联运配置已写入Opt.txt！";
inline constexpr std::string_view kJuheGroup2Written = "配置已写入Opt.txt！";
// Why the editor does not open, each followed by the file's path and kJuheMsgOptFromPlatform: it
// edits the parameters the SDK platform supplied and never makes them up (a file made from nothing
// would switch a plain set-up into an SDK set-up that cannot be saved).
inline constexpr std::string_view kJuheMsgNoOptFile = "联运参数配置无法打开：没有SDK参数文件 ";
inline constexpr std::string_view kJuheMsgEmptyOptFile = "联运参数配置无法打开：SDK参数文件是空文件 ";
inline constexpr std::string_view kJuheMsgOptFromPlatform =
    "\r\nOpt.txt由SDK平台提供：请把平台给出的Opt.txt放到程序文件夹，本窗口只编辑其中的联运参数，不新建Opt.txt。"
    "\r\n只想试一试时，可运行 tools/make-sample-sdk-params 程序文件夹 写一个样例Opt.txt。";
// The three unlabelled SDK key edits.
inline constexpr std::string_view kJuheHintModList = "modlist：SDK模块列表（区服列表）地址";
inline constexpr std::string_view kJuheHintSdkAppId = "sdkAppid：SDK应用ID";
inline constexpr std::string_view kJuheHintSdkAppKey = "sdkAppkey：SDK应用密钥";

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
    Missing, // no file: the dialog is not shown (the SDK platform supplies the file)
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
    const std::filesystem::path& File() const { return file_; }
    const nlohmann::ordered_json& Document() const { return json_; }

    // Group 1: "gamename" and "extraParams". Group 2: "modlist", "sdkAppid", "sdkAppkey". Each writes
    // only the group's values changed in the editor since it was filled, into the file as it is now
    // (every other member as the file holds it); the group's fields then are the file's. False with
    // `Error()` when the JSON has the wrong shape or the file cannot be read or written (then the
    // file is left as it was).
    bool WriteGroup1(const TJuheFields& fields);
    bool WriteGroup2(const TJuheFields& fields);
    // Of the last write's values, those changed in the file too, whose value it replaced.
    const std::vector<std::string>& Replaced() const { return replaced_; }

private:
    bool WriteGroup(int group, const TJuheFields& fields);
    bool Save(const nlohmann::ordered_json& json);

    std::filesystem::path file_;
    std::string keyText_;
    nlohmann::ordered_json json_ = nlohmann::ordered_json::object();
    TJuheFields fields_;
    // Each group's values as the file held them when the editor was filled (a member it lacked is
    // missing): a value counts as changed outside only against these.
    std::array<common::FormValues, 2> read_;
    std::string error_;
    std::vector<std::string> replaced_;
};

} // namespace launchsmith
