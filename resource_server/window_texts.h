/*
 * Holds the fixed texts of the server window, its settings, viewer and security dialogs, the
 * resource loader and the logs as string_view constants, plus three inline helpers that build text
 * from them. Patterns carry "%d" and "%s" placeholders. Fill replaces one placeholder per call,
 * always the first match. NameLines fills the unread-lines patterns with a count, a file name and
 * up to kMaxNamedLines line numbers. FileNotReadText builds the line for a block list file that
 * cannot be read. Nothing here keeps state.
 */
#pragma once
// Captions, log lines and messages of the server window and its dialogs.
#include <string>
#include <string_view>
#include <vector>

namespace microdepot::texts {

// `pattern` with its first `placeholder` ("%d", "%s") replaced by `value`.
inline std::string Fill(std::string_view pattern, std::string_view placeholder, std::string_view value)
{
    // Only the first match is replaced, so a pattern with two alike placeholders, such as
    // kPanelSent's "%s/%s", takes one call per value, filled left to right. An empty placeholder
    // is found at 0, so the value goes in front.
    const std::size_t at = pattern.find(placeholder);
    // With no placeholder the pattern comes back unchanged and value is dropped.
    if (at == std::string_view::npos)
        return std::string(pattern);
    std::string text;
    // This is the result's exact size, so the three appends that follow never reallocate.
    text.reserve(pattern.size() - placeholder.size() + value.size());
    // Example: Fill("错误: %d", "%d", "3") keeps the text before the match, adds "3", then the text
    // after the two placeholder bytes, giving "错误: 3".
    text.append(pattern.substr(0, at)).append(value).append(pattern.substr(at + placeholder.size()));
    return text;
}

// The micro-client service: window log lines, error-log line prefixes, the body of a refusal.
inline constexpr std::string_view kServiceStarted = "微端服务已启动...";
// kKeyLoaded and kDeployedAt end in ": ", so an appended value follows the colon directly.
inline constexpr std::string_view kKeyLoaded = "微端密钥加载: ";
inline constexpr std::string_view kDeployedAt = "微端成功部署地址: ";
inline constexpr std::string_view kDeployFailed = "微端部署失败或部分失败！";
inline constexpr std::string_view kPortsBusy = "端口可能存在占用情况：";
inline constexpr std::string_view kStartFailed = "微端服务器启动异常: ";
// Each error-log prefix ends in a full-width colon, so the rest of the line follows it directly.
inline constexpr std::string_view kFormatErrorPrefix = "错误格式：";
inline constexpr std::string_view kDecodeErrorPrefix = "解密失败：";
inline constexpr std::string_view kHandlerErrorPrefix = "处理异常："; // the handler failed: answered 500
inline constexpr std::string_view kAccessDenied = "Access denied";

// Server window.
inline constexpr std::string_view kMainCaption = "微端服务器";
inline constexpr std::string_view kTitleWord = "583微端服务";
inline constexpr std::string_view kPanelIdle = "[-]";
inline constexpr std::string_view kPanelStarting = "启动中";
inline constexpr std::string_view kPanelStopped = "----";
inline constexpr std::string_view kPanelNoBytes = "0";
// "%d" takes a count, for example Fill(kPanelRequests, "%d", "42") gives "请求: 42".
inline constexpr std::string_view kPanelRequests = "请求: %d";
inline constexpr std::string_view kPanelErrors = "错误: %d";
// Two "%s" placeholders: the first Fill call takes the left value and the second the right, so
// "1KB" then "5MB" give "发出: 1KB/5MB".
inline constexpr std::string_view kPanelSent = "发出: %s/%s";
inline constexpr std::string_view kPanelUnloaded = "微端服务器停止，卸载资源完毕....";

inline constexpr std::string_view kLogVersion = "程序更新:v3.0 2025/05/08";
inline constexpr std::string_view kLogDeveloper = "程序开发:";
// Where the developer line points; this suite's home.
inline constexpr std::string_view kDeveloperAddress = "LaunchSmith suite (README.md)";
inline constexpr std::string_view kLogProgramName = "程序名称:微端服务(IIS+HTTP)";
inline constexpr std::string_view kLogStopped = "微端服务器已停止..";
inline constexpr std::string_view kLogUnloaded = "卸载资源完毕..";
inline constexpr std::string_view kLogStartWhileLoading = "资源加载中，加载完毕后自动启动服务..";

// The resource loader ("%s" a store key, "%d" a count).
inline constexpr std::string_view kLoadJpk = "准备加载 Jpk 资源 [%d]";
// Each load line holds one "%d" in brackets for a count, filled by a single Fill call.
inline constexpr std::string_view kLoadWzl = "准备加载 Wzl 资源 [%d]";
inline constexpr std::string_view kLoadMap = "准备加载 Map 资源 [%d]";
inline constexpr std::string_view kLoadWav = "准备加载 Wav 资源 [%d]";
inline constexpr std::string_view kLoadingMap = "正在加载 map 资源！";
inline constexpr std::string_view kLoadingWav = "正在加载 Wav 资源！";
inline constexpr std::string_view kDataLoaded = "Data 资源全部加载完成!";
inline constexpr std::string_view kMapLoaded = "Map 资源全部加载完成!";
inline constexpr std::string_view kWavLoaded = "Wav 资源全部加载完成!";
inline constexpr std::string_view kAllLoaded = "微端资源加载完毕！";
// These Jpk and Wzl texts each begin with a space, so appended after other text they stay apart
// from it.
inline constexpr std::string_view kJpkNoPassword = " Jpk密码不能为空！";
inline constexpr std::string_view kJpkMissing = " Jpk文件不存在！";
inline constexpr std::string_view kJpkBadPassword = " Jpk密码错误！";
// Ends in a full-width colon so a reason can follow.
inline constexpr std::string_view kJpkDamaged = " Jpk文件损坏：";
inline constexpr std::string_view kWzlBad = " Wzl资源文件异常！";
inline constexpr std::string_view kFileTooLarge = " 文件超过 2GB，已跳过！";
inline constexpr std::string_view kLoaderException = "[Exception] TGameLib::Execute Error";

// Set-up problems, each named with its file or folder.
inline constexpr std::string_view kLogConfigMissing = "%s 不存在，使用默认设置";
// The only placeholder is "%s", the file name.
inline constexpr std::string_view kLogConfigNoSetup = "%s 中没有 [Setup] 节，使用默认设置";
// Written for NameLines. The first "%s" is the file, the second "%s" the line numbers, and "%d"
// the total count. kLogFilterUnreadLines keeps the same order.
inline constexpr std::string_view kLogConfigUnreadLines = "%s 第 %s 行无法识别，已忽略（共 %d 行）";
inline constexpr std::string_view kLogFilterUnreadLines = "%s 第 %s 行无法识别，未用于过滤，保存时原样保留（共 %d 行）";
// A block list file changed by someone else since it was last read or written, read again before a write.
inline constexpr std::string_view kLogFilterReread = "%s 已在磁盘上被修改，已重新读取";
// A block list file whose lines would not come back as they are: an edit of it is not made.
inline constexpr std::string_view kLogFilterRefused = "%s 中有无法原样写回的行（不是文本），此修改未执行，文件保持原样";
// A block list file that is there but cannot be read, with why.
inline std::string FileNotReadText(std::string_view file, std::string_view why)
{
    // Example: file "block.txt" with an empty why gives "无法读取 block.txt，未用于过滤"; with why "denied"
    // it gives "无法读取 block.txt（denied），未用于过滤".
    std::string text = "无法读取 " + std::string(file);
    if (!why.empty())
        text += "（" + std::string(why) + "）";
    return text + "，未用于过滤";
}
// Lines past this count are shown only as "…" and counted in the total.
inline constexpr std::size_t kMaxNamedLines = 10;
// `pattern` ("%s" the file, "%s" the line numbers, "%d" how many) naming the first kMaxNamedLines
// of `lines` (1-based numbers).
inline std::string NameLines(std::string_view pattern, std::string_view file, const std::vector<int>& lines)
{
    std::string numbers;
    for (std::size_t i = 0; i < lines.size() && i < kMaxNamedLines; ++i)
        numbers += (i ? "、" : "") + std::to_string(lines[i]);
    // With more than ten lines, the numbers stop after the tenth and "…" follows, while "%d" still
    // gets the full count.
    if (lines.size() > kMaxNamedLines)
        numbers += "…";
    // Filled left to right, so that a "%s" inside the file name stays text.
    std::string text = Fill(pattern, "%d", std::to_string(lines.size()));
    // The count goes in first. It is digits only, so it cannot add a "%s", and a "%d" inside the
    // file name is never reached.
    std::size_t at = text.find("%s");
    // With no "%s" in the pattern, only the count is filled.
    if (at == std::string::npos)
        return text;
    text.replace(at, 2, file);
    // Searching from past the inserted name skips any "%s" inside the name. Example:
    // kLogConfigUnreadLines with "a.ini" and {3, 7} gives "a.ini 第 3、7 行无法识别，已忽略（共 2 行）".
    at = text.find("%s", at + file.size());
    // A pattern with a single "%s" gets the file but no line numbers.
    if (at != std::string::npos)
        text.replace(at, 2, numbers);
    return text;
}
inline constexpr std::string_view kLogSearchDirEmpty = "岚岐目录(SearchDir)未设置，资源无法按请求找到";
inline constexpr std::string_view kLogSearchDirMissing = "岚岐目录(SearchDir)不存在：%s";
inline constexpr std::string_view kLogListMissing = "%s 不存在，列表为空";
inline constexpr std::string_view kLogListUnreadable = "%s 读取失败，列表为空";
// Two "%s" and one "%d": with Fill each needs its own call, and the two "%s" are taken left to
// right, the file first and the first missing name last.
inline constexpr std::string_view kLogListFilesMissing = "%s：%d 个文件不存在，已跳过（首个：%s）";
// The error log's line for the lines of a day over its byte cap.
inline constexpr std::string_view kLogLinesDropped = "%s 错误日志已达每日上限 %d 字节，其后 %d 行未写入";
// The error log's line for lines dropped while its queue was full.
inline constexpr std::string_view kLogQueueFullDropped = "错误日志队列已满，%d 行未写入";
// The window's line when the error log cannot be written (said once until writing works again).
inline constexpr std::string_view kLogErrorLogUnwritable = "错误日志无法写入：%s（%s），服务继续运行";
// A library that can no longer be read while served (its answers are empty until it is reloaded).
inline constexpr std::string_view kLogLibraryUnreadable = "资源文件无法读取（已损坏或被改动），请重新加载：%s";
inline constexpr std::string_view kLogFolderMissing = "客户端目录不存在：%s";
// The port goes in as text through "%s", not as a number.
inline constexpr std::string_view kLogNoPort = "没有可用端口，微端服务未启动（端口 %s）";

inline constexpr std::string_view kMenuControl = "控制";
inline constexpr std::string_view kMenuStart = "启动服务";
inline constexpr std::string_view kMenuStop = "停止服务";
inline constexpr std::string_view kMenuUnload = "卸载微端资源";
inline constexpr std::string_view kMenuLoad = "加载微端资源";
inline constexpr std::string_view kMenuExit = "退出";
inline constexpr std::string_view kMenuOptions = "选项";
// The "&" in a caption is Qt's mnemonic marker: it underlines the next letter as the keyboard
// shortcut and is not shown itself.
inline constexpr std::string_view kMenuSettings = "基本设置(&B)";
inline constexpr std::string_view kMenuSecurity = "安全过滤(&S)";
inline constexpr std::string_view kMenuViewResources = "查看资源(&V)";
inline constexpr std::string_view kMenuHelp = "帮助";
inline constexpr std::string_view kMenuAbout = "关于";

inline constexpr std::string_view kAboutCaption = "关于";
// Adjacent literals join into one string_view, and each "\n" starts a new line in the box.
inline constexpr std::string_view kAboutText = "微端服务器 MicroDepot\n\n"
                                               "为微端按需提供客户端资源（图片、地图、声音）的 HTTP 服务。\n"
                                               "LaunchSmith suite";

// Settings dialog.
inline constexpr std::string_view kConfigCaption = "基本设置";
inline constexpr std::string_view kConfigGroup = "基本设置";
inline constexpr std::string_view kLabelTitle = "微端标题：";
inline constexpr std::string_view kLabelMaxBandwidth = "最大带宽：";
inline constexpr std::string_view kLabelMaxBandwidthUnit = "MB";
inline constexpr std::string_view kLabelPort = "部署端口：";
inline constexpr std::string_view kLabelPortCount = "部署数量：";
inline constexpr std::string_view kLabelSearchDir = "岚岐目录：";
inline constexpr std::string_view kButtonSelectDir = "....";
inline constexpr std::string_view kLabelWClientDir = "资源目录：";
inline constexpr std::string_view kLabelWClientPass = "微端密码：";
inline constexpr std::string_view kShowPassword = "显示密码";
inline constexpr std::string_view kButtonSave = "保存设置";
inline constexpr std::string_view kButtonViewer = "资源读取";
inline constexpr std::string_view kChooseDirCaption = "请选择岚岐根目录";
inline constexpr std::string_view kSearchDirMissing = "岚岐目录不存在...";
inline constexpr std::string_view kSaveFirst = "配置有更改请先保存！";
inline constexpr std::string_view kSaveFailed = "保存设置失败：";
inline constexpr std::string_view kCaptionError = "错误信息";
inline constexpr std::string_view kCaptionInfo = "提示信息";

// Resource list viewer.
inline constexpr std::string_view kViewerCaption = "客户端按照以下文件读取";
inline constexpr std::string_view kPageWzl = "Wzl";
inline constexpr std::string_view kPageJpk = "Jpk";
// The doubled backslash is one character, so the page caption reads Resources\Data.
inline constexpr std::string_view kPageData = "Resources\\Data";
inline constexpr std::string_view kPageMap = "Resources\\Map";
inline constexpr std::string_view kPageWav = "Resources\\Wav";
inline constexpr std::string_view kRulesGroup = "读取规则说明：";
inline constexpr std::string_view kRule1 = "1、当使用微端时，且读取规则列表中有Jpk，微端直接请求更新Jpk，而不再读 Wzl";
inline constexpr std::string_view kRule2 = "2、不使用微端时，读取按配置的规则进行";
inline constexpr std::string_view kGridNumber = "序号";
inline constexpr std::string_view kGridFile = "文件";
inline constexpr std::string_view kGridPassword = "密码";
inline constexpr std::string_view kGridStatus = "状态";
inline constexpr std::string_view kGridHint = "每一个Jpk文件需要设置正确的读取密码，否则登录器无法正常读取该Jpk文件";
inline constexpr std::string_view kStatusOk = "正常";
inline constexpr std::string_view kStatusBadPassword = "密码错误";
inline constexpr std::string_view kStatusMissing = "文件不存在";
inline constexpr std::string_view kMaskedPassword = "******";

// Security window.
inline constexpr std::string_view kRuleCaption = "安全过滤设置";
inline constexpr std::string_view kRulePage = " 连接列表";
// "&S" and "&O" are mnemonics, as in the menu captions.
inline constexpr std::string_view kRuleSave = "保存(&S)";
inline constexpr std::string_view kRuleClose = "关闭(&O)";
inline constexpr std::string_view kLabelActive = "当前在线:";
inline constexpr std::string_view kLabelTemp = "动态过滤IP:";
inline constexpr std::string_view kLabelBlock = "永久过滤IP:";
inline constexpr std::string_view kLabelArea = "IP段过滤 (右键编辑)";
inline constexpr std::string_view kHintActive = "当前连接的IP地址列表";
inline constexpr std::string_view kHintTemp =
    "动态过滤列表，在此列表中的IP将无法建立连接，但在程序重新启动时此列表的信息将被清空";
inline constexpr std::string_view kHintBlock =
    "永久过滤列表，在此列表中的IP将无法建立连接，此列表将保存于配置文件中，在程序重新启动时会重新加载此列表";
// The example range runs from low to high, as kAreaAddPrompt also asks.
inline constexpr std::string_view kHintArea = "IP段过滤列表，地址由小到大，格式如：127.0.0.1-128.0.0.1";

inline constexpr std::string_view kPopRefresh = "刷新(&R)";
inline constexpr std::string_view kPopSort = "排序(&S)";
inline constexpr std::string_view kPopAddTemp = "加入动态过滤列表(&A)";
inline constexpr std::string_view kPopAddBlock = "加入永久过滤列表(&D)";
inline constexpr std::string_view kPopAllToTemp = "全部加入动态过滤列表(&T)";
inline constexpr std::string_view kPopAllToBlock = "全部加入永久过滤列表(&B)";
inline constexpr std::string_view kPopAdd = "增加(&A)";
inline constexpr std::string_view kPopDelete = "删除(&D)";
inline constexpr std::string_view kPopDeleteAll = "全部删除(&C)";
inline constexpr std::string_view kPopMoveToBlock = "加入永久过滤列表(&A)";
// Same text and mnemonic as kPopAddTemp, while kPopMoveToBlock uses "&A" where kPopAddBlock uses
// "&D".
inline constexpr std::string_view kPopMoveToTemp = "加入动态过滤列表(&A)";
inline constexpr std::string_view kPopModify = "修改(&M)";

inline constexpr std::string_view kConfirmCaption = "确认信息";
// The prefix ends with a space and both suffixes begin with one, so prefix, address and suffix
// join with spaces around the address.
inline constexpr std::string_view kConfirmAddPrefix = "是否确认将此IP: ";
inline constexpr std::string_view kConfirmAddTemp = " 加入动态过滤列表中？";
inline constexpr std::string_view kConfirmAddBlock = " 加入永久过滤列表中？";
inline constexpr std::string_view kConfirmAllTemp = "是否确认将此所有的IP连接加入动态过滤列表中？";
inline constexpr std::string_view kConfirmAllBlock = "是否确认将此所有的IP连接加入永久过滤列表中？";
inline constexpr std::string_view kInputIPCaption = "永久IP过滤";
inline constexpr std::string_view kInputIPPrompt = "请输入一个新的IP地址: ";
inline constexpr std::string_view kBadAddress = "输入的地址格式错误！";
inline constexpr std::string_view kAreaModifyCaption = "IP段过滤修改";
inline constexpr std::string_view kAreaModifyPrompt = "请注意输入格式(192.168.1.1-192.168.1.255)";
inline constexpr std::string_view kAreaAddCaption = "IP段过滤";
inline constexpr std::string_view kAreaAddPrompt = "输入一个由小到大的IP范围，中间用\"-\"号间隔";
inline constexpr std::string_view kAreaExists = "输入的IP范围已经存在于列表中！";
inline constexpr std::string_view kAreaExistsCaption = "提示";
inline constexpr std::string_view kAreaNoDash = "输入格式错误，正确格式如下：192.168.1.1-192.168.1.255";
inline constexpr std::string_view kAreaBadLow = "输入的低位IP格式错误";
inline constexpr std::string_view kAreaBadHigh = "输入的高位IP格式错误";
inline constexpr std::string_view kAreaErrorCaption = "错误";
inline constexpr std::string_view kFilterSaveFailed = "IP过滤列表保存失败！";

// Connections closed at accept, reported at most once a minute with the number since the last line.
inline constexpr std::string_view kLogConnectionCapTotal = "连接总数已达上限，已关闭新连接 %d 个";
inline constexpr std::string_view kLogConnectionCapAddress = "单个IP连接数已达上限，已关闭新连接 %d 个";
inline constexpr std::string_view kLogNoDescriptors = "文件描述符不足，已关闭新连接 %d 个";
// Faults of the HTTP service itself.
inline constexpr std::string_view kLogBlockCheckFailed = "IP过滤检查异常，已拒绝 %s 的请求：%s";
inline constexpr std::string_view kLogRefusalReportFailed = "连接拒绝报告失败：%s";
// "%d" then "%s"; each placeholder needs its own Fill call.
inline constexpr std::string_view kLogRequestThreadFailed = "请求线程 %d 异常，已关闭其连接：%s";
inline constexpr std::string_view kLogRequestThreadStopped = "请求线程 %d 一分钟内多次异常，已停止";
inline constexpr std::string_view kLogNoRequestThreads = "没有可用的请求线程，已停止接受连接";

} // namespace microdepot::texts
