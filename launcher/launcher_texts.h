#pragma once
// Captions, messages and status texts of the launcher configurators (UTF-8 here; converted where
// a boundary wants GBK).
#include <string>
#include <string_view>

namespace launchsmith {

// ---- Generator (message box caption "提示信息") -------------------------------------------------
inline constexpr std::string_view kBuildCaption = "提示信息";
inline constexpr std::string_view kMsgNoTemplate = "登录器生成异常，请联系管理员处理！";
inline constexpr std::string_view kMsgNoKernel = "内核更新异常，请联系管理员处理！";
inline constexpr std::string_view kMsgNoSkin = "缺少皮肤配置文件！";
inline constexpr std::string_view kMsgNoUiPack = "缺少必备补丁文件！";
inline constexpr std::string_view kMsgNoLayout = "缺少客户端GUI界面文件！";
inline constexpr std::string_view kMsgBuiltExe = "登录器生成完毕！";
inline constexpr std::string_view kMsgBuiltExeAndDat = "登录器与登录器配置文件生成完毕！";
inline constexpr std::string_view kMsgBuiltUpdate = "登录器头文件与内核文件生成完毕！";
// The save dialog's filter.
inline constexpr std::string_view kLauncherFileFilter = "游戏登录器 (*.exe)|*.exe";

// ---- File rules dialog ------------------------------------------------------------------------
inline constexpr std::string_view kFileRulesCaption = "客户端按照以下文件读取";
inline constexpr std::string_view kJpkStateMissing = "文件不存在";
inline constexpr std::string_view kJpkStateOk = "正常";
inline constexpr std::string_view kJpkStateWrongPassword = "密码错误";
inline constexpr std::string_view kChooseClientFolderTitle = "请选择岚岐根目录";
inline constexpr std::string_view kConfirmCaption = "确认信息";

// The question asked when the package list names another resource folder than the setting.
inline std::string ReplaceResourceFolderQuestion(std::string_view found, std::string_view configured)
{
    std::string text = "【JpkList.txt】中搜索到的资源名字与设置的不一致！\r\n\r\n-----> 是否需要自动将【";
    text += found;
    text += "】替换为【";
    text += configured;
    text += "】？？？";
    return text;
}

// ---- Update thread status -----------------------------------------------------------------------
inline constexpr std::string_view kStatusTakingQueue = "正在取得更新信息……";
inline constexpr std::string_view kStatusDownloading = "正在下载更新软件……";
inline constexpr std::string_view kStatusNothing = "当前没有更新文件！";
inline constexpr std::string_view kStatusFinished = "文件更新完成……";

} // namespace launchsmith
