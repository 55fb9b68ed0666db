#pragma once
// Captions, messages and status texts of the launcher configurators (UTF-8 here; converted where
// a boundary wants GBK).
#include <array>
#include <cstddef>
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
// After one of the three: the file looked for, then how to get it. LaunchSmithCocos neither
// downloads the UI pack nor starts the designer, so it names LaunchSmith in the same folder.
inline constexpr std::string_view kHintNoSkin =
    "用“登录器皮肤编辑”编辑并保存皮肤，或在“皮肤配置文件：”中填写已有的皮肤文件后点“保存配置”。";
inline constexpr std::string_view kHintNoUiPack =
    "点击“登录器配置”页的标签“必备补丁名称：”从更新服务器下载（启动时缺少此文件也会自动下载）。";
inline constexpr std::string_view kHintNoLayout =
    "点击“客户端GUI编辑”启动GUI编辑器，它会在程序文件夹的NewUI文件夹中写出界面文件。";
inline constexpr std::string_view kHintNoUiPackCocos =
    "本程序不下载必备补丁：请在同一程序文件夹运行 LaunchSmith，点击标签“必备补丁名称：”从更新服务器下载"
    "（LaunchSmith启动时缺少此文件也会自动下载）。";
inline constexpr std::string_view kHintNoLayoutCocos =
    "本程序不启动GUI编辑器：请在同一程序文件夹运行 LaunchSmith，点击“客户端GUI编辑”，GUI编辑器会在"
    "NewUI文件夹中写出界面文件。";
// In place of the two hints above when the UI pack's name is taken by a folder (or another
// non-file): nothing can be saved under it, and the label saves a download under a time-stamped
// name, so the folder must go first.
inline constexpr std::string_view kHintUiPackIsFolder =
    "此名称已被文件夹（或其他非普通文件）占用，必备补丁无法以此名称保存：请先删除或改名该文件夹，然后点击"
    "“登录器配置”页的标签“必备补丁名称：”从更新服务器下载。";
inline constexpr std::string_view kHintUiPackIsFolderCocos =
    "此名称已被文件夹（或其他非普通文件）占用，必备补丁无法以此名称保存：请先删除或改名该文件夹，然后在同一"
    "程序文件夹运行 LaunchSmith，点击标签“必备补丁名称：”从更新服务器下载。";
// Start-up does not fetch a UI pack whose name is taken so: the path and kHintUiPackIsFolder follow.
inline constexpr std::string_view kMsgUiPackIsFolder = "必备补丁未自动下载：";
// The launchers keep the layout pass phrase in a 20-byte field; a longer one locks them out.
inline constexpr std::string_view kMsgGuiPasswordTooLong =
    "客户端GUI密码不能超过20个字节（一个汉字占两个字节），否则登录器无法读取界面文件！";
// "生成独立包登陆器" with no kernel to choose (the update server gave no version list).
inline constexpr std::string_view kMsgNoKernelList =
    "没有可选的客户端内核：未能从更新服务器获取版本信息（请检查网络后点“刷新”），因此无法生成登录器！";
// The generator's version file arrived but lists no kernel that can be used (followed by its address
// and why); "生成独立包登陆器" then says the same instead of blaming the network.
inline constexpr std::string_view kStatusNoUsableKernel = "版本信息中没有可用的客户端内核";
inline std::string NoUsableKernelText(std::string_view detail)
{
    return "没有可选的客户端内核：更新服务器的版本信息没有列出可用的客户端内核" + std::string(detail) +
           "，因此无法生成登录器！";
}
// The update server's address on the settings page, and the texts that name it when it cannot be
// reached.
inline constexpr std::string_view kUpdateUrlLabel = "更新服务器：";
inline constexpr std::string_view kUpdateUrlHint =
    "登录器模板、客户端内核、必备补丁和GUI编辑器从这里下载（更改后点“保存配置”）";
