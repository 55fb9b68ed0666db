#pragma once
// The launcher generation: the template and kernel version lists of the update server, the kernel
// choice, the downloads, and the assembly once they have ended, as one state machine that tells its
// observer of every change. The generator dialog is a thin view that forwards its buttons to it and
// draws from its notices.
#include "launcher/configurator/launcher_builder.h"
#include "launcher/configurator/maker_state.h"
#include "launcher/configurator/downloader.h"
#include "launcher/configurator/http_request.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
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
// The most kernels a version file may list: a longer list is refused whole, as no operator picks
// from it and each name costs the generator's list its room.
inline constexpr std::size_t kMaxKernelNames = 1000;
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

// A kernel of the version file's list. Its version file's address (the list's address, the name,
// "/version.dat") is made only when it is fetched: an address shared by every name is kept once.
struct TClientVersionItem {
    std::string name; // kernel name, e.g. "24.08.07.0"
};

struct TGenerationDeps {
    // The update server is State.Settings.UpdateBaseUrl, read when a request goes out.
    TMakerState& State;
    THttpRequests& Requests;
    TDownloader& Downloads;
    // The SDK platform's module as it is when the generator opens (empty: plain mode's zeros); a
    // module list may arrive between two openings.
    std::function<TGeneratorModule()> Module {};
    std::function<std::int64_t()> TickMs {};
    std::function<std::int64_t()> UnixSeconds {};
    std::function<std::int32_t()> Random {}; // 0..kMaxLauncherRandom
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

// What the generation tells its view, always on the user-interface thread.
class IGenerationView {
public:
    virtual ~IGenerationView() = default;
    // Buttons, labels, caption and parts follow the state.
    virtual void StateChanged(TGenerationState state) = 0;
    // The kernel entries or the selection among them changed.
    virtual void KernelsChanged() = 0;
    virtual void ShowStatus(std::string_view text) = 0;
    virtual void ShowProgress(std::int64_t position, std::int64_t total) = 0;
    virtual void Message(std::string_view text, std::string_view caption) = 0;
};

class TLauncherGeneration {
public:
    explicit TLauncherGeneration(TGenerationDeps deps);
    // Stops a download it started, without notices; a pending answer is dropped.
    ~TLauncherGeneration();
    TLauncherGeneration(const TLauncherGeneration&) = delete;
    TLauncherGeneration& operator=(const TLauncherGeneration&) = delete;

    // The view that is told from now on; null: none.
    void Attach(IGenerationView* view) { view_ = view; }

    // --- commands ---
    // The Cocos edition's generation: only kernel, patch and skin are packed. Set before Open().
    void SetMakeNewLogin(bool on) { makeNewLogin_ = on; }
    // Each opening of the generator starts afresh: whatever an earlier opening learned or left
    // under way is dropped; then caption, preset parts and the first refresh.
    void Open();
    // "刷新": asks for the version lists again, at most once in kRefreshIntervalMs.
    void Refresh();
    void SelectKernel(int index);
    void SetCheckedParts(const std::array<bool, 6>& parts) { o_.CheckedParts = parts; }
    // Both generate buttons; `makeUpdate` for "生成后台热更配置".
    void Generate(bool makeUpdate);
    // Drops pending answers and abandons a running download.
    void Cancel();

    // The answers of the two version requests. The requests deliver them; they are public for
    // callers that have an answer in hand. `address` and `reason` (why no body came) name a
    // failure; an answer that is not a JSON object is one too.
    void VersionsAnswered(const std::string& body, std::int32_t errorCode, const std::string& address = {},
                          const std::string& reason = {});
    void KernelVersionAnswered(const std::string& body, const std::string& kernelName, std::int32_t errorCode,
                               const std::string& address = {}, const std::string& reason = {});

