#pragma once
// The Cocos configurator's main window without its widgets: start-up from Config.ini, the SDK
// parameter file and the list settings file; the launcher tab and the SDK back-end tab as values;
// their saves; the module-list fetch, through hooks that its owner TLaunchSmithCocosApp wires to
// the launcher session. The Qt window is a thin view over that owner.
#include "common/form_merge.h"
#include "common/opt_info.h"
#include "launcher/configurator/maker_state.h"
#include "launcher/configurator/own_files.h"
#include "launcher/configurator/http_request.h"
#include "launcher/configurator/settings_page.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace launchsmith {

// The list settings file the window reads; its save also writes kDefaultListFileName.
inline constexpr std::string_view kCocosSettingsFileName = kCocosListSettingsFileName;
// The SDK platform's statistics host stored in the record; Config.ini [Setup] may name another.
inline constexpr std::string_view kSdkStatHostKey = "SdkStatHost";
inline constexpr std::string_view kDefaultSdkStatHost = "stats.sdk583.com";
// Key text of the setup cipher text.
inline constexpr std::string_view kSetupCipherKey = ";%%%%Qlink~~~~";
// Client edition and channel word the Cocos launcher carries.
inline constexpr std::int32_t kCocosClientEdition = 2;
inline constexpr std::uint32_t kCocosChannelWord = 583;
// A module-list URL of the platform's development list needs no fetch before generating.
inline constexpr std::string_view kDevListMarker = "list-new-dev";
inline constexpr int kRefreshTimeMin = 120, kRefreshTimeMax = 3600;
// The list save refuses a refresh time below kRefreshTimeMin in what it would write.
inline constexpr std::string_view kCocosMsgRefreshTimeTooShort = "刷新间隔不能小于120秒！";
// The status after a launcher-tab save that replaced no value changed outside: Config.ini's path follows.
inline constexpr std::string_view kCocosStatusConfigSaved = "登陆器配置已保存至 ";
// The status after "否" to writing over a file changed outside: the file's path, then this.
inline constexpr std::string_view kCocosStatusNotOverwritten = " 已在本程序之外被修改，未保存";

// The template of the list settings file, written when the file is missing.
const std::vector<std::string>& CocosSettingsTemplate();

// Stores the SDK parameters in the record (start-up). `statHost` goes to the statistics host.
void StoreOptParameters(TLauncherInputs& inputs, const common::TOptInfoRec& opt, std::string_view statHost);

// The 13 setup lines (with their comments), each followed by CR LF, in GBK, enciphered as the
// platform's back end takes them.
std::string BuildSetupCipherText(const TGameListSettings& settings);

// The lines a save writes to the list file: the setup lines, the three help comments, an empty line.
std::vector<std::string> BuildCocosListLines(const TGameListSettings& settings);

// The list settings by their [Setup] keys, as the file writes them (flags 0 or 1).
common::FormValues ListSettingsValues(const TGameListSettings& settings);

// The [Setup] values a list settings file holds, as ListSettingsValues writes them: a key that no
// [Setup] line of the file names is missing.
common::FormValues SetupValuesIn(const std::vector<std::string>& lines, std::string_view listKey);

// The list settings file with the [Setup] keys of `write` set to their values and every other line
// kept: a key's lines are rewritten where they stand (enciphered again after the cipher marker), a
// key the section lacks is added at its end, and a file without [Setup] gets one at its start.
std::vector<std::string> MergeSetupLines(const std::vector<std::string>& lines, const common::FormValues& write,
                                         std::string_view listKey);

// The SDK back-end tab as values.
struct TCocosListPage {
    std::string Home, Notices, CustomerService;
    bool AutoRefresh = false;
    int RefreshTime = kRefreshTimeMin;
    bool RefreshUpgrade = false;
    std::string AutoSelection;
    bool StartupUpgrade = false;
    bool operator==(const TCocosListPage&) const = default;
};

// The tab as it shows list settings (the refresh time kept within its range), and its values as
// list settings.
TCocosListPage ListPageOf(const TGameListSettings& settings);
TGameListSettings SettingsOfPage(const TCocosListPage& page);