inline constexpr std::string_view kMsgUpdateUrlEmpty = "更新服务器地址不能为空！";
inline constexpr std::string_view kMsgUpdateUrlNotHttp = "更新服务器地址必须以 http:// 或 https:// 开头！";
inline std::string WithUpdateServer(std::string_view text, std::string_view url)
{
    return std::string(text) + "（更新服务器：" + std::string(url) + "）";
}
// A version file or list whose answer is not what was asked for (a web host's fallback page, a
// captive portal, a cut file): what it should have been, then its first characters.
inline constexpr std::size_t kAnswerHeadChars = 40;
inline constexpr std::string_view kAnswerVersionInfo = "版本信息（JSON对象）";
inline constexpr std::string_view kAnswerModuleList = "模块列表（含modData的JSON对象）";
// The downloads the generator packs: the template is a Windows program, the kernel is never a web page.
inline constexpr std::string_view kAnswerTemplate = "登录器模板（以“MZ”开头的Windows程序）";
inline constexpr std::string_view kAnswerKernel = "客户端内核（而是网页）";
inline std::string AnswerNotWords(std::string_view what, std::string_view head)
{
    return "答复不是" + std::string(what) + "，开头为“" + std::string(head) + "”";
}
inline constexpr std::string_view kMsgBuiltExe = "登录器生成完毕！";
// A part of the launcher that could not be read: path. The parts together beyond 4 GiB.
inline constexpr std::string_view kMsgFileUnreadable = "文件无法读取：";
inline constexpr std::string_view kMsgPayloadTooLarge = "登录器的各部分合计超过4GB，无法生成！";
inline constexpr std::string_view kMsgBuiltExeAndDat = "登录器与登录器配置文件生成完毕！";
inline constexpr std::string_view kMsgBuiltUpdate = "登录器头文件与内核文件生成完毕！";
// The save dialog's filter.
inline constexpr std::string_view kLauncherFileFilter = "游戏登录器 (*.exe)|*.exe";
// The save dialogs ask this before a save replaces the chosen file (its name, then the two texts
// on their lines)...
inline constexpr std::string_view kAskReplaceOneExists = " 已存在。";
inline constexpr std::string_view kAskReplaceOneTail = "您想要替换它吗？";
// ...or files other than the one chosen (the file names, one a line, between the two texts).
inline constexpr std::string_view kAskReplaceOutputsHead = "下列文件已存在：";
inline constexpr std::string_view kAskReplaceOutputsTail = "您想要替换它们吗？";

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
// An item that did not arrive: its address and the server's answer (or the network's words).
inline std::string DownloadFailedText(std::string_view url, std::string_view why)
{
    return "下载失败：" + std::string(url) + "（" + std::string(why) + "）";
}
// An item that arrived but could not be written: the file and the reason.
inline std::string DownloadSaveFailedText(std::string_view file, std::string_view why)
{
    return "文件写入失败：" + std::string(file) + "（" + std::string(why) + "）";
}

// ---- Main window ----------------------------------------------------------------------------------
inline constexpr std::string_view kMainCaption = "583引擎登录器配置器(支持传统PC)";
inline constexpr std::array<std::string_view, 6> kMainPageCaptions {"登录器配置", "SDK后台配置", "列表配置",
                                                                    "补丁配置",   "列表格式",    "补丁MD5计算"};
inline constexpr std::string_view kPaneProgress = "进度";
inline constexpr std::string_view kPaneReady = "准备就绪...";
inline constexpr std::string_view kMd5MemoHint = "拖动补丁文件放到配置器上，可以自定计算文件的MD5";
inline constexpr std::string_view kMsgRealnameRequired = "三端配置器必须采用实名认证客户端，请更改！";
inline constexpr std::string_view kMsgAppSecretUnreadable = "应用密钥不是有效的Base64 JSON对象，未读取AppId与AppKey：";
inline constexpr std::string_view kMsgOptUnreadable = "Opt.txt 无法读取，按传统PC配置启动：";
inline constexpr std::string_view kMsgConfigNotSaved = "配置保存失败：";
inline constexpr std::string_view kMsgListFileUnreadable = "区服列表文件无法读取：";
inline constexpr std::string_view kIconFilter = "Ico (*.Ico)";
// "更换图标" with a file that is not an icon: path.
inline constexpr std::string_view kMsgNotAnIcon = "所选文件不是有效的图标文件，图标未更换：";
inline constexpr std::string_view kMsgIconNotSaved = "图标保存失败，原图标保持不变：";
// "Login.ico" is taken by a folder or another non-file: the icon box stays empty. Its path.
inline constexpr std::string_view kMsgIconNotAFile = "图标文件不是普通文件（可能是文件夹），无法显示和打包登录器图标：";

// Red notes of the launcher page and the SDK back-end page, in both main windows.
inline constexpr std::string_view kNoteWhiteListIcon =
    "免杀模式特别提醒：免杀登陆器的内核程序与配置文件分离，图标修改会失效。";
inline constexpr std::string_view kNoteCrossDefault =
    "*** 建议不要默认主动开启，\n优先采用HTTP区服列表访问，\n被劫持时被动打开TCP防劫持列表。";
inline constexpr std::string_view kNoteCrossSync = "*** 特别注意，同步列表前请先上传配置，\n或更新后台密钥。";
inline constexpr std::string_view kNoteSdkNoRebuild =
    "当前页面所有配置项发生改变无需生成登陆器，\n仅需把配置密文同步到583SDK后台即可";
