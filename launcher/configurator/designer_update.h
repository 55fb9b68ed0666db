#pragma once
// Bringing the interface designer up to date from the update server and starting it, and fetching
// the latest UI pack. Both read the edition's version file, queue their downloads on the download
// thread and follow them through the thread's news, handed to the user-interface thread; the end
// of a run finishes them. A downloaded designer replaces the old one only when its digest matches the version file
// and the download is proven (HTTPS with the certificate verified, or a SHA-256 the operator
// pinned); an unproven one is dropped and the suite's own designer runs instead.
#include "launcher/configurator/maker_state.h"
#include "launcher/configurator/prompter.h"
#include "launcher/configurator/http_request.h"
#include "launcher/configurator/downloader.h"
#include "launcher/configurator/window_busy.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace launchsmith {

inline constexpr std::string_view kDesignerProgramName = "UiForge";
inline constexpr std::string_view kDesignerBrandSwitch = "/583V2";
inline constexpr std::string_view kVersionFileName = "version.dat";

inline constexpr std::string_view kStatusGettingVersion = "正在获取版本信息……";
inline constexpr std::string_view kStatusVersionFailed = "获取工具版本信息异常！";
inline constexpr std::string_view kStatusPreparing = "准备下载……";
inline constexpr std::string_view kStatusPreparingPack = "准备下载必备补丁……";
inline constexpr std::string_view kStatusUpdated = "更新完毕";
inline constexpr std::string_view kStatusUpdatedAll = "更新完毕！";
inline constexpr std::string_view kStatusDesignerRejected = "设计器下载校验失败，未替换原程序";
// The designer did not arrive (followed by the address and the server's answer).
inline constexpr std::string_view kStatusDesignerDownloadFailed = "设计器未更新，";
inline constexpr std::string_view kDesignerPartName = "客户端GUI编辑器";
// While a version request or a download of the main window is under way the operator may stop it.
inline constexpr std::string_view kStopDownloadCaption = "停止下载";
inline constexpr std::string_view kStatusDownloadStopped = "下载已停止，未保存任何文件";
// What a UI pack must be: the status names it with the first characters of what came instead.
inline constexpr std::string_view kAnswerUiPack = "必备补丁包（JPK文件）";
inline constexpr std::string_view kMsgDesignerSuiteInstead = "未替换原程序，改为启动本程序自带的 UiForge。";
inline constexpr std::string_view kAskPackDownload = "确认下载最新补丁包 ?";
inline constexpr std::string_view kAskCaption = "确认信息";
inline constexpr std::string_view kMsgNoDesigner =
    "无法启动客户端GUI编辑器：未能从更新服务器下载，程序目录和本程序所在目录中也没有 UiForge。";
inline constexpr std::string_view kMsgDesignerNotStarted = "无法启动客户端GUI编辑器：";
// A downloaded designer that is not proven is not installed; the suite's own is started instead.
inline constexpr std::string_view kMsgDesignerUnproven =
    "下载的客户端GUI编辑器未经验证：既不是经证书校验的HTTPS下载，其SHA-256也不在设置 UiForgeSha256 "
    "固定的摘要中。未替换原程序，改为启动本程序自带的 UiForge。";

// Edition folder of the version file: "SolePC", "Twin176PC", "TwinPC", or empty (no request).
std::string DesignerEditionFolder(const TLauncherConfigRec& rec);

struct TDesignerUpdateDeps {
    TMakerState& State;
    THttpRequests& Requests;
    TDownloader& Downloads;
    IPrompter& Prompter; // the update server is State.Settings.UpdateBaseUrl, read at each request
    std::function<std::int64_t()> UnixSeconds {}; // the local clock, for the cache-busting query
    std::function<std::string()> LocalStamp {}; // local time as "yyyyMMddHHmmss"
    std::function<bool(const std::filesystem::path&, const std::vector<std::string>&)> RunAndWait {};
    std::function<void(std::string_view)> ShowStatus {}; // the status pane
    std::function<void(std::int64_t position, std::int64_t total)> ShowProgress {};
    // The suite's own designer, built beside this program; started when the program folder has
    // none (nothing could be downloaded). Empty: none.
    std::filesystem::path SuiteDesigner {};
    // Busy() changed.
    std::function<void()> BusyChanged {};
};

// Why a downloaded UI pack is not kept: "" when its header deciphers to a package title under one
// of `passwords`, else what came instead (its first characters).
std::string UiPackRefusal(const std::filesystem::path& file, const std::vector<std::string>& passwords);

