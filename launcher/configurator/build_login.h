#pragma once
// The launcher generation: the template and kernel version lists of the update server, the kernel
// choice, the downloads, and the assembly once they have ended, as one state machine that tells its
// observer of every change. The generator dialog is a thin view that forwards its buttons to it and
// draws from its notices.
#include "launcher/configurator/launcher_builder.h"
#include "launcher/configurator/maker_state.h"
#include "launcher/configurator/server_list.h"
#include "launcher/configurator/start_thread.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace launchsmith {

inline constexpr std::string_view kGeneratorCaption = "登陆器生成";
inline constexpr std::string_view kStatusRefreshTooFast = "刷新过快！！！";
inline constexpr std::string_view kStatusGettingVersions = "正在获取版本信息……";
inline constexpr std::string_view kStatusTemplateVersionFailed = "获取登陆器版本信息异常！";
inline constexpr std::string_view kStatusClientVersionFailed = "获取客户端版本信息异常！";
inline constexpr std::string_view kStatusReady = "准备就绪……";
inline constexpr std::string_view kStatusPrepareDownload = "准备下载……";
// A launcher built from a template or kernel that is not proven (neither fetched over HTTPS with the
// certificate verified nor matching a SHA-256 pinned in Config.ini): one line per part, added to the
// generation's report, naming the part and its Config.ini key.
inline std::string UnprovenPartWarning(std::string_view part, std::string_view key)
{
    return "警告：" + std::string(part) + "未经验证（不是经证书校验的HTTPS下载，SHA-256也不在设置 " + std::string(key) +
           " 固定的摘要中），请确认其来源后再分发登录器。";
}
inline constexpr std::string_view kUnprovenTemplateName = "登录器模板";
inline constexpr std::string_view kUnprovenKernelName = "客户端内核";
inline constexpr std::array<std::string_view, 6> kGeneratorParts {"客户端内核", "集成补丁",   "登陆器皮肤",
                                                                  "必备补丁",   "客户端界面", "资源读取规则"};
// The kernel selected by default when the list offers it.
inline constexpr std::string_view kDefaultKernelName = "24.08.07.0";
// 2024-09-20 00:00 UTC: services started from then on get the newer template and kernel lists.
inline constexpr std::int64_t kNewListStartTime = 1726790400;
inline constexpr std::int64_t kRefreshIntervalMs = 3000;

// What the generator needs of the SDK platform's module information (all zero in plain mode).
struct TGeneratorModule {
    std::int64_t Runtime = 0;
    int GameType = 1;
    std::string Name;
    bool NewEngine = false;
};

struct TClientVersionItem {
    std::string name; // kernel name, e.g. "24.08.07.0"
    std::string URL; // its version file
};

struct TGenerationDeps {
    // The update server is State.Settings.UpdateBaseUrl(), read when a request goes out.
    MakerState& State;
    THttpRequests& Requests;
    TStartThread& Downloads;
    // The SDK platform's module as it is when the generator opens (empty: plain mode's zeros); a
    // module list may arrive between two openings.
    std::function<TGeneratorModule()> Module {};
    std::function<std::int64_t()> TickMs {};
    std::function<std::int64_t()> UnixSeconds {};
    std::function<std::int32_t()> Random {}; // 0..kMaxLauncherRandom
    // Carries the download thread's news to the user-interface thread; without it the generation
    // is not told of its downloads.
    TUiDispatcher Post {};
    // Where the launcher goes; no file chosen cancels the run.
    TChooseOutputFile ChooseOutput {};
};

// FetchingVersions → Ready → FetchingKernel → Downloading → Building → Done, with Failed and
// Cancelled as the other ends of a step; from every end the operator may refresh or generate again.
enum class TGenerationState {
    Idle, // not opened yet
    FetchingVersions, // the template and kernel lists are asked for
    Ready, // a kernel may be chosen and a generate button pressed
    FetchingKernel, // the chosen kernel's version file is asked for
    Downloading, // the template and the kernel are downloaded
    Building, // the launcher is assembled and written
    Done, // the files are written
    Failed, // a version file could not be had, or the assembly refused or failed
    Cancelled, // the operator chose no file, or the run was cancelled
};

// What the generation tells its view, always on the user-interface thread. Empty members are not
// called.
struct TGenerationNotices {
    // Buttons, labels, caption and parts follow the state.
    std::function<void(TGenerationState)> StateChanged;
    // The kernel entries or the selection among them changed.
    std::function<void()> KernelsChanged;
    std::function<void(std::string_view text)> Status;
    std::function<void(std::int64_t position, std::int64_t total)> Progress;
    std::function<void(std::string_view text, std::string_view caption)> Message;
};