inline constexpr std::string_view kNoteSdkCipherPlace = "SDK后台/开服管理/游戏配置/更新配置/PC配置/登陆器热更配置密文";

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
// The workbook's name is taken by a folder, a pipe or another non-file.
inline constexpr std::string_view kLogSheetNotAFile = "表格不是普通文件（可能是文件夹或管道）: %s";
inline constexpr std::string_view kLogExported = "导出成功: %s";
inline constexpr std::string_view kLogRunDone = "导出完成.目录: %s";
inline constexpr std::string_view kRunDoneFolderText = ".\\cfgData\\";
// A workbook the reader could not read (refused, crashed, ran over its limits or time): file name.
inline constexpr std::string_view kLogSheetUnreadable = "表格文件已损坏或无法读取：%s";
// The workbook reader program could not be started: its path and the reason.
inline constexpr std::string_view kLogSheetReaderMissing = "表格读取程序无法启动: %s";
// A data-table file that cannot be written: label and reason.
inline constexpr std::string_view kLogExportFailed = "导出失败: %s (%s)";
// A text file that exists but cannot be read: path.
inline constexpr std::string_view kLogTextFileUnreadable = "文件读取失败: %s";
// The name of a client text file is taken by a folder, a pipe or another non-file: path.
inline constexpr std::string_view kLogTextFileNotAFile = "文件不是普通文件（可能是文件夹或管道）: %s";
// Characters that the client's code page cannot hold: label and 1-based sheet row.
inline constexpr std::string_view kLogCharactersLost = "表格 %s 第 %d 行含有GBK无法表示的字符, 已替换为\"?\"";
// Config.ini could not be saved: reason.
inline constexpr std::string_view kLogConfigNotSaved = "配置保存失败: %s";
// A run that broke off on an unexpected error (none of the above): the error.
inline constexpr std::string_view kLogRunBroken = "表格生成中断: %s";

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
// The SDK platform supplies Opt.txt; the parameter editor only edits one.
inline constexpr std::string_view kCocosStatusOptMissing =
    "未找到SDK参数文件Opt.txt（由SDK平台提供；试用可运行 tools/make-sample-sdk-params 写一个样例）";
inline constexpr std::string_view kCocosStatusOptInvalid = "SDK参数文件Opt.txt读取失败：";

// ---- Server list, its editor and the list fetch ---------------------------------------------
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
inline constexpr std::string_view kAutoRefreshComment = ";0不自动刷新 1自动刷新";
inline constexpr std::string_view kRefreshTimeComment = ";时间秒，参数不小于30";
inline constexpr std::string_view kRefreshUpgradeComment =
    ";只在免杀模式下有效，登陆器自动刷新列表时强制更新登陆器配置文件";
inline constexpr std::string_view kStartupUpgradeComment =
    ";免杀模式下登陆器打开后自动更新登陆器配置文件，非免杀模式下更新登陆器自身";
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
inline constexpr std::string_view kMsgListSaved = "区服列表保存成功！已保存至";
inline constexpr std::string_view kMsgListEncrypted = "游戏列表加密完成！";
inline constexpr std::string_view kMsgListDecrypted = "游戏列表解密完成！";
inline constexpr std::string_view kCryptLogEncrypt = "行 加密耗时: ";
inline constexpr std::string_view kCryptLogDecrypt = "行 解密耗时: ";
inline constexpr std::string_view kCryptSuffixEncrypt = "_加密.txt";
inline constexpr std::string_view kCryptSuffixDecrypt = "_解密.txt";
inline constexpr std::string_view kCryptDialogTitle = "选择需要加密的游戏列表";
inline constexpr std::string_view kCryptDialogFilter = "GameList|*.txt";
inline constexpr std::string_view kCryptButtonCaption = "加密列表";
inline constexpr std::string_view kMsgListCryptFailed = "游戏列表加密失败：";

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
// Closing the main window with unsaved settings or list changes.
inline constexpr std::string_view kMsgSaveBeforeClose = "配置有更改尚未保存，是否保存？";

// Form values the editor starts with.
inline constexpr std::string_view kFormGroupName = "电信服务器组";
inline constexpr std::string_view kFormGroupNameBak = "区服分组";
inline constexpr std::string_view kFormShowName = "区服标题";
inline constexpr std::string_view kFormServerAddr = "127.0.0.1";
inline constexpr std::string_view kFormServerPort = "7000";
inline constexpr std::string_view kFormAutoSelection = "区服分组|区服名称";

// Patch directories of the editor's combo box; the last one stands for the client's root, stored
// as the list file's own comments ask for it. "/" is recognised as the root as well.
inline constexpr std::string_view kPatchDirItems[] = {"data", "map", "wav", "根目录"};
inline constexpr int kPatchRootItem = 3;
inline constexpr std::string_view kPatchRootDir = "\\";
inline constexpr std::string_view kPatchRootDirAlt = "/";
// Columns of the patch list: caption and width in pixels (0: the view's default).
struct TPatchColumn {
    std::string_view Caption;
    int Width;
};
inline constexpr std::array<TPatchColumn, 5> kPatchColumns {
    {{"文件名", 160}, {"存放目录", 60}, {"类型", 0}, {"MD5", 210}, {"下载地址", 280}}};

