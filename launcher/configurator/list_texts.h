/*
 * Each text is an inline constexpr string_view, so every file that includes this header shares one
 * definition and nothing is built at start-up. The values are the exact characters shown to the
 * user or written into the list file. Several are printf-style formats whose placeholders fix the
 * types of the arguments.
 */
#pragma once
// Texts of the server list, its editor and the list fetch: file keys, messages and status lines,
// each kept once here.
#include <string_view>

namespace launchsmith {

// Section headers and the cipher marker line of the server list file.
inline constexpr std::string_view kSectionServer = "[Server]";
inline constexpr std::string_view kSectionWClient = "[WClient]";
inline constexpr std::string_view kSectionSetup = "[Setup]";
inline constexpr std::string_view kSectionUpgrade = "[Upgrade]";
inline constexpr std::string_view kListMarkerLine = ";%%%%Qlink~~~~";

// [Setup] keys.
inline constexpr std::string_view kKeyHomeUrl = "官方首页";
inline constexpr std::string_view kKeyNoticeUrl = "公告地址";
inline constexpr std::string_view kKeyCustomerServiceUrl = "客户服务";
inline constexpr std::string_view kKeyAutoRefresh = "自动刷新";
inline constexpr std::string_view kKeyRefreshTime = "刷新速度";
inline constexpr std::string_view kKeyRefreshUpgrade = "刷新时强更";
inline constexpr std::string_view kKeyStartupUpgrade = "启动时热更";
inline constexpr std::string_view kKeyAutoSelection = "自动选择游戏区";

// Comment lines the writer puts into the file.
inline constexpr std::string_view kServerHeaderComment =
    ";0=标题|服务器标题|服务器名称|服务器IP|服务器端口|是否自动展开(0不展开，1自动展开)|微端服务URL";
// The file's comment lines start with ';', as the marker line does.
inline constexpr std::string_view kAutoRefreshComment = ";0不自动刷新 1自动刷新";
// This only tells whoever edits the file that the refresh time is in seconds and not below 30.
inline constexpr std::string_view kRefreshTimeComment = ";时间秒，参数不小于30";
inline constexpr std::string_view kRefreshUpgradeComment =
    ";只在免杀模式下有效，登陆器自动刷新列表时强制更新登陆器配置文件";
inline constexpr std::string_view kStartupUpgradeComment =
    ";免杀模式下登陆器打开后自动更新登陆器配置文件，非免杀模式下更新登陆器自身";
// The three auto-selection comment lines are written in this order. Together they explain that a
// group name alone expands that group, the full three names select a server, and an empty value
// selects nothing.
inline constexpr std::string_view kAutoSelectionComment1 =
    ";增加这里的输入前面三个名称，登录器打开就会自动选择这个区，如果只输入“电信服务器”就会自动展开“电信服务器”这一项";
inline constexpr std::string_view kAutoSelectionComment2 =
    ";例如：自动选择游戏区=电信服务器 就会自动展开“电信服务器” 输入完整的前面三个名称就会自动选择这个区";
inline constexpr std::string_view kAutoSelectionComment3 = ";为空时，当然就不会自动选择任何区。";

// Message boxes.
inline constexpr std::string_view kInfoCaption = "提示信息";
inline constexpr std::string_view kMsgHomeEmpty = "官方网站不能为空！";
inline constexpr std::string_view kMsgNoticeEmpty = "中间公告不能为空！";
inline constexpr std::string_view kMsgCustomerServiceEmpty = "客服支持不能为空！";
// It ends with the words "saved to", so the saved file's path is appended right after it.
inline constexpr std::string_view kMsgListSaved = "区服列表保存成功！已保存至";
inline constexpr std::string_view kMsgListEncrypted = "游戏列表加密完成！";
inline constexpr std::string_view kMsgListDecrypted = "游戏列表解密完成！";
// It starts with the word for lines, so a line count comes before it and the elapsed time after
// it.
inline constexpr std::string_view kCryptLogEncrypt = "行 加密耗时: ";
inline constexpr std::string_view kCryptLogDecrypt = "行 解密耗时: ";
inline constexpr std::string_view kCryptSuffixEncrypt = "_加密.txt";
inline constexpr std::string_view kCryptSuffixDecrypt = "_解密.txt";
inline constexpr std::string_view kCryptDialogTitle = "选择需要加密的游戏列表";
// A label and a pattern separated by '|', so the dialog offers only .txt files.
inline constexpr std::string_view kCryptDialogFilter = "GameList|*.txt";

inline constexpr std::string_view kMsgGroupNameEmpty = "分组名称不能为空！";
inline constexpr std::string_view kMsgGroupNameDuplicate = "分组名称不能重复！";
inline constexpr std::string_view kMsgServerTitleEmpty = "服务器名称不能为空！";
inline constexpr std::string_view kMsgServerAddrEmpty = "服务器地址不能为空！";
inline constexpr std::string_view kMsgServerPortEmpty = "服务器端口不能为空！";
inline constexpr std::string_view kMsgServerExists = "服务器名称已存在！";
inline constexpr std::string_view kMsgFileNameEmpty = "文件名称不能为空！";
inline constexpr std::string_view kMsgDownUrlEmpty = "下载地址不能为空！";
inline constexpr std::string_view kMsgFileMd5Empty = "文件MD5不能为空！";
inline constexpr std::string_view kMsgFileExists = "文件已经存在！";
inline constexpr std::string_view kMsgAppSecretInvalid = "66交易行PC专服应用密钥格式不正确！";
inline constexpr std::string_view kMsgListSaveFailed = "区服列表保存失败！";
inline constexpr std::string_view kMsgSaveSettingsFirst = "配置有更改请先保存！";

// Form values the editor starts with.
inline constexpr std::string_view kFormGroupName = "电信服务器组";
inline constexpr std::string_view kFormGroupNameBak = "区服分组";
inline constexpr std::string_view kFormShowName = "区服标题";
inline constexpr std::string_view kFormServerAddr = "127.0.0.1";
inline constexpr std::string_view kFormServerPort = "7000";
// Uses the same '|' separator as the fields of a server line.
inline constexpr std::string_view kFormAutoSelection = "区服分组|区服名称";

// Patch directories of the editor's combo box; the last one stands for the client's root, stored
// as the list file's own comments ask for it. "/" is recognised as the root as well.
inline constexpr std::string_view kPatchDirItems[] = {"data", "map", "wav", "根目录"};
// The index of "根目录", the last of the four items. An item inserted before it shifts that position
// and this value must follow it.
inline constexpr int kPatchRootItem = 3;
// A single backslash character, because the escape makes the two-character literal one byte.
inline constexpr std::string_view kPatchRootDir = "\\";
inline constexpr std::string_view kPatchRootDirAlt = "/";

// Status lines of the list fetch.
inline constexpr std::string_view kStatusServerListFailed = "拉取区服列表缓存异常！code=88";
// In the list fetch the failure lines are prefixes: the address and cause, or a refusal, follow
// directly. The server-list success line is shown alone, and the module-list one has the resource
// version appended.
inline constexpr std::string_view kStatusServerListFetched = "区服列表缓存拉取成功...";
inline constexpr std::string_view kStatusModListFailed = "拉取583SDK区服列表缓存异常！code=10088";
inline constexpr std::string_view kStatusModListFetched = "583SDK区服列表缓存拉取成功...";

// Status lines of the list-cache exchange.
inline constexpr std::string_view kStatusPrepareFetch = "准备拉取区服列表...";
inline constexpr std::string_view kStatusPrepareModFetch = "准备拉取583SDK区服列表...";
inline constexpr std::string_view kStatusPrepareSync = "准备发起同步...";
// A printf format that takes a C string and then an int, in that order; arguments of other types
// give undefined behaviour.
inline constexpr std::string_view kStatusConnecting = "开始连接列表服务器...(%s:%d)";
inline constexpr std::string_view kStatusDisconnected = "列表服务器断开连接！";
inline constexpr std::string_view kStatusSwitchServer = "尝试切换列表服务器！";
inline constexpr std::string_view kStatusSendLicence = "准备发送授权文件...";
inline constexpr std::string_view kStatusSendModLicence = "准备发送583SDK授权文件...";
inline constexpr std::string_view kStatusSyncDone = "区服列表同步完成...";
inline constexpr std::string_view kStatusModSyncDone = "583SDK区服列表同步完成...";
inline constexpr std::string_view kStatusSyncSwitch = "区服列表开始切换...";
inline constexpr std::string_view kStatusModSyncSwitch = "583SDK区服列表开始切换...";
// Latency pane: PC form in seconds, Cocos form in milliseconds.
inline constexpr std::string_view kLatencyGood = "列表服务器状态良好... 延迟：(%.2f)";
inline constexpr std::string_view kLatencySlow = "列表服务器连接成功... 延迟：(%.2f)";
inline constexpr std::string_view kCocosLatencyGood = "服务器状态良好... 延迟:(%d ms)";
inline constexpr std::string_view kCocosLatencySlow = "服务器连接成功... 延迟:(%d ms)";

// Parameter texts of list-cache requests.
inline constexpr std::string_view kParamListUpdate = "ListUpdate";
inline constexpr std::string_view kParamListCreate = "ListCreate";

} // namespace launchsmith