class TLauncherGeneration {
public:
    explicit TLauncherGeneration(TGenerationDeps deps);
    // Stops a download it started, without notices; pending answers are dropped.
    ~TLauncherGeneration();
    TLauncherGeneration(const TLauncherGeneration&) = delete;
    TLauncherGeneration& operator=(const TLauncherGeneration&) = delete;

    void SetNotices(TGenerationNotices notices) { notices_ = std::move(notices); }

    // --- commands ---
    // The Cocos edition's generation: only kernel, patch and skin are packed. Set before Open().
    void SetMakeNewLogin(bool on) { makeNewLogin_ = on; }
    // Each opening of the generator starts afresh: whatever an earlier opening learned or left
    // under way is dropped; then caption, preset parts and the first refresh.
    void Open();
    // "刷新": asks for the version lists again, at most once in kRefreshIntervalMs.
    void Refresh();
    void SelectKernel(int index);
    void SetCheckedParts(const std::array<bool, 6>& parts) { checkedParts_ = parts; }
    // Both generate buttons; `makeUpdate` for "生成后台热更配置".
    void Generate(bool makeUpdate);
    // Drops pending answers and abandons a running download.
    void Cancel();

    // The answers of the two version requests. The requests deliver them; they are public for
    // callers that have an answer in hand.
    void VersionsAnswered(const std::string& body, std::int32_t errorCode);
    void KernelVersionAnswered(const std::string& body, const std::string& kernelName, std::int32_t errorCode);

    // --- what the view draws ---
    TGenerationState State() const { return state_; }
    const std::string& Caption() const { return caption_; }
    bool MakeUpdateEnabled() const { return makeUpdateEnabled_; }
    // The generate buttons work only while no version request or download is under way.
    bool GenerateEnabled() const;
    // The lists are not replaced under a run that uses them.
    bool RefreshEnabled() const;
    const std::array<bool, 6>& CheckedParts() const { return checkedParts_; }
    const std::vector<TClientVersionItem>& ClientVersions() const { return clientVersions_; }
    // The kernel list as the combo shows it, and its selection (-1 for none).
    const std::vector<std::string>& KernelEntries() const { return kernelEntries_; }
    int SelectedKernel() const { return selectedKernel_; }
    const std::string& BuildLoginVersion() const { return loginVersion_; }
    const std::string& BuildLoginBuild() const { return loginBuild_; }
    const std::string& BuildLoginResVer() const { return loginResVer_; }
    const std::string& BuildLoginUpdate() const { return loginUpdate_; }
    const std::string& BuildClientBuild() const { return clientBuild_; }
    const std::string& BuildClientCDN() const { return clientCdn_; }
    const TBuildResult& LastBuild() const { return lastBuild_; }

private:
    using TAnswer = void (TLauncherGeneration::*)(const std::string& body, const std::string& params,
                                                  std::int32_t errorCode);
    void Request(std::string url, std::string params, TAnswer answer);
    void VersionsArrived(const std::string& body, const std::string&, std::int32_t errorCode);
    void KernelVersionArrived(const std::string& body, const std::string& params, std::int32_t errorCode);
    void FillKernelEntries();
    void StartDownloads();
    void DownloadChanged();
    void BuildLauncher();
    void StopWork();
    void Enter(TGenerationState state);
    void ShowStatus(std::string_view text) const;
    void ShowProgress(std::int64_t position, std::int64_t total) const;
    void Message(std::string_view text) const;
    bool PlainMode() const { return deps_.State.Inputs.Record().nChannel < 1; }
    std::string UpdateBaseUrl() const { return deps_.State.Settings.UpdateBaseUrl(); }

    TGenerationDeps deps_;
    TGenerationNotices notices_;
    // Answers and download news reach this object only while it lives.
    std::shared_ptr<TLauncherGeneration*> self_;
    // Only the answer to the latest request counts.
    std::uint64_t requestSerial_ = 0;

    bool makeNewLogin_ = false;
    // What one opening learns; Open() sets all of it back.
    TGenerationState state_ = TGenerationState::Idle;
    TGeneratorModule module_;
    bool makeUpdate_ = false;
    std::string caption_ {kGeneratorCaption};
    bool makeUpdateEnabled_ = false;
    std::array<bool, 6> checkedParts_ {};
    std::int64_t lastRefreshMs_ = INT64_MIN / 2;
    std::string loginVersion_, loginBuild_, loginResVer_, loginUpdate_;
    std::string clientVersion_, clientBuild_, clientCdn_;
    std::vector<TClientVersionItem> clientVersions_;
    std::vector<std::string> kernelEntries_;
    int selectedKernel_ = -1;
    TBuildResult lastBuild_;
};

} // namespace launchsmith