// Status lines of the list fetch.
inline constexpr std::string_view kStatusServerListFailed = "拉取区服列表缓存异常！code=88";
// The same fetch over HTTP, with the list cache off (followed by the address and the cause).
inline constexpr std::string_view kStatusHttpListFailed = "拉取HTTP区服列表失败！";
// What follows a failed fetch's text (lists, version files): the address and the cause.
inline std::string ListFetchFailureDetail(std::string_view url, std::string_view why)
{
    return "（" + std::string(url) + "：" + std::string(why) + "）";
}
// The cause when an answer arrived whole but is not a server list (garbage, an error page).
inline constexpr std::string_view kListAnswerNotAList = "答复中没有一行是区服列表";
// The cause when a list-cache server answered a fetch with a status.
inline constexpr std::string_view kListCacheStatusWords = "列表服务器答复状态 ";
// The causes of list-cache answers that are no list: a status that is no number (followed by it),
// a frame that cannot be deciphered, a connection cut in the middle of a frame, a frame that does
// not end (followed by the limit).
inline constexpr std::string_view kListCacheOddStatus = "列表服务器答复了无法识别的状态";
inline constexpr std::string_view kListCacheUndecipherable = "列表服务器的答复不是可解密的密文";
inline constexpr std::string_view kListCacheNoKey = "没有授权密钥，无法解密列表服务器的答复";
inline constexpr std::string_view kListCacheAnswerCut = "列表服务器在答复途中断开了连接";
inline constexpr std::string_view kListCacheAnswerTooLong = "列表服务器的答复超过";
inline constexpr std::string_view kStatusServerListFetched = "区服列表缓存拉取成功...";
// A fetched list that is not written: the list file holds what the program did not read or write
// there, as an edit by hand since (followed by the file).
inline constexpr std::string_view kStatusListFileKept = "区服列表拉取成功，但列表文件已在本程序之外被修改，未覆盖：";
inline constexpr std::string_view kStatusModListFailed = "拉取583SDK区服列表缓存异常！code=10088";
inline constexpr std::string_view kStatusModListFetched = "583SDK区服列表缓存拉取成功...";

// Status lines of the list-cache exchange.
inline constexpr std::string_view kStatusPrepareFetch = "准备拉取区服列表...";
inline constexpr std::string_view kStatusPrepareModFetch = "准备拉取583SDK区服列表...";
inline constexpr std::string_view kStatusPrepareSync = "准备发起同步...";
inline constexpr std::string_view kStatusConnecting = "开始连接列表服务器...(%s:%d)";
inline constexpr std::string_view kStatusDisconnected = "列表服务器断开连接！";
inline constexpr std::string_view kStatusSwitchServer = "尝试切换列表服务器！";
inline constexpr std::string_view kStatusSendLicence = "准备发送授权文件...";
inline constexpr std::string_view kStatusSendModLicence = "准备发送583SDK授权文件...";
inline constexpr std::string_view kStatusSyncDone = "区服列表同步完成...";
inline constexpr std::string_view kStatusModSyncDone = "583SDK区服列表同步完成...";
inline constexpr std::string_view kStatusSyncSwitch = "区服列表开始切换...";
inline constexpr std::string_view kStatusModSyncSwitch = "583SDK区服列表开始切换...";
// A synchronisation with the list cache off went over HTTP, where no server refreshes a copy: it
// ends here, with what the list address answered (the address and the cause when it failed).
inline constexpr std::string_view kStatusSyncNoListCache = "未开启防劫持区服列表缓存服务器，无需同步：HTTP区服列表";
inline constexpr std::string_view kSyncListReachable = "可以正常读取";
inline constexpr std::string_view kSyncListUnreachable = "无法读取";
// Latency pane: PC form in seconds, Cocos form in milliseconds.
inline constexpr std::string_view kLatencyGood = "列表服务器状态良好... 延迟：(%.2f)";
inline constexpr std::string_view kLatencySlow = "列表服务器连接成功... 延迟：(%.2f)";
inline constexpr std::string_view kCocosLatencyGood = "服务器状态良好... 延迟:(%d ms)";
inline constexpr std::string_view kCocosLatencySlow = "服务器连接成功... 延迟:(%d ms)";

// Parameter texts of list-cache requests.
inline constexpr std::string_view kParamListUpdate = "ListUpdate";
inline constexpr std::string_view kParamListCreate = "ListCreate";

} // namespace launchsmith