    // --- what the view draws ---
    TGenerationState State() const { return o_.State; }
    const std::string& Caption() const { return o_.Caption; }
    bool MakeUpdateEnabled() const { return o_.MakeUpdateEnabled; }
    // The generate buttons work only while no version request or download is under way.
    bool GenerateEnabled() const;
    // The lists are not replaced under a run that uses them.
    bool RefreshEnabled() const;
    const std::array<bool, 6>& CheckedParts() const { return o_.CheckedParts; }
    const std::vector<TClientVersionItem>& ClientVersions() const { return o_.Versions.Kernels; }
    // The address of a kernel's version file.
    std::string KernelVersionFileUrl(const TClientVersionItem& item) const
    {
        return o_.Versions.KernelsBase + item.name + "/version.dat";
    }
    // The kernel list as the combo shows it, and its selection (-1 for none).
    const std::vector<std::string>& KernelEntries() const { return o_.KernelEntries; }
    int SelectedKernel() const { return o_.SelectedKernel; }
    const std::string& BuildLoginVersion() const { return o_.Versions.Version; }
    const std::string& BuildLoginBuild() const { return o_.Versions.Build; }
    const std::string& BuildLoginResVer() const { return o_.Versions.ResVer; }
    const std::string& BuildLoginUpdate() const { return o_.Versions.Update; }
    const std::string& BuildClientBuild() const { return o_.ClientBuild; }
    const std::string& BuildClientCDN() const { return o_.ClientCdn; }
    const TBuildResult& LastBuild() const { return o_.LastBuild; }

private:
    using TAnswer = void (TLauncherGeneration::*)(const THttpRequest& request, const THttpAnswer& answer);
    void Request(std::string url, std::string params, TAnswer answer);
    void VersionsArrived(const THttpRequest& request, const THttpAnswer& answer);
    void KernelVersionArrived(const THttpRequest& request, const THttpAnswer& answer);
    void FillKernelEntries();
    void StartDownloads();
    void DownloadProgress(const TDownloadProgress& progress);
    void DownloadEnded(const TDownloadEnd& end);
    void BuildLauncher();
    void StopWork();
    void Enter(TGenerationState state);
    void ShowStatus(std::string_view text) const;
    void ShowProgress(TBarShare share) const;
    void Message(std::string_view text) const;
    bool PlainMode() const { return deps_.State.Inputs.Record().nChannel < 1; }
    std::string UpdateBaseUrl() const { return deps_.State.Settings.UpdateBaseUrl; }
    // The version document, or nothing after the status has said why, with the address and the
    // cause (the failed state is entered).
    std::optional<nlohmann::ordered_json> ReadVersionAnswer(std::string_view failedText, const std::string& body,
                                                            std::int32_t errorCode, const std::string& address,
                                                            const std::string& reason);

    // The template version file's answer for this edition; each refresh asks again.
    struct TVersions {
        std::string Version, Build, ResVer, Update;
        std::vector<TClientVersionItem> Kernels;
        std::string KernelsBase; // the list's address, as the version file gave it
        // The version file came but lists no kernel that can be used: its address and why.
        std::string NoKernel;
    };
    // What one opening learns; Open() starts it afresh.
    struct TOpening {
        TGenerationState State = TGenerationState::Idle;
        TGeneratorModule Module;
        bool MakeUpdate = false;
        std::string Caption {kGeneratorCaption};
        bool MakeUpdateEnabled = false;
        std::array<bool, 6> CheckedParts {};
        std::int64_t LastRefreshMs = INT64_MIN / 2; // the first refresh of an opening is never too fast
        TVersions Versions;
        std::string ClientVersion, ClientBuild, ClientCdn;
        std::vector<std::string> KernelEntries;
        // Why the last download of the template or the kernel failed, for the box of the build.
        std::string DownloadFailures;
        int SelectedKernel = -1;
        TBuildResult LastBuild;
    };

    TGenerationDeps deps_;
    IGenerationView* view_ = nullptr;
    bool makeNewLogin_ = false;
    TOpening o_;
    // Only the answer to the latest request counts: a new request or a cancel drops the one before.
    THttpCall call_;
};

} // namespace launchsmith