// What the window model reaches of the session, through its application object.
struct TCocosWindowDeps {
    TMakerState& State;
    std::function<void(const std::string&)> ShowStatus {};
    std::function<void(std::string_view text, std::string_view caption)> ShowMessage {};
    // The first module-list fetch (the reconnect timer with the fetch step).
    std::function<void()> StartFetch {};
    // Opt.txt as taken, for the list-cache client's creation request.
    std::function<void(const std::string&)> OptFileTaken {};
    // A question whose yes writes over a file (caption "提示信息", IPrompter::AskOverwrite); true on
    // yes. None: answered no.
    std::function<bool(std::string_view text)> AskOverwrite {};
};

class TCocosWindow {
public:
    explicit TCocosWindow(TCocosWindowDeps deps);
    TCocosWindow(const TCocosWindow&) = delete;
    TCocosWindow& operator=(const TCocosWindow&) = delete;

    // The start-up: settings, SDK parameters, list settings and cipher text, the first fetch.
    void Start();

    // What the window shows after Start.
    const std::string& Caption() const { return caption_; }
    const TSettingsPage& LauncherPage() const { return launcherPage_; }
    const TCocosListPage& ListPage() const { return listPage_; }
    const std::string& SetupCipherText() const { return cipherText_; }
    const common::OptResult& OptStatus() const { return optStatus_; }
    bool GenerateButtonEnabled() const { return generateEnabled_; }
    // A module list arrived: "生成登录器" may be used from now on.
    void EnableGenerate() { generateEnabled_ = true; }

    // Unsaved-changes flags of the two tabs.
    bool InfoModified() const { return infoModified_; }
    bool ListModified() const { return listModified_; }
    void SetInfoModified() { infoModified_ = true; }
    void SetListModified() { listModified_ = true; }

    // "保存配置" of the launcher tab. False when nothing was saved (a message was shown). The status
    // says each save's own result.
    bool SaveLauncherPage(const TSettingsPage& page);
    // "保存配置 " of the SDK back-end tab: GameList.txt, the [Setup] of GameSettings.txt and
    // Config.ini, then a new cipher text. Its checks judge the values it would write. False when
    // nothing was saved: a message was shown, or the operator would not write over GameList.txt
    // changed outside (the status says so).
    bool SaveListPage(const TCocosListPage& page);

    // After the SDK parameter editor: when Opt.txt changed, it is taken at once (the read-only
    // fields, the caption, the list-cache text, the status and the first fetch follow it; the
    // operator's own edits stay). False when the file is as it was.
    bool ReloadOpt();

    // "生成登录器" may open the generator as far as the window's pages go: no unsaved launcher
    // changes; otherwise the message has been shown. (What the window waits for, its application
    // object asks first.)
    bool MayGenerate();

    std::filesystem::path ProgramFile(std::string_view name) const;

private:
    void Show(std::string_view text) const;
    void Message(std::string_view text) const;
    static std::string Caption(const TLauncherConfigRec& rec);
    // The bytes of Opt.txt as they are now (none when it cannot be read).
    std::string OptFileBytes() const;
    // Reads Opt.txt into the record and hands its text to the list-cache client.
    void TakeOptFile();
    // The status and the first fetch as the SDK parameters allow them.
    void StartFirstFetch();
    void LoadListSettings();
    // Fills the list tab from the settings file's lines as read or written (`fileLines`: the file
    // holds them; else nothing of it was read).
    void ShowListSettings(const std::vector<std::string>& lines, bool fileLines);
    // A save that was not made: the box and the status say why.
    bool Refuse(std::string_view text) const;

    TCocosWindowDeps deps_;
    std::string caption_;
    TSettingsPage launcherPage_;
    TCocosListPage listPage_;
    // The list settings in force when the tab was last filled (a key the file lacked as its
    // default), and the settings file's values then (a key it lacked is missing).
    common::FormValues listShown_;
    common::FormValues listRead_;
    std::string cipherText_;
    common::OptResult optStatus_;
    std::string optText_; // Opt.txt as last taken
    bool generateEnabled_ = false;
    bool infoModified_ = false;
    bool listModified_ = false;
};

} // namespace launchsmith
