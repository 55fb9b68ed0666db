#pragma once
// The configurator's main window without its widgets: start-up in SDK or plain set-up, the pages
// shown, the dirty flags and what they enable, the dropped-file MD5 page and the checks in front
// of the commands that open other windows. The Qt window shows these values and calls in; tests
// drive it without a display. The Cocos window can reuse SdkSetupFromOpt, DecodeAppSecret,
// DefaultLauncherIcon and the MD5 page lines.
#include "common/form_merge.h"
#include "common/ini_file.h"
#include "common/opt_info.h"
#include "launcher/configurator/maker_state.h"
#include "launcher/configurator/game_list_editor.h"
#include "launcher/configurator/settings_page.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace launchsmith {

// Pages of the main window, in tab order.
enum TNewPCPage { kPageSettings = 0, kPageSdk, kPageList, kPagePatch, kPageFormat, kPageMd5, kPageCount };

// The SDK platform's back-end host written into sSdkHost in the SDK set-up (16 characters).
inline constexpr std::string_view kSdkBackendHost = "api.sdk-host.net";
inline constexpr std::string_view kMd5Separator =
    "------------------------------------------------------------------------";

// The 766-byte 32 x 32 icon written as "Login.ico" when the program folder has none.
const std::string& DefaultLauncherIcon();
// The message when the program folder's "Login.ico" is there but not a file (a folder, say).
std::optional<std::string> LauncherIconProblem(const std::filesystem::path& programDir);

// Whether the bytes are an icon file: the icon header (reserved 0, type 1, at least one image) and
// a directory whose every image lies within the bytes.
bool IsIconFile(std::string_view bytes);

// The record fields of the SDK set-up, from the decoded parameter file.
void SdkSetupFromOpt(TMakerState& state, const common::TOptInfoRec& opt);

// The trading platform's app secret: Base64 of a JSON object with "appId" and "appKey". Nothing,
// with the reason in `error`, for any other text.
struct TAppSecret {
    std::int32_t appId = 0;
    std::string appKey;
};
std::optional<TAppSecret> DecodeAppSecret(std::string_view secret, std::string* error = nullptr);

// The three MD5 page lines of one file.
std::vector<std::string> DroppedFileMd5Lines(const std::filesystem::path& file);

struct TNewPCHooks {
    // Information boxes (caption "提示信息").
    std::function<void(std::string_view text)> Inform;
    std::function<void(std::string_view text)> ShowStatus;
    // A question whose yes writes over a file (caption "提示信息", IPrompter::AskOverwrite); true on yes.
    std::function<bool(std::string_view text)> AskOverwrite;
    // At start-up, writes the default skin file when missing; empty when the program has no default skin.
    std::function<bool(const std::filesystem::path&)> WriteDefaultSkin;
    // At start-up, the download of a missing UI pack, without asking.
    std::function<void()> StartUiPackDownload;
    // At start-up, the first fetch through the list-cache client (reconnect timer, tag 583).
    std::function<void()> StartFetch;
};

class TNewPCModel {
public:
    TNewPCModel(TMakerState& state, TNewPCHooks hooks);

    // Start-up in the program folder (steps 2 to 20, without the widgets).
    void Startup(const std::filesystem::path& programDir);

    bool PlainSetup() const { return plain_; }
    const std::filesystem::path& ProgramDir() const { return programDir_; }

    // --- what the window shows ---
    std::array<bool, kPageCount> PageVisible {true, true, true, true, true, true};
    TSettingsPage Page; // page 0
    TPlainSetup Plain; // plain set-up: its editable fields on page 0
    // The plain set-up's values as page 0 was filled with them (at start-up, then after each save):
    // a save writes only what the operator changed since. PlainRead: [PlainSetup] as Config.ini
    // held it then (a key it lacked is missing), against which changes made outside are told.
    common::FormValues PlainShown;
    common::FormValues PlainRead;
    TGameListEditor Editor; // pages 1 to 3
    std::string SdkBackendText; // Memo2: the CAST-256 form
    std::vector<std::string> Md5Memo; // page 5
    std::vector<std::string> OptFile; // m_OptFile
    bool RealnameChecked = false; // CheckBoxRealnameAuth (always disabled)
    bool LaunchSmithEnabled = false; // "生成登录器"
    bool IncludeEnvirVisible = false; // "集成表格数据"
    bool FetchStarted = false;

    // --- dirty flags ---
    void SetInfoModified() { boModValued = true; }
    void ClearInfoModified() { boModValued = false; }
    void SetListModified() { boModValued2 = true; }
    void ClearListModified();
    bool InfoModified() const { return boModValued; } // enables "保存配置"
    bool ListModified() const { return boModValued2; } // enables "保存列表" and "保存配置 "

    // A list or module list arrived: "生成登录器" may be used from now on.
    void EnableGenerate() { LaunchSmithEnabled = true; }

    // Page 0 as shown: in the plain set-up the game's name, list addresses and key are the plain
    // set-up's own.
    TSettingsPage ShownPage() const;
    // In the plain set-up, what was typed into those texts of Page goes to the plain set-up.
    void KeepPlainTexts();

    // After a save of Config.ini by another command: values the program took from the file then
    // (`before`: ShowSettings before that save) show on page 0; the rest of the page stays.
    void TakeSettingsFromFile(const TSettingsPage& before);

    // "保存列表" and "保存配置 ": the server list file and Config.ini; the SDK back-end text then
    // becomes the one of the saved list, as the next start would build it. False when nothing was saved.
    bool SaveGameList();
    // "保存配置": checks the page (and the plain fields in plain set-up), stores, writes
    // Config.ini. False with its message shown when refused or not written.
    bool ButtonSaveInfoClick();
    // The status after a save of Config.ini (also by another window): the values changed outside
    // that it replaced, or that it was saved.
    void ShowConfigSaved(const std::vector<std::string>& replaced) const;
    // The four start-up check boxes (tag 0..3): the field changes at once.
    void StartupCheckClick(int tag, bool checked);

    // Page 5.
    void ShowDroppedFileMd5(const std::vector<std::filesystem::path>& files);
    // "加密列表" on the chosen list file: the result is saved beside it, its line goes to page 5
    // and the confirmation (or why it failed) is shown. `nowMs` is a millisecond clock.
    bool CryptGameList(const std::filesystem::path& file, const std::function<std::int64_t()>& nowMs);

    // The refusals in front of the commands; nothing when the window may open.
    std::optional<std::string_view> FileRulesRefusal() const;
    // "生成登录器": `downloadRunning` refuses silently (an empty text).
    std::optional<std::string_view> GenerateRefusal(bool downloadRunning) const;

private:
    void Inform(std::string_view text) const;
    // [PlainSetup] as a save of the page leaves it, over `onDisk` (the file now; nothing when there
    // is none).
    struct TPlainSave {
        common::FormMerge Merge;
        common::FormValues Saved;
        std::string DiskCipher; // the list key's cipher text in the file
    };
    TPlainSave PlainSaveOver(const std::optional<common::IniFile>& onDisk) const;

    TMakerState& state_;
    TNewPCHooks hooks_;
    std::filesystem::path programDir_;
    bool plain_ = true;
    bool boModValued = false;
    bool boModValued2 = false;
};

} // namespace launchsmith
