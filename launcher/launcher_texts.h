#pragma once
// Captions, messages and status texts of the launcher configurators (UTF-8 here; converted where
// a boundary wants GBK).
#include <array>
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

// ---- Table tool ("表格集成工具") ----------------------------------------------------------------
inline constexpr std::string_view kCfgToolCaption = "表格集成工具";
inline constexpr std::string_view kCfgToolDataDirLabel = "表格所在目录: ";
inline constexpr std::string_view kCfgToolFolderDialogTitle = "版本数据目录";
inline constexpr std::string_view kCfgToolRunButton = "生成PC表格";
inline constexpr std::string_view kCfgToolSensitiveLabel = "敏感字过滤文件: ";
inline constexpr std::string_view kCfgToolClientFilesButton = "集成特殊文件";
inline constexpr std::string_view kDefaultSensitiveWordsFile = "sensitive_words.txt";
inline constexpr std::string_view kSensitiveWordsLabel = "sensitive_words";
// Caption of the tool's message boxes.
inline constexpr std::string_view kCfgToolMessageCaption = "提示信息";

// Messages and log lines of a run ("%s" stands for the path or label).
inline constexpr std::string_view kMsgDataDirMissing = "文件路径不存在: %s";
inline constexpr std::string_view kLogSheetMissing = "表格不存在: %s";
inline constexpr std::string_view kLogExported = "导出成功: %s";
inline constexpr std::string_view kLogRunDone = "导出完成.目录: %s";
inline constexpr std::string_view kRunDoneFolderText = ".\\cfgData\\";
// A spreadsheet that cannot be read: path and reason.
inline constexpr std::string_view kLogSheetReadFailed = "表格读取失败: %s (%s)";
// A data-table file that cannot be written: label and reason.
inline constexpr std::string_view kLogExportFailed = "导出失败: %s (%s)";
// A text file that exists but cannot be read: path.
inline constexpr std::string_view kLogTextFileUnreadable = "文件读取失败: %s";
// Characters that the client's code page cannot hold: label and 1-based sheet row.
inline constexpr std::string_view kLogCharactersLost = "表格 %s 第 %d 行含有GBK无法表示的字符, 已替换为\"?\"";
// Config.ini could not be saved: reason.
inline constexpr std::string_view kLogConfigNotSaved = "配置保存失败: %s";

// ---- Client-files dialog of the table tool ---------------------------------------------------
inline constexpr std::string_view kClientFilesCaption = "集成特殊文件";
inline constexpr std::array<std::string_view, 7> kClientFilesEditLabels {
    "物品捡取：", "物品备注：", "顶部备注：", "套装备注：", "自定义怪物：", "自定义技能：", "自定义NPC：",
};
inline constexpr std::array<std::string_view, 8> kClientFilesExplanation {
    "为什么要集成？",
    "优点：在登录或小退时，由于发送的数据大流量高会造成画面显示",
    "     慢的问题，集成后不需要V2发送以上的文件可以降低流量，",
    "     不会有显示慢的问题。",
    "",
    "缺点：无法实时更改，比如物品备注、物品捡取等等，",
    "     如果开区的时候需要修改，只能是重新配置登录器或者",
    "     关闭V2里面不发送的选项，使用V2来发送以上文件",
};

// ---- Cocos main window --------------------------------------------------------------------------
inline constexpr std::string_view kCocosProductTitle = "LaunchSmithCocos";
inline constexpr std::string_view kCocosVersion = "v3.1";
inline constexpr std::string_view kCocosStatusReady = "准备就绪...";
inline constexpr std::string_view kCocosMsgGameNameEmpty = "登录器名称不能为空！";
inline constexpr std::string_view kCocosMsgGameListEmpty = "游戏列表不能为空！";
inline constexpr std::string_view kCocosMsgGameList2Empty = "备用列表不能为空！";
inline constexpr std::string_view kCocosMsgListKeyEmpty = "授权密钥不能为空！";
inline constexpr std::string_view kCocosMsgSkinEmpty = "皮肤配置不能为空！";
inline constexpr std::string_view kCocosMsgListSettingsSaved = "登陆器配置信息保存成功！已保存至";
// Failures the window reports instead of staying silent.
inline constexpr std::string_view kCocosMsgSaveFailed = "配置保存失败，原文件保持不变：";
inline constexpr std::string_view kCocosStatusOptMissing = "未找到SDK参数文件Opt.txt，请先进行联运参数配置";
inline constexpr std::string_view kCocosStatusOptInvalid = "SDK参数文件Opt.txt读取失败：";

} // namespace launchsmith