class TDesignerUpdate {
public:
    explicit TDesignerUpdate(TDesignerUpdateDeps deps);
    // Stops a download it follows; no news of it arrives.
    ~TDesignerUpdate();
    TDesignerUpdate(const TDesignerUpdate&) = delete;
    TDesignerUpdate& operator=(const TDesignerUpdate&) = delete;

    // "客户端GUI编辑".
    void ButtonGUIEditorClick();
    // The UI pack label; `byOperator` false when start-up calls it (no question asked).
    void LabelUIPackDownloadClick(bool byOperator);
    // `reason`: why no body arrived, in the user's words. An answer that is not a version file
    // ends the command with a status naming the address and what came back.
    void GetUiForgesVersionCallBack(const std::string& sMsg, std::int32_t nErrorCode, const std::string& reason = {});
    void GetGUIResVersionCallBack(const std::string& sMsg, std::int32_t nErrorCode, const std::string& reason = {});
    // Starts the designer for the saved record's resources folder and waits until it ends: the
    // program folder's own, else the suite's (the suite's first with `suiteFirst`). False, with a
    // message saying why, when neither runs.
    bool StartUiForge(bool suiteFirst = false);

    // A version request or a download of a command here is under way.
    bool Busy() const { return Phase() != TWindowBusy::Idle; }
    TWindowBusy Phase() const
    {
        return versionPending_ ? TWindowBusy::GettingVersion
               : following_    ? TWindowBusy::Downloading
                               : TWindowBusy::Idle;
    }
    // A command that waits for `why` says so in the status; while it waits for this update's own
    // download, the download's progress keeps saying it until the download ends.
    void SayBusy(TWindowBusy why);
    // What keeps the main window's commands waiting: this update's version request or run, else
    // any run of the downloader it shares with the generator.
    TWindowBusy WindowBusy() const;
    // The operator's stop: the version request is dropped, the download abandoned, nothing is
    // saved and nothing is started. False when nothing was under way.
    bool StopDownload();

    const std::string& UiForgesVersion() const { return m_sUiForgesVersion; }
    const std::string& UiForgesBuild() const { return m_sUiForgesBuild; }
    const std::string& UIPackVersion() const { return m_sUIPackVersion; }

private:
    using TVersionAnswer = void (TDesignerUpdate::*)(const std::string&, std::int32_t, const std::string&);
    void RequestVersion(TVersionAnswer answer);
    // The version file as a JSON object, or nothing after the status has said why there is none.
    std::optional<nlohmann::ordered_json> ReadVersionAnswer(const std::string& sMsg, std::int32_t nErrorCode,
                                                            const std::string& reason);
    void SaveVersionFile(const std::string& compactJson);
    void ShowBar(TBarShare share);
    // Starts the downloader on what is queued, the designer or the UI pack named `item`, and
    // follows it.
    void StartDownloads(std::string_view item);
    // The run's news, on the user-interface thread: the item's progress and the run's status; at
    // the end of the run the designer is installed and started.
    void DownloadProgress(const TDownloadProgress& progress);
    void DownloadEnded(const TDownloadEnd& end);
    enum class TInstall { Installed, Failed, Rejected, Unproven, PinMismatch, NotSaved };
    TInstall InstallDesigner(const TDownloadEnd& end);
    // The failure text of the run's item of that name, or "" when it arrived and was kept.
    std::string FailureOf(const TDownloadEnd& end, std::string_view item) const;
    std::filesystem::path ProgramDir() const;
    void ShowDownloadStatus(const std::string& progress);
    void TellBusy();

    TDesignerUpdateDeps deps_;
    bool following_ = false; // a run this update started has not been finished yet
    bool versionPending_ = false; // a version request was sent and has not been answered
    bool busySaid_ = false; // a refused command said so; the progress keeps saying it
    bool busyTold_ = false; // Busy() as last told
    std::string progressText_; // the download's last progress line
    std::string followedItem_; // what that run fetches
    std::string m_sUiForgesVersion;
    std::string m_sUiForgesBuild;
    std::string m_sUIPackVersion;
    std::string installError_; // why the last install failed (pin mismatch, save failure)
    std::string versionUrl_; // of the last version request ("" when none was sent)
    // The version request under way: dropped with this object.
    THttpCall versionCall_;
};

} // namespace launchsmith
