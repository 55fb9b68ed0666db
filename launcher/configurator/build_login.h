#pragma once
// The launcher generator dialog's logic: the template and kernel version lists of the update
// server, the kernel choice, the downloads, and the assembly once they have ended. The dialog is a
// thin view that calls these handlers from its buttons and timers.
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

struct TBuildLoginDeps {
    MakerState& State;
    THttpRequests& Requests;
    TStartThread& Downloads;
    std::string UpdateBaseUrl {};
    TGeneratorModule Module {};
    std::function<std::int64_t()> TickMs {};
    std::function<std::int64_t()> UnixSeconds {};
    std::function<std::int32_t()> Random {}; // 0..kMaxLauncherRandom
    std::function<void(std::string_view)> ShowStatus {};
    std::function<void(std::int64_t position, std::int64_t total)> ShowProgress {};
    std::function<void(std::string_view text, std::string_view caption)> ShowMessage {};
    TChooseOutputFile ChooseOutput {};
};

class TBuildLoginController {
public:
    explicit TBuildLoginController(TBuildLoginDeps deps);
    // Pending answers are dropped: a callback never reaches a closed dialog.
    ~TBuildLoginController();
    TBuildLoginController(const TBuildLoginController&) = delete;
    TBuildLoginController& operator=(const TBuildLoginController&) = delete;

    bool MakeNewLogin = false;

    // Caption, buttons and preset parts, then the first refresh.
    void Open();
    void Refresh(); // "刷新"
    void GetVersionCallBack(const std::string& sMsg, std::int32_t nErrorCode);
    void Timer2(); // fills the kernel list once
    // Both generate buttons; `makeUpdate` for "生成后台热更配置".
    void Generate(bool makeUpdate);
    void GetClientVersionCallBack(const std::string& sMsg, const std::string& sParams, std::int32_t nErrorCode);
    void Timer3(); // starts the downloads once
    void Timer1(); // watches the download thread (10 ms)

    const std::string& Caption() const { return caption_; }
    bool MakeUpdateEnabled() const { return makeUpdateEnabled_; }
    // The generate buttons work only while no version request or download is under way.
    bool GenerateEnabled() const;
    std::array<bool, 6> CheckedParts {};
    bool Timer2Enabled() const { return timer2_; }
    bool Timer3Enabled() const { return timer3_; }

    const std::vector<TClientVersionItem>& ClientVersions() const { return GClientVersionList; }
    // The kernel list as the combo shows it, and its selection (-1 for none).
    std::vector<std::string> KernelEntries;
    int SelectedKernel = -1;

    const std::string& BuildLoginVersion() const { return m_sBuildLoginVersion; }
    const std::string& BuildLoginBuild() const { return m_sBuildLoginBuild; }
    const std::string& BuildLoginResVer() const { return m_sBuildLoginResVer; }
    const std::string& BuildLoginUpdate() const { return m_sBuildLoginUpdate; }
    const std::string& BuildClientBuild() const { return m_sBuildClientBuild; }
    const std::string& BuildClientCDN() const { return m_sBuildClientCDN; }
    const TBuildResult& LastBuild() const { return lastBuild_; }

private:
    void Request(std::string url, std::string params,
                 std::function<void(TBuildLoginController&, const std::string&, const std::string&, std::int32_t)>);
    void BuildLauncher();
    void Message(std::string_view text) const;
    bool PlainMode() const { return deps_.State.GLauncherConfig.nChannel < 1; }

    TBuildLoginDeps deps_;
    std::shared_ptr<TBuildLoginController*> self_;
    int pendingRequests_ = 0;
    std::string caption_ {kGeneratorCaption};
    bool makeUpdateEnabled_ = false;
    bool makeUpdate_ = false;
    bool timer2_ = false;
    bool timer3_ = false;
    std::int64_t m_nGetVersionTime = INT64_MIN / 2;
    std::string m_sBuildLoginVersion, m_sBuildLoginBuild, m_sBuildLoginResVer, m_sBuildLoginUpdate;
    std::string m_sBuildClientVersion, m_sBuildClientBuild, m_sBuildClientCDN;
    std::vector<TClientVersionItem> GClientVersionList;
    TBuildResult lastBuild_;
};

} // namespace launchsmith
